// The units family: clock times and colon ratios, medical notation,
// percentages, version numbers, and the small numeric passes (the plus sign
// between digits, decimals, negative numbers, over-precise decimals before a
// currency, and the last reading of every digit run still left). Each pass is
// a fixed chain of rewrite steps; a step is one scan with one pattern, and
// the next step reads its result. Where patterns overlap, the order of the
// steps decides.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kestrin/lexicon.hpp"
#include "kestrin/morphology.hpp"
#include "kestrin/numbers.hpp"
#include "kestrin/options.hpp"
#include "kestrin/passes.hpp"
#include "kestrin/patterns.hpp"
#include "kestrin/re.hpp"
#include "kestrin/readers.hpp"
#include "kestrin/temperature.hpp"
#include "kestrin/text.hpp"

namespace kestrin {

namespace {

// --- governing words ------------------------------------------------------------

// A governing word (group 2) that puts the following number into the
// genitive, after a character (group 1) that is no Ukrainian letter or hyphen.
constexpr std::string_view GOVERNING_WORD =
    R"((^|[^А-Яа-яЄєІіЇїҐґ-])(Близько|близько|Після|після|Менше|менше|Більше|більше|Без|без|Від|від|До|до|Із|із))";

// --- clock times ----------------------------------------------------------------

namespace clock_time {

KESTRIN_REGEX(VARIABLE_RATIO, compile(R"((^|[^A-Za-z\d:])(\d+)\s*:\s*([A-Za-z])(?![A-Za-z\d]))"))
KESTRIN_REGEX(AM_PM, compile_i(R"((^|[^\d:])(\d{1,2}):([0-5]\d)(?::([0-5]\d))?\s*(a\.?m\.?|p\.?m\.?)(?![A-Za-z]))"))
KESTRIN_REGEX(ZONED, compile_i(R"((^|[^\d:])(\d{1,2}):([0-5]\d)(?::([0-5]\d))?\s*(UTC|GMT)(?:\s*([+-])\s*(\d{1,2})(?::?([0-5]\d))?)?(?![A-Za-z\d]))"))
KESTRIN_REGEX(OFFSET_ZONED, compile(R"((^|[^\d:])(\d{1,2}):([0-5]\d)(?::([0-5]\d))?\s+([+-])(\d{2}):([0-5]\d)(?!\d))"))
KESTRIN_REGEX(IANA_ZONED, compile_i(R"((^|[^\d:])(\d{1,2}):([0-5]\d)(?::([0-5]\d))?\s+([A-Za-z_+-]+/[A-Za-z0-9_+/-]+)(?![A-Za-z0-9_+/-]))"))
KESTRIN_REGEX(HMS, compile(R"((^|[^\d:])(\d{1,2}):([0-5]\d):([0-5]\d)(?![\d:]))"))
KESTRIN_REGEX(O_CLOCK, compile(R"((^|[^А-Яа-яЄєІіЇїҐґ\d])((?:О|о)(?:б)?) (\d{1,2})(?:-|–|—)?(?:й|ій|а|ої)(?![А-Яа-яЄєІіЇїҐґ]))"))
KESTRIN_REGEX(DAY_PERIOD, compile_i(R"((^|[^\d:])(\d{1,2}):([0-5]\d)\s+(ранку|дня|вечора|ночі)(?![А-Яа-яЄєІіЇїҐґ\d:]))"))
KESTRIN_REGEX(HM, compile(R"((^|[^\d:])(\d{1,2}):([0-5]\d)(?![\d:]))"))
KESTRIN_REGEX(RATIO, compile(R"((^|[^\d:])(\d+):(\d+)(?![\d:]))"))

struct ZoneName {
  std::string_view zone;    // lower-case IANA name
  std::string_view phrase;  // said after the clock time
};

constexpr std::array<ZoneName, 6> ZONE_NAMES = {{
    {"europe/kyiv", "за київським часом"},
    {"europe/london", "за лондонським часом"},
    {"europe/warsaw", "за варшавським часом"},
    {"america/new_york", "за нью-йоркським часом"},
    {"america/los_angeles", "за лос-анджелеським часом"},
    {"asia/tokyo", "за токійським часом"},
}};

std::optional<std::string_view> zone_phrase(std::string_view zone) {
  const std::string lower = lower_text(zone);
  for (const ZoneName& row : ZONE_NAMES) {
    if (row.zone == lower) return row.phrase;
  }
  return std::nullopt;
}

// The spoken time: "опівночі" for 0:00 and 24:00; otherwise the hour (a
// feminine locative ordinal with "годині" after о/об, else a cardinal with
// the agreeing "година"), then the minutes and seconds that are not zero.
std::string clock_words(uint64_t hours, uint64_t minutes, bool has_seconds, uint64_t seconds,
                        bool governed) {
  const bool seconds_count = has_seconds && seconds != 0;
  if ((hours == 0 || hours == 24) && minutes == 0 && !seconds_count) return "опівночі";
  std::string out = governed ? ordinal_words(hours, "loc_f") + " годині" : hours_words(hours);
  if (minutes != 0) out += " " + minutes_words(minutes, "хвилина", "хвилини", "хвилин");
  if (seconds_count) out += " " + minutes_words(seconds, "секунда", "секунди", "секунд");
  return out;
}

// Whether the word right before a clock time is "о" or "об".
bool governed_by_o(std::string_view before, std::string_view prefix) {
  const std::string word = preceding_word(joined({before, prefix}));
  return word == "о" || word == "об";
}

// The number in group `index` when it took part; 0 otherwise.
uint64_t optional_number(const Match& m, size_t index) {
  return m.matched(index) ? parse_u64(m[index]) : 0;
}

// An offset of at most 14 hours, and 14 only on the full hour.
bool valid_offset(uint64_t hours, uint64_t minutes) {
  return hours < 14 || (hours == 14 && minutes == 0);
}

// ", плюс дві години тридцять хвилин": the offset after a zone phrase.
std::string offset_words(std::string_view sign, uint64_t hours, uint64_t minutes) {
  std::string out(sign == "+" ? "плюс " : "мінус ");
  out += hours_words(hours);
  if (minutes != 0) out += " " + minutes_words(minutes, "хвилина", "хвилини", "хвилин");
  return out;
}

std::string read_variable_ratio(const Match& m) {
  return std::string(m[1]) + number_to_words(parse_u64(m[2])) + " до " +
         spell_identifier_letters(m[3]);
}

struct TwelveHour {
  uint64_t hour;
  std::string_view period;  // appended after the clock words, with its space
};

TwelveHour twelve_hour(uint64_t hour, bool pm) {
  if (hour == 12) return pm ? TwelveHour{12, " дня"} : TwelveHour{0, ""};
  if (pm) return {hour, hour <= 5 ? " дня" : " вечора"};
  return {hour, hour <= 4 ? " ночі" : " ранку"};
}

std::string read_am_pm(const Match& m, std::string_view before) {
  const uint64_t hour = parse_u64(m[2]);
  if (hour == 0 || hour > 12) return std::string(m.str());
  const bool pm = lower_text(m[5]).front() == 'p';
  const TwelveHour spoken = twelve_hour(hour, pm);
  return std::string(m[1]) +
         clock_words(spoken.hour, parse_u64(m[3]), m.matched(4), optional_number(m, 4),
                     governed_by_o(before, m[1])) +
         std::string(spoken.period);
}

std::string read_utc(const Match& m) {
  const uint64_t hour = parse_u64(m[2]);
  const uint64_t offset_hours = optional_number(m, 7);
  const uint64_t offset_minutes = optional_number(m, 8);
  if (hour > 23 || !valid_offset(offset_hours, offset_minutes)) return std::string(m.str());
  std::string out = std::string(m[1]) +
                    clock_words(hour, parse_u64(m[3]), m.matched(4), optional_number(m, 4), false) +
                    " за всесвітнім координованим часом";
  if (m.matched(6)) out += " " + offset_words(m[6], offset_hours, offset_minutes);
  return out;
}

std::string read_offset_zoned(const Match& m) {
  const uint64_t hour = parse_u64(m[2]);
  const uint64_t offset_hours = parse_u64(m[6]);
  const uint64_t offset_minutes = parse_u64(m[7]);
  if (hour > 23 || !valid_offset(offset_hours, offset_minutes)) return std::string(m.str());
  return std::string(m[1]) +
         clock_words(hour, parse_u64(m[3]), m.matched(4), optional_number(m, 4), false) +
         " за часовим поясом " + offset_words(m[5], offset_hours, offset_minutes);
}

std::string read_iana_zoned(const Match& m) {
  const std::optional<std::string_view> phrase = zone_phrase(m[5]);
  const uint64_t hour = parse_u64(m[2]);
  if (!phrase || hour > 23) return std::string(m.str());
  return std::string(m[1]) +
         clock_words(hour, parse_u64(m[3]), m.matched(4), optional_number(m, 4), false) + " " +
         std::string(*phrase);
}

std::string read_hms(const Match& m, std::string_view before) {
  const uint64_t hour = parse_u64(m[2]);
  if (hour > 23) return std::string(m.str());
  return std::string(m[1]) + clock_words(hour, parse_u64(m[3]), true, parse_u64(m[4]),
                                         governed_by_o(before, m[1]));
}

// "о 5-й" is the hour after о/об: read as "о 5:00" is.
std::string read_o_clock(const Match& m) {
  return std::string(m[1]) + std::string(m[2]) + " " +
         clock_words(parse_u64(m[3]), 0, false, 0, true);
}

std::string read_day_period(const Match& m, std::string_view before) {
  const uint64_t hour = parse_u64(m[2]);
  if (hour > 23) return std::string(m.str());
  return std::string(m[1]) +
         clock_words(hour, parse_u64(m[3]), false, 0, governed_by_o(before, m[1])) + " " +
         std::string(m[4]);
}

std::string read_hm(const Match& m, std::string_view before, ColonStyle colon_style) {
  if (colon_style == ColonStyle::Ratio) return std::string(m.str());
  const uint64_t hour = parse_u64(m[2]);
  const uint64_t minutes = parse_u64(m[3]);
  if (hour == 24) return minutes == 0 ? std::string(m[1]) + "опівночі" : std::string(m.str());
  if (hour > 24) return std::string(m.str());
  return std::string(m[1]) + clock_words(hour, minutes, false, 0, governed_by_o(before, m[1]));
}

std::string read_ratio(const Match& m, ColonStyle colon_style) {
  const std::optional<uint64_t> first = parse_digits(m[2]);
  const std::optional<uint64_t> second = parse_digits(m[3]);
  if (!first || !second) return std::string(m.str());
  if (colon_style == ColonStyle::Clock) {
    if (*first > 23 || *second > 59) return std::string(m.str());
    return std::string(m[1]) + clock_words(*first, *second, false, 0, false);
  }
  return std::string(m[1]) + number_to_words(*first) + " до " +
         number_to_words_case(*second, CASE_GEN);
}

}  // namespace clock_time

// --- medical notation -------------------------------------------------------------

namespace medical {

KESTRIN_REGEX(CONCENTRATION, compile_i(R"((^|[^\d.,])(\d+(?:[.,]\d+)?)\s*(мг|мл|г)\s*/\s*(мл|л)(?![A-Za-zА-Яа-яЄєІіЇїҐґ]))"))
KESTRIN_REGEX(LABELLED_PRESSURE, compile_i(R"((^|[^А-Яа-яЄєІіЇїҐґ\d])(тиск\s+)(\d{2,3})\s*/\s*(\d{2,3})\s*мм\s*рт\.?\s*ст\.?)"))
KESTRIN_REGEX(PRESSURE, compile_i(R"((^|[^\d.,])(\d{2,3})\s*/\s*(\d{2,3})\s*мм\s*рт\.?\s*ст\.?)"))
KESTRIN_REGEX(FREQUENCY, compile_i(R"((^|[^А-Яа-яЄєІіЇїҐґ\d])(\d+)\s*(?:р\.|раз(?:и|ів)?)(\s+на\s+(?:день|добу|тиждень|місяць))(?![А-Яа-яЄєІіЇїҐґ]))"))
KESTRIN_REGEX(NUMBER_SIGN, compile(R"((^|[^А-Яа-яЄєІіЇїҐґ\d])№\s*(\d{1,4})(?![\d/]))"))

// The temperature patterns paste the whole unit pattern; built once.
KESTRIN_REGEX(TEMPERATURE_TOLERANCE,
              compile(joined({LEFT_CONTEXT, "(", SIGNED_NUMBER, R"()\s*±\s*()", SIGNED_NUMBER,
                              R"()\s*()", TEMPERATURE_UNIT_PATTERN, ")", NO_LETTER_AFTER})))
KESTRIN_REGEX(GOVERNED_TEMPERATURE,
              compile(joined({GOVERNING_WORD, R"(\s+()", SIGNED_NUMBER, R"()\s*()",
                              TEMPERATURE_UNIT_PATTERN, ")", NO_LETTER_AFTER})))
KESTRIN_REGEX(PLAIN_TEMPERATURE,
              compile(joined({LEFT_CONTEXT, "(", SIGNED_NUMBER, R"()\s*()", TEMPERATURE_UNIT_PATTERN,
                              ")", NO_LETTER_AFTER})))

constexpr std::string_view MERCURY = " міліметрів ртутного стовпа";

std::string read_concentration(const Match& m) {
  const Unit* amount_unit = readers::MEASUREMENTS().find(lower_text(m[3]));
  const Unit* volume_unit = readers::MEASUREMENTS().find(lower_text(m[4]));
  if (amount_unit == nullptr || volume_unit == nullptr) return std::string(m.str());
  return std::string(m[1]) + read_measurement_quantity(m[2], *amount_unit) + " на " +
         std::string(volume_unit->one);
}

std::string pressure_words(std::string_view upper, std::string_view lower) {
  return number_to_words(parse_u64(upper)) + " на " + number_to_words(parse_u64(lower)) +
         std::string(MERCURY);
}

std::string read_labelled_pressure(const Match& m) {
  return std::string(m[1]) + std::string(m[2]) + pressure_words(m[3], m[4]);
}

std::string read_pressure(const Match& m) {
  return std::string(m[1]) + pressure_words(m[2], m[3]);
}

std::string read_temperature_tolerance(const Match& m) {
  const std::optional<TemperatureScale> scale = temperature_scale(m[4]);
  if (!scale) return std::string(m.str());
  const std::optional<std::string> value = signed_number_words(m[2], "nom", 'm');
  const std::optional<std::string> tolerance = temperature_quantity_words(m[3], *scale, "nom");
  if (!value || !tolerance) return std::string(m.str());
  return std::string(m[1]) + *value + " плюс мінус " + *tolerance;
}

std::string read_governed_temperature(const Match& m) {
  const std::optional<TemperatureScale> scale = temperature_scale(m[4]);
  if (!scale) return std::string(m.str());
  const std::optional<std::string> quantity = temperature_quantity_words(m[3], *scale, "gen");
  if (!quantity) return std::string(m.str());
  return std::string(m[1]) + std::string(m[2]) + " " + *quantity;
}

std::string read_plain_temperature(const Match& m) {
  const std::optional<TemperatureScale> scale = temperature_scale(m[3]);
  if (!scale) return std::string(m.str());
  const std::optional<std::string> quantity = temperature_quantity_words(m[2], *scale, "nom");
  if (!quantity) return std::string(m.str());
  return std::string(m[1]) + *quantity;
}

// A count too long for 64 bits cannot be read and stays as written.
std::string read_frequency(const Match& m) {
  const std::optional<uint64_t> count = parse_digits(m[2]);
  if (!count) return std::string(m.str());
  return std::string(m[1]) + number_to_words(*count) + " " +
         std::string(plural_form(*count, "раз", "рази", "разів")) + std::string(m[3]);
}

std::string read_number_sign(const Match& m) {
  return std::string(m[1]) + "номер " + number_to_words(parse_u64(m[2]));
}

}  // namespace medical

// --- percentages --------------------------------------------------------------------

namespace percent {

KESTRIN_REGEX(GOVERNED, compile(joined({GOVERNING_WORD, R"(\s+([+\-]?\d+(?:[.,]\d+)?)\s*%)"})))
KESTRIN_REGEX(ADJACENT_SIGNED, compile(R"(([+\-])(\d+(?:[.,]\d+)?)\s*%)"))
KESTRIN_REGEX(PERCENT, compile(R"((^|[^\d.,+\-])([+\-]?\d+(?:[.,]\d+)?)\s*%)"))

bool has_decimal_mark(std::string_view number) {
  return number.find_first_of(",.") != std::string_view::npos;
}

std::string_view without_sign(std::string_view number) {
  if (!number.empty() && (number.front() == '+' || number.front() == '-')) number.remove_prefix(1);
  return number;
}

// "відсоток", "відсотки", "відсотків" by the count; nothing when the digits
// do not fit in 64 bits.
std::optional<std::string_view> percent_noun(std::string_view digits) {
  const std::optional<uint64_t> value = parse_digits(digits);
  if (!value) return std::nullopt;
  return plural_form(*value, "відсоток", "відсотки", "відсотків");
}

// After a governing word: the genitive, singular after a decimal or a count
// of the one class ("до 1%" -> "до одного відсотка"), plural otherwise.
std::string read_governed_percent(const Match& m) {
  const std::optional<std::string> words = signed_number_words(m[3], "gen", 'm');
  if (!words) return std::string(m.str());
  const std::string_view digits = without_sign(m[3]);
  const bool singular = has_decimal_mark(digits) || plural_class(parse_u64(digits)) == PluralClass::one;
  return std::string(m[1]) + std::string(m[2]) + " " + *words +
         (singular ? " відсотка" : " відсотків");
}

std::string read_adjacent_signed_percent(const Match& m) {
  std::string signed_number(m[1]);
  signed_number += m[2];
  const std::optional<std::string> words = signed_number_words(signed_number, "nom", 'm');
  if (!words) return std::string(m.str());
  if (has_decimal_mark(m[2])) return " " + *words + " відсотка";
  const std::optional<std::string_view> noun = percent_noun(m[2]);
  if (!noun) return std::string(m.str());
  return " " + *words + " " + std::string(*noun);
}

// A number that signed_number_words cannot read: a whole one digit by digit.
std::string read_percent_digits(const Match& m) {
  const std::string_view number = m[2];
  const std::string_view digits = without_sign(number);
  if (has_decimal_mark(digits)) return std::string(m.str());
  std::string_view sign_word;
  if (number.front() == '-') sign_word = "мінус ";
  if (number.front() == '+') sign_word = "плюс ";
  return std::string(m[1]) + std::string(sign_word) + number_to_words_digit_by_digit(digits) +
         " відсотків";
}

std::string read_percent(const Match& m) {
  const std::optional<std::string> words = signed_number_words(m[2], "nom", 'm');
  if (!words) return read_percent_digits(m);
  if (has_decimal_mark(m[2])) return std::string(m[1]) + *words + " відсотка";
  const std::optional<std::string_view> noun = percent_noun(without_sign(m[2]));
  if (!noun) return std::string(m.str());
  return std::string(m[1]) + *words + " " + std::string(*noun);
}

}  // namespace percent

// --- version numbers ------------------------------------------------------------------

namespace versions {

KESTRIN_REGEX(NAMED, compile(R"((^|[\s(\[{:,;])((?:(?:В|в)ерсі(?:я|ї|ю|єю)|(?:Р|р)еліз(?:у|ом)?|(?:В|в)ипуск(?:у|ом)?|(?:П|п)ункт(?:у|ом|і|а)?|(?:Р|р)озділ(?:у|ом|і|а)?)\s+)(\d+(?:\.\d+)+)\b)"))
// A Latin word, white space, a dotted number. Every start inside one run of
// [A-Za-z0-9_-] reaches the same end of the run, so the first start of a run
// (a letter after a word boundary) decides for all of them: the search tries
// only where a run begins (or where the previous match ended), skips to that
// first start (\K) and reads the run once, possessively. A long hyphenated
// run is then one pass, not one pass per hyphen.
KESTRIN_REGEX(AFTER_WORD, compile(R"((?:(?<![A-Za-z0-9_\-])|\G)(?>[A-Za-z0-9_\-]*?\b(?=[A-Za-z]))\K)"
                                  R"(([A-Za-z][A-Za-z0-9_\-]*+\s+)(\d+(?:\.\d+)+)\b)"))
KESTRIN_REGEX(V_PREFIX, compile(R"(\b([vV])(\d+(?:\.\d+)+)\b)"))
KESTRIN_REGEX(LETTER_DOT_NUMBER, compile(R"(\b([A-Za-z])\.(\d{1,6})\b)"))
KESTRIN_REGEX(NUMBER_DOT_SUFFIX, compile(R"(\b(\d+)\.(\d+)([A-Za-z]{1,6})\b)"))
KESTRIN_REGEX(DOTTED, compile(R"(\b\d+(?:\.\d+){2,}\b)"))

std::string read_named_version(const Match& m) {
  return std::string(m[1]) + std::string(m[2]) + read_dotted(m[3]);
}

std::string read_version_after_word(const Match& m) {
  return std::string(m[1]) + read_dotted(m[2]);
}

std::string read_v_prefix(const Match& m) {
  return spell_identifier_letters(m[1]) + " " + read_dotted(m[2]);
}

std::string read_letter_dot_number(const Match& m) {
  return spell_identifier_letters(m[1]) + " крапка " + number_digits_or_words(m[2]);
}

std::string read_number_dot_suffix(const Match& m) {
  return number_digits_or_words(m[1]) + " крапка " + number_digits_or_words(m[2]) + " " +
         spell_identifier_letters(m[3]);
}

std::string read_dotted_number(const Match& m) { return read_dotted(m.str()); }

}  // namespace versions

// --- small numeric passes --------------------------------------------------------

KESTRIN_REGEX(MATH_PLUS, compile(R"((\d)\s*\+\s*(?=\d))"))
KESTRIN_REGEX(DECIMAL, compile(R"(\b(\d+)[,.](\d+)\b)"))
KESTRIN_REGEX(NEGATIVE, compile(R"((^|[\s(\[])(?:-|−|–|—)(\d))"))
KESTRIN_REGEX(DIGIT_RUN, compile(R"(\b\d+\b)"))
KESTRIN_REGEX(OVERPRECISE_CURRENCY_DECIMAL,
              compile_i(R"(\b(\d+),(\d{3,})(?=\s*(?:грн|UAH|USD|EUR|GBP|[$€£₴]|долар|євро|фунт)))"))

std::string read_digit_run(std::string_view digits) {
  if (digits.size() >= 2 && digits.front() == '0') return number_to_words_digit_by_digit(digits);
  return number_digits_or_words(digits);
}

}  // namespace

std::string normalize_time(std::string_view text, ColonStyle colon_style) {
  using namespace clock_time;
  std::string out = sub(text, VARIABLE_RATIO(), read_variable_ratio);
  out = sub_ctx(out, AM_PM(), read_am_pm);
  out = sub(out, ZONED(), read_utc);
  out = sub(out, OFFSET_ZONED(), read_offset_zoned);
  out = sub(out, IANA_ZONED(), read_iana_zoned);
  out = sub_ctx(out, HMS(), read_hms);
  out = sub(out, O_CLOCK(), read_o_clock);
  out = sub_ctx(out, DAY_PERIOD(), read_day_period);
  out = sub_ctx(out, HM(), [colon_style](const Match& m, std::string_view before) {
    return read_hm(m, before, colon_style);
  });
  return sub(out, RATIO(), [colon_style](const Match& m) { return read_ratio(m, colon_style); });
}

std::string normalize_medical(std::string_view text) {
  using namespace medical;
  std::string out = sub(text, CONCENTRATION(), read_concentration);
  out = sub(out, LABELLED_PRESSURE(), read_labelled_pressure);
  out = sub(out, PRESSURE(), read_pressure);
  out = sub(out, TEMPERATURE_TOLERANCE(), read_temperature_tolerance);
  out = sub(out, GOVERNED_TEMPERATURE(), read_governed_temperature);
  out = sub(out, PLAIN_TEMPERATURE(), read_plain_temperature);
  out = sub(out, FREQUENCY(), read_frequency);
  return sub(out, NUMBER_SIGN(), read_number_sign);
}

std::string normalize_percent(std::string_view text) {
  using namespace percent;
  std::string out = sub(text, GOVERNED(), read_governed_percent);
  out = sub(out, ADJACENT_SIGNED(), read_adjacent_signed_percent);
  return sub(out, PERCENT(), read_percent);
}

std::string normalize_versions(std::string_view text) {
  using namespace versions;
  std::string out = sub(text, NAMED(), read_named_version);
  out = sub(out, AFTER_WORD(), read_version_after_word);
  out = sub(out, V_PREFIX(), read_v_prefix);
  out = sub(out, LETTER_DOT_NUMBER(), read_letter_dot_number);
  out = sub(out, NUMBER_DOT_SUFFIX(), read_number_dot_suffix);
  return sub(out, DOTTED(), read_dotted_number);
}

std::string normalize_math(std::string_view text) {
  return sub(text, MATH_PLUS(), [](const Match& m) { return std::string(m[1]) + " плюс "; });
}

std::string normalize_decimals(std::string_view text) {
  return sub(text, DECIMAL(), [](const Match& m) { return decimal_to_words_or_digits(m[1], m[2]); });
}

std::string normalize_negatives(std::string_view text) {
  return sub(text, NEGATIVE(),
             [](const Match& m) { return std::string(m[1]) + "мінус " + std::string(m[2]); });
}

std::string normalize_text_with_numbers(std::string_view text) {
  return sub(text, DIGIT_RUN(), [](const Match& m) { return read_digit_run(m.str()); });
}

std::string normalize_overprecise_currency_decimals(std::string_view text) {
  return sub(text, OVERPRECISE_CURRENCY_DECIMAL(), [](const Match& m) {
    return number_digits_or_words(m[1]) + " кома " + number_to_words_digit_by_digit(m[2]);
  });
}

}  // namespace kestrin
