#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "cases.hpp"
#include "kestrin/options.hpp"
#include "kestrin/passes.hpp"

namespace {

using namespace kestrin;

struct DateOptions {
  DateStyle date_style = DateStyle::Formal;
  bool validate_dates = true;
  RangeStyle range_style = RangeStyle::Compact;
  NumericDateOrder numeric_date_order = NumericDateOrder::DayMonthYear;
};

template <class E>
E choice(const std::string& name) {
  if (auto value = parse_choice<E>(name)) return *value;
  throw std::invalid_argument("bad choice " + name);
}

// Fields after input and expected: "date_style=spoken", "validate_dates=0",
// "range_style=from_to", "numeric_date_order=month_day_year".
DateOptions options_of(const cases::Case& c) {
  DateOptions o;
  for (size_t i = 2; i < c.fields.size(); ++i) {
    const std::string& field = c.fields[i];
    const size_t eq = field.find('=');
    const std::string key = field.substr(0, eq), value = field.substr(eq + 1);
    if (key == "date_style") o.date_style = choice<DateStyle>(value);
    else if (key == "validate_dates") o.validate_dates = value == "1";
    else if (key == "range_style") o.range_style = choice<RangeStyle>(value);
    else if (key == "numeric_date_order") o.numeric_date_order = choice<NumericDateOrder>(value);
    else throw std::invalid_argument("bad option " + field);
  }
  return o;
}

using CaseParam = ::testing::TestWithParam<cases::Case>;

class Dates : public CaseParam {};

TEST_P(Dates, Reads) {
  const cases::Case& c = GetParam();
  const DateOptions o = options_of(c);
  EXPECT_EQ(normalize_dates(c.fields.at(0), o.date_style, o.validate_dates, o.range_style, o.numeric_date_order),
            c.fields.at(1));
}

INSTANTIATE_TEST_SUITE_P(Cases, Dates, ::testing::ValuesIn(cases::load("dates")),
                         cases::case_name<::testing::TestParamInfo<cases::Case>>);

class DiscourseDates : public CaseParam {};

TEST_P(DiscourseDates, Reads) {
  EXPECT_EQ(normalize_discourse_dates(GetParam().fields.at(0)), GetParam().fields.at(1));
}

INSTANTIATE_TEST_SUITE_P(Cases, DiscourseDates, ::testing::ValuesIn(cases::load("discourse_dates")),
                         cases::case_name<::testing::TestParamInfo<cases::Case>>);

class BiblicalReferences : public CaseParam {};

TEST_P(BiblicalReferences, Reads) {
  EXPECT_EQ(normalize_biblical_references(GetParam().fields.at(0)), GetParam().fields.at(1));
}

INSTANTIATE_TEST_SUITE_P(Cases, BiblicalReferences, ::testing::ValuesIn(cases::load("biblical_references")),
                         cases::case_name<::testing::TestParamInfo<cases::Case>>);

}  // namespace
