// Robustness sweep of the text entry points: normalize_with under every
// preset (and one variant with the ASR and preserve-ambiguous choices), the
// uncertainty report, the sentence splitter, the tokenizer and the
// stand-alone text passes. Inputs: every paragraph of a real corpus, seeded
// random mixtures of scripts, digits, signs, private-use, combining and
// astral characters, and long runs of one pattern, the corpus as one line
// and random corpus fragments without spaces at growing sizes.
//
// It looks for: exceptions; output that is not UTF-8 (from UTF-8 input);
// private-use characters in the output that the input did not hold (a hidden
// token that was never put back); spans whose offsets or text do not match
// the input; words of a plain Ukrainian paragraph (no digits, no Latin) that
// are gone from its output; results that differ between threads; and how the
// time of one call grows with the input size.
//
// Usage: sweep [corpus-file] [random-count] [max-edge-bytes] [seed] [examples-per-kind]
//        sweep --scaling [family-name-part] [corpus-file]   (only the scaling table of normalize)
// Prints a plain-text report; it never passes or fails. Crashes show up as
// crashes: build it with -fsanitize=address,undefined to see memory faults.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "bench.hpp"
#include "families.hpp"
#include "kestrin/numbers.hpp"
#include "kestrin/options.hpp"
#include "kestrin/passes.hpp"
#include "kestrin/pipeline.hpp"
#include "kestrin/text.hpp"
#include "kestrin/uncertainty.hpp"
#include "pallaso/chars.hpp"
#include "pallaso/sentences.hpp"
#include "pallaso/tokens.hpp"

namespace {

using bench::Clock;
using bench::Family;
using bench::input_of;
using bench::thread_cpu_seconds;
using bench::unescaped;
using bench::Variant;
using bench::variants;
using bench::seconds_since;

// --- UTF-8 -------------------------------------------------------------------

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    char32_t c = 0;
    if (b < 0x80) {
      ++i;
      continue;
    }
    if (b >= 0xC2 && b <= 0xDF) n = 1, c = b & 0x1F;
    else if (b >= 0xE0 && b <= 0xEF) n = 2, c = b & 0x0F;
    else if (b >= 0xF0 && b <= 0xF4) n = 3, c = b & 0x07;
    else return false;
    if (i + n >= s.size()) return false;
    for (std::size_t k = 1; k <= n; ++k) {
      const auto t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      c = (c << 6) | (t & 0x3F);
    }
    if ((n == 2 && c < 0x800) || (n == 3 && (c < 0x10000 || c > 0x10FFFF)) ||
        (c >= 0xD800 && c <= 0xDFFF))
      return false;
    i += n + 1;
  }
  return true;
}

bool is_private_use(char32_t c) {
  return (c >= 0xE000 && c <= 0xF8FF) || (c >= 0xF0000 && c <= 0xFFFFD) ||
         (c >= 0x100000 && c <= 0x10FFFD);
}

std::set<char32_t> private_use_of(std::string_view s) {
  std::set<char32_t> found;
  for (std::size_t i = 0; i < s.size();) {
    const char32_t c = kestrin::next_cp(s, i);
    if (is_private_use(c)) found.insert(c);
  }
  return found;
}

// The text shortened for the report, with controls and private-use shown.
std::string shown(std::string_view s, std::size_t limit = 240) {
  std::string cut(s.substr(0, limit));
  while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80) cut.pop_back();
  if (!cut.empty() && static_cast<unsigned char>(cut.back()) >= 0xC0) cut.pop_back();
  std::string out = kestrin::quoted(cut);
  if (s.size() > limit) out += "... (" + std::to_string(s.size()) + " bytes)";
  return out;
}

// `s` padded with spaces to `width` characters (code points, not bytes), so
// that names with Cyrillic letters line up in a table.
std::string padded(std::string_view s, std::size_t width) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < s.size();) kestrin::next_cp(s, i), ++chars;
  return std::string(s) + std::string(width > chars ? width - chars : 0, ' ');
}

// --- findings ------------------------------------------------------------------

// Problems by kind, with a count and the first few examples of each.
class Findings {
 public:
  explicit Findings(std::size_t examples = 3) : examples_(examples) {}
  void add(const std::string& kind, const std::string& where, std::string_view input,
           std::string_view output = {}) {
    Entry& e = entries_[kind];
    if (++e.count <= examples_) {
      e.examples.push_back(where + "\n      in:  " + shown(input) +
                           (output.empty() ? "" : "\n      out: " + shown(output)));
    }
  }
  void merge(const Findings& other) {
    for (const auto& [kind, e] : other.entries_) {
      Entry& mine = entries_[kind];
      mine.count += e.count;
      for (const std::string& x : e.examples) {
        if (mine.examples.size() < examples_) mine.examples.push_back(x);
      }
    }
  }
  void print() const {
    if (entries_.empty()) std::printf("  none\n");
    for (const auto& [kind, e] : entries_) {
      std::printf("  %-40s %zu\n", kind.c_str(), e.count);
      for (const std::string& x : e.examples) std::printf("    %s\n", x.c_str());
    }
  }

