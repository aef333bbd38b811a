#pragma once

// The rule-based sentence splitter: it visits every character that could end a
// sentence (a terminator or an emoticon) and decides from ten code points on
// each side, and from the abbreviation sets, whether the text breaks after it.

#include <cstddef>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "pallaso/chars.hpp"

namespace pallaso {

// A borrowed slice of the input with its UTF-8 byte offsets (end exclusive).
struct Substring {
  std::string_view text;
  std::size_t start;
  std::size_t end;
};

// The sentences of `text`, trimmed of white space, never empty, in text order.
std::vector<Substring> split_sentences(std::string_view text);

// Appends text[start, end) to `out`, first trimmed of white space when `trim`
// is set; an empty piece is not appended.
void push_substring(std::vector<Substring>& out, std::string_view text, std::size_t start,
                    std::size_t end, bool trim);
// Offset of the first non-space code point of `s`, and `s` trimmed at both ends.
std::pair<std::size_t, std::string_view> trim_view(std::string_view s);

// Sentence marks ".?!…".
bool is_sentence_mark(char32_t c);
// Length in bytes of the emoticon (":", ";" or "=", an optional "-", one to
// three round brackets) that starts at byte `pos` of `s`; 0 when there is none.
std::size_t emoticon_length(std::string_view s, std::size_t pos);

// The word, digit run or single code point starting at cps[k]; `cps` holds
// offsets into `text`, and the run never goes past the end of `cps`.
std::string_view run_forward(std::string_view text, std::span<const Cp> cps, std::size_t k);
// False only for an empty word or a capitalised or upper-case word of plain letters.
bool can_follow_abbreviation(std::string_view w);
// An article number or a Roman numeral written with I, V, X, L, C, D, M.
bool is_article_abbrev_right(std::string_view w);

}  // namespace pallaso
