// Decimals: a number with one decimal mark, "," or ".", read as a decimal, with
// the sign glued before it said; a section number opening a line ("10.1 Поза
// конкурсом") read with "крапка"; groups of three that were not joined as
// thousands ("1,000,000"), each group and each mark as written. A run of
// numbers joined by marks that are no groups ("1,2,3") is a list or a code,
// left for the readings of single numbers.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "kestrin/candidates.hpp"
#include "kestrin/numbers.hpp"
#include "kestrin/passes.hpp"
#include "kestrin/passes/units/units.hpp"
#include "kestrin/re.hpp"
#include "kestrin/text.hpp"

namespace kestrin {

namespace {

using namespace units;

// Groups: 1 the character before a sign; 2 the sign, glued to the number
// and standing where a sign of normalize_negatives would ("-5,1", "(−0.5",
// "+13.7"); 3 the whole part; 4 every mark with the digits after it (",5",
// or a run such as ",000,000" that is no decimal).
KESTRIN_REGEX(DECIMAL, compile(R"((?:(^|[\s(\[])(-|−|–|—|\+))?\b(\d+)((?:[,.]\d+)+)\b)"))

// A section number opening a line: "10.1 Поза конкурсом", "12.3. У списку"
// (a full stop, a space and a capital after it). Its parts are read with
// "крапка", never as a decimal.
bool section_number(const Match& m) {
  if (m.matched(2) || m[4].front() != '.' || m[3].size() > 3 || m[4].size() > 4) return false;
  const std::string_view text = m.text();
  for (std::size_t i = m.start(); i > 0; --i) {
    const char c = text[i - 1];
    if (c == '\n') break;
    if (c != ' ' && c != '\t') return false;
  }
  std::size_t at = m.end();
  const bool stopped = at < text.size() && text[at] == '.';
  if (stopped) ++at;
  if (at >= text.size() || text[at] != ' ') return false;
  while (at < text.size() && text[at] == ' ') ++at;
  if (at >= text.size()) return false;
  const char32_t next = next_cp(text, at);
  // A capital; or, after the number's own full stop, any letter: no
  // decimal ends a sentence before a small letter ("2.5. проведення").
  return lower_cp(next) != next || (stopped && (is_ukrainian_letter(next) || is_ascii_letter(next)));
}

// ",000,000": every mark followed by exactly three digits.
bool thousands_groups(std::string_view marked) {
  for (std::size_t at = 0; at < marked.size(); at += 4) {
    if (marked.size() - at < 4 || (marked[at] != ',' && marked[at] != '.')) return false;
    for (std::size_t i = at + 1; i < at + 4; ++i) {
      if (!is_ascii_digit(static_cast<unsigned char>(marked[i]))) return false;
    }
  }
  return true;
}

}  // namespace

std::string normalize_decimals(std::string_view text) {
  // A digit, a mark and a digit: the least a DECIMAL holds.
  if (!digit_mark_digit(text, ",.")) return std::string(text);
  return sub(text, DECIMAL(), [](const Match& m, std::string& out) {
    const std::string_view marked = m[4];
    const std::size_t marks = static_cast<std::size_t>(std::count_if(
        marked.begin(), marked.end(), [](char c) { return c == ',' || c == '.'; }));
    if (marks > 1 && !(marked.size() == 4 * marks && thousands_groups(marked))) {
      out += m.str();  // a list or a code (1,2,3): its numbers are read one by one later
      return;
    }
    if (marks == 1 && section_number(m)) {
      out += read_digit_run(m[3]);
      out += " крапка ";
      out += read_digit_run(marked.substr(1));
      return;
    }
    if (m.matched(2)) (out += m[1]) += m[2] == "+" ? "плюс " : "мінус ";
    if (marks == 1) {
      out += decimal_to_words_or_digits(m[3], marked.substr(1));
      return;
    }
    // Groups of three that were not joined as thousands (the option to parse
    // thousands separators is off): each group and each mark as written.
    out += read_digit_run(m[3]);
    for (std::size_t at = 0; at < marked.size(); at += 4) {
      out += marked[at] == ',' ? " кома " : " крапка ";
      out += read_digit_run(marked.substr(at + 1, 3));
    }
  });
}

}  // namespace kestrin