 private:
  struct Entry {
    std::size_t count = 0;
    std::vector<std::string> examples;
  };
  std::map<std::string, Entry> entries_;
  std::size_t examples_;
};

// The Cyrillic words of a text (letters and apostrophes, every apostrophe
// written '). With `plain_only`, only the words no pass has reason to
// rewrite: lower case, four letters or more, with white space or plain
// punctuation on both sides (not acronyms, abbreviations, words glued to
// Latin or joined by a hyphen), and with no
// digit in the same or the previous space-separated piece (not a counted or
// compound word).
bool is_separator(char32_t c) {
  return kestrin::is_white_space(c) || (c < 0x80 && std::string_view(",;:!?()\"").find(char(c)) != std::string_view::npos) ||
         c == U'«' || c == U'»';
}

std::multiset<std::string> cyrillic_words(std::string_view s, bool plain_only) {
  std::multiset<std::string> words;
  std::string word;
  std::size_t letters = 0;
  bool lower = true, digit_near = false, joined = false;
  bool piece_digit = false, previous_piece_digit = false;
  char32_t before = U' ';
  for (std::size_t i = 0; i <= s.size();) {
    const char32_t c = i < s.size() ? kestrin::next_cp(s, i) : (++i, U' ');
    const bool apostrophe = c == '\'' || c == 0x2019 || c == 0x02BC;
    if ((c >= 0x400 && c <= 0x4FF) || (!word.empty() && apostrophe)) {
      if (word.empty()) {
        digit_near = piece_digit || previous_piece_digit;
        joined = !is_separator(before);
      }
      kestrin::append_cp(word, apostrophe ? U'\'' : c);
      letters += apostrophe ? 0 : 1;
      lower = lower && (apostrophe || kestrin::lower_cp(c) == c);
      before = c;
      continue;
    }
    if (!word.empty() &&
        (!plain_only || (lower && letters >= 4 && is_separator(c) && !digit_near && !joined))) {
      words.insert(word);
    }
    word.clear();
    letters = 0;
    lower = true;
    if (kestrin::is_white_space(c)) {
      if (!kestrin::is_white_space(before)) previous_piece_digit = piece_digit;
      piece_digit = false;
    } else if (c >= '0' && c <= '9') {
      piece_digit = true;
    }
    before = c;
  }
  return words;
}

// A plain word of the input that the output no longer holds; empty when
// there is none.
// Double quotes are dropped from both texts first, since a quote style may
// drop or replace them.
std::string lost_word(std::string_view in, std::string_view out) {
  const auto unquoted = [](std::string_view s) {
    std::string t;
    for (std::size_t i = 0; i < s.size();) {
      const std::size_t start = i;
      const char32_t c = kestrin::next_cp(s, i);
      if (c != '"' && c != U'«' && c != U'»' && c != U'„' && c != U'“' && c != U'”') t += s.substr(start, i - start);
    }
    return t;
  };
  const std::multiset<std::string> after = cyrillic_words(unquoted(out), false);
  for (const std::string& w : cyrillic_words(unquoted(in), true)) {
    if (!after.contains(w)) return w;
  }
  return {};
}

// Output checks shared by every function that returns text.
void check_text(Findings& f, const std::string& where, std::string_view in, std::string_view out,
                bool keeps_words) {
  if (!valid_utf8(in)) return;
  if (!valid_utf8(out)) f.add("output not UTF-8: " + where, where, in, out);
  const std::set<char32_t> before = private_use_of(in);
  for (char32_t c : private_use_of(out)) {
    if (!before.contains(c)) {
      f.add("private-use leak: " + where, where, in, out);
      break;
    }
  }
  if (const std::string w = keeps_words ? lost_word(in, out) : std::string(); !w.empty()) {
    f.add("plain word gone: " + where, where + ": " + w, in, out);
  }
}

bool on_boundary(std::string_view s, std::size_t pos) {
  return pos == 0 || pos >= s.size() || (static_cast<unsigned char>(s[pos]) & 0xC0) != 0x80;
}

void check_uncertain(Findings& f, const std::string& where, std::string_view in,
                     const std::vector<kestrin::UncertainSpan>& spans) {
  for (std::size_t k = 0; k < spans.size(); ++k) {
    const kestrin::UncertainSpan& s = spans[k];
    const bool bounds = s.start <= s.end && s.end <= in.size();
    if (!bounds || !on_boundary(in, s.start) || !on_boundary(in, s.end)) {
      f.add("uncertain span offsets", where, in, s.text);
      return;
    }
    if (s.text != in.substr(s.start, s.end - s.start)) f.add("uncertain span text", where, in, s.text);
    if (k > 0 && std::pair(spans[k - 1].start, spans[k - 1].end) >= std::pair(s.start, s.end)) {
      f.add("uncertain spans unsorted or doubled", where, in, s.text);
    }
    if (s.reason.empty() || !valid_utf8(s.reason)) f.add("uncertain reason empty or not UTF-8", where, in);
  }
}

