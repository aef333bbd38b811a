#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "kestrin/patterns.hpp"
#include "kestrin/re.hpp"
#include "kestrin/temperature.hpp"
#include "word_cases.hpp"

namespace {

using namespace word_cases;
using kestrin::ScaleKind;
using kestrin::TemperatureScale;

constexpr std::array<std::string_view, 8> KIND_NAMES = {
    "Celsius", "Fahrenheit", "Kelvin", "Rankine", "Reaumur", "Delisle", "Newton", "Romer"};

// A unit text that names each scale, in the order of KIND_NAMES.
constexpr std::array<std::string_view, 8> UNIT_OF_KIND = {"°C",  "°F",  "K",  "°Ra",
                                                          "°Re", "°De", "°N", "°Rø"};

std::string kind_name(const std::optional<TemperatureScale>& scale) {
  return scale ? std::string(KIND_NAMES[static_cast<std::size_t>(scale->scale_kind)]) : "<none>";
}

TemperatureScale scale_named(const std::string& name) {
  for (std::size_t i = 0; i < KIND_NAMES.size(); ++i) {
    if (KIND_NAMES[i] == name) {
      auto scale = kestrin::temperature_scale(UNIT_OF_KIND[i]);
      if (scale && static_cast<std::size_t>(scale->scale_kind) == i) return *scale;
    }
  }
  throw std::runtime_error("no scale named " + name);
}

// A number and its unit as the plain temperature step writes them; the unit
// matched after the number, or "<none>".
std::string matched_unit(const std::string& text) {
  static const kestrin::Regex plain = kestrin::compile(
      std::string(kestrin::LEFT_CONTEXT) + "(" + std::string(kestrin::SIGNED_NUMBER) + R"()\s*()" +
      std::string(kestrin::TEMPERATURE_UNIT_PATTERN) + ")" + std::string(kestrin::NO_LETTER_AFTER));
  std::string unit = "<none>";
  kestrin::each(text, plain, [&](const kestrin::Match& m) {
    if (unit == "<none>") unit = m[3];
  });
  return unit;
}

const Functions& temperature_functions() {
  static const Functions functions = {
      {"unit_pattern", {0, [](const Args&) { return std::string(kestrin::TEMPERATURE_UNIT_PATTERN); }}},
      {"unit_pattern_bytes",
       {0, [](const Args&) { return std::to_string(kestrin::TEMPERATURE_UNIT_PATTERN.size()); }}},
      {"unit_match", {1, [](const Args& a) { return matched_unit(a[0]); }}},
      {"temperature_scale", {1, [](const Args& a) { return kind_name(kestrin::temperature_scale(a[0])); }}},
      {"temperature_quantity_words",
       {3, [](const Args& a) {
          return or_none(kestrin::temperature_quantity_words(a[0], scale_named(a[1]), a[2]));
        }}},
      {"temperature_range_unit",
       {2, [](const Args& a) {
          return std::string(kestrin::temperature_range_unit(a[0], scale_named(a[1])));
        }}},
  };
  return functions;
}

class Temperature : public ::testing::TestWithParam<cases::Case> {};

TEST_P(Temperature, Reads) { check(temperature_functions(), GetParam()); }

INSTANTIATE_TEST_SUITE_P(Cases, Temperature, ::testing::ValuesIn(cases::load("temperature")),
                         cases::case_name<::testing::TestParamInfo<cases::Case>>);

}  // namespace
