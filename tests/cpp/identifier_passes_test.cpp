// Address, section, number-group, phone, identifier, coordinate and symbol
// passes, one table of cases each. Cases with an option carry its value in
// the first field.

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "cases.hpp"
#include "kestrin/options.hpp"
#include "kestrin/passes.hpp"

namespace {

using TextPass = std::string (*)(std::string_view);

void expect_pass(TextPass pass, const cases::Case& c) {
  ASSERT_EQ(c.fields.size(), 2u) << "case file line " << c.line;
  EXPECT_EQ(pass(c.fields[0]), c.fields[1]) << "case file line " << c.line;
}

#define TEXT_PASS_CASES(SUITE, PASS, FILE)                                                  \
  class SUITE : public testing::TestWithParam<cases::Case> {};                              \
  TEST_P(SUITE, Case) { expect_pass(PASS, GetParam()); }                                   \
  INSTANTIATE_TEST_SUITE_P(Cases, SUITE, testing::ValuesIn(cases::load(FILE)),             \
                           cases::case_name<testing::TestParamInfo<cases::Case>>);

TEXT_PASS_CASES(NormalizeAddresses, kestrin::normalize_addresses, "normalize_addresses")
TEXT_PASS_CASES(NormalizeSections, kestrin::normalize_sections, "normalize_sections")
TEXT_PASS_CASES(NormalizeIdentifiers, kestrin::normalize_identifiers, "normalize_identifiers")
TEXT_PASS_CASES(NormalizeCoordinates, kestrin::normalize_coordinates, "normalize_coordinates")
TEXT_PASS_CASES(NormalizeSymbols, kestrin::normalize_symbols, "normalize_symbols")

// "flag<TAB>input<TAB>expected", the flag "1" or "0".
class NormalizeNumberGroups : public testing::TestWithParam<cases::Case> {};
TEST_P(NormalizeNumberGroups, Case) {
  const cases::Case& c = GetParam();
  ASSERT_EQ(c.fields.size(), 3u) << "case file line " << c.line;
  EXPECT_EQ(kestrin::normalize_number_groups(c.fields[1], c.fields[0] == "1"), c.fields[2])
      << "case file line " << c.line;
}
INSTANTIATE_TEST_SUITE_P(Cases, NormalizeNumberGroups, testing::ValuesIn(cases::load("normalize_number_groups")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

// "style<TAB>input<TAB>expected", the style by its option name.
class NormalizePhoneNumbers : public testing::TestWithParam<cases::Case> {};
TEST_P(NormalizePhoneNumbers, Case) {
  const cases::Case& c = GetParam();
  ASSERT_EQ(c.fields.size(), 3u) << "case file line " << c.line;
  const std::optional<kestrin::PhoneStyle> style = kestrin::parse_choice<kestrin::PhoneStyle>(c.fields[0]);
  ASSERT_TRUE(style) << "case file line " << c.line << ": bad phone style";
  EXPECT_EQ(kestrin::normalize_text_with_phone_numbers(c.fields[1], *style), c.fields[2])
      << "case file line " << c.line;
}
INSTANTIATE_TEST_SUITE_P(Cases, NormalizePhoneNumbers,
                         testing::ValuesIn(cases::load("normalize_text_with_phone_numbers")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

}  // namespace
