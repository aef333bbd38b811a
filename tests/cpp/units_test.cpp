// The units passes, each called directly: clock times, medical notation,
// percentages, version numbers and unit spellings. One parameterized test per pass, fed by
// tests/cases/<pass>.tsv (input TAB expected, plus the colon style for
// normalize_time).

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "cases.hpp"
#include "kestrin/options.hpp"
#include "kestrin/passes.hpp"

namespace {

using cases::Case;

class UnitsCase : public ::testing::TestWithParam<Case> {
 protected:
  const std::string& field(size_t index) const {
    const Case& c = GetParam();
    if (index >= c.fields.size()) throw std::invalid_argument("case line too short");
    return c.fields[index];
  }
};

// input | expected | colon style (contextual when absent)
class NormalizeTime : public UnitsCase {};
class NormalizeMedical : public UnitsCase {};
class NormalizePercent : public UnitsCase {};
class NormalizeVersions : public UnitsCase {};
class NormalizeUnitSpellings : public UnitsCase {};

kestrin::ColonStyle colon_style(const Case& c) {
  if (c.fields.size() < 3) return kestrin::ColonStyle::Contextual;
  const auto style = kestrin::parse_choice<kestrin::ColonStyle>(c.fields[2]);
  if (!style) throw std::invalid_argument("unknown colon style " + c.fields[2]);
  return *style;
}

TEST_P(NormalizeTime, Reads) {
  EXPECT_EQ(kestrin::normalize_time(field(0), colon_style(GetParam())), field(1));
}
TEST_P(NormalizeMedical, Reads) { EXPECT_EQ(kestrin::normalize_medical(field(0)), field(1)); }
TEST_P(NormalizePercent, Reads) { EXPECT_EQ(kestrin::normalize_percent(field(0)), field(1)); }
TEST_P(NormalizeVersions, Reads) { EXPECT_EQ(kestrin::normalize_versions(field(0)), field(1)); }
TEST_P(NormalizeUnitSpellings, Reads) { EXPECT_EQ(kestrin::normalize_unit_spellings(field(0)), field(1)); }

const auto name = cases::case_name<::testing::TestParamInfo<Case>>;

INSTANTIATE_TEST_SUITE_P(Cases, NormalizeTime, ::testing::ValuesIn(cases::load("normalize_time")), name);
INSTANTIATE_TEST_SUITE_P(Cases, NormalizeMedical, ::testing::ValuesIn(cases::load("normalize_medical")), name);
INSTANTIATE_TEST_SUITE_P(Cases, NormalizePercent, ::testing::ValuesIn(cases::load("normalize_percent")), name);
INSTANTIATE_TEST_SUITE_P(Cases, NormalizeVersions, ::testing::ValuesIn(cases::load("normalize_versions")), name);
INSTANTIATE_TEST_SUITE_P(Cases, NormalizeUnitSpellings, ::testing::ValuesIn(cases::load("normalize_unit_spellings")),
                         name);

}  // namespace
