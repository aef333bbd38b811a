#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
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
  if (name == "valid_iso_duration") return answer(kestrin::valid_iso_duration(text));
  if (name == "valid_hash_length") return answer(kestrin::valid_hash_length(text, f.at(3)));
  if (name == "roman_to_int") return std::to_string(kestrin::roman_to_int(text));
  if (name == "is_leap_year") return answer(kestrin::is_leap_year(std::stoll(text)));
  if (name == "has_week_53") return answer(kestrin::has_week_53(std::stoll(text)));
  if (name == "days_in_month") return std::to_string(kestrin::days_in_month(std::stoi(text), std::stoll(f.at(3))));
  return "unknown validator " + name;
}

class Validators : public testing::TestWithParam<cases::Case> {};

TEST_P(Validators, Answer) {
  const auto& f = GetParam().fields;
  EXPECT_EQ(run(f), f[1]) << f[0] << " of \"" << (f.size() > 2 ? f[2] : "") << "\"";
}

INSTANTIATE_TEST_SUITE_P(Validation, Validators, testing::ValuesIn(cases::load("validation")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

// An ISO year has 53 weeks exactly when it opens or closes on a Thursday.
// Weekdays come from counting the days of every year from 1 January of
// year 1, a Monday; before year 1 the calendar repeats every 400 years.
TEST(Calendar, Week53WhereTheYearOpensOrClosesOnAThursday) {
  constexpr int THURSDAY = 3;  // 0 Monday
  int january_first = 0;
  for (std::int64_t year = 1; year <= 10000; ++year) {
    const int days = kestrin::is_leap_year(year) ? 366 : 365;
    const int december_last = (january_first + days - 1) % 7;
    EXPECT_EQ(kestrin::has_week_53(year), january_first == THURSDAY || december_last == THURSDAY) << year;
    january_first = (january_first + days) % 7;
  }
  for (std::int64_t year = -2000; year <= 0; ++year) {
    EXPECT_EQ(kestrin::has_week_53(year), kestrin::has_week_53(year + 400)) << year;
    EXPECT_EQ(kestrin::is_leap_year(year), kestrin::is_leap_year(year + 400)) << year;
  }
  constexpr std::int64_t LOWEST = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t HIGHEST = std::numeric_limits<std::int64_t>::max();
  EXPECT_EQ(kestrin::has_week_53(LOWEST), kestrin::has_week_53(LOWEST % 400 + 400));
  EXPECT_EQ(kestrin::has_week_53(HIGHEST), kestrin::has_week_53(HIGHEST % 400));
}

}  // namespace
