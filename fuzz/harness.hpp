#pragma once

// What every fuzz harness shares: the checks that turn a wrong result into a
// crash libFuzzer reports. An output that is not UTF-8 for an input that is,
// or a span that does not slice the input on character boundaries, aborts.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kestrin/text.hpp"

namespace fuzz {

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

[[noreturn]] inline void fail(const char* what, std::string_view detail) {
  std::fprintf(stderr, "fuzz check failed: %s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

inline void expect_utf8(const char* what, std::string_view output) {
  if (!kestrin::is_valid_utf8(output)) fail(what, "output is not UTF-8");
}

inline bool on_boundary(std::string_view text, std::size_t offset) {
  return offset >= text.size() || (static_cast<unsigned char>(text[offset]) & 0xC0) != 0x80;
}

// The span [start, end) with its text must be a slice of the input.
inline void expect_slice(const char* what, std::string_view input, std::size_t start, std::size_t end,
                         std::string_view text) {
  if (start > end || end > input.size()) fail(what, "span out of the input");
  if (!on_boundary(input, start) || !on_boundary(input, end)) fail(what, "span cuts a character");
  if (input.substr(start, end - start) != text) fail(what, "span text differs from the input");
}

// Pieces of the input (each with start, end and text), as the splitter and
// the tokenizer return them: every one a slice, none empty, in order and
// never overlapping the one before.
template <class Pieces>
void expect_pieces(const char* what, std::string_view input, const Pieces& pieces) {
  std::size_t last = 0;
  for (const auto& piece : pieces) {
    expect_slice(what, input, piece.start, piece.end, piece.text);
    if (piece.start < last || piece.text.empty()) fail(what, "pieces overlap or are empty");
    last = piece.end;
  }
}

}  // namespace fuzz
