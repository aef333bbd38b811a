// The range pass, one table of cases: range_style, input, expected.

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "cases.hpp"
#include "kestrin/passes.hpp"

namespace {

class NormalizeRanges : public testing::TestWithParam<cases::Case> {};

TEST_P(NormalizeRanges, Case) {
  const cases::Case& c = GetParam();
  ASSERT_EQ(c.fields.size(), 3u) << "case file line " << c.line;
  const std::optional<kestrin::RangeStyle> style = kestrin::parse_choice<kestrin::RangeStyle>(c.fields[0]);
  ASSERT_TRUE(style) << "case file line " << c.line << ": bad range style";
  EXPECT_EQ(kestrin::normalize_ranges(c.fields[1], *style), c.fields[2]) << "case file line " << c.line;
}

INSTANTIATE_TEST_SUITE_P(Cases, NormalizeRanges, testing::ValuesIn(cases::load("normalize_ranges")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

}  // namespace
