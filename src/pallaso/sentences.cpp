#include "pallaso/sentences.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "pallaso/abbrev.hpp"

namespace pallaso {

namespace {

constexpr std::size_t WINDOW = 10;             // code points looked at on each side
constexpr std::size_t LIST_MARKER_LIMIT = 21;  // bytes of sentence before a list marker
constexpr std::size_t NONE = static_cast<std::size_t>(-1);

constexpr std::u32string_view TERMINATORS = U".?!…;\"„'»”’)]}";
constexpr std::u32string_view OPENING_QUOTES = U"\"„'";
constexpr std::u32string_view CLOSING = U"\"„'»”’)]}";
constexpr std::u32string_view DASHES = U"‑–—−-";
constexpr std::string_view LIST_LETTERS = "§абвгдеabcdef";

bool in(std::u32string_view set, char32_t c) { return set.find(c) != std::u32string_view::npos; }

bool all_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool all_of_ascii(std::string_view s, std::string_view letters) {
  return !s.empty() && s.find_first_not_of(letters) == std::string_view::npos;
}

char32_t first_cp(std::string_view s) { return decode_at(s, 0).ch; }

bool is_gap(char32_t c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// The bytes of cps[a, b) in `text`; a < b.
std::string_view slice(std::string_view text, std::span<const Cp> cps, std::size_t a,
                       std::size_t b) {
  return text.substr(cps[a].start, cps[b - 1].end - cps[a].start);
}

// End of the word, digit run or single code point starting at cps[k].
std::size_t run_end(std::span<const Cp> cps, std::size_t k) {
  const auto extend = [&](bool (*member)(char32_t)) {
    std::size_t e = k + 1;
    while (e < cps.size() && member(cps[e].ch)) ++e;
    return e;
  };
  if (is_word_letter(cps[k].ch)) return extend(is_word_letter);
  if (is_digit(cps[k].ch)) return extend(is_digit);
  return k + 1;
}

// Start of the maximal run of `member` code points ending at cps[k].
template <class Pred>
std::size_t run_back(std::span<const Cp> cps, std::size_t k, Pred member) {
  while (k > 0 && member(cps[k - 1].ch)) --k;
  return k;
}

std::size_t first_non_space(std::span<const Cp> cps) {
  for (std::size_t k = 0; k < cps.size(); ++k) {
    if (!is_space(cps[k].ch)) return k;
  }
  return NONE;
}

// Index of the last non-space code point of cps[0, end), or NONE.
std::size_t last_non_space(std::span<const Cp> cps, std::size_t end) {
  while (end > 0) {
    if (!is_space(cps[--end].ch)) return end;
  }
  return NONE;
}

// Calls f(token) for each word, digit run or other code point of `cps`,
// skipping white space.
template <class F>
void tokens_in(std::string_view text, std::span<const Cp> cps, F&& f) {
  for (std::size_t k = 0; k < cps.size();) {
    if (is_space(cps[k].ch)) {
      ++k;
      continue;
    }
    const std::size_t e = run_end(cps, k);
    f(slice(text, cps, k, e));
    k = e;
  }
}

// What one rule says about a candidate: nothing yet, keep the sentence going, or break.
enum class Verdict { Undecided, Keep, Break, SkipToInitial };

class Splitter {
 public:
  explicit Splitter(std::string_view text) : text_(text), cps_(codepoints(text)) {}

  std::vector<Substring> run() {
    std::vector<Substring> out;
    const std::size_t n = cps_.size();
    for (std::size_t i = 0; i < n;) {
      if (cps_[i].ch == '\n' || cps_[i].ch == '\r') line_start_ = cps_[i].end;
      std::size_t cut = 0;
      std::size_t j = 0;
      if (const std::size_t len = emoticon_length(text_, cps_[i].start)) {
        cut = cps_[i].start + len;
        j = i + len;  // an emoticon is ASCII: one code point a byte
      } else if (in(TERMINATORS, cps_[i].ch)) {
        cut = cps_[i].end;
        j = i + 1;
      } else {
        ++i;
        continue;
      }
      if (breaks(i, cut, j)) {
        push_substring(out, text_, start_, cut, true);
        start_ = cut;
        start_index_ = j;
      }
      i = j;
    }
    push_substring(out, text_, start_, text_.size(), true);
    return out;
  }

 private:
  // The context of one candidate.
  struct Candidate {
    std::size_t i, j, pos, cut;
    std::span<const Cp> left, right;
    std::string_view text, prev, next;  // prev and next are empty when absent
    std::string key;
  };

  bool breaks(std::size_t i, std::size_t cut, std::size_t j) {
    Candidate c = context(i, cut, j);
    if (const Verdict v = common_tests(c); v != Verdict::Undecided) return v == Verdict::Break;
    c.key = lower_ascii_ukrainian(key_source(c));
    return decide(c);
  }

  Candidate context(std::size_t i, std::size_t cut, std::size_t j) const {
    Candidate c{};
    c.i = i;
    c.j = j;
    c.pos = cps_[i].start;
    c.cut = cut;
    c.text = text_.substr(c.pos, cut - c.pos);
    const std::size_t lw = i > WINDOW ? i - WINDOW : 0;
    c.left = std::span<const Cp>(cps_).subspan(lw, i - lw);
    c.right = std::span<const Cp>(cps_).subspan(j, std::min(j + WINDOW, cps_.size()) - j);
    if (const std::size_t k = last_non_space(c.left, c.left.size()); k != NONE) {
      std::size_t a = k;
      if (is_word_letter(c.left[k].ch)) a = run_back(c.left, k, is_word_letter);
      else if (is_digit(c.left[k].ch)) a = run_back(c.left, k, is_digit);
      c.prev = slice(text_, c.left, a, k + 1);
    }
    if (const std::size_t k = first_non_space(c.right); k != NONE) {
      c.next = run_forward(text_, c.right, k);
    }
    return c;
  }

  Verdict common_tests(const Candidate& c) const {
    if (c.prev.empty() || c.next.empty()) return Verdict::Keep;
    if (!is_space(c.right[0].ch)) return Verdict::Keep;  // glued to what follows
    std::size_t gap = 0;
    while (gap < c.right.size() && is_gap(c.right[gap].ch)) ++gap;
    if (is_heading_inside(c, gap)) return Verdict::Keep;
    for (std::size_t k = 0; k < gap; ++k) {
      if (c.right[k].ch == '\n' || c.right[k].ch == '\r') return Verdict::Break;
    }
    if (list_item_ahead(c.right)) return Verdict::Break;
    if (is_lower_alpha(c.next)) return Verdict::Keep;
    const char32_t first = first_cp(c.next);
    if (in(OPENING_QUOTES, first)) return Verdict::Undecided;
    if (in(TERMINATORS, first)) return Verdict::Keep;
    const std::size_t k = first_non_space(c.right);
    const std::string_view ahead = text_.substr(c.right[k].start, c.right.back().end - c.right[k].start);
    if (emoticon_length(ahead, 0) > 0) return Verdict::Keep;
    return Verdict::Undecided;
  }

  // A MediaWiki heading line ("== Title? ==") holds its marks.
  bool is_heading_inside(const Candidate& c, std::size_t gap) const {
    const std::size_t from = std::max(start_, line_start_);
    std::string_view line = text_.substr(from, c.pos - from);
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    return line.starts_with("==") && gap < c.right.size() &&
           text_.substr(c.right[gap].start).starts_with("==");
  }

  // One letter and ")" ahead, followed by white space or the window's end.
  static bool list_item_ahead(std::span<const Cp> right) {
    const std::size_t k = first_non_space(right);
    if (k == NONE || k + 1 >= right.size()) return false;
    return is_plain_letter(right[k].ch) && right[k + 1].ch == ')' &&
           (k + 2 == right.size() || is_space(right[k + 2].ch));
  }

  // A compound such as "чл.-кор", "ж/м" or "1.5" before the candidate, else `prev`.
  std::string_view key_source(const Candidate& c) const {
    const std::size_t k = last_non_space(c.left, c.left.size());
    if (!is_word_cp(c.left[k].ch)) return c.prev;
    const auto is_joiner = [](char32_t ch) { return ch == '-' || ch == '.' || ch == '/'; };
    std::size_t a = run_back(c.left, k, [&](char32_t ch) { return is_word_cp(ch) || is_joiner(ch); });
    bool joined = false;
    for (std::size_t m = a; m <= k; ++m) joined = joined || is_joiner(c.left[m].ch);
    if (!joined) return c.prev;
    while (is_joiner(c.left[a].ch)) ++a;
    return slice(text_, c.left, a, k + 1);
  }

  bool decide(const Candidate& c) const {
    if (c.text == ".") return full_stop_rules(c);
    if (c.text == ")") return closing_rules(c);
    return final_rules(c);
  }

  bool full_stop_rules(const Candidate& c) const {
    if (measure_after_number(c)) return true;
    if (all_digits(c.prev) && all_digits(c.next)) return false;
    if (doubled_full_stop(c)) return false;
    const Verdict pair = two_part_abbreviation(c);
    if (pair == Verdict::Keep) return false;
    if (pair != Verdict::SkipToInitial && abbreviation_before(c)) return false;
    if (is_upper_one(c.prev) || INITIALS().contains(c.key)) return false;
    return closing_rules(c);
  }

  bool closing_rules(const Candidate& c) const {
    if (list_marker(c)) return false;
    return final_rules(c);
  }

  bool final_rules(const Candidate& c) const {
    const char32_t first = first_cp(c.text);
    if (in(CLOSING, first) && !is_sentence_mark(first_cp(c.prev))) return false;
    if (in(OPENING_QUOTES, first) && c.i > 0 && is_space(cps_[c.i - 1].ch)) return false;
    if (in(DASHES, first_cp(c.next)) && lower_word_after_dash(c.right)) return false;
    return true;
  }

  // "5 м." or "10 с." at the end of a sentence: a measure, not an address or a village.
  bool measure_after_number(const Candidate& c) const {
    if (c.key != "м" && c.key != "с") return false;
    std::string_view last, before_last;
    std::size_t count = 0;
    tokens_in(text_, c.left, [&](std::string_view token) {
      before_last = last;
      last = token;
      ++count;
    });
    return count >= 2 && all_digits(before_last);
  }

  // "вул.." and the like: a full stop doubled after a known abbreviation.
  bool doubled_full_stop(const Candidate& c) const {
    const std::size_t dot = last_non_space(c.left, c.left.size());
    if (c.left[dot].ch != '.') return false;
    const std::size_t e = last_non_space(c.left, dot);
    if (e == NONE || !is_word_cp(c.left[e].ch)) return false;
    const std::size_t a = run_back(c.left, e, is_word_cp);
    return is_known(lower_ascii_ukrainian(slice(text_, c.left, a, e + 1))) &&
           can_follow_abbreviation(c.next);
  }

  // "т. д." and the other two-word abbreviations.
  Verdict two_part_abbreviation(const Candidate& c) const {
    const std::size_t e2 = last_non_space(c.left, c.left.size());
    if (!is_word_cp(c.left[e2].ch)) return Verdict::Undecided;
    const std::size_t a2 = run_back(c.left, e2, is_word_cp);
    if (a2 == 0) return Verdict::Undecided;
    const std::size_t dot = last_non_space(c.left, a2);
    if (dot == NONE || c.left[dot].ch != '.') return Verdict::Undecided;
    const std::size_t e1 = last_non_space(c.left, dot);
    if (e1 == NONE || !is_word_cp(c.left[e1].ch)) return Verdict::Undecided;
    const std::size_t a1 = run_back(c.left, e1, is_word_cp);
    const std::string pair = lower_ascii_ukrainian(slice(text_, c.left, a1, e1 + 1)) + ' ' +
                             lower_ascii_ukrainian(slice(text_, c.left, a2, e2 + 1));
    if (LEADING_PAIRS().contains(pair)) return Verdict::Keep;
    if (!PAIRS().contains(pair)) return Verdict::Undecided;
    return can_follow_abbreviation(c.next) ? Verdict::Keep : Verdict::SkipToInitial;
  }

  // A leading, known or paired abbreviation keeps the sentence going.
  bool abbreviation_before(const Candidate& c) const {
    if (c.key == "ст") {
      if (is_article_abbrev_right(c.next)) return true;
    } else if (LEADING().contains(c.key)) {
      return true;
    }
    if (is_known(c.key) && can_follow_abbreviation(c.next)) return true;
    return PAIRS().contains(c.key + ' ' + lower_ascii_ukrainian(c.next));
  }

  // "1.", "а)", "IV." or "§ 2." at the start of a sentence.
  bool list_marker(const Candidate& c) const {
    if (c.pos - start_ >= LIST_MARKER_LIMIT) return false;
    std::size_t count = 0;
    bool all_markers = true;
    tokens_in(text_, std::span<const Cp>(cps_).subspan(start_index_, c.i - start_index_),
              [&](std::string_view token) {
                ++count;
                all_markers = all_markers && is_list_token(token);
              });
    return count > 0 && all_markers;
  }

  static bool is_list_token(std::string_view token) {
    if (all_digits(token) || token == "." || token == ")") return true;
    if (LIST_LETTERS.find(lower_ascii_ukrainian(token)) != std::string_view::npos) return true;
    return all_of_ascii(token, "IVXML");
  }

  // A dash followed by a lower-case word continues the sentence (reported speech).
  bool lower_word_after_dash(std::span<const Cp> right) const {
    for (std::size_t k = 0; k < right.size(); ++k) {
      if (is_word_letter(right[k].ch) || is_digit(right[k].ch)) {
        return is_lower_alpha(run_forward(text_, right, k));
      }
    }
    return false;
  }

  std::string_view text_;
  std::vector<Cp> cps_;
  std::size_t start_ = 0;        // byte offset where the current sentence began
  std::size_t start_index_ = 0;  // its code-point index
  std::size_t line_start_ = 0;   // byte offset just after the last line break seen
};

}  // namespace

bool is_sentence_mark(char32_t c) { return c == '.' || c == '?' || c == '!' || c == U'…'; }

std::size_t emoticon_length(std::string_view s, std::size_t pos) {
  if (pos >= s.size() || (s[pos] != ':' && s[pos] != ';' && s[pos] != '=')) return 0;
  std::size_t q = pos + 1;
  if (q < s.size() && s[q] == '-') ++q;
  std::size_t brackets = 0;
  while (brackets < 3 && q + brackets < s.size() && (s[q + brackets] == '(' || s[q + brackets] == ')')) {
    ++brackets;
  }
  return brackets == 0 ? 0 : q + brackets - pos;
}

std::string_view run_forward(std::string_view text, std::span<const Cp> cps, std::size_t k) {
  return slice(text, cps, k, run_end(cps, k));
}

bool can_follow_abbreviation(std::string_view w) {
  if (w.empty()) return false;
  if (all_digits(w)) return true;
  for (std::size_t pos = 0; pos < w.size();) {
    const Cp cp = decode_at(w, pos);
    if (!is_plain_letter(cp.ch)) return true;
    pos = cp.end;
  }
  return is_lower_alpha(w);
}

bool is_article_abbrev_right(std::string_view w) {
  return all_digits(w) || all_of_ascii(w, "IVXLCDM");
}

std::pair<std::size_t, std::string_view> trim_view(std::string_view s) {
  std::size_t a = 0;
  while (a < s.size()) {
    const Cp cp = decode_at(s, a);
    if (!is_space(cp.ch)) break;
    a = cp.end;
  }
  std::size_t b = s.size();
  while (b > a) {
    if (is_space(static_cast<unsigned char>(s[b - 1])) && static_cast<unsigned char>(s[b - 1]) < 0x80) {
      --b;
    } else if (b - a >= 2 && s.substr(b - 2, 2) == "\u00A0") {
      b -= 2;
    } else {
      break;
    }
  }
  return {a, s.substr(a, b - a)};
}

void push_substring(std::vector<Substring>& out, std::string_view text, std::size_t start,
                    std::size_t end, bool trim) {
  std::string_view piece = text.substr(start, end - start);
  if (trim) {
    const auto [offset, trimmed] = trim_view(piece);
    start += offset;
    piece = trimmed;
  }
  if (!piece.empty()) out.push_back({piece, start, start + piece.size()});
}

std::vector<Substring> split_sentences(std::string_view text) {
  if (trim_view(text).second.empty()) return {};
  return Splitter(text).run();
}

}  // namespace pallaso