// True when every code point of s is white space as the splitter and the
// tokenizer see it (TAB to CR, space, no-break space).
bool all_space(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    if (!pallaso::is_space(kestrin::next_cp(s, i))) return false;
  }
  return true;
}

bool has_space(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    if (pallaso::is_space(kestrin::next_cp(s, i))) return true;
  }
  return false;
}

// Slices in order, never overlapping, with the text at their offsets;
// sentences trimmed, tokens without white space, and tokens covering every
// code point that is not white space.
void check_pieces(Findings& f, const std::string& where, std::string_view in,
                  const std::vector<pallaso::Substring>& pieces, bool is_token) {
  std::size_t last_end = 0;
  for (const pallaso::Substring& p : pieces) {
    if (p.start > p.end || p.end > in.size() || p.start < last_end || !on_boundary(in, p.start) ||
        !on_boundary(in, p.end)) {
      f.add(where + " offsets", where, in, p.text);
      return;
    }
    if (is_token && !all_space(in.substr(last_end, p.start - last_end))) f.add(where + " gap not white space", where, in, p.text);
    last_end = p.end;
    if (p.text != in.substr(p.start, p.end - p.start)) f.add(where + " text", where, in, p.text);
    if (p.text.empty()) f.add(where + " empty piece", where, in);
    if (is_token ? has_space(p.text) : pallaso::trim_view(p.text).second.size() != p.text.size()) {
      f.add(where + " white space kept", where, in, p.text);
    }
  }
  if (is_token && valid_utf8(in) && !all_space(in.substr(last_end))) f.add(where + " gap not white space", where, in);
}

// --- the functions under test -----------------------------------------------------

// One entry point: a name and a call that checks its own result and returns
// it as text (the output, or the spans one per line), so that results can be
// compared between threads and timing cannot drop the work.
struct Target {
  std::string name;
  std::function<std::string(std::string_view, Findings&)> run;
};

template <class Call>
Target text_target(std::string name, Call call, bool keeps_words = true) {
  return {name, [name, call, keeps_words](std::string_view in, Findings& f) {
            std::string out = call(in);
            check_text(f, name, in, out, keeps_words);
            return out;
          }};
}

Target uncertain_target(std::string name, const kestrin::NormalizeOptions* options) {
  return {name, [name, options](std::string_view in, Findings& f) {
            const auto spans = kestrin::flag_uncertain_impl(in, options);
            check_uncertain(f, name, in, spans);
            std::string digest;
            for (const auto& s : spans) {
              digest += std::to_string(s.start) + " " + std::to_string(s.end) + " " +
                        std::string(kestrin::category_name(s.category)) + " " +
                        std::string(kestrin::severity_name(s.severity)) + " " + s.reason + "\n";
            }
            return digest;
          }};
}

template <class Split>
Target pieces_target(std::string name, Split split, bool is_token) {
  return {name, [name, split, is_token](std::string_view in, Findings& f) {
            const auto pieces = split(in);
            check_pieces(f, name, in, pieces, is_token);
            std::string digest;
            for (const auto& p : pieces) digest += std::to_string(p.start) + " " + std::to_string(p.end) + "\n";
            return digest;
          }};
}

// normalize_with and flag_uncertain_impl under every variant (and the
// uncertainty report without options), then the splitter, the tokenizer and
// the stand-alone passes.
std::vector<Target> targets(const std::vector<Variant>& vs) {
  std::vector<Target> out;
  for (const Variant& v : vs) {
    out.push_back(text_target("normalize " + v.name,
                              [&o = v.options](std::string_view t) { return kestrin::normalize_with(t, o); }));
  }
  out.push_back(uncertain_target("flag_uncertain", nullptr));
  for (const Variant& v : vs) out.push_back(uncertain_target("flag_uncertain " + v.name, &v.options));
  out.push_back(pieces_target("split_sentences", pallaso::split_sentences, false));
  out.push_back(pieces_target("tokenize", pallaso::tokenize, true));
  out.push_back(text_target("normalize_abbreviations", kestrin::normalize_abbreviations));
  out.push_back(text_target("expand_abbreviations", kestrin::expand_abbreviations));
  out.push_back(text_target("transliterate_to_cyrillic", kestrin::transliterate_to_cyrillic));
  out.push_back(text_target("number_to_words_digit_by_digit", kestrin::number_to_words_digit_by_digit, false));
  return out;
}

