#include <gtest/gtest.h>

#include <string>

#include "cases.hpp"
#include "kestrin/validation.hpp"

namespace {

// The validator's answer as the case file writes it.
std::string run(const std::vector<std::string>& f) {
  const std::string& name = f[0];
  const std::string& text = f.size() > 2 ? f[2] : std::string();
  auto answer = [](bool ok) { return std::string(ok ? "true" : "false"); };
  if (name == "valid_iban") return answer(kestrin::valid_iban(text));
  if (name == "valid_isbn") return answer(kestrin::valid_isbn(text));
  if (name == "valid_issn") return answer(kestrin::valid_issn(text));
  if (name == "valid_luhn") return answer(kestrin::valid_luhn(text));
  if (name == "valid_uuid_variant") return answer(kestrin::valid_uuid_variant(text));
  if (name == "valid_vin_checksum") return answer(kestrin::valid_vin_checksum(text));
  if (name == "valid_roman") return answer(kestrin::valid_roman(text));
  if (name == "valid_hash_length") return answer(kestrin::valid_hash_length(text, f.at(3)));
  if (name == "roman_to_int") return std::to_string(kestrin::roman_to_int(text));
  return "unknown validator " + name;
}

class Validators : public testing::TestWithParam<cases::Case> {};

TEST_P(Validators, Answer) {
  const auto& f = GetParam().fields;
  EXPECT_EQ(run(f), f[1]) << f[0] << " of \"" << (f.size() > 2 ? f[2] : "") << "\"";
}

INSTANTIATE_TEST_SUITE_P(Validation, Validators, testing::ValuesIn(cases::load("validation")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

}  // namespace
