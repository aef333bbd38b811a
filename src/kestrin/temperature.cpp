#include "kestrin/temperature.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>

#include "kestrin/numbers.hpp"
#include "kestrin/text.hpp"

namespace kestrin {
namespace {

// --- the unit pattern, assembled at compile time ----------------------------

// The Kelvin sign U+212A is written out as K; ℃ is U+2103, ℉ U+2109.
constexpr std::string_view DEGREE_FORMS =
    R"((?:°\s*(?:Celsius|celsius|Fahrenheit|fahrenheit|C|c|С|с|F|f|N|n|D(?:e|E)|d[eE]|R(?:a|A|e|E|é|É|ø|Ø|ō|Ō)?|r(?:a|e|é|ø|ō)?)|℃|℉))";
// Latin C and c, Cyrillic С; never the lower-case Cyrillic с of seconds.
constexpr std::string_view BARE_LETTERS = R"((?:C|c|С|F|f)(?!\.))";
constexpr std::string_view KELVIN_WORDS =
    R"((?:кельвін(?:а|и|ів)?|Кельвін(?:а|и|ів)?|КЕЛЬВІН(?:А|И|ІВ)?))";
constexpr std::string_view KELVIN_SYMBOLS = R"((?:K|К|K|°\s*(?:K|k|К|к)))";
constexpr std::string_view DEGREE_WORDS =
    R"((?:град\.?|Град\.?|ГРАД\.?|градус(?:а|и|ів)?|Градус(?:а|и|ів)?|ГРАДУС(?:А|И|ІВ)?))";
constexpr std::string_view SCALE_NAMES =
    R"((?:C|c|С|с|F|f|R|r|Ra|ra|Re|re|Ré|ré|De|de|Rø|rø|Rō|rō|Цельсія|цельсія|ЦЕЛЬСІЯ|Фаренгейта|фаренгейта|ФАРЕНГЕЙТА|Ранкіна|ранкіна|РАНКІНА|Реомюра|реомюра|РЕОМЮРА|Деліля|деліля|ДЕЛІЛЯ|Ньютона|ньютона|НЬЮТОНА|Ремера|ремера|РЕМЕРА|за\s+(?:Цельсієм|цельсієм|ЦЕЛЬСІЄМ|Фаренгейтом|фаренгейтом|ФАРЕНГЕЙТОМ|Ранкіном|ранкіном|РАНКІНОМ|Реомюром|реомюром|РЕОМЮРОМ|Делілем|делілем|ДЕЛІЛЕМ|Ньютоном|ньютоном|НЬЮТОНОМ|Ремером|ремером|РЕМЕРОМ)))";
constexpr std::string_view KELVIN_NAMES =
    R"((?:K|k|К|к|K|Кельвіна|кельвіна|КЕЛЬВІНА|за\s+(?:Кельвіном|кельвіном|КЕЛЬВІНОМ)))";

constexpr std::string_view OPEN = "(?:";
constexpr std::string_view BAR = "|";
constexpr std::string_view SPACE_THEN_SCALE = R"(\s+(?:)";
constexpr std::string_view CLOSE_TWO = "))";

// The concatenation of constant texts, stored once in static storage.
template <const std::string_view&... Parts>
struct Joined {
  static constexpr auto storage = [] {
    std::array<char, (Parts.size() + ...)> out{};
    std::size_t at = 0;
    for (std::string_view part : {Parts...}) {
      for (char c : part) out[at++] = c;
    }
    return out;
  }();
  static constexpr std::string_view text{storage.data(), storage.size()};
};

using UnitPattern = Joined<OPEN, DEGREE_FORMS, BAR, BARE_LETTERS, BAR, KELVIN_WORDS, BAR,
                           KELVIN_SYMBOLS, BAR, DEGREE_WORDS, SPACE_THEN_SCALE, SCALE_NAMES,
                           BAR, KELVIN_NAMES, CLOSE_TWO>;

// --- scales -------------------------------------------------------------------

constexpr TemperatureScale degrees(ScaleKind kind, std::string_view name) {
  return {kind, name, "градус", "градуси", "градусів", "градуса"};
}

constexpr TemperatureScale CELSIUS = degrees(ScaleKind::Celsius, "Цельсія");
constexpr TemperatureScale FAHRENHEIT = degrees(ScaleKind::Fahrenheit, "Фаренгейта");
constexpr TemperatureScale KELVIN = {ScaleKind::Kelvin, "", "кельвін", "кельвіни", "кельвінів",
                                     "кельвіна"};
constexpr TemperatureScale RANKINE = degrees(ScaleKind::Rankine, "Ранкіна");
constexpr TemperatureScale REAUMUR = degrees(ScaleKind::Reaumur, "Реомюра");
constexpr TemperatureScale DELISLE = degrees(ScaleKind::Delisle, "Деліля");
constexpr TemperatureScale NEWTON = degrees(ScaleKind::Newton, "Ньютона");
constexpr TemperatureScale ROMER = degrees(ScaleKind::Romer, "Ремера");

// How a unit text names a scale: a word stem anywhere in the lower-cased
// text, the whole compact text, or (after a degree word) its ending.
// Unused slots are empty.
using Spellings = std::array<std::string_view, 5>;

struct ScaleRule {
  const TemperatureScale* scale;
  Spellings stems;
  Spellings whole;
  Spellings after_degree_word;
};

// Tried in this order: the first rule that holds names the scale. "°r" is
// Rankine but "°re" Réaumur and "°rø" Rømer, so those come first.
constexpr ScaleRule SCALE_RULES[] = {
    {&KELVIN, {"кельв"}, {"k", "к", "K", "°k", "°к"}, {"k", "к"}},
    {&REAUMUR, {"реомюр"}, {"°re", "°ré", "°rÉ"}, {"re", "ré", "rÉ"}},
    {&DELISLE, {"деліл"}, {"°de"}, {"de"}},
    {&NEWTON, {"ньютон"}, {"°n"}, {}},
    {&ROMER, {"ремер"}, {"°rø", "°rØ", "°rō", "°rŌ"}, {"rø", "rØ", "rō", "rŌ"}},
    {&RANKINE, {"ранкін"}, {"°r", "°ra"}, {"r", "ra"}},
    {&FAHRENHEIT, {"фаренгейт"}, {"f", "°f", "℉"}, {"f"}},
    {&CELSIUS, {"цельс", "celsius"}, {"c", "с", "°c", "°с", "℃"}, {"c", "с"}},
};

constexpr std::string_view SECONDS = "с";

std::string without_white_space(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    if (!is_white_space(next_cp(text, i))) out.append(text.substr(start, i - start));
  }
  return out;
}

bool any_of(const Spellings& items, auto&& test) {
  return std::any_of(items.begin(), items.end(),
                     [&](std::string_view s) { return !s.empty() && test(s); });
}

// The text after one leading sign: '-', '+', U+2212, U+2013 or U+2014.
std::string_view unsigned_part(std::string_view value) {
  for (std::string_view sign : {"-", "+", "−", "–", "—"}) {
    if (value.starts_with(sign)) return value.substr(sign.size());
  }
  return value;
}

bool has_decimal_mark(std::string_view value) {
  return value.find_first_of(",.") != std::string_view::npos;
}

// Where a scale named in words with "за" starts in a unit text ("градусів
// за Цельсієм"), in `lower`, its lower-cased form; npos when there is none.
std::size_t scale_phrase_start(std::string_view lower) {
  for (std::size_t at = lower.find("за"); at != std::string_view::npos; at = lower.find("за", at + 1)) {
    const std::size_t after = at + std::string_view("за").size();
    if (at > 0 && is_white_space(static_cast<unsigned char>(lower[at - 1])) && after < lower.size() &&
        is_white_space(static_cast<unsigned char>(lower[after])))
      return at;
  }
  return std::string_view::npos;
}

}  // namespace