// Runs one target, turning an exception into a finding; the result text.
std::string run_target(const Target& t, std::string_view in, Findings& f) {
  try {
    return t.run(in, f);
  } catch (const std::exception& e) {
    f.add(std::string("exception: ") + e.what(), t.name, in);
  } catch (...) {
    f.add("exception of unknown type", t.name, in);
  }
  return "<exception>";
}

// Seconds of one call of run_target.
double timed(const Target& t, std::string_view in, Findings& f) {
  const auto begin = Clock::now();
  run_target(t, in, f);
  return seconds_since(begin);
}

// --- the corpus ------------------------------------------------------------------

struct Slow {
  double seconds;
  std::size_t line;
  std::string target;
};

void sweep_corpus(const std::vector<std::string>& lines, const std::vector<Target>& ts, Findings& f) {
  std::size_t bytes = 0;
  for (const std::string& l : lines) bytes += l.size();
  std::printf("\n== corpus: %zu paragraphs, %.2f MB ==\n", lines.size(), static_cast<double>(bytes) / 1e6);
  std::vector<Slow> slow;
  for (const Target& t : ts) {
    double total = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const double s = timed(t, lines[i], f);
      total += s;
      slow.push_back({s, i + 1, t.name});
    }
    std::printf("  %-30s %8.2f MB/s %10.0f paragraphs/s\n", t.name.c_str(),
                static_cast<double>(bytes) / 1e6 / total, static_cast<double>(lines.size()) / total);
  }
  std::sort(slow.begin(), slow.end(), [](const Slow& a, const Slow& b) { return a.seconds > b.seconds; });
  std::printf("slowest single calls:\n");
  for (std::size_t k = 0; k < std::min<std::size_t>(12, slow.size()); ++k) {
    std::printf("  %8.2f ms  line %5zu (%zu bytes)  %s\n", slow[k].seconds * 1e3, slow[k].line,
                lines[slow[k].line - 1].size(), slow[k].target.c_str());
  }
}

bool has_digit_or_latin(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
}

// Plain paragraphs (no digits, no Latin) under preset default: how many come
// out unchanged, and which lose plain lower-case words of the input.
void sweep_plain(const std::vector<std::string>& lines) {
  const auto options = kestrin::NormalizeOptions::preset(kestrin::Preset::Default);
  std::size_t plain = 0, same = 0, lost = 0;
  std::map<std::string, std::size_t> lost_words;
  for (const std::string& l : lines) {
    if (has_digit_or_latin(l)) continue;
    ++plain;
    const std::string out = kestrin::normalize_with(l, options);
    if (out == l) {
      ++same;
      continue;
    }
    const std::multiset<std::string> after = cyrillic_words(out, false);
    bool any = false;
    for (const std::string& w : cyrillic_words(l, true)) {
      if (!after.contains(w)) {
        ++lost_words[w];
        any = true;
      }
    }
    lost += any ? 1 : 0;
  }
  std::printf("\n== plain paragraphs (no digits, no Latin), preset default ==\n");
  std::printf("  %zu plain, %zu unchanged, %zu changed, %zu lost a word of the input\n", plain, same,
              plain - same, lost);
  std::vector<std::pair<std::size_t, std::string>> top;
  for (const auto& [w, n] : lost_words) top.push_back({n, w});
  std::sort(top.rbegin(), top.rend());
  std::printf("  words most often gone:");
  for (std::size_t k = 0; k < std::min<std::size_t>(25, top.size()); ++k) {
    std::printf(" %s(%zu)", top[k].second.c_str(), top[k].first);
  }
  std::printf("\n");
}

// --- random mixtures -----------------------------------------------------------------

