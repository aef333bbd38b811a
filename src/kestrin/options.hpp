#pragma once

// The options record that steers one normalization run, its nine style
// choices and the four presets callers start from.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace kestrin {

// Each choice is a one-byte enumeration; its codes 0, 1, 2, ... follow the
// order of its names in ChoiceTraits below.
enum class QuoteStyle : std::uint8_t { Keep, Guillemets, Straight, Strip };
enum class RangeStyle : std::uint8_t { Compact, FromTo };
enum class PhoneStyle : std::uint8_t { Grouped, DigitByDigit };
enum class SymbolStyle : std::uint8_t { Expand, Preserve };
enum class DateStyle : std::uint8_t { Formal, Spoken };
enum class ColonStyle : std::uint8_t { Contextual, Clock, Ratio };
enum class NumericDateOrder : std::uint8_t { DayMonthYear, MonthDayYear, PreserveAmbiguous };
enum class CurrencySymbolPolicy : std::uint8_t { AssumeCommon, PreserveAmbiguous };
enum class InputTolerance : std::uint8_t { Strict, Asr };
enum class Preset : std::uint8_t { Default, TtsFriendly, Conservative, SearchIndexing };

// The label of a choice (its attribute name, or "preset") and the exact,
// case-sensitive names of its values, indexed by value code.
template <class E>
struct ChoiceTraits;

template <>
struct ChoiceTraits<QuoteStyle> {
  static constexpr std::string_view label = "quote_style";
  static constexpr std::array<std::string_view, 4> names{"keep", "guillemets", "straight", "strip"};
};
template <>
struct ChoiceTraits<RangeStyle> {
  static constexpr std::string_view label = "range_style";
  static constexpr std::array<std::string_view, 2> names{"compact", "from_to"};
};
template <>
struct ChoiceTraits<PhoneStyle> {
  static constexpr std::string_view label = "phone_style";
  static constexpr std::array<std::string_view, 2> names{"grouped", "digit_by_digit"};
};
template <>
struct ChoiceTraits<SymbolStyle> {
  static constexpr std::string_view label = "symbol_style";
  static constexpr std::array<std::string_view, 2> names{"expand", "preserve"};
};
template <>
struct ChoiceTraits<DateStyle> {
  static constexpr std::string_view label = "date_style";
  static constexpr std::array<std::string_view, 2> names{"formal", "spoken"};
};
template <>
struct ChoiceTraits<ColonStyle> {
  static constexpr std::string_view label = "colon_style";
  static constexpr std::array<std::string_view, 3> names{"contextual", "clock", "ratio"};
};
template <>
struct ChoiceTraits<NumericDateOrder> {
  static constexpr std::string_view label = "numeric_date_order";
  static constexpr std::array<std::string_view, 3> names{"day_month_year", "month_day_year",
                                                         "preserve_ambiguous"};
};
template <>
struct ChoiceTraits<CurrencySymbolPolicy> {
  static constexpr std::string_view label = "currency_symbol_policy";
  static constexpr std::array<std::string_view, 2> names{"assume_common", "preserve_ambiguous"};
};
template <>
struct ChoiceTraits<InputTolerance> {
  static constexpr std::string_view label = "input_tolerance";
  static constexpr std::array<std::string_view, 2> names{"strict", "asr"};
};
template <>
struct ChoiceTraits<Preset> {
  static constexpr std::string_view label = "preset";
  static constexpr std::array<std::string_view, 4> names{"default", "tts_friendly", "conservative",
                                                         "search_indexing"};
};

// The name of a choice value ("from_to" for RangeStyle::FromTo).
template <class E>
constexpr std::string_view choice_name(E value) {
  return ChoiceTraits<E>::names[static_cast<std::size_t>(value)];
}

// The value whose name equals `name` byte for byte; nothing for any other text
// (no case folding, no trimming, no prefixes).
template <class E>
constexpr std::optional<E> parse_choice(std::string_view name) {
  const auto& names = ChoiceTraits<E>::names;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<E>(i);
  }
  return std::nullopt;
}

// The names of a choice in value order, joined by ", ": the list shown after
// "expected one of: " when a caller passes a bad name.
template <class E>
std::string choice_list() {
  std::string out;
  for (std::string_view name : ChoiceTraits<E>::names) {
    if (!out.empty()) out += ", ";
    out += name;
  }
  return out;
}

// Lower-case Latin word -> Cyrillic reading.
using VocabularyMap = std::unordered_map<std::string, std::string>;

// Fields in interface order. The member initialisers give preset default.
struct NormalizeOptions {
  bool expand_known_acronyms = true;
  bool spell_unknown_acronyms = true;
  bool normalize_english_words = true;
  bool transliterate_latin = true;
  bool repair_homoglyphs = true;
  bool validate_dates = true;
  bool parse_thousand_separators = true;
  bool normalize_network_addresses = true;
  QuoteStyle quote_style = QuoteStyle::Keep;
  RangeStyle range_style = RangeStyle::Compact;
  PhoneStyle phone_style = PhoneStyle::Grouped;
  SymbolStyle symbol_style = SymbolStyle::Expand;
  DateStyle date_style = DateStyle::Formal;
  ColonStyle colon_style = ColonStyle::Contextual;
  NumericDateOrder numeric_date_order = NumericDateOrder::DayMonthYear;
  CurrencySymbolPolicy currency_symbol_policy = CurrencySymbolPolicy::AssumeCommon;
  InputTolerance input_tolerance = InputTolerance::Strict;
  std::vector<std::string> asr_vocabulary;
  VocabularyMap vocabulary;

  // The record of a preset, with both word lists empty.
  static NormalizeOptions preset(Preset which);

  bool operator==(const NormalizeOptions&) const = default;
};

// Calls f on each of the nine choice fields, in field order, so that callers
// can parse or print them generically through ChoiceTraits of the field type.
template <class Options, class F>
  requires std::is_same_v<std::remove_const_t<Options>, NormalizeOptions>
void for_each_choice(Options& options, F&& f) {
  f(options.quote_style);
  f(options.range_style);
  f(options.phone_style);
  f(options.symbol_style);
  f(options.date_style);
  f(options.colon_style);
  f(options.numeric_date_order);
  f(options.currency_symbol_policy);
  f(options.input_tolerance);
}

}  // namespace kestrin
