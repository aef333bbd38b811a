// Medical notation: a concentration ("5 мг/мл" -> "п'ять міліграмів на
// мілілітр"), blood pressure with its unit, after "тиск" or in a sentence
// about pressure ("140/90 мм рт. ст." -> "сто сорок на дев'яносто міліметрів
// ртутного стовпа"), a temperature and its tolerance in the case a governing
// word asks ("до 5 °C" -> "до п'яти градусів Цельсія"), how often a dose is
// taken ("3 р. на день" -> "три рази на день") and the number sign ("№ 5" ->
// "номер п'ять").

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "kestrin/agreement.hpp"
#include "kestrin/candidates.hpp"
#include "kestrin/cases.hpp"
#include "kestrin/lexicon.hpp"
#include "kestrin/numbers.hpp"
#include "kestrin/numeral_suffixes.hpp"
#include "kestrin/passes.hpp"
#include "kestrin/passes/units/units.hpp"
#include "kestrin/patterns.hpp"
#include "kestrin/re.hpp"
#include "kestrin/readers.hpp"
#include "kestrin/sentence_stop.hpp"
#include "kestrin/temperature.hpp"
#include "kestrin/text.hpp"

namespace kestrin {

namespace {

using namespace units;

namespace medical {

KESTRIN_REGEX(CONCENTRATION, compile_i(R"((^|[^\d.,])(\d+(?:[.,]\d+)?)\s*(мг|мл|г)\s*/\s*(мл|л)(?![A-Za-zА-Яа-яЄєІіЇїҐґ]))"))
// A pair of values before "мм рт. ст." is a pressure reading, never a
// fraction, whatever the length of its values.
KESTRIN_REGEX(LABELLED_PRESSURE, compile_i(R"((^|[^А-Яа-яЄєІіЇїҐґ\d])(тиск\s+)(\d{2,4})\s*/\s*(\d{2,4})\s*мм\.?\s*рт\.?\s*ст\.?)"))
KESTRIN_REGEX(PRESSURE, compile_i(R"((^|[^\d.,])(\d{2,4})\s*/\s*(\d{2,4})\s*мм\.?\s*рт\.?\s*ст\.?)"))
// A pair of values with no unit, in a sentence about blood pressure
// ("тиск 140/90", "підйом до 150/90"). Groups 1 left context, 2 and 3 the
// values.
KESTRIN_REGEX(BARE_PRESSURE, compile(R"((^|[^\d.,/])(\d{2,3})/(\d{2,3})(?![\d/]|[.,]\d))"))
// The word for pressure, in any of its forms.
KESTRIN_REGEX(PRESSURE_WORD, compile(R"((?:^|[^А-Яа-яЄєІіЇїҐґ])(?:[Тт]иск|ТИСК))"))
KESTRIN_REGEX(FREQUENCY, compile_i(R"((^|[^А-Яа-яЄєІіЇїҐґ\d])(\d+)\s*(?:р\.|раз(?:и|ів)?)(\s+на\s+(?:день|добу|тиждень|місяць))(?![А-Яа-яЄєІіЇїҐґ]))"))
// Group 3: the letters of a document's series after a hyphen ("№ 36-р"),
// read by their names with the hyphen unspoken; group 4: a letter written
// right after the number ("№2145а"), a word of its own.
KESTRIN_REGEX(NUMBER_SIGN, compile(R"((^|[^А-Яа-яЄєІіЇїҐґ\d])№\s*(\d{1,4})(?:-([а-яєіїґ]{1,3})(?![А-Яа-яЄєІіЇїҐґ'’-]))?(?![\d/]|[-–]\d)([А-Яа-яЄєІіЇїҐґ]?))"))

// The temperature patterns paste the whole unit pattern; built once. A unit
// letter with a digit right after it is part of a code ("99 F0"), no unit.
constexpr std::string_view NO_WORD_AFTER = R"((?![A-Za-zА-Яа-яЄєІіЇїҐґ\d]))";
KESTRIN_REGEX(TEMPERATURE_TOLERANCE,
              compile(joined({LEFT_CONTEXT, "(", SIGNED_NUMBER, R"()\s*±\s*()", SIGNED_NUMBER,
                              R"()\s*()", TEMPERATURE_UNIT_PATTERN, ")", NO_WORD_AFTER})))
KESTRIN_REGEX(PLAIN_TEMPERATURE,
              compile(joined({LEFT_CONTEXT, "(", SIGNED_NUMBER, R"()\s*()", TEMPERATURE_UNIT_PATTERN,
                              ")", NO_WORD_AFTER})))

constexpr std::string_view MERCURY = " міліметрів ртутного стовпа";

std::string read_concentration(const Match& m) {
  const Unit* amount_unit = readers::MEASUREMENTS().find(lower_text(m[3]));
  const Unit* volume_unit = readers::MEASUREMENTS().find(lower_text(m[4]));
  if (amount_unit == nullptr || volume_unit == nullptr) return std::string(m.str());
  // A concentration a governing word puts in its case ("нижче 110 г/л"),
  // written as one unit, is left to the case passes, which read the number
  // and the unit in that case.
  const std::string_view written = m.text().substr(m.start(3), m.end(4) - m.start(3));
  if (readers::MEASUREMENTS().find(written) != nullptr) {
    const NumberContext context(m.text().substr(0, m.start(2)), m.text().substr(m.end()));
    const std::optional<Case> c = case_before_sign(context, m[2]);
    if (c && c != Case::nom) return std::string(m.str());
  }
  return std::string(m[1]) + read_measurement_quantity(m[2], *amount_unit) + " на " +
         std::string(volume_unit->one);
}

// "сто сорок на дев'яносто": the upper value in the case a preposition
// before it asks for ("до ста п'ятдесяти на дев'яносто"), the lower after
// "на" as written.
std::string pressure_values(std::string_view before, std::string_view upper, std::string_view lower) {
  const Case c = case_of_cue(NumberContext(before, {}), Ask::pressure).value_or(Case::nom);
  return count_words(parse_u64(upper), c, Gender::masculine) + " на " + number_to_words(parse_u64(lower));
}

std::string read_labelled_pressure(const Match& m) {
  return std::string(m[1]) + std::string(m[2]) + pressure_values("", m[3], m[4]) + std::string(MERCURY);
}

std::string read_pressure(const Match& m) {
  return std::string(m[1]) + pressure_values(m.text().substr(0, m.start(2)), m[2], m[3]) + std::string(MERCURY);
}

// Whether the sentence before `at` speaks of pressure.
bool pressure_sentence(std::string_view text, std::size_t at) {
  return is_match(NumberContext(text.substr(0, at), {}).sentence_before(), PRESSURE_WORD());
}

// "тиск 140/90" -> "тиск сто сорок на дев'яносто": a systolic value above
// the diastolic, in a sentence about pressure; anything else stays for the
// fraction readings.
std::string read_bare_pressure(const Match& m) {
  const uint64_t upper = parse_u64(m[2]), lower = parse_u64(m[3]);
  if (upper <= lower || upper < 50 || upper > 300 || lower < 30 || !pressure_sentence(m.text(), m.start(2))) {
    return std::string(m.str());
  }
  return std::string(m[1]) + pressure_values(m.text().substr(0, m.start(2)), m[2], m[3]);
}

std::string read_temperature_tolerance(const Match& m) {
  const std::optional<TemperatureScale> scale = temperature_scale(m[4]);
  if (!scale) return std::string(m.str());
  const std::optional<std::string> value = signed_number_words(m[2], "nom", 'm');
  const std::optional<std::string> tolerance = temperature_quantity_words(m[3], *scale, "nom");
  if (!value || !tolerance) return std::string(m.str());
  return std::string(m[1]) + *value + " плюс мінус " + *tolerance;
}

bool glued_code(const Match& m, std::size_t number, std::size_t unit) {
  return code_not_quantity(m[number], m[unit], m.end(number) == m.start(unit));
}

// After a governing word the value and its unit take the case it asks for:
// "до 5 °C" -> "до п'яти градусів Цельсія", "при 100 °С" -> "при ста
// градусах Цельсія", "становитиме +1,5 °С" -> "становитиме плюс одну цілу і
// п'ять десятих градуса Цельсія".
void read_governed_temperature(std::string_view text, const Match& m, std::string& out) {
  const std::optional<TemperatureScale> scale = temperature_scale(m[3]);
  const std::optional<Case> c =
      scale && !glued_code(m, 2, 3)
          ? case_before_sign(NumberContext(text.substr(0, m.start(2)), text.substr(m.end(0))), m[2])
          : std::nullopt;
  std::optional<std::string> quantity;
  if (c == Case::gen) {
    quantity = temperature_quantity_words(m[2], *scale, "gen");
  } else if (c && c != Case::nom && has_decimal_mark(m[2])) {
    // a decimal in any case, its degree a genitive singular: плюс одну цілу
    // і п'ять десятих градуса
    quantity = signed_number_words(m[2], *c, 'f');
    if (quantity) {
      quantity->append(" ").append(scale->fractional);
      if (!scale->name.empty()) quantity->append(" ").append(scale->name);
    }
  } else if (c && c != Case::nom && c != Case::acc) {
    const std::optional<uint64_t> n = parse_digits(without_sign(m[2]));
    std::optional<std::string> unit =
        n ? counted_form(scale->one, scale->few, scale->many, scale->fractional, Gender::masculine, *n, *c)
          : std::nullopt;
    if (n && !unit && plural_class(*n) == PluralClass::one) {
      // градус, кельвін: a hard masculine stem, градусу, градусом, градусі
      static constexpr std::array<std::string_view, 6> ENDINGS = {"", "", "у", "", "ом", "і"};
      unit = std::string(scale->one) + std::string(ENDINGS[static_cast<std::size_t>(*c)]);
    }
    if (unit) {
      quantity = std::string(m[2].front() == '-' ? "мінус " : m[2].front() == '+' ? "плюс " : "") +
                 count_words(*n, *c, Gender::masculine) + " " + *unit;
      if (!scale->name.empty()) quantity->append(" ").append(scale->name);
    }
  }
  if (!quantity) {
    out += m.str();
    return;
  }
  out += m[1];
  out += *quantity;
}

std::string read_plain_temperature(const Match& m) {
  const std::optional<TemperatureScale> scale = temperature_scale(m[3]);
  if (!scale || glued_code(m, 2, 3)) return std::string(m.str());
  const std::optional<std::string> quantity = temperature_quantity_words(m[2], *scale, "nom");
  if (!quantity) return std::string(m.str());
  return std::string(m[1]) + *quantity;
}

// A count too long for 64 bits cannot be read and stays as written. The
// count takes the case of a governing word before it: "до 3 разів на день" ->
// "до трьох разів на день".
std::string read_frequency(std::string_view text, const Match& m) {
  const std::optional<uint64_t> count = parse_digits(m[2]);
  if (!count) return std::string(m.str());
  std::optional<Case> c =
      case_of_cue(NumberContext(text.substr(0, m.start(2)), text.substr(m.end(2))), Ask::times, {.n = *count});
  std::optional<std::string> noun =
      c ? counted_form("раз", "рази", "разів", "разу", Gender::masculine, *count, *c) : std::nullopt;
  if (!noun) {
    c = Case::nom;
    noun = std::string(plural_form(*count, "раз", "рази", "разів"));
  }
  return std::string(m[1]) + count_words(*count, *c, Gender::masculine) + " " + *noun +
         std::string(m[3]);
}

std::string read_number_sign(const Match& m) {
  // "№ 5-й" is an ordinal's ending, no series: the ordinal passes read it.
  if (m.matched(3) && is_numeral_suffix(m[3])) return std::string(m.str());
  std::string out = std::string(m[1]) + "номер " + number_to_words(parse_u64(m[2]));
  if (m.matched(3)) out += " " + spell_identifier_letters(m[3]);
  if (!m[4].empty()) out.append(" ").append(m[4]);
  return out;
}

// What the medical patterns need after a run of digits and optional white
// space (their numbers end in a digit): "мг", "мл" or "г", white space and a
// slash (CONCENTRATION); a slash, white space, digits, white space and "мм"
// (the pressures); "р." or "раз" (FREQUENCY); the first characters of every
// alternative of TEMPERATURE_UNIT_PATTERN (the temperatures). NUMBER_SIGN
// needs "№".
struct MedicalShapes {
  bool concentration = false;
  bool pressure = false;
  bool slash_pair = false;  // digits, '/', a digit
  bool frequency = false;
  bool temperature = false;