const std::vector<std::string_view>& fragments() {
  static const std::vector<std::string_view> pool = {
      "Київ", "місто", "гривня", "року", "з", "на", "до", "о", "близько", "тис.", "млн", "грн", "р.",
      "ст.", "с.", "т.д.", "км", "кг", "м²", "°C", "%", "‰", "мм", "год", "хв", "Hello", "world",
      "USD", "EUR", "COVID-19", "iPhone", "XIV", "IV", "A4", "B2B", "mg", "km/h", "0", "1", "7", "12",
      "2024", "1,5", "3.14", "1 000", "10 000,50", "1,234.56", "-5", "+380", "+380 44 123 45 67",
      "12.03.2024", "03/12/2024", "2024-02-30", "31.02.2023", "12:30", "25:61", "1.1.1.1",
      "192.168.0.1", "999.1.1.1", "::1", "[2001:db8::1]:80", "10–20", "1-2", "5…7", "$", "€", "₴",
      "£", "¥", "₿", "$5", "5$", "€1,20", "$$", "№", "№5", "§", "§§ 3-4", "1/2", "½", "3/4",
      "x²", "H₂O", "2×3", "±", "≈", "=", "<", ">", "&", "#", "_", "~", "@", "user@mail.ua",
      "https://example.com/a?b=1", "www.ukr.net", "#тег", "@нік", "(", ")", "[", "]", "{", "}",
      "«", "»", "\"", "'", "’", "—", "–", "-", ".", ",", ";", ":", "!", "?", "...", "…", " ",
      "  ", "\t", "\n", "\u00A0", "\u200B", "\u0301", "\u0306", "й", "ї", "\uE000", "\uE001",
      "\uE100", "\uE101", "\uF8FF", "\U000F0000", "\U00100000", "😀", "👍🏽", "𝔸", "𐍈", "ǅ",
      "ΑΒΓ", "α", "μ", "Ω", "ℓ", "K", "ISBN 978-3-16-148410-0", "ISBN 978-3-16-148410-1",
      "SHA-256: abc", "P1Y2M", "W53", "2024-W60", "50°27′N 30°31′E", "91°N", "UTC+3",
      "Europe/Kyiv", "Mars/Base", "\\frac{1}{2}", "$x^2$", "[1]", "[[Київ|місто]]", "== Заголовок ==",
      "[a](http://x)", "/ˈkɪjiw/", "v1.2.3", "1080p", "4K", "I кв.", "II квартал", "вул.", "буд.",
      "кв.", "ім.", "див.", "тощо", "1-й", "2-го", "3-тя", "XX ст.", "1990-х", "20-ті",
      "18446744073709551616", "99999999999999999999999", "0,000000000000000000001", "1e309", "-0",
      "10^100", "1/0", "0/0", "1,", ",5", "1.", ".5", "24:00", "23:59:60", "00.00.0000",
      "31.12.9999", "29.02.2023", "MMMMCMXCIX", "ХХІ", "№№", "км²/год", "°", "°F", "-273°C", "−5",
      "1 1/2", "1½", "++", "--", "$1,000,000.00", "12.03.2024–15.03.2024", "1.1.1.1.1", "5 000 000 грн",
      "4294967296%", "0x1F", "0b101", "1:2:3", "1—2", "1 – 2", "с. 5-7", "ст. 3–5", "п. 1.2.3"};
  return pool;
}

// Single characters for a dense soup: digits, signs, letters of both
// scripts, private-use, combining and astral characters.
const std::vector<std::string_view>& soup_characters() {
  static const std::vector<std::string_view> pool = {
      "0", "1", "2", "3", "5", "9", "0", "1", ".", ".", ",", ":", ";", "-", "–", "—", "−", "/", "+",
      "*", "=", "^", "$", "€", "₴", "£", "%", "№", "§", "(", ")", "[", "]", "{", "}", "<", ">", "\\",
      "'", "’", "\"", "«", "»", " ", " ", " ", "\n", "\t", "\u00A0", "а", "я", "і", "ї", "є", "ґ",
      "А", "Я", "І", "р", "к", "м", "г", "с", "т", "в", "х", "a", "e", "x", "X", "I", "V", "M", "k",
      "m", "g", "°", "²", "½", "@", "#", "&", "_", "~", "|", "!", "?", "…", "\uE000", "\uE001",
      "\uE100", "\U000F0000", "\u0301", "\u200B", "😀", "𝔸"};
  return pool;
}

std::string random_soup(std::mt19937_64& rng) {
  const auto& pool = soup_characters();
  std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1), count(1, 60);
  std::string out;
  for (std::size_t k = count(rng); k > 0; --k) out += pool[pick(rng)];
  return out;
}

// Every field of every case file of the tests: inputs that reach deep into
// the passes, to be mutated below.
std::vector<std::string> case_fields() {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(__FILE__).parent_path().parent_path() / "tests" / "cases";
  std::vector<std::string> out;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(dir, error)) {
    if (entry.path().extension() != ".tsv") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      std::size_t start = 0;
      for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos || start <= line.size();) {
        const std::size_t end = tab == std::string::npos ? line.size() : tab;
        if (end - start > 1) out.push_back(unescaped(line.substr(start, end - start)));
        if (tab == std::string::npos) break;
        start = tab + 1;
      }
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Offsets of the character starts of `s`, and its size.
std::vector<std::size_t> boundaries(std::string_view s) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < s.size();) {
    out.push_back(i);
    kestrin::next_cp(s, i);
  }
  out.push_back(s.size());
  return out;
}

// One to four edits of a case field: a character inserted, dropped or
// replaced, a slice doubled, or another field or fragment appended.
std::string mutated(std::mt19937_64& rng, const std::vector<std::string>& seeds) {
  std::string out = seeds[rng() % seeds.size()];
  const auto& soup = soup_characters();
  for (std::size_t edits = 1 + rng() % 4; edits > 0; --edits) {
    const std::vector<std::size_t> b = boundaries(out);
    const std::size_t at = b[rng() % b.size()];
    const std::size_t next = b[std::min<std::size_t>(b.size() - 1, (std::lower_bound(b.begin(), b.end(), at) - b.begin()) + 1)];
    switch (rng() % 6) {
      case 0: out.insert(at, soup[rng() % soup.size()]); break;
      case 1: out.erase(at, next - at); break;
      case 2: out.replace(at, next - at, soup[rng() % soup.size()]); break;
      case 3: {
        const std::size_t other = b[rng() % b.size()];
        const std::size_t from = std::min(at, other), to = std::max(at, other);
        out.insert(to, out.substr(from, to - from));
        break;
      }
      case 4: out += (rng() % 2 ? " " : "") + seeds[rng() % seeds.size()]; break;
      default: out.insert(at, std::string(fragments()[rng() % fragments().size()]) + " "); break;
    }
  }
  return out;
}

