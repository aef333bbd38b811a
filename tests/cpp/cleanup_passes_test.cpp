// Input clean-up, signs, homoglyph repair and the abbreviation passes, one table
// of cases each. In these case files {U+XXXX} stands for that code point,
// so invisible and combining characters stay readable.

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "cases.hpp"
#include "code_points.hpp"
#include "kestrin/passes.hpp"

namespace {

std::string field(const cases::Case& c, std::size_t i) {
  return i < c.fields.size() ? cases::expand_code_points(c.fields[i]) : std::string();
}

kestrin::QuoteStyle quote_style(const cases::Case& c) {
  const std::optional<kestrin::QuoteStyle> style = kestrin::parse_choice<kestrin::QuoteStyle>(field(c, 0));
  if (!style) throw std::runtime_error("normalize_unicode line " + std::to_string(c.line) + ": bad quote style");
  return *style;
}

// Cases "input<TAB>expected" for a pass that takes only the text.
using TextPass = std::string (*)(std::string_view);

void expect_pass(TextPass pass, const cases::Case& c) {
  EXPECT_EQ(pass(field(c, 0)), field(c, 1)) << "case file line " << c.line;
}

class NormalizeUnicode : public testing::TestWithParam<cases::Case> {};
TEST_P(NormalizeUnicode, Case) {
  const cases::Case& c = GetParam();
  EXPECT_EQ(kestrin::normalize_unicode(field(c, 1), quote_style(c)), field(c, 2))
      << "case file line " << c.line;
}
INSTANTIATE_TEST_SUITE_P(Cases, NormalizeUnicode, testing::ValuesIn(cases::load("normalize_unicode")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

class NormalizeTypography : public testing::TestWithParam<cases::Case> {};
TEST_P(NormalizeTypography, Case) { expect_pass(kestrin::normalize_typography, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Cases, NormalizeTypography, testing::ValuesIn(cases::load("normalize_typography")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

class NormalizeSigns : public testing::TestWithParam<cases::Case> {};
TEST_P(NormalizeSigns, Case) { expect_pass(kestrin::normalize_signs, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Cases, NormalizeSigns, testing::ValuesIn(cases::load("normalize_signs")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

class NormalizeHomoglyphs : public testing::TestWithParam<cases::Case> {};
TEST_P(NormalizeHomoglyphs, Case) { expect_pass(kestrin::normalize_homoglyphs, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Cases, NormalizeHomoglyphs, testing::ValuesIn(cases::load("normalize_homoglyphs")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

class NormalizeAbbreviations : public testing::TestWithParam<cases::Case> {};
TEST_P(NormalizeAbbreviations, Case) { expect_pass(kestrin::normalize_abbreviations, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Cases, NormalizeAbbreviations, testing::ValuesIn(cases::load("normalize_abbreviations")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

class ExpandAbbreviations : public testing::TestWithParam<cases::Case> {};
TEST_P(ExpandAbbreviations, Case) { expect_pass(kestrin::expand_abbreviations, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Cases, ExpandAbbreviations, testing::ValuesIn(cases::load("expand_abbreviations")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

class TransliterateToCyrillic : public testing::TestWithParam<cases::Case> {};
TEST_P(TransliterateToCyrillic, Case) { expect_pass(kestrin::transliterate_to_cyrillic, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Cases, TransliterateToCyrillic, testing::ValuesIn(cases::load("transliterate_to_cyrillic")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

}  // namespace
