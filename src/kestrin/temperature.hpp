#pragma once

// Temperature scales: the pattern text of a temperature unit written after a
// number, the scale a matched unit names, and the spoken value with its unit.
// All pure; nothing fails (an unknown unit or unreadable value gives nothing).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrin {

enum class ScaleKind : std::uint8_t {
  Celsius,
  Fahrenheit,
  Kelvin,
  Rankine,
  Reaumur,
  Delisle,
  Newton,
  Romer
};

struct TemperatureScale {
  ScaleKind scale_kind;
  std::string_view name;        // genitive, after the unit noun; empty for Kelvin
  std::string_view one;         // unit noun by plural class
  std::string_view few;
  std::string_view many;
  std::string_view fractional;  // genitive singular: after a decimal, ending a range
};

// A temperature unit after a number, without capturing groups: a degree sign
// with a scale letter or name, ℃ / ℉, a bare C, С or F (a lone lower-case
// Cyrillic с is the seconds unit and is left out), a kelvin word or letter,
// or a degree word followed by a scale. Passes paste it into their patterns.
extern const std::string_view TEMPERATURE_UNIT_PATTERN;

// The scale a unit text names ("°C", "° c", "градусів за Фаренгейтом", "K");
// nothing for a text that names none ("град", "C.", "с"). A scale named
// with "за" keeps that phrase as its name, a view of `unit` ("за
// Фаренгейтом"): it is said as written.
std::optional<TemperatureScale> temperature_scale(std::string_view unit);

// The signed value in words (case "nom" or "gen", masculine) with the unit
// noun that agrees with it and the scale's name: "мінус п'ять градусів
// Цельсія". Nothing when the value cannot be read.
std::optional<std::string> temperature_quantity_words(std::string_view value,
                                                      const TemperatureScale& scale,
                                                      std::string_view case_name);

// The unit form that ends a range whose last number is `value`: the genitive
// singular after a decimal or a count of plural class one, else the many form.
std::string_view temperature_range_unit(std::string_view value, const TemperatureScale& scale);

}  // namespace kestrin
