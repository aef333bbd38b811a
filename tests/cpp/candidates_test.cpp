// The candidate scans: each must say yes wherever its family of patterns can
// match (a no skips the patterns), at the edges of white space, signs and tokens.

#include <gtest/gtest.h>

#include <string>

#include "cases.hpp"
#include "kestrin/candidates.hpp"

namespace {

bool run_scan(const std::string& scan, const std::string& text) {
  if (scan == "dash_number") return kestrin::has_dash_before_number(text, false);
  if (scan == "dash_token_number") return kestrin::has_dash_before_number(text, true);
  if (scan == "signed_number") return kestrin::has_signed_number(text);
  if (scan.starts_with("word_number:")) return kestrin::has_word_before_number(text, scan.substr(12));
  throw std::runtime_error("unknown scan " + scan);
}

class Candidates : public ::testing::TestWithParam<cases::Case> {};

TEST_P(Candidates, Case) {
  const auto& f = GetParam().fields;
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(run_scan(f[0], f[1]), f[2] == "yes") << f[0] << ": " << f[1];
}

INSTANTIATE_TEST_SUITE_P(Cases, Candidates, ::testing::ValuesIn(cases::load("candidates")),
                         cases::case_name<::testing::TestParamInfo<cases::Case>>);

}  // namespace
