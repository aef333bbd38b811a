// The normalization chain: protection, the passes in their fixed order behind
// their gates, the spacing fix and the restore of the protected text.

#include "kestrin/pipeline.hpp"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "kestrin/candidates.hpp"
#include "kestrin/lexicon.hpp"
#include "kestrin/patterns.hpp"
#include "kestrin/re.hpp"
#include "kestrin/text.hpp"

namespace kestrin {

namespace {

// --- gates: cheap tests on the working text as it stands ---------------------

bool has(std::string_view w, std::string_view x) { return contains(w, x); }

bool has_latin(std::string_view w) {  // LAT
  return std::any_of(w.begin(), w.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// What the working text holds: how often each byte occurs in it, read in
// one pass when a gate first asks and kept current as steps rewrite the text
// (a step changes a stretch of it; only that stretch is counted again), and
// the answers of the costlier pre-checks. A gate asks it first: a string none
// of whose bytes is missing is then looked for in the text, so every answer
// is exactly that of the search it stands for.
// How many bytes two texts share at their start, compared eight at a time.
std::size_t shared_head(std::string_view a, std::string_view b) {
  const std::size_t shorter = std::min(a.size(), b.size());
  std::size_t at = 0;
  for (; at + 8 <= shorter; at += 8) {
    std::uint64_t x = 0, y = 0;
    std::memcpy(&x, a.data() + at, 8);
    std::memcpy(&y, b.data() + at, 8);
    if (x != y) break;
  }
  while (at < shorter && a[at] == b[at]) ++at;
  return at;
}

// How many bytes two texts share at their end, compared eight at a time.
std::size_t shared_tail(std::string_view a, std::string_view b) {
  const std::size_t shorter = std::min(a.size(), b.size());
  std::size_t back = 0;
  for (; back + 8 <= shorter; back += 8) {
    std::uint64_t x = 0, y = 0;
    std::memcpy(&x, a.data() + a.size() - back - 8, 8);
    std::memcpy(&y, b.data() + b.size() - back - 8, 8);
    if (x != y) break;
  }
  while (back < shorter && a[a.size() - 1 - back] == b[b.size() - 1 - back]) ++back;
  return back;
}

class Holdings {
 public:
  explicit Holdings(const std::string& text) : text_(text) {}
  // What `known` has read, when it has read this same text.
  Holdings(const std::string& text, const Holdings& known) : text_(text) {
    if (!known.read_ || known.text_ != text) return;
    counts_ = known.counts_;
    digits_ = known.digits_;
    latins_ = known.latins_;
    read_ = true;
  }

  // A step left `next`: it becomes the working text. The counts follow the
  // stretch that changed, between what the two texts share at either end.
  void take(std::string& working, std::string&& next) {
    if (next == working) return;  // most steps change nothing
    if (read_) {
      const std::size_t head = shared_head(working, next);
      const std::size_t tail = shared_tail(std::string_view(working).substr(head), std::string_view(next).substr(head));
      count(working, head, working.size() - tail, -1);
      count(next, head, next.size() - tail, +1);
    }
    working = std::move(next);
    currency_ = finance_ = Unknown;
  }

  bool digit() { return read().digits_ != 0; }              // DIG
  bool latin() { return read().latins_ != 0; }              // LAT
  bool roman() { return any_byte("MDCLXVI"); }              // ROMAN: capital Roman digit letters
  // Some byte of `bytes` occurs.
  bool any_byte(std::string_view bytes) {
    read();
    return std::any_of(bytes.begin(), bytes.end(), [&](char b) { return counts_[static_cast<unsigned char>(b)] != 0; });
  }
  // has x: the text contains the string x. It is looked for by its byte
  // that occurs least often in the text.
  bool has(std::string_view x) {
    read();
    std::size_t rarest = 0;
    for (std::size_t k = 0; k < x.size(); ++k) {
      const std::size_t count = counts_[static_cast<unsigned char>(x[k])];
      if (count == 0) return false;
      if (count < counts_[static_cast<unsigned char>(x[rarest])]) rarest = k;
    }
    if (x.size() == 1) return true;
    const std::string_view text(text_);
    for (std::size_t at = text.find(x[rarest], rarest); at != std::string_view::npos;
         at = text.find(x[rarest], at + 1)) {
      if (text.compare(at - rarest, x.size(), x) == 0) return true;
    }
    return false;
  }
  // any S: some character of the set S occurs.
  // The characters whose every byte occurs are looked for together, in one
  // scan for each byte they begin with.
  bool any(std::string_view set) {
    read();
    std::array<std::string_view, 32> left;
    std::size_t size = 0;
    for (std::size_t i = 0; i < set.size();) {
      const std::size_t start = i;
      next_cp(set, i);
      const std::string_view c = set.substr(start, i - start);
      if (!std::all_of(c.begin(), c.end(), [&](char b) { return counts_[static_cast<unsigned char>(b)] != 0; }))
        continue;
      if (c.size() == 1 || size == left.size()) {
        if (has(c)) return true;
        continue;
      }
      left[size++] = c;
    }
    const std::string_view text(text_);
    for (std::size_t k = 0; k < size; ++k) {
      const char lead = left[k][0];
      if (std::any_of(left.begin(), left.begin() + static_cast<std::ptrdiff_t>(k),
                      [&](std::string_view c) { return c[0] == lead; })) {
        continue;  // scanned with an earlier character
      }
      for (std::size_t at = text.find(lead); at != std::string_view::npos; at = text.find(lead, at + 1)) {
        for (std::size_t j = k; j < size; ++j) {
          if (left[j][0] == lead && text.compare(at, left[j].size(), left[j]) == 0) return true;
        }
      }
    }
    return false;
  }
  // Each of the ASCII letters `lower` occurs, in either case: what a
  // caseless pattern needs of a word it spells out.
  bool letters(std::string_view lower) {
    read();
    return std::all_of(lower.begin(), lower.end(), [&](char c) {
      const auto b = static_cast<unsigned char>(c);
      return counts_[b] != 0 || (b >= 'a' && b <= 'z' && counts_[b - 32] != 0);
    });
  }
  bool currency() { return answer(currency_, [&] { return has_currency_candidate(text_); }); }
  bool finance() { return answer(finance_, [&] { return has_finance_code(text_); }); }

 private:
  enum Answer : signed char { Unknown = -1, No = 0, Yes = 1 };

  Holdings& read() {
    if (read_) return *this;
    counts_.fill(0);
    digits_ = latins_ = 0;
    count(text_, 0, text_.size(), +1);
    read_ = true;
    return *this;
  }
  // Adds (by +1) or takes away (by -1) the bytes of text[from, to).
  void count(std::string_view text, std::size_t from, std::size_t to, int by) {
    const auto step = static_cast<std::uint32_t>(by);
    for (std::size_t i = from; i < to; ++i) counts_[static_cast<unsigned char>(text[i])] += step;
    const auto sum = [&](unsigned char first, unsigned char last) {
      std::uint32_t n = 0;
      for (unsigned b = first; b <= last; ++b) n += counts_[b];
      return n;
    };
    digits_ = sum('0', '9');
    latins_ = sum('A', 'Z') + sum('a', 'z');
  }

  template <class Ask>
  static bool answer(Answer& known, Ask&& ask) {
    if (known == Unknown) known = ask() ? Yes : No;
    return known == Yes;
  }

  const std::string& text_;
  bool read_ = false;
  std::array<std::uint32_t, 256> counts_{};  // how often each byte occurs
  std::uint32_t digits_ = 0, latins_ = 0;     // how many ASCII digits, ASCII letters
  Answer currency_ = Unknown, finance_ = Unknown;
};

// A Roman numeral typed in the Cyrillic look-alikes: Х or І anywhere (a
// single І after "Розділ" or a name is a numeral), or С and М before a
// century word ("ст", "ст.", "століття", "сторіччя").
bool has_cyrillic_roman_pair(Holdings& h) { return h.has("Х") || h.has("І") || h.has("ст"); }

constexpr std::string_view VULGAR_FRACTIONS = "½⅓⅔¼¾⅕⅖⅗⅘⅙⅚⅐⅛⅜⅝⅞⅑⅒";
constexpr std::string_view SLASH_AND_VULGAR_FRACTIONS = "/½⅓⅔¼¾⅕⅖⅗⅘⅙⅚⅐⅛⅜⅝⅞⅑⅒";

bool may_hold_web(Holdings& h) {  // step 36
  if (h.any("@#") || (h.latin() && h.has("."))) return true;
  for (std::string_view marker : {"http://", "https://", "ftp://", "www.", ".com", ".ua", ".org",
                                  ".net", ".info", ".io", ".edu", ".gov", ".укр"}) {
    if (h.has(marker)) return true;
  }
  return false;
}

// A number right before a temperature unit: "5 °C", "5C", "5 К", "5 градусів".
KESTRIN_REGEX(TEMPERATURE_CANDIDATE,
              compile(R"(\d\s*(?:[°℃℉\x{212A}KCcСFfК]|[Кк]ельвін|КЕЛЬВІН|[Гг]рад|ГРАД))"))

// A unit with no number before it that the measurement pass reads: one
// written with '/', '·' or a superscript power, any unit after a spelled
// multiplier ("тисяч км"), a unit after "за" ("ціна за кг") or alone in
// brackets ("Маса (кг)").
bool may_hold_bare_unit(Holdings& h) {
  if (h.any("/·²³(") || h.has("за")) return true;
  for (std::string_view stem : {"тисяч", "мільйон", "мільярд", "трильйон"}) {
    if (h.has(stem)) return true;
  }
  return false;
}

bool may_hold_medical(Holdings& h, std::string_view w) {  // step 53
  // a slash (concentrations, pressures), the number sign, a frequency, a temperature
  return h.any("/№") || h.has("раз") || h.has("р.") || is_match(w, TEMPERATURE_CANDIDATE());
}

// Whether the text ends with an ASCII digit or a Cyrillic letter (a two-byte
// character led by 0xD0-0xD2).
bool ends_with_letter_or_digit(std::string_view w) {
  const unsigned char last = static_cast<unsigned char>(w.back());
  if (last >= '0' && last <= '9') return true;
  if (w.size() < 2 || last < 0x80 || last > 0xBF) return false;
  const unsigned char lead = static_cast<unsigned char>(w[w.size() - 2]);
  return lead >= 0xD0 && lead <= 0xD2;
}

// "о 5-й", "об 11й": the hour of step 59 read without a colon.
bool has_hour_after_o(std::string_view w) {
  for (std::size_t at = w.find(' '); at != std::string_view::npos; at = w.find(' ', at + 1)) {
    if (at + 1 >= w.size() || w[at + 1] < '0' || w[at + 1] > '9') continue;
    std::string_view head = w.substr(0, at);
    if (head.ends_with("б")) head.remove_suffix(std::string_view("б").size());
    if (!head.ends_with("о") && !head.ends_with("О")) continue;
    head.remove_suffix(std::string_view("о").size());
    if (head.empty() || !ends_with_letter_or_digit(head)) return true;
  }
  return false;
}

// "з 13.10", "об 11.30": an hour of one or two digits after a space, a full
// stop and two digits; the dotted clock times of step 59.
bool has_dotted_hour(std::string_view w) {
  for (std::size_t at = w.find('.'); at != std::string_view::npos; at = w.find('.', at + 1)) {
    if (at == 0 || at + 2 >= w.size()) continue;
    if (w[at + 1] < '0' || w[at + 1] > '5' || w[at + 2] < '0' || w[at + 2] > '9') continue;
    std::size_t start = at;
    while (start > 0 && w[start - 1] >= '0' && w[start - 1] <= '9') --start;
    if (at - start >= 1 && at - start <= 2 && start > 0 && w[start - 1] == ' ') return true;
  }
  return false;
}

bool may_hold_section(Holdings& h) {  // step 58: an abbreviation, or a section written out
  if (h.has(".")) return true;
  for (std::string_view stem : {"тат", "астин", "ункт", "бзац", "озділ", "лав"}) {
    if (h.has(stem)) return true;
  }
  return false;
}

// --- currency and finance pre-checks ------------------------------------------

// Every way of writing `lower` that lower_text turns into it: each letter
// that has a capital also as that capital. lower_text changes each character
// on its own into one of the same length, and a lead byte never stands
// inside another character, so a text holds one of these where its
// lower-cased form holds `lower`, and nowhere else.
std::vector<std::string> case_spellings(std::string_view lower) {
  std::vector<std::string> out{""};
  for (std::size_t i = 0; i < lower.size();) {
    const std::size_t start = i;
    const char32_t upper = upper_letter(next_cp(lower, i));
    const std::size_t count = out.size();
    for (std::size_t k = 0; k < count; ++k) {
      if (upper != 0) {
        out.push_back(out[k]);
        append_cp(out.back(), upper);
      }
      out[k].append(lower.substr(start, i - start));
    }
  }
  return out;
}

// What a currency reading needs: a currency symbol as written, or a currency
// stem (the start of every currency word the passes read), a currency code
// or a sign with letters ("Zł") in any letter case.
constexpr std::array<std::string_view, 16> CURRENCY_STEMS = {
    "грн", "грив", "долар", "євро", "фунт", "злот", "франк", "єн", "юан", "крон", "лір", "руп", "рубл", "вон", "реал", "ранд"};

// Every mark but the stems: each symbol as written, each code and each sign
// with letters in every letter case.
const std::vector<std::string>& CURRENCY_SIGN_SPELLINGS() {
  static const std::vector<std::string> marks = [] {
    std::vector<std::string> out;
    const auto add_spellings = [&](std::string_view lower) {
      for (std::string& spelling : case_spellings(lower)) out.push_back(std::move(spelling));
    };
    for (const Currency& c : lexicon::CURRENCIES()) {
      if (!c.symbol.empty()) out.emplace_back(c.symbol);
      add_spellings(lower_text(c.code));
      if (has_latin(c.symbol)) add_spellings(lower_text(c.symbol));
    }
    return out;
  }();
  return marks;
}

const AnyOf& CURRENCY_SIGNS() {
  static const AnyOf marks(CURRENCY_SIGN_SPELLINGS());
  return marks;
}

// Each stem is Cyrillic letters of two bytes: the lead bytes set aside, the
// second bytes tell its letters apart.
constexpr bool is_two_byte_lead(char c) { return static_cast<unsigned char>(c) >= 0xC2 && static_cast<unsigned char>(c) <= 0xDF; }
static_assert(std::all_of(CURRENCY_STEMS.begin(), CURRENCY_STEMS.end(), [](std::string_view stem) {
  if (stem.size() < 4 || stem.size() % 2 != 0) return false;
  for (std::size_t k = 0; k < stem.size(); k += 2) {
    if (!is_two_byte_lead(stem[k])) return false;
  }
  return true;
}));

// The second bytes of the two letters at `at`.
std::uint16_t letter_bytes_at(const unsigned char* t, std::size_t at) {
  return static_cast<std::uint16_t>(t[at + 1] << 8 | t[at + 3]);
}

// Where a currency mark may start, by the byte there: the first bytes of the
// signs, and the lead bytes of the stems' first letters, small or capital.
// A stem is looked for only where the second bytes of two letters are those
// of its first two, small or capital: a Cyrillic letter is passed over in a
// look at two bytes.
struct CurrencyStarts {
  static constexpr unsigned char SIGN = 1, STEM = 2;
  struct Stem {
    std::string_view small;
    std::string capital;  // each letter's capital (the letter itself where it has none)
  };
  std::array<unsigned char, 256> kind{};
  std::bitset<65536> pairs;  // letter_bytes_at of the stems' first two letters in every case
  std::vector<Stem> stems;
  // the stems by the second byte of their first letter, small or capital
  std::array<std::vector<std::uint8_t>, 256> by_first;
};

const CurrencyStarts& CURRENCY_STARTS() {
  static const CurrencyStarts starts = [] {
    CurrencyStarts out;
    for (const std::string& sign : CURRENCY_SIGN_SPELLINGS()) out.kind[static_cast<unsigned char>(sign[0])] |= CurrencyStarts::SIGN;
    for (std::string_view stem : CURRENCY_STEMS) {
      std::string capital;
      for (std::size_t k = 0; k < stem.size();) {
        const char32_t c = next_cp(stem, k);
        append_cp(capital, upper_letter(c) != 0 ? upper_letter(c) : c);
      }
      for (std::string_view first_two : {stem.substr(0, 4), std::string_view(capital).substr(0, 4)}) {
        for (std::string_view second : {stem.substr(2, 2), std::string_view(capital).substr(2, 2)}) {
          const std::string pair = std::string(first_two.substr(0, 2)) + std::string(second);
          const auto* t = reinterpret_cast<const unsigned char*>(pair.data());
          out.kind[t[0]] |= CurrencyStarts::STEM;
          out.pairs.set(letter_bytes_at(t, 0));
        }
      }
      for (const char second : {stem[1], capital[1]}) {
        std::vector<std::uint8_t>& list = out.by_first[static_cast<unsigned char>(second)];
        if (list.empty() || list.back() != out.stems.size()) list.push_back(static_cast<std::uint8_t>(out.stems.size()));
      }
      out.stems.push_back({stem, std::move(capital)});
    }
    return out;
  }();
  return starts;
}

// Whether a stem stands at text[at] in any letter case (each of its letters
// small or capital: where lower_text(text) holds the stem).
bool stem_at(std::string_view text, std::size_t at, const CurrencyStarts& starts) {
  const auto* t = reinterpret_cast<const unsigned char*>(text.data()) + at;
  const auto letter_at = [&](std::string_view letter, std::size_t k) {
    return t[k] == static_cast<unsigned char>(letter[k]) && t[k + 1] == static_cast<unsigned char>(letter[k + 1]);
  };
  for (const std::uint8_t index : starts.by_first[t[1]]) {
    const CurrencyStarts::Stem& stem = starts.stems[index];
    if (text.size() - at < stem.small.size()) continue;
    std::size_t k = 0;
    while (k < stem.small.size() && (letter_at(stem.small, k) || letter_at(stem.capital, k))) k += 2;
    if (k == stem.small.size()) return true;
  }
  return false;
}

// The finance-unit codes, lower-cased, sorted.
const std::vector<std::string>& LOWER_FINANCE_CODES() {
  static const std::vector<std::string> codes = [] {
    std::vector<std::string> out;
    for (const FinanceUnit& f : lexicon::FINANCE_UNITS()) out.push_back(lower_text(f.code));
    std::sort(out.begin(), out.end());
    return out;
  }();
  return codes;
}

// The amount of GROUPED_CURRENCY alone: where it matches nowhere, the whole
// pattern cannot match, and its search is far cheaper. In the whole pattern
// the amount follows a currency token or white space, never a digit, '.' or
// ',', so the search alone starts nowhere else: a run of groups is read once,
// not once from each of its digits.
constexpr std::string_view GROUPED_AMOUNT =
    R"([1-9]\d{0,2}(?:(?:,\d{3})+\.\d{1,4}|(?:\.\d{3})+,\d{1,4}))";
KESTRIN_REGEX(GROUPED_AMOUNT_ALONE, compile(R"((?<![\d.,]))" + std::string(GROUPED_AMOUNT)))
KESTRIN_REGEX(GROUPED_CURRENCY, compile_i(CURRENCY_TOKEN_ALT() + R"(\s*)" +
                                          std::string(GROUPED_AMOUNT)))
// What step 42 reads: a grouped amount after its currency token, with the
// sign before the token; no digit may follow the amount.
KESTRIN_REGEX(GROUPED_CURRENCY_AMOUNT,
              compile_i(R"((?:[+-]\s*)?)" + CURRENCY_TOKEN_ALT() + R"(\s*)" +
                        std::string(GROUPED_AMOUNT) + R"((?!\d))"))

constexpr bool is_word_byte(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// is_word_byte of each byte, read in one look.
constexpr std::array<bool, 256> WORD_BYTES = [] {
  std::array<bool, 256> out{};
  for (std::size_t b = 0; b < 256; ++b) out[b] = is_word_byte(static_cast<char>(b));
  return out;
}();

// An occurrence of `code` with no ASCII letter or '_' right before or after
// it, nor a digit on both sides.
bool has_bounded(std::string_view text, std::string_view code) {
  const auto letter = [](char c) { return is_word_byte(c) && !is_ascii_digit(static_cast<unsigned char>(c)); };
  for (std::size_t at = text.find(code); at != std::string_view::npos; at = text.find(code, at + 1)) {
    std::size_t end = at + code.size();
    const bool open_before = at == 0 || !is_word_byte(text[at - 1]);
    const bool open_after = end == text.size() || !is_word_byte(text[end]);
    if ((at == 0 || !letter(text[at - 1])) && (end == text.size() || !letter(text[end])) && (open_before || open_after))
      return true;
  }
  return false;
}

// --- the protection phase on a text of many lines ---------------------------------
//
// On a text of many lines nearly every gate of the protection phase opens,
// and a step would search the whole text for the few lines that can hold one
// of its matches. A step whose matches cannot reach across a line break
// (save where `joins` says they may) runs instead on the stretches of whole
// lines around its keys: a key is a place every match holds (a byte and its
// neighbours, read from the step's pattern); a line without one holds no
// match, and the step would leave it as it is. A stretch starts and ends at a
// line break or an end of the text; the patterns read a line break at a
// stretch's edge as they read that end ((^|[^\d]), \b and (?!\d) alike, a
// context character put back as it was), so each stretch reads as it does
// inside the whole text. Valid UTF-8 only: on other text the engine matches
// nothing, in a stretch or in the whole.

constexpr std::size_t npos = std::string_view::npos;

struct Stretch {
  std::size_t start, end;  // whole lines: end is at a line break or the end of the text
};

bool is_digit_at(std::string_view w, std::size_t i) { return i < w.size() && w[i] >= '0' && w[i] <= '9'; }


std::size_t line_start(std::string_view w, std::size_t pos) {
  return pos == 0 ? 0 : w.rfind('\n', pos - 1) + 1;  // npos + 1 is 0
}

std::size_t line_end(std::string_view w, std::size_t pos) {
  const std::size_t end = w.find('\n', pos);
  return end == npos ? w.size() : end;
}

// Where a step's matches lie on the lines of a text.
struct LineShape {
  // Every match holds a key: one of the bytes `keys` (at most 8), at a
  // position `at` where fits(w, at) holds.
  std::string_view keys;
  bool (*fits)(std::string_view w, std::size_t at);
  // A match may run across a line break that comes after white space (\s,
  // a line break too), after an ASCII letter or digit when `alnum`, or after
  // one of `bytes`: the bytes that may stand right before white space inside
  // a match. Otherwise no match holds a line break.
  bool crosses = false;
  bool alnum = false;
  std::string_view bytes = {};
  // Bytes before a key's line that the step reads.
  std::size_t lookback = 0;

  // Whether a match may hold the line break at w[at].
  bool joins(std::string_view w, std::size_t at) const {
    if (!crosses || at == 0) return false;
    const char c = w[at - 1];
    return c == ' ' || (c >= '\t' && c <= '\r') ||
           (alnum && ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) ||
           bytes.find(c) != npos;
  }
};

// The stretches around the keys of `shape`, each grown over the line breaks
// a match may hold and back over at least `shape.lookback` bytes before its
// first key's line; stretches that meet become one.
std::vector<Stretch> stretches_of(std::string_view w, const LineShape& shape) {
  NextByteOf next(w, shape.keys);
  const auto next_key = [&](std::size_t from) {
    for (std::size_t at = next(from); at != npos; at = next(at + 1)) {
      if (shape.fits(w, at)) return at;
    }
    return npos;
  };
  std::vector<Stretch> out;
  for (std::size_t key = next_key(0); key != npos;) {
    std::size_t start = line_start(w, key), end = line_end(w, key);
    const std::size_t reach = start > shape.lookback ? start - shape.lookback : 0;
    while (start > reach || (start > 0 && shape.joins(w, start - 1))) start = line_start(w, start - 1);
    while (end < w.size() && shape.joins(w, end)) end = line_end(w, end + 1);
    if (!out.empty() && start <= out.back().end + 1) {
      out.back().end = std::max(out.back().end, end);
    } else {
      out.push_back({start, end});
    }
    if (end >= w.size()) break;
    key = next_key(end + 1);
  }
  return out;
}

bool is_hex_digit_byte(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool digit_on_both_sides(std::string_view w, std::size_t at) {
  return at > 0 && is_digit_at(w, at - 1) && is_digit_at(w, at + 1);
}

// The shape of each step run on stretches, read from its pattern: the key
// every match holds, and where white space inside one may be a line break.

// ".:" before a digit (step 1).
constexpr LineShape CITATIONS{
    .keys = ":", .fits = [](std::string_view w, std::size_t at) { return at > 0 && w[at - 1] == '.' && is_digit_at(w, at + 1); }};
// "]:" (step 6); a line break that opens a match is put back as it was.
constexpr LineShape REFERENCES{
    .keys = "]", .fits = [](std::string_view w, std::size_t at) { return at + 1 < w.size() && w[at + 1] == ':'; }};
// A digit before 'e' or 'E' (step 7).
constexpr LineShape EXPONENTS{
    .keys = "eE", .fits = [](std::string_view w, std::size_t at) { return at > 0 && is_digit_at(w, at - 1); }};
// "ISBN" in any case (step 8); the label, "-10" or "-13", ':', '#' or '№'
// (E2 84 96) before white space.
constexpr LineShape ISBNS{
    .keys = "iI", .fits = [](std::string_view w, std::size_t at) { return starts_with_caseless(w, at, "isbn"); },
    .crosses = true, .alnum = true, .bytes = ":#\x96"};
// The label of a digest in any case (step 9).
constexpr LineShape HASHES{
    .keys = "sSbBmM",
    .fits = [](std::string_view w, std::size_t at) {
      return starts_with_caseless(w, at, "sha") || starts_with_caseless(w, at, "blake2") ||
             starts_with_caseless(w, at, "md5");
    },
    .crosses = true, .alnum = true, .bytes = ":="};
// 'P' in any case before a digit or a 'T' (step 10).
constexpr LineShape DURATIONS{
    .keys = "pP", .fits = [](std::string_view w, std::size_t at) {
      return is_digit_at(w, at + 1) || (at + 1 < w.size() && (w[at + 1] == 'T' || w[at + 1] == 't'));
    }};
// A digit on either side of ':': every clock time (step 12).
constexpr LineShape CLOCKS{.keys = ":", .fits = digit_on_both_sides};
// A clock time again (steps 13, 15, 23); a digit or a zone label before white space.
constexpr LineShape ZONED_CLOCKS{.keys = ":", .fits = digit_on_both_sides, .crosses = true, .alnum = true};
// "UTC" or "GMT" in any case (step 14).
constexpr LineShape ZONE_LABELS{
    .keys = "uUgG",
    .fits = [](std::string_view w, std::size_t at) {
      return starts_with_caseless(w, at, "utc") || starts_with_caseless(w, at, "gmt");
    },
    .crosses = true, .alnum = true};
// A digit on either side of '.' (step 16).
constexpr LineShape QUADS{.keys = ".", .fits = digit_on_both_sides};
// "]:" before a digit (step 17).
constexpr LineShape PORTS{
    .keys = "]", .fits = [](std::string_view w, std::size_t at) {
      return at + 1 < w.size() && w[at + 1] == ':' && is_digit_at(w, at + 2);
    }};
// A hexadecimal digit or ':' before '/' and a digit after it (step 18).
constexpr LineShape PREFIXES{
    .keys = "/", .fits = [](std::string_view w, std::size_t at) {
      return at > 0 && (is_hex_digit_byte(w[at - 1]) || w[at - 1] == ':') && is_digit_at(w, at + 1);
    }};
// "geo" in any case (step 19).
constexpr LineShape GEO{
    .keys = "gG", .fits = [](std::string_view w, std::size_t at) { return starts_with_caseless(w, at, "geo"); },
    .crosses = true, .alnum = true, .bytes = ":,;"};
// "lat" in any case or "широта" (its second byte is 0x88) (step 20); the
// labels end in 't', 'e' or 'а' (D0 B0).
constexpr LineShape LATITUDES{
    .keys = "lL\x88",
    .fits = [](std::string_view w, std::size_t at) {
      return starts_with_caseless(w, at, "lat") || (at > 0 && w.substr(at - 1).starts_with("широта"));
    },
    .crosses = true, .alnum = true, .bytes = ":=,;\xB0"};
// '°' (C2 B0) (step 21); '°', '′' (E2 80 B2), '″' (E2 80 B3), an apostrophe
// or a quote before white space.
constexpr LineShape DEGREES{
    .keys = "\xC2", .fits = [](std::string_view w, std::size_t at) { return at + 1 < w.size() && w[at + 1] == '\xB0'; },
    .crosses = true, .alnum = true, .bytes = "\xB0\xB2\xB3'\""};
// A digit on either side of '.', '/' or '-' (step 22). The step reads up to
// LABEL_WINDOW (96) bytes before a date for the label of a classification
// code, across line breaks too: its stretches reach back further than that.
constexpr LineShape LOCAL_DATES{.keys = "./-", .fits = digit_on_both_sides, .lookback = 128};
// Four digits before '-': every ISO date, week and ordinal date (step 22).
constexpr LineShape ISO_YEARS{
    .keys = "-", .fits = [](std::string_view w, std::size_t at) {
      return at >= 4 && is_digit_at(w, at - 1) && is_digit_at(w, at - 2) && is_digit_at(w, at - 3) &&
             is_digit_at(w, at - 4);
    }};

}  // namespace

// The symbols, the stems and the codes of the currency table; which of them
// is found first does not change the answer. A mark is looked for only where
// CURRENCY_STARTS lets one start.
bool has_currency_candidate(std::string_view text) {
  const AnyOf& signs = CURRENCY_SIGNS();
  const CurrencyStarts& starts = CURRENCY_STARTS();
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char kind = starts.kind[t[i]];
    if (kind == 0) continue;
    if ((kind & CurrencyStarts::SIGN) && signs.starts_at(text, i)) return true;
    if (!(kind & CurrencyStarts::STEM) || i + 3 >= text.size()) continue;
    if (!starts.by_first[t[i + 1]].empty() && starts.pairs[letter_bytes_at(t, i)] && stem_at(text, i, starts))
      return true;
    if (starts.kind[t[i + 1]] == 0) ++i;  // the letter's second byte starts nothing either
  }
  return false;
}

// A finance code with no ASCII letter, digit or '_' right before or after it,
// or glued to a number ("BTC5", "5BTC"), in any letter case. Every code is
// such characters only, so an occurrence is a whole run of them, or such a
// run without its leading or trailing digits: each is looked up, lower-cased.
bool has_finance_code(std::string_view text) {
  // "₿" (E2 82 BF) only where its lead byte stands: "₿" is looked for by its
  // second byte, that of the frequent "т"
  if (text.find('\xE2') != std::string_view::npos && has(text, "₿")) return true;
  const std::vector<std::string>& codes = LOWER_FINANCE_CODES();
  static const bool codes_are_words = std::all_of(codes.begin(), codes.end(), [](const std::string& code) {
    return !code.empty() && code.size() <= 16 && std::all_of(code.begin(), code.end(), is_word_byte) && has_latin(code);
  });
  if (!codes_are_words) {
    const std::string lower_all = lower_text(text);
    return std::any_of(codes.begin(), codes.end(), [&](const std::string& code) { return has_bounded(lower_all, code); });
  }
  // every code holds an ASCII letter: most lines hold none
  if (!has_ascii_letter(text)) return false;
  std::array<char, 16> lower{};
  const auto is_code = [&](std::string_view run) {
    if (run.size() > lower.size() || !std::any_of(run.begin(), run.end(), [](char c) { return is_ascii_letter(static_cast<unsigned char>(c)); }))
      return false;
    for (std::size_t k = 0; k < run.size(); ++k) lower[k] = ascii_lower(run[k]);
    return std::binary_search(codes.begin(), codes.end(), std::string_view(lower.data(), run.size()));
  };
  const auto word_byte = [&](std::size_t i) { return WORD_BYTES[static_cast<unsigned char>(text[i])]; };
  for (std::size_t i = 0; i < text.size();) {
    if (!word_byte(i)) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && word_byte(i)) ++i;
    const std::string_view run = text.substr(start, i - start);
    if (is_code(run)) return true;
    // A code glued to the number before or after it ("5BTC", "BTC5"): the
    // run without some of its leading or its trailing digits.
    for (std::size_t cut = 1; cut < run.size() && is_ascii_digit(static_cast<unsigned char>(run[cut - 1])); ++cut) {
      if (is_code(run.substr(cut))) return true;
    }
    for (std::size_t cut = 1; cut < run.size() && is_ascii_digit(static_cast<unsigned char>(run[run.size() - cut])); ++cut) {
      if (is_code(run.substr(0, run.size() - cut))) return true;
    }
  }
  return false;
}

bool has_grouped_currency(std::string_view text) {
  return is_match(text, GROUPED_AMOUNT_ALONE()) && is_match(text, GROUPED_CURRENCY());
}

namespace {
std::string normalize_line(std::string_view line, const NormalizeOptions& o, const PassTable& p,
                           const Holdings* known = nullptr);

// --- a long line, a stretch of sentences at a time ---------------------------
//
// The passes read a few words, or a sentence, around each match; on a long
// line they would still run over the whole of it, every gate open. A long
// line is read instead in stretches of whole sentences, cut only where one
// sentence plainly ends and the next begins: a full word of five or more
// small letters, a full stop (or '!', '?'), one space and a capitalised word.
// No reading runs across such a place, so the line reads as it would whole.

// Stretches are at least this long: a paragraph's worth.
constexpr std::size_t STRETCH = 2048;

bool is_small_letter(char32_t c) { return is_ukrainian_letter(c) && lower_cp(c) == c; }
bool is_capital_letter(char32_t c) { return is_ukrainian_letter(c) && lower_cp(c) != c; }

// Whether a sentence plainly ends at the mark w[stop] and the next begins
// two bytes after it.
bool plain_sentence_end(std::string_view w, std::size_t stop) {
  if (stop + 3 >= w.size() || w[stop + 1] != ' ') return false;
  std::size_t next = stop + 2;
  if (!is_capital_letter(next_cp(w, next)) || next >= w.size() || !is_small_letter(next_cp(w, next))) return false;
  std::size_t start = stop, letters = 0;
  while (start > 0) {
    std::size_t at = start - 1;
    while (at > 0 && (static_cast<unsigned char>(w[at]) & 0xC0) == 0x80) --at;
    std::size_t i = at;
    if (!is_small_letter(next_cp(w, i))) break;
    start = at;
    ++letters;
  }
  return letters >= 5 && start > 0 && w[start - 1] == ' ';
}

// The line read a stretch at a time; a short line, or one with no plain
// sentence end far enough in, is read whole.
// `known`: what has been read of the line, if anything.
std::string normalize_long_line(std::string_view line, const NormalizeOptions& o, const PassTable& p,
                                const Holdings* known = nullptr) {
  if (line.size() < 2 * STRETCH || p.whole_lines) return normalize_line(line, o, p, known);
  std::string out;
  std::size_t start = 0;
  const auto read = [&](std::string_view stretch) {
    std::string next = normalize_line(stretch, o, p);
    if (!out.empty() && !next.empty()) out += ' ';
    out += next;
  };
  for (std::size_t stop = line.find_first_of(".!?", STRETCH); stop != npos && line.size() - stop > STRETCH;
       stop = line.find_first_of(".!?", stop + 1)) {
    if (!plain_sentence_end(line, stop)) continue;
    read(line.substr(start, stop + 1 - start));
    start = stop + 2;  // past the space
    stop = start + STRETCH - 1;
    if (stop >= line.size()) break;
  }
  if (start == 0) return normalize_line(line, o, p, known);
  read(line.substr(start));
  return out;
}
}  // namespace

std::string normalize_with(std::string_view text, const NormalizeOptions& o, const PassTable& p) {
  // The input is checked once; what the steps make of valid text stays valid.
  const ValidInput valid(text);
  Protected hidden;
  std::string w = hidden.hide_token_starts(text);
  Holdings h(w);
  const auto step = [&](std::string&& next) { h.take(w, std::move(next)); };
  // A gate only saves time: with open_every_gate every one of them opens.
  // The gates of the protection steps ask for what every match of their
  // patterns holds (a digit, a colon, the letters of a label).
  const auto gate = [&p](bool open) { return open || p.open_every_gate; };
  // A text of many lines: the steps whose matches stay on one line run on the
  // stretches around their keys (see stretches_of). With every gate open
  // they run on the whole text, as every step does on a single line.
  const bool by_stretches = !p.open_every_gate && w.find('\n') != npos && is_valid_utf8(w);
  // `open` is the step's gate. On stretches the keys stand in for it: with
  // no key there is no stretch and no call, and a stretch where the gate
  // would have stayed shut holds no match, so the step leaves it as it is.
  const auto on_lines = [&](const LineShape& shape, auto&& open, auto&& run) {
    if (!by_stretches) {
      if (gate(open())) step(run(std::string_view(w)));
      return;
    }
    const std::string_view whole(w);
    std::string out;
    std::size_t copied = 0;
    bool changed = false;
    for (const Stretch& s : stretches_of(whole, shape)) {
      const std::string_view piece = whole.substr(s.start, s.end - s.start);
      std::string next = run(piece);
      if (!changed) {
        if (next == piece) continue;  // the text up to here stays as it is
        changed = true;
        out.reserve(w.size() + 64);
      }
      out.append(whole, copied, s.start - copied);
      out += next;
      copied = s.end;
    }
    if (!changed) return;
    out.append(whole, copied);
    step(std::move(out));
  };

  // protection phase
  using V = std::string_view;
  on_lines(CITATIONS, [&] { return h.has(".:"); },                                   // 1
           [&](V s) { return p.strip_wikipedia_page_citations(s); });
  if (gate(h.has("{"))) step(p.protect_tex_formulas(w, hidden));                     // 2
  if (gate(h.has("["))) step(p.protect_ipa_transcriptions(w, hidden));               // 3
  if (gate(h.any_byte("<`~&"))) step(p.protect_opaque(w, hidden));                   // 4
  if (gate(h.has("]("))) step(p.protect_link_targets(w, hidden));                    // 5
  on_lines(REFERENCES, [&] { return h.has("]:"); },                                  // 6
           [&](V s) { return p.protect_markdown_references(s, hidden); });
  const auto dig = [&] { return h.digit(); };
  on_lines(EXPONENTS, [&] { return dig() && h.any_byte("eE"); },                     // 7
           [&](V s) { return p.protect_malformed_scientific(s, hidden); });
  on_lines(ISBNS, [&] { return dig() && h.letters("isbn"); },                        // 8
           [&](V s) { return p.protect_invalid_isbns(s, hidden); });
  on_lines(HASHES, [&] { return h.letters("sha") || h.letters("blake") || h.letters("md"); },  // 9
           [&](V s) { return p.protect_invalid_labelled_hashes(s, hidden); });
  on_lines(DURATIONS, [&] { return dig() && h.letters("p"); },                       // 10
           [&](V s) { return p.protect_invalid_iso_durations(s, hidden); });
  if (gate(h.has(":"))) step(p.normalize_biblical_references(w));                    // 11
  const auto clock = [&] { return dig() && h.has(":"); };
  const auto zone_label = [&] { return h.letters("utc") || h.letters("gmt"); };
  on_lines(CLOCKS, [&] { return clock(); },                                          // 12
           [&](V s) { return p.protect_invalid_clocks(s, hidden); });
  on_lines(ZONED_CLOCKS, [&] { return clock() && zone_label(); },                    // 13
           [&](V s) { return p.protect_invalid_zoned_clocks(s, hidden); });
  on_lines(ZONE_LABELS, [&] { return dig() && zone_label(); },                       // 14
           [&](V s) { return p.protect_invalid_standalone_timezones(s, hidden); });
  on_lines(ZONED_CLOCKS, [&] { return clock() && h.any_byte("+-"); },                // 15
           [&](V s) { return p.protect_invalid_bare_zoned_clocks(s, hidden); });
  on_lines(QUADS, [&] { return dig() && h.has("."); },                               // 16
           [&](V s) { return p.protect_invalid_ipv4(s, hidden); });
  on_lines(PORTS, [&] { return clock() && h.has("[") && h.has("]"); },               // 17
           [&](V s) { return p.protect_invalid_bracketed_ipv6_ports(s, hidden); });
  on_lines(PREFIXES, [&] { return clock() && h.has("/"); },                          // 18
           [&](V s) { return p.protect_invalid_ipv6_prefixes(s, hidden); });
  on_lines(GEO, [&] { return clock() && h.letters("geo"); },                         // 19
           [&](V s) { return p.protect_invalid_geo(s, hidden); });
  on_lines(LATITUDES, [&] { return dig() && h.any_byte(":="); },                     // 20
           [&](V s) { return p.protect_invalid_labelled_coordinates(s, hidden); });
  on_lines(DEGREES, [&] { return dig() && h.latin() && h.has("°"); },                // 21
           [&](V s) { return p.protect_invalid_dms_coordinates(s, hidden); });
  if (o.validate_dates) {                                                            // 22
    on_lines(LOCAL_DATES, [&] { return dig() && h.any_byte("./-"); },
             [&](V s) { return p.protect_invalid_local_dates(s, o.numeric_date_order, hidden); });
    on_lines(ISO_YEARS, [&] { return dig() && h.has("-"); },
             [&](V s) { return p.protect_invalid_iso_dates(s, hidden); });
    on_lines(ISO_YEARS, [&] { return dig() && h.has("-") && h.letters("w"); },
             [&](V s) { return p.protect_invalid_iso_weeks(s, hidden); });
    on_lines(ISO_YEARS, [&] { return dig() && h.has("-"); },
             [&](V s) { return p.protect_invalid_iso_ordinals(s, hidden); });
  }
  on_lines(ZONED_CLOCKS, [&] { return clock() && h.has("/"); },                      // 23
           [&](V s) { return p.protect_unknown_iana_zones(s, hidden); });
  if (o.currency_symbol_policy == CurrencySymbolPolicy::PreserveAmbiguous)
    step(p.protect_currency_symbols(w, hidden));                                     // 24
  if (o.numeric_date_order == NumericDateOrder::PreserveAmbiguous && gate(dig() && h.any_byte("./-")))
    step(p.protect_ambiguous_numeric_dates(w, hidden));                              // 25

  // A line break is a hard boundary: past the protection phase (whose markup,
  // a fenced code block say, may span lines and is kept as written) each line
  // is read on its own, so no reading runs across a line break, every line
  // break is kept, and a line reads the same whatever the other lines hold.
  std::size_t end = w.find('\n');
  if (end != std::string::npos) {
    std::string lines;
    lines.reserve(w.size() + w.size() / 4);
    for (std::size_t start = 0;; start = end + 1, end = w.find('\n', start)) {
      lines += normalize_long_line(std::string_view(w).substr(start, end - start), o, p);
      if (end == std::string::npos) break;
      lines += '\n';
    }
    if (hidden.size() == 0) return lines;
    return restore_protected(lines, hidden);
  }
  std::string line = normalize_long_line(w, o, p, &h);  // the counts of the text carry over
  if (hidden.size() == 0) return line;  // nothing to put back
  return restore_protected(line, hidden);                                            // 79
}

namespace {

// The passes on one line, after the protection phase.
std::string normalize_line(std::string_view line, const NormalizeOptions& o, const PassTable& p,
                           const Holdings* known) {
  std::string w(line);
  Holdings h = known != nullptr ? Holdings(w, *known) : Holdings(w);
  const auto step = [&](std::string&& next) { h.take(w, std::move(next)); };
  // A gate only saves time: with open_every_gate every one of them opens.
  const auto gate = [&p](bool open) { return open || p.open_every_gate; };
  const auto has = [&](std::string_view x) { return h.has(x); };
  const auto any = [&](std::string_view set) { return h.any(set); };
  const auto has_digit = [&] { return h.digit(); };
  const auto has_latin = [&] { return h.latin(); };
  const auto has_roman = [&] { return h.roman(); };
  const auto has_multiplier = [&] {  // MULT
    return has("тис") || has("млн") || has("млрд") || has("трлн");
  };

  // clean-up and early passes
  step(p.normalize_unicode(w, o.quote_style));                                       // 26
  step(p.normalize_typography(w));                                                   // 27
  if (o.input_tolerance == InputTolerance::Asr)
    step(p.canonicalize_asr(w, true, o.asr_vocabulary));                             // 28
  step(p.replace_greek_phrases(w));                                                  // 29
  if (gate(has("$") || has("¥"))) step(p.normalize_regional_currency_aliases(w));    // 30
  if (gate(has("=="))) step(p.strip_mediawiki_heading_markup(w));                    // 31
  if (o.normalize_network_addresses && gate(any(".:-"))) step(p.normalize_ip_addresses(w));  // 32
  if (gate(has_digit())) step(p.normalize_page_ranges(w, o.range_style));            // 33
  if (o.normalize_english_words && gate(has_digit() && (has_latin() || has("×") || has("х"))))
    step(p.normalize_video_resolutions(w));                                          // 34
  if (o.repair_homoglyphs && gate(has_latin())) step(p.normalize_homoglyphs(w));     // 35
  if (gate(may_hold_web(h))) step(p.normalize_web(w, o.normalize_english_words));   // 36
  if (gate(has("кв.") || has("квартал") || has_roman())) step(p.normalize_quarters(w));  // 37
  if (gate(has(".") || has("смт") || has("р-н") || has("с-ще"))) step(p.normalize_addresses(w));  // 38
  step(p.normalize_abbreviations(w));                                                // 39
  if (gate(h.finance())) step(p.normalize_finance(w, false));                        // 40

  if (!gate(has_digit())) {                                                          // 41
    // The passes of the numeric block that read text without digits, in
    // the block's order: a SWIFT code, a vulgar fraction (before the unit it
    // counts: "½ м²"), a section with a Roman number, the Roman numerals, a
    // unit with no number.
    if (gate(has_latin())) step(p.normalize_identifiers(w));
    if (gate(any(VULGAR_FRACTIONS))) step(p.normalize_fractions(w));
    if (gate(may_hold_section(h))) step(p.normalize_sections(w));
    if (gate(has_roman() || has_cyrillic_roman_pair(h))) step(p.normalize_ordinals(w));
    if (gate(may_hold_bare_unit(h))) step(p.normalize_measurements(w));
  } else {
    // numeric block
    if (gate(has(",") && has(".") && has_grouped_currency(w))) {                     // 42
      // Only the grouped amounts are read this early, before the number
      // groups; every other amount waits for its context at step 69.
      step(sub(w, GROUPED_CURRENCY_AMOUNT(),
               [&p](const Match& m) { return p.normalize_currency(m.str()); }));
    }
    step(p.normalize_number_groups(w, o.parse_thousand_separators));                 // 43
    if (gate(any("+-−.…±") || has("інус") || has("люс") || has("ІНУС") || has("ЛЮС")))
      step(p.normalize_signs(w));
    step(p.normalize_identifiers(w));                                                // 44
    step(p.normalize_cyrillic_alphanumeric(w));                                      // 45
    step(p.normalize_text_with_phone_numbers(w, o.phone_style));                     // 46
    step(p.normalize_scientific(w, o.range_style));                                  // 47
    step(p.normalize_dates(w, o.date_style, o.validate_dates, o.range_style,
                           o.numeric_date_order));                                   // 48
    step(p.normalize_section_ranges(w, o.range_style));                              // 49
    step(p.normalize_ranges(w, o.range_style));                                      // 50
    step(p.normalize_discourse_dates(w));                                            // 51
    step(p.normalize_coordinates(w));                                                // 52
    if (gate(may_hold_medical(h, w))) step(p.normalize_medical(w));                  // 53
    // A currency token beside a scale abbreviation goes behind it, and the
    // governed scale readings and the fractions come before the case passes,
    // which would take the number alone ("понад 5 млн", "до 5 тис. грн",
    // "до 3/4 населення").
    if (gate(h.currency())) step(p.normalize_symbol_currency(w));                    // 65
    if (gate(has_multiplier())) step(p.normalize_multipliers(w, true));              // 56
    if (gate(any(SLASH_AND_VULGAR_FRACTIONS))) step(p.normalize_fractions(w));       // 64
    step(p.normalize_counted_noun_context(w));                                       // 54
    if (gate(any("%‰"))) step(p.normalize_percent(w));                              // 55
    step(p.normalize_case_context(w));                                               // 57
    if (gate(may_hold_section(h))) step(p.normalize_sections(w));                    // 58
    if (gate(has(":") || has_hour_after_o(w) || has_dotted_hour(w)))
      step(p.normalize_time(w, o.colon_style));                                      // 59
    step(p.normalize_counted_nouns(w));                                              // 60
    step(p.normalize_ordinal_triggers(w));                                           // 61
    if (gate(any("-–—"))) step(p.normalize_compounds(w));                            // 62
    step(p.normalize_ordinals(w));                                                   // 63
    if (gate(has_multiplier())) step(p.normalize_multipliers(w, false));             // 66
    step(p.normalize_measurements(w));                                               // 67
  }

  // both paths
  if (gate(!has_digit() && any(VULGAR_FRACTIONS))) step(p.normalize_fractions(w));   // 68
  if (gate(has_digit() && h.currency())) {                                           // 69
    step(p.normalize_currency(w));
    step(p.normalize_overprecise_currency_decimals(w));
  }
  step(p.normalize_finance(w, true));                                                // 70
  if (o.expand_known_acronyms) step(p.normalize_known_acronyms(w));                  // 71
  if (o.spell_unknown_acronyms) step(p.expand_abbreviations(w));                     // 72
  if (o.symbol_style == SymbolStyle::Expand) {                                       // 73
    if (gate(has("+") && has_digit())) step(p.normalize_math(w));
    if (gate(has_symbol_candidate(w))) step(p.normalize_symbols(w));
  }
  if (gate(has_digit())) {                                                           // 74
    if (gate(any(".:"))) step(p.normalize_versions(w));
    if (gate(has(",") || has("."))) step(p.normalize_decimals(w));
    step(p.normalize_text_with_phone_numbers(w, o.phone_style));
    if (gate(any("-−–—+"))) step(p.normalize_negatives(w));
    step(p.normalize_text_with_numbers(w));
  }
  if (gate(has_latin() && has_digit())) step(p.normalize_technical_alphanumeric(w)); // 75
  if (o.normalize_english_words && gate(has_latin()))
    step(p.normalize_english(w, o.vocabulary, o.input_tolerance == InputTolerance::Asr));  // 76
  if (o.transliterate_latin) step(p.transliterate_to_cyrillic(w));                   // 77

  // finish
  return p.normalize_output_spacing(w);                                              // 78
}

}  // namespace

std::string normalize(std::string_view text) { return normalize_with(text, NormalizeOptions{}); }

std::string normalize_preset(std::string_view text, Preset preset) {
  return normalize_with(text, NormalizeOptions::preset(preset));
}

const PassTable& real_passes() {
#define KESTRIN_REAL_PASS(name) .name = name,
  static const PassTable table{KESTRIN_PASS_STEPS(KESTRIN_REAL_PASS)};
#undef KESTRIN_REAL_PASS
  return table;
}

}  // namespace kestrin
