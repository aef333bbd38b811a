#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cases.hpp"
#include "kestrin/fuzzy_match.hpp"
#include "kestrin/text.hpp"

namespace {

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  if (s.empty()) return out;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

std::u32string code_points(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) out += kestrin::next_cp(s, i);
  return out;
}

const char* quality_name(kestrin::MatchQuality q) {
  switch (q) {
    case kestrin::MatchQuality::Exact: return "exact";
    case kestrin::MatchQuality::Canonical: return "canonical";
    case kestrin::MatchQuality::Fuzzy: return "fuzzy";
  }
  return "?";
}

std::string run(const std::vector<std::string>& f) {
  const std::string& name = f[0];
  const std::string& word = f[2];
  std::string arg = f.size() > 3 ? f[3] : std::string();
  if (name == "canonical_key") return kestrin::canonical_key(word);
  if (name == "bounded_damerau_levenshtein")
    return std::to_string(kestrin::bounded_damerau_levenshtein(
        code_points(word), code_points(arg), static_cast<unsigned>(std::stoul(f.at(4)))));
  if (name == "best_fuzzy_match") {
    std::vector<std::string> keys = split(arg, '|');
    std::vector<std::string_view> views(keys.begin(), keys.end());
    auto hit = kestrin::best_fuzzy_match(word, views);
    return hit ? std::string(hit->key) + " " + std::to_string(hit->distance) : "none";
  }
  if (name == "resolve") {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& item : split(arg, '|')) {
      size_t eq = item.find('=');
      entries.emplace_back(item.substr(0, eq), item.substr(eq + 1));
    }
    auto found = kestrin::resolve(word, entries);
    return found ? std::string(found->value) + " " + quality_name(found->quality) : "none";
  }
  return "unknown function " + name;
}

class Fuzzy : public testing::TestWithParam<cases::Case> {};

TEST_P(Fuzzy, Answer) {
  const auto& f = GetParam().fields;
  EXPECT_EQ(run(f), f[1]) << f[0] << " of \"" << f[2] << "\"";
}

INSTANTIATE_TEST_SUITE_P(FuzzyMatch, Fuzzy, testing::ValuesIn(cases::load("fuzzy_match")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

}  // namespace
