#include <gtest/gtest.h>

#include <sstream>

#include "kestrin/morphology.hpp"
#include "kestrin/numbers.hpp"
#include "word_cases.hpp"

namespace {

using namespace word_cases;

// The first character of a UTF-8 text of one to three bytes.
char32_t first_code_point(const std::string& text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text.at(i)); };
  if (byte(0) < 0x80) return byte(0);
  if (byte(0) < 0xE0) return (char32_t(byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
  return (char32_t(byte(0) & 0x0F) << 12) | (char32_t(byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
}

std::string changed_last(void (*change)(std::vector<std::string>&), const std::string& words) {
  std::vector<std::string> list = split(words);
  change(list);
  return join(list);
}

const Functions& morphology_functions() {
  static const Functions functions = {
      {"feminine_last", {1, [](const Args& a) { return changed_last(kestrin::feminine_last, a[0]); }}},
      {"neuter_last", {1, [](const Args& a) { return changed_last(kestrin::neuter_last, a[0]); }}},
      {"inflect_ordinal", {2, [](const Args& a) { return kestrin::inflect_ordinal(a[0], a[1]); }}},
      {"pronunciation",
       {1, [](const Args& a) { return or_none(kestrin::pronunciation(first_code_point(a[0]))); }}},
      {"letter_names", {1, [](const Args& a) { return join(kestrin::letter_names(a[0])); }}},
      {"case_form",
       {2, [](const Args& a) { return or_none(kestrin::case_form(a[0], std::stoi(a[1]))); }}},
      {"cardinal_to_ordinal",
       {1, [](const Args& a) { return or_none(kestrin::cardinal_to_ordinal(a[0])); }}},
      {"compound_prefix_form",
       {1, [](const Args& a) { return or_none(kestrin::compound_prefix_form(a[0])); }}},
      {"transliteration",
       {1, [](const Args& a) { return or_none(kestrin::transliteration(a[0])); }}},
  };
  return functions;
}

class Morphology : public ::testing::TestWithParam<cases::Case> {};

TEST_P(Morphology, Reads) { check(morphology_functions(), GetParam()); }

INSTANTIATE_TEST_SUITE_P(Cases, Morphology, ::testing::ValuesIn(cases::load("morphology")),
                         cases::case_name<::testing::TestParamInfo<cases::Case>>);

// Every word a cardinal below one trillion can hold, in either gender, has
// all four oblique forms; every word below one thousand also has an ordinal.
TEST(MorphologyTables, CoverEverySpelledWord) {
  for (std::uint64_t n = 0; n < 1000; ++n) {
    for (std::uint64_t scale : {1ULL, 1000ULL, 1000000ULL, 1000000000ULL}) {
      for (char gender : {'m', 'f'}) {
        std::istringstream words(kestrin::number_words_for_gender(n * scale, gender));
        for (std::string word; words >> word;) {
          for (int index = 0; index < 4; ++index) {
            EXPECT_TRUE(kestrin::case_form(word, index)) << word << " in case " << index;
          }
          if (scale == 1) {
            EXPECT_TRUE(kestrin::cardinal_to_ordinal(word)) << word;
          }
        }
      }
    }
  }
}

}  // namespace
