#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "kestrin/lexicon.hpp"
#include "kestrin/readers.hpp"
#include "word_cases.hpp"

namespace {

using namespace word_cases;

kestrin::PhoneStyle phone_style(const std::string& name) {
  if (name == "grouped") return kestrin::PhoneStyle::Grouped;
  if (name == "digit_by_digit") return kestrin::PhoneStyle::DigitByDigit;
  throw std::invalid_argument("unknown phone style " + name);
}

const kestrin::Unit& unit(const std::string& key) {
  const kestrin::Unit* found = kestrin::readers::MEASUREMENTS().find(key);
  if (found == nullptr) throw std::invalid_argument("unknown unit " + key);
  return *found;
}

std::string finance_amount(const std::string& amount, const std::string& code) {
  const kestrin::FinanceUnit* found = kestrin::readers::FINANCE_UNITS().find(code);
  if (found == nullptr) throw std::invalid_argument("unknown ticker " + code);
  return kestrin::finance_amount_words_parts(amount, found->one, found->few, found->many,
                                             found->decimal, found->feminine);
}

const Functions& reader_functions() {
  static const Functions functions = {
      {"read_dotted", {1, [](const Args& a) { return kestrin::read_dotted(a[0]); }}},
      {"read_identifier_number",
       {1, [](const Args& a) { return kestrin::read_identifier_number(a[0]); }}},
      {"spell_identifier_letters",
       {1, [](const Args& a) { return kestrin::spell_identifier_letters(a[0]); }}},
      {"read_roman_identifier_segment",
       {1, [](const Args& a) { return or_none(kestrin::read_roman_identifier_segment(a[0])); }}},
      {"read_identifier_segment",
       {1, [](const Args& a) { return kestrin::read_identifier_segment(a[0]); }}},
      {"read_structured_identifier",
       {1, [](const Args& a) { return kestrin::read_structured_identifier(a[0]); }}},
      {"normalize_phone_number",
       {2, [](const Args& a) { return kestrin::normalize_phone_number(a[0], phone_style(a[1])); }}},
      {"read_measurement_quantity",
       {2, [](const Args& a) { return kestrin::read_measurement_quantity(a[0], unit(a[1])); }}},
      {"finance_amount_words_parts", {2, [](const Args& a) { return finance_amount(a[0], a[1]); }}},
  };
  return functions;
}

class Readers : public ::testing::TestWithParam<cases::Case> {};

TEST_P(Readers, Read) { check(reader_functions(), GetParam()); }

INSTANTIATE_TEST_SUITE_P(Cases, Readers, ::testing::ValuesIn(cases::load("readers")),
                         cases::case_name<::testing::TestParamInfo<cases::Case>>);

}  // namespace
