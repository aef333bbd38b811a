#pragma once

// Character classes, case tests and the code-point walk shared by the sentence
// splitter and the tokenizer. These classes are the splitter's own: they are
// deliberately not the normalizer's letter classes.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pallaso {

// One code point of a scanned slice; offsets are relative to that slice.
struct Cp {
  std::size_t start;
  std::size_t end;
  char32_t ch;
};

constexpr bool is_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0;
}

constexpr bool is_plain_letter(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x0410 && c <= 0x044F) ||
         c == 0x0404 || c == 0x0406 || c == 0x0407 || c == 0x0454 || c == 0x0456 ||
         c == 0x0457 || c == 0x0490 || c == 0x0491;
}

bool is_digit(char32_t c);
bool is_word_letter(char32_t c);
bool is_word_cp(char32_t c);

// One-code-point lower-casing behind the case tests (wider than the key
// lower-casing below: it also lowers Greek capitals, Å and Ğ).
char32_t lower_char(char32_t c);
bool is_upper(char32_t c);

// True when `s` is exactly one upper-case word letter.
bool is_upper_one(std::string_view s);
// True when `s` is not empty and every code point is a word letter that is not upper-case.
bool is_lower_alpha(std::string_view s);
// Lower-cases A-Z, А-Я, Є, І, Ї, Ґ; every other code point is copied as it is.
std::string lower_ascii_ukrainian(std::string_view s);

// The code point starting at byte `pos` of `s` (pos < s.size()). A malformed
// sequence counts as one code point U+FFFD of one byte, so the walk never stalls.
Cp decode_at(std::string_view s, std::size_t pos);
std::vector<Cp> codepoints(std::string_view s);

}  // namespace pallaso