// A third each: a soup of characters, a row of fragments, a mutated case.
std::string random_text(std::mt19937_64& rng, const std::vector<std::string>& seeds) {
  const std::uint64_t kind = rng() % 3;
  if (kind == 0) return random_soup(rng);
  if (kind == 1 && !seeds.empty()) return mutated(rng, seeds);
  const auto& pool = fragments();
  std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1), count(1, 24), sep(0, 5);
  std::string out;
  const std::size_t n = count(rng);
  for (std::size_t k = 0; k < n; ++k) {
    out += pool[pick(rng)];
    if (sep(rng) > 1) out += ' ';
  }
  return out;
}

void sweep_random(std::size_t n, std::uint64_t seed, const std::vector<Target>& ts, Findings& f,
                  std::vector<std::string>& inputs) {
  std::mt19937_64 rng(seed);
  const std::vector<std::string> seeds = case_fields();
  for (std::size_t i = 0; i < n; ++i) inputs.push_back(random_text(rng, seeds));
  // A few inputs that are not UTF-8: only crashes and exceptions count here.
  inputs.push_back("\xFF\xFE 12 \xC3 грн \xE2\x82 $5 \xF0\x9F\x98");
  inputs.push_back("\xED\xA0\x80 1.1.1.1 \xC0\xAF");
  double longest = 0;
  const auto begin = Clock::now();
  for (const std::string& in : inputs) {
    for (const Target& t : ts) longest = std::max(longest, timed(t, in, f));
  }
  std::printf("\n== random mixtures: %zu texts (seed %llu; %zu case fields to mutate) through %zu functions ==\n",
              inputs.size(), static_cast<unsigned long long>(seed), seeds.size(), ts.size());
  std::printf("  %.2f s in all, slowest single call %.2f ms\n", seconds_since(begin), longest * 1e3);
}

// --- growth on long runs ---------------------------------------------------------------

struct Edge {
  std::string name;
  std::string unit;
};

std::vector<Edge> edges() {
  return {{"digits", "1234567890"},
          {"dots", "."},
          {"dashes", "-"},
          {"em dashes", "—"},
          {"spaces", " "},
          {"1.1.1.1...", "1."},
          {"1,1,1...", "1,"},
          {"1-1-1...", "1-"},
          {"1:1:1...", "1:"},
          {"1/1/1...", "1/"},
          {"dollar signs", "$"},
          {"$1 $1...", "$1 "},
          {"nested brackets", "(["},
          {"letters a", "a"},
          {"Cyrillic а", "а"},
          {"Ukrainian words", "слово "},
          {"private-use E000", "\uE000"},
          {"private-use E100", "\uE100"},
          {"combining acute", "\u0301"},
          {"astral emoji", "😀"},
          {"newlines", "\n"},
          {"no-break spaces", "\u00A0"},
          {"12 грн ", "12 грн "},
          {"10% ", "10% "},
          {"5 км ", "5 км "},
          {"1-2 ", "1-2 "},
          {"12.03.2024 ", "12.03.2024 "},
          {"12:30 ", "12:30 "},
          {"т.д. ", "т.д. "},
          {"XIV ", "XIV "},
          {"A1B2", "A1B2"},
          {"1 000 ", "1 000 "},
          {"+380", "+380"},
          {"#@", "#@"},
          {"http://a", "http://a"},
          {"[[", "[["},
          {"\\(", "\\("},
          {"a.a.a...", "a."},
          {"a-a-a...", "a-"},
          {"а-а-а...", "а-"},
          {"a1a1...", "a1"},
          {"1 1 1...", "1 "},
          {"1, 1, 1...", "1, "},
          {"a_a_...", "a_"},
          {"A.B.C...", "A."},
          {"І.І.І...", "І."},
          {"5% 5%...", "5%"},
          {"@@@", "@"},
          {"a@a@...", "a@"},
          {"::", ":"},
          {"0x", "0x"},
          {"/a/a...", "/a"},
          {"tabs", "\t"},
          {"hashes", "#"},
          {"№1 ", "№1 "},
          {"1е", "1е"}};
}