  explicit MedicalShapes(std::string_view text) {
    const auto digit = [&](std::size_t i) {
      return i < text.size() && is_ascii_digit(static_cast<unsigned char>(text[i]));
    };
    any_digit_run(text, [&](std::size_t, std::size_t end) {
      const std::size_t at = skip_pattern_spaces(text, end);
      for (std::string_view amount : {"мг", "мл", "г"}) {
        if (starts_with_any(text, at, {amount}) &&
            starts_with_any(text, skip_pattern_spaces(text, at + amount.size()), {"/"})) {
          concentration = true;
        }
      }
      if (end < text.size() && text[end] == '/' && digit(end + 1)) slash_pair = true;
      if (at < text.size() && text[at] == '/') {
        std::size_t lower = skip_pattern_spaces(text, at + 1);
        if (digit(lower)) {
          while (digit(lower)) ++lower;
          if (starts_with_any(text, skip_pattern_spaces(text, lower), {"мм"})) pressure = true;
        }
      }
      if (starts_with_any(text, at, {"р.", "раз"})) frequency = true;
      if (starts_with_any(text, at, {"°", "℃", "℉", "C", "c", "С", "F", "f", "K", "К", "\u212A", "кельвін",
                                     "Кельвін", "КЕЛЬВІН", "град", "Град", "ГРАД"})) {
        temperature = true;
      }
      return false;
    });
  }
};

}  // namespace medical

}  // namespace

std::string normalize_medical(std::string_view text) {
  using namespace medical;
  ShapedText<MedicalShapes> out(text);
  const auto has = [&out]() -> const MedicalShapes& { return out.shapes(); };
  if (has().concentration) out = sub(out, CONCENTRATION(), read_concentration);
  if (has().pressure) {
    out = sub(out, LABELLED_PRESSURE(), keeping_full_stop(read_labelled_pressure));
    out = sub(out, PRESSURE(), keeping_full_stop(read_pressure));
  }
  if (has().slash_pair && is_match(out, PRESSURE_WORD())) out = sub(out, BARE_PRESSURE(), read_bare_pressure);
  if (has().temperature) {
    if (std::string_view(out).find("±") != std::string_view::npos) {
      out = sub(out, TEMPERATURE_TOLERANCE(), read_temperature_tolerance);
    }
    out = sub(out, PLAIN_TEMPERATURE(), [&out](const Match& m, std::string& o) {
      read_governed_temperature(out, m, o);
    });
    out = sub(out, PLAIN_TEMPERATURE(), read_plain_temperature);
  }
  if (has().frequency) out = sub(out, FREQUENCY(), [&](const Match& m) { return read_frequency(out, m); });
  if (std::string_view(out).find("№") == std::string_view::npos) return std::move(out).take();
  return sub(out, NUMBER_SIGN(), read_number_sign);
}

}  // namespace kestrin
