#pragma once

// Candidate scans: cheap byte tests that tell whether a family of patterns
// could match a text at all, so that a pass runs its patterns only where one
// of them can. Each test is a superset of what its patterns match: where it
// says no, none of them can match, so a pass that returns its input at once
// reads every text exactly as it would after running them all. White space
// is what the patterns read as \s: space, TAB, LF, CR, VT and FF.

#include <cstddef>
#include <string_view>

namespace kestrin {

// Space, TAB, LF, CR, VT or FF.
constexpr bool is_pattern_space(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// The position after the run of white space that starts at `pos`.
std::size_t skip_pattern_spaces(std::string_view text, std::size_t pos);

// The length of the dash of a range at `pos` (- − ‐ ‑ ‒ – — …); 0 when none
// stands there.
std::size_t range_dash_length(std::string_view text, std::size_t pos);

// Whether a number can start at `pos`: an optional sign (+ - − – —), an
// optional '.' or ',', then an ASCII digit.
bool number_starts(std::string_view text, std::size_t pos);

// A range's second bound: a dash of a range, white space, then a number, or
// (when `tokens`) a currency token, white space and a number.
bool has_dash_before_number(std::string_view text, bool tokens);

// `word` (as written), white space (at least one character) and a number.
bool has_word_before_number(std::string_view text, std::string_view word);

}  // namespace kestrin