constexpr std::string_view TEMPERATURE_UNIT_PATTERN = UnitPattern::text;

std::optional<TemperatureScale> temperature_scale(std::string_view unit) {
  // A lone lower-case Cyrillic "с" is seconds ("за 5 с"); "С", "°с" and
  // "градусів с" are Celsius.
  if (without_white_space(unit) == SECONDS) return std::nullopt;
  const std::string lower = lower_text(unit);
  const std::string compact = without_white_space(lower);
  const bool degree_word = lower.find("град") != std::string::npos;
  for (const ScaleRule& rule : SCALE_RULES) {
    if (any_of(rule.stems, [&](std::string_view s) { return lower.find(s) != lower.npos; }) ||
        any_of(rule.whole, [&](std::string_view s) { return compact == s; }) ||
        (degree_word &&
         any_of(rule.after_degree_word, [&](std::string_view s) { return compact.ends_with(s); }))) {
      TemperatureScale scale = *rule.scale;
      // "за Цельсієм" written in words is said as written.
      if (const std::size_t phrase = scale_phrase_start(lower); !scale.name.empty() && phrase != lower.npos)
        scale.name = unit.substr(phrase);
      return scale;
    }
  }
  return std::nullopt;
}

std::optional<std::string> temperature_quantity_words(std::string_view value,
                                                      const TemperatureScale& scale,
                                                      std::string_view case_name) {
  std::optional<std::string> words = signed_number_words(value, case_name, 'm');
  if (!words) return std::nullopt;
  std::string_view unit = scale.fractional;
  if (!has_decimal_mark(value)) {
    const std::optional<std::uint64_t> count = parse_digits(unsigned_part(value));
    if (!count) return std::nullopt;
    if (case_name == "gen") {
      unit = plural_class(*count) == PluralClass::one ? scale.fractional : scale.many;
    } else {
      unit = plural_form(*count, scale.one, scale.few, scale.many);
    }
  }
  words->reserve(words->size() + unit.size() + scale.name.size() + 2);
  words->append(" ").append(unit);
  if (!scale.name.empty()) words->append(" ").append(scale.name);
  return words;
}

std::string_view temperature_range_unit(std::string_view value, const TemperatureScale& scale) {
  if (has_decimal_mark(value)) return scale.fractional;
  const std::optional<std::uint64_t> count = parse_digits(unsigned_part(value));
  if (count && plural_class(*count) == PluralClass::one) return scale.fractional;
  return scale.many;
}

}  // namespace kestrin
