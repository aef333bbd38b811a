#pragma once

// Case files: tests/cases/<name>.tsv, one case a line, fields separated by TAB.
// Empty lines and lines starting with '#' are skipped. In fields, "\n", "\t"
// and "\\" stand for a line feed, a TAB and a backslash.

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace cases {

struct Case {
  std::vector<std::string> fields;
  int line = 0;
};

inline std::string unescape(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      char c = s[++i];
      out += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
    } else {
      out += s[i];
    }
  }
  return out;
}

inline std::vector<Case> load(const std::string& name) {
  std::ifstream in(std::string(ORVELA_CASES_DIR) + "/" + name + ".tsv", std::ios::binary);
  if (!in) throw std::runtime_error("missing case file " + name);
  std::vector<Case> out;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    Case c;
    c.line = number;
    size_t start = 0;
    for (;;) {
      size_t tab = line.find('\t', start);
      c.fields.push_back(unescape(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start)));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    out.push_back(std::move(c));
  }
  return out;
}

// gtest parameter name for a case: its line number in the file.
template <class Info>
std::string case_name(const Info& info) {
  return "line" + std::to_string(info.param.line);
}

}  // namespace cases