// The input of about `bytes` bytes: `unit` repeated; "nested brackets"
// open in the first half and close in the second.
std::string edge_text(const Edge& e, std::size_t bytes) {
  std::string out;
  out.reserve(bytes + e.unit.size());
  if (e.name == "nested brackets") {
    while (out.size() < bytes / 2) out += e.unit;
    const std::size_t opened = out.size();
    for (std::size_t i = opened; i-- > 0;) out += out[i] == '(' ? ')' : ']';
    return out;
  }
  while (out.size() < bytes) out += e.unit;
  return out;
}

// Characters that many patterns require somewhere after a run (an at sign,
// a dot before white space, a unit, a currency, a colon...): appended to a
// run, they keep the engine from giving up early and show the runs that
// each start position re-reads.
constexpr std::string_view TRIGGER_TAIL = " a@b.c. 5% 5 грн 5 км $5 12:30 1/2 ) ] » # x.";

// Time of one call at 1 KB, 10 KB... up to max_bytes, each run alone and
// followed by TRIGGER_TAIL, stopping once a call takes more than a second;
// the slope of log(time) over log(size) between the last two sizes
// (1 = linear, 2 = quadratic).
void sweep_edges(std::size_t max_bytes, const std::vector<Target>& ts, Findings& f) {
  std::printf("\n== long runs: ms per call at 1 KB / 10 KB / 100 KB / 1 MB; growth exponent ==\n");
  struct Worst {
    double score;
    std::string what;
  };
  std::vector<Worst> worst;
  for (const Edge& e : edges()) {
    for (const bool tail : {false, true}) {
      const std::string name = e.name + (tail ? " +tail" : "");
      for (const Target& t : ts) {
        std::string row;
        double last = 0, exponent = 0;
        std::size_t last_size = 0;
        for (std::size_t size = 1000; size <= max_bytes; size *= 10) {
          const std::string in = edge_text(e, size) + std::string(tail ? TRIGGER_TAIL : "");
          const double s = timed(t, in, f);
          char cell[32];
          std::snprintf(cell, sizeof cell, " %10.2f", s * 1e3);
          row += cell;
          if (last_size && last > 1e-3) exponent = std::log(s / last) / std::log(double(size) / last_size);
          last = s;
          last_size = size;
          if (s > 1.0) {
            row += " (stopped)";
            break;
          }
        }
        std::printf("  %s %s%s  ^%.2f\n", padded(name, 24).c_str(), padded(t.name, 30).c_str(), row.c_str(),
                    exponent);
        worst.push_back({last / static_cast<double>(last_size) * 1e9, name + " / " + t.name});
      }
    }
  }
  std::sort(worst.begin(), worst.end(), [](const Worst& a, const Worst& b) { return a.score > b.score; });
  std::printf("slowest per byte at the largest size reached (ns/byte):\n");
  for (std::size_t k = 0; k < std::min<std::size_t>(15, worst.size()); ++k) {
    std::printf("  %10.1f  %s\n", worst[k].score, worst[k].what.c_str());
  }
}

// --- scaling of normalize on repeated fragments -----------------------------------------

// The largest size of the scaling table.
constexpr std::size_t LARGEST = 10 * 1024 * 1024;

// Processor seconds of normalize_with under every preset on `in` (the best
// of `rounds`).
double all_presets_seconds(std::string_view in, int rounds) {
  static const std::vector<kestrin::NormalizeOptions> presets = [] {
    std::vector<kestrin::NormalizeOptions> out;
    for (std::size_t i = 0; i < kestrin::ChoiceTraits<kestrin::Preset>::names.size(); ++i) {
      out.push_back(kestrin::NormalizeOptions::preset(static_cast<kestrin::Preset>(i)));
    }
    return out;
  }();
  return bench::best_of(rounds, [&] {
    const double begin = thread_cpu_seconds();
    std::size_t sink = 0;
    for (const auto& o : presets) sink += kestrin::normalize_with(in, o).size();
    if (sink == 0 && !in.empty()) std::printf("  (empty output!)\n");
    return thread_cpu_seconds() - begin;
  });
}

