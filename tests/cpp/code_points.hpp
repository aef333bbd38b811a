#pragma once

// "{U+E000}" in a case field stands for that character, so that invisible and
// private-use characters can be written in case files.

#include <string>
#include <string_view>

#include "kestrin/text.hpp"

namespace cases {

inline std::string expand_code_points(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size();) {
    std::size_t close = field.find('}', i);
    if (field.substr(i, 3) == "{U+" && close != std::string_view::npos) {
      std::string hex(field.substr(i + 3, close - i - 3));
      kestrin::append_cp(out, static_cast<char32_t>(std::stoul(hex, nullptr, 16)));
      i = close + 1;
    } else {
      out += field[i++];
    }
  }
  return out;
}

}  // namespace cases
