#include <gtest/gtest.h>

#include "kestrin/numbers.hpp"
#include "word_cases.hpp"

namespace {

using namespace word_cases;

kestrin::Case grammatical_case(const std::string& name) {
  static const std::map<std::string, kestrin::Case, std::less<>> CASES = {
      {"nom", kestrin::Case::nom}, {"gen", kestrin::Case::gen}, {"dat", kestrin::Case::dat},
      {"acc", kestrin::Case::acc}, {"ins", kestrin::Case::ins}, {"loc", kestrin::Case::loc}};
  return CASES.at(name);
}

const Functions& number_functions() {
  static const Functions functions = {
      {"number_to_words", {1, [](const Args& a) { return kestrin::number_to_words(u64(a[0])); }}},
      {"under_thousand",
       {1, [](const Args& a) {
          return join(kestrin::under_thousand(static_cast<std::uint16_t>(u64(a[0]))));
        }}},
      {"number_words_for_gender",
       {2, [](const Args& a) { return kestrin::number_words_for_gender(u64(a[0]), gender(a[1])); }}},
      {"number_digits_or_words",
       {1, [](const Args& a) { return kestrin::number_digits_or_words(a[0]); }}},
      {"number_to_words_digit_by_digit",
       {1, [](const Args& a) { return kestrin::number_to_words_digit_by_digit(a[0]); }}},
      {"number_to_words_case",
       {2, [](const Args& a) { return kestrin::number_to_words_case(u64(a[0]), std::stoi(a[1])); }}},
      {"number_words_for_case",
       {3, [](const Args& a) {
          return join(kestrin::number_words_for_case(u64(a[0]), a[1], gender(a[2])));
        }}},
      {"cardinal_words",
       {3, [](const Args& a) { return kestrin::cardinal_words(u64(a[0]), grammatical_case(a[1]), gender(a[2])); }}},
      {"ordinal_words", {2, [](const Args& a) { return kestrin::ordinal_words(u64(a[0]), a[1]); }}},
      {"decimal_to_words",
       {2, [](const Args& a) { return or_none(kestrin::decimal_to_words(a[0], a[1])); }}},
      {"decimal_words",
       {3, [](const Args& a) { return or_none(kestrin::decimal_words(a[0], a[1], grammatical_case(a[2]))); }}},
      {"decimal_to_words_or_digits",
       {2, [](const Args& a) { return kestrin::decimal_to_words_or_digits(a[0], a[1]); }}},
      {"signed_number_words",
       {3, [](const Args& a) {
          return or_none(kestrin::signed_number_words(a[0], a[1], gender(a[2])));
        }}},
      {"signed_number_in_case",
       {3, [](const Args& a) {
          return or_none(kestrin::signed_number_words(a[0], grammatical_case(a[1]), gender(a[2])));
        }}},
      {"fraction_words",
       {3, [](const Args& a) { return kestrin::fraction_words(u64(a[0]), u64(a[1]), grammatical_case(a[2])); }}},
      {"say_fraction", {2, [](const Args& a) { return kestrin::say_fraction(u64(a[0]), u64(a[1])); }}},
      {"hours_words", {1, [](const Args& a) { return kestrin::hours_words(u64(a[0])); }}},
      {"minutes_words",
       {4, [](const Args& a) { return kestrin::minutes_words(u64(a[0]), a[1], a[2], a[3]); }}},
  };
  return functions;
}

class NumberWords : public ::testing::TestWithParam<cases::Case> {};

TEST_P(NumberWords, Reads) { check(number_functions(), GetParam()); }

INSTANTIATE_TEST_SUITE_P(Cases, NumberWords, ::testing::ValuesIn(cases::load("number_words")),
                         cases::case_name<::testing::TestParamInfo<cases::Case>>);

class DecimalWords : public ::testing::TestWithParam<cases::Case> {};

TEST_P(DecimalWords, Reads) { check(number_functions(), GetParam()); }

INSTANTIATE_TEST_SUITE_P(Cases, DecimalWords, ::testing::ValuesIn(cases::load("decimal_words")),
                         cases::case_name<::testing::TestParamInfo<cases::Case>>);

}  // namespace
