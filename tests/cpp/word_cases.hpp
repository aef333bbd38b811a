#pragma once

// Case files whose lines are: function name, its arguments, expected result.
// A list result is written joined with "|"; a missing result as "<none>".

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cases.hpp"

namespace word_cases {

using Args = std::vector<std::string>;

struct Function {
  std::size_t arity;
  std::function<std::string(const Args&)> call;
};

using Functions = std::map<std::string, Function, std::less<>>;

inline std::string join(const std::vector<std::string>& words) {
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) out += '|';
    out += words[i];
  }
  return out;
}

inline std::vector<std::string> split(std::string_view text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  for (std::size_t start = 0;;) {
    std::size_t bar = text.find('|', start);
    out.emplace_back(text.substr(start, bar == std::string_view::npos ? text.npos : bar - start));
    if (bar == std::string_view::npos) return out;
    start = bar + 1;
  }
}

template <class T>
std::string or_none(const std::optional<T>& value) {
  return value ? std::string(*value) : std::string("<none>");
}

inline std::uint64_t u64(const std::string& text) { return std::stoull(text); }

inline char gender(const std::string& text) { return text.empty() ? '\0' : text[0]; }

// Runs one case: fields[0] names the function, the last field is expected.
inline void check(const Functions& functions, const cases::Case& c) {
  ASSERT_GE(c.fields.size(), 2u) << "line " << c.line;
  const std::string& name = c.fields.front();
  auto it = functions.find(name);
  ASSERT_NE(it, functions.end()) << "unknown function " << name << " on line " << c.line;
  Args args(c.fields.begin() + 1, c.fields.end() - 1);
  ASSERT_EQ(args.size(), it->second.arity) << name << " on line " << c.line;
  EXPECT_EQ(it->second.call(args), c.fields.back()) << name << " on line " << c.line;
}

}  // namespace word_cases
