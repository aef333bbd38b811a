// Input clean-up, homoglyph repair and the abbreviation passes, one table
// of cases each. In these case files {U+XXXX} stands for that code point,
// so invisible and combining characters stay readable.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "cases.hpp"
#include "kestrin/passes.hpp"

namespace {

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string expand_code_points(const std::string& field) {
  std::string out;
  std::size_t i = 0;
  while (i < field.size()) {
    const std::size_t close = field.find('}', i);
    if (field.compare(i, 3, "{U+") == 0 && close != std::string::npos) {
      append_utf8(out, static_cast<char32_t>(std::strtoul(field.substr(i + 3, close - i - 3).c_str(), nullptr, 16)));
      i = close + 1;
    } else {
      out += field[i++];
    }
  }
  return out;
}

std::string field(const cases::Case& c, std::size_t i) {
  return i < c.fields.size() ? expand_code_points(c.fields[i]) : std::string();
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