// normalize_with under all presets at 256 KB, 1 MB and 10 MB of each family
// whose name holds `filter`, and the ratios 1 MB / 256 KB and 10 MB / 1 MB
// (4 and 10 when linear). A family whose call at one size takes longer than
// `give_up` seconds is not run at the next. Returns the largest ratio over
// the ratio of the sizes (1 when linear).
double sweep_scaling(const std::string& filter, const std::string& corpus, double give_up = 20) {
  std::printf("\n== scaling: processor ms for normalize under all presets at 256 KB / 1 MB / 10 MB;"
              " 1 MB / 256 KB and 10 MB / 1 MB ==\n");
  constexpr std::size_t SIZES[3] = {256 * 1024, 1024 * 1024, LARGEST};
  double worst = 0;
  std::string worst_name;
  for (const Family& fam : bench::scaling_families(corpus, LARGEST)) {
    if (fam.name.find(filter) == std::string::npos) continue;
    double t[3] = {0, 0, 0};
    std::size_t k = 0;
    for (std::size_t size : SIZES) {
      t[k] = all_presets_seconds(input_of(fam, size), size < SIZES[1] ? 3 : size < LARGEST ? 2 : 1);
      if (t[k++] > give_up) break;
    }
    // On a busy machine one slow round can make a linear family look
    // superlinear: a ratio more than a fifth above the ratio of the sizes is
    // timed again (the best of each size kept) before it stands.
    const auto linear = [&](std::size_t i) { return static_cast<double>(SIZES[i]) / static_cast<double>(SIZES[i - 1]); };
    for (std::size_t i = 1; i < k; ++i) {
      for (int again = 0; again < 2 && t[i] / t[i - 1] > 1.2 * linear(i); ++again) {
        for (std::size_t j : {i - 1, i}) t[j] = std::min(t[j], all_presets_seconds(input_of(fam, SIZES[j]), 1));
      }
    }
    std::string ratios;
    for (std::size_t i = 1; i < 3; ++i) {
      char ratio[32];
      if (i < k) {
        const double r = t[i] / t[i - 1];
        std::snprintf(ratio, sizeof ratio, "%6.1f", r);
        if (r / linear(i) > worst) worst = r / linear(i), worst_name = fam.name;
      } else {
        std::snprintf(ratio, sizeof ratio, " (stopped)");
        worst = 1e9, worst_name = fam.name;
      }
      ratios += ratio;
    }
    std::printf("  %s %9.1f %9.1f %9.1f  %s\n", padded(fam.name, 44).c_str(), t[0] * 1e3, t[1] * 1e3,
                t[2] * 1e3, ratios.c_str());
  }
  std::printf("largest ratio to the ratio of the sizes: %.2f (%s)\n", worst, worst_name.c_str());
  return worst;
}

// --- threads ------------------------------------------------------------------------

// The same inputs through every target on four threads at once, each thread
// taking the targets in its own order; any result that differs from the
// one-thread result is a finding.
void sweep_threads(const std::vector<std::string>& inputs, const std::vector<Target>& ts, Findings& f) {
  Findings ignored;
  std::vector<std::vector<std::string>> reference(ts.size());
  for (std::size_t k = 0; k < ts.size(); ++k) {
    for (const std::string& in : inputs) reference[k].push_back(run_target(ts[k], in, ignored));
  }
  std::vector<Findings> local(4);
  std::vector<std::thread> workers;
  const auto begin = Clock::now();
  for (std::size_t w = 0; w < local.size(); ++w) {
    workers.emplace_back([&, w] {
      Findings unused;
      for (std::size_t i = 0; i < inputs.size(); ++i) {
        for (std::size_t j = 0; j < ts.size(); ++j) {
          const std::size_t k = (j + i + w) % ts.size();
          if (run_target(ts[k], inputs[i], unused) != reference[k][i]) {
            local[w].add("differs across threads", ts[k].name, inputs[i]);
          }
        }
      }
    });
  }
  for (std::thread& t : workers) t.join();
  std::printf("\n== threads: %zu inputs through %zu functions on 4 threads at once, %.2f s ==\n", inputs.size(),
              ts.size(), seconds_since(begin));
  for (const Findings& l : local) f.merge(l);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (argc > 1 && std::string_view(argv[1]) == "--scaling") {
    sweep_scaling(argc > 2 ? argv[2] : "", argc > 3 ? argv[3] : ORVELA_CORPUS);
    return 0;
  }
  const std::string path = bench::corpus_path(argc, argv);
  const std::size_t random_count = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 3000;
  const std::size_t max_edge = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1000000;
  const std::uint64_t seed = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 20261214;
  const std::size_t examples = argc > 5 ? std::strtoull(argv[5], nullptr, 10) : 3;
  const std::optional<std::vector<std::string>> corpus = bench::read_paragraphs(path);
  if (!corpus) {
    return bench::usage("sweep [corpus-file] [random-count] [max-edge-bytes] [seed] [examples]", path);
  }
  const std::vector<std::string>& lines = *corpus;
  const std::vector<Variant> vs = variants();
  const std::vector<Target> ts = targets(vs);
  Findings findings(examples);

  for (const Target& t : ts) timed(t, "warm-up 12 грн $5 1.1.1.1 12.03.2024 Hello", findings);
  sweep_corpus(lines, ts, findings);
  sweep_plain(lines);
  std::vector<std::string> mixed;
  sweep_random(random_count, seed, ts, findings, mixed);
  sweep_edges(max_edge, ts, findings);
  sweep_scaling("", path);
  std::vector<std::string> shared(lines.begin(), lines.begin() + std::min<std::size_t>(lines.size(), 1500));
  shared.insert(shared.end(), mixed.begin(), mixed.end());
  sweep_threads(shared, ts, findings);

  std::printf("\n== findings (kind, count, first examples) ==\n");
  findings.print();
  return 0;
}
