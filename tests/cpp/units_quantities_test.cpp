// Fractions, scientific notation and measurements: one table of cases per
// pass. The scientific cases name the range style in their first field.

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "cases.hpp"
#include "kestrin/options.hpp"
#include "kestrin/passes.hpp"

namespace {

const std::string& field(const cases::Case& c, std::size_t i) {
  if (i >= c.fields.size()) {
    throw std::runtime_error("case file line " + std::to_string(c.line) + ": missing field");
  }
  return c.fields[i];
}

class NormalizeFractions : public testing::TestWithParam<cases::Case> {};
TEST_P(NormalizeFractions, Case) {
  const cases::Case& c = GetParam();
  EXPECT_EQ(kestrin::normalize_fractions(field(c, 0)), field(c, 1)) << "case file line " << c.line;
}
INSTANTIATE_TEST_SUITE_P(Cases, NormalizeFractions, testing::ValuesIn(cases::load("normalize_fractions")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

class NormalizeScientific : public testing::TestWithParam<cases::Case> {};
TEST_P(NormalizeScientific, Case) {
  const cases::Case& c = GetParam();
  const std::optional<kestrin::RangeStyle> style = kestrin::parse_choice<kestrin::RangeStyle>(field(c, 0));
  ASSERT_TRUE(style) << "case file line " << c.line << ": bad range style";
  EXPECT_EQ(kestrin::normalize_scientific(field(c, 1), *style), field(c, 2)) << "case file line " << c.line;
}
INSTANTIATE_TEST_SUITE_P(Cases, NormalizeScientific, testing::ValuesIn(cases::load("normalize_scientific")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

class NormalizeMeasurements : public testing::TestWithParam<cases::Case> {};
TEST_P(NormalizeMeasurements, Case) {
  const cases::Case& c = GetParam();
  EXPECT_EQ(kestrin::normalize_measurements(field(c, 0)), field(c, 1)) << "case file line " << c.line;
}
INSTANTIATE_TEST_SUITE_P(Cases, NormalizeMeasurements,
                         testing::ValuesIn(cases::load("normalize_measurements")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

}  // namespace
