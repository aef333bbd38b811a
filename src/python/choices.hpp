#pragma once
// The choice names a caller passes as strings (option values, presets, case
// names, ordinal form keys) and their parser.

#include <cstddef>
#include <span>
#include <string_view>

namespace bindings {

// The names of one choice in value order, under the label its error message uses.
struct ChoiceSet {
  std::string_view label;
  std::span<const std::string_view> names;
};

inline constexpr std::string_view PRESET_NAMES[] = {"default", "tts_friendly", "conservative", "search_indexing"};
inline constexpr std::string_view QUOTE_STYLE_NAMES[] = {"keep", "guillemets", "straight", "strip"};
inline constexpr std::string_view RANGE_STYLE_NAMES[] = {"compact", "from_to"};
inline constexpr std::string_view PHONE_STYLE_NAMES[] = {"grouped", "digit_by_digit"};
inline constexpr std::string_view SYMBOL_STYLE_NAMES[] = {"expand", "preserve"};
inline constexpr std::string_view DATE_STYLE_NAMES[] = {"formal", "spoken"};
inline constexpr std::string_view COLON_STYLE_NAMES[] = {"contextual", "clock", "ratio"};
inline constexpr std::string_view NUMERIC_DATE_ORDER_NAMES[] = {"day_month_year", "month_day_year",
                                                                 "preserve_ambiguous"};
inline constexpr std::string_view CURRENCY_SYMBOL_POLICY_NAMES[] = {"assume_common", "preserve_ambiguous"};
inline constexpr std::string_view INPUT_TOLERANCE_NAMES[] = {"strict", "asr"};
inline constexpr std::string_view CASE_NAMES[] = {"genitive", "dative", "instrumental", "prepositional"};
inline constexpr std::string_view ORDINAL_FORM_NAMES[] = {"nom_m", "nom_n",  "nom_f", "nom_pl", "gen",   "dat",
                                                          "prep",  "loc",    "pl",    "loc_pl", "acc_f", "gen_f",
                                                          "ins",   "ins_f",  "ins_pl", "loc_f"};

inline constexpr ChoiceSet PRESET{"preset", PRESET_NAMES};
inline constexpr ChoiceSet QUOTE_STYLE{"quote_style", QUOTE_STYLE_NAMES};
inline constexpr ChoiceSet RANGE_STYLE{"range_style", RANGE_STYLE_NAMES};
inline constexpr ChoiceSet PHONE_STYLE{"phone_style", PHONE_STYLE_NAMES};
inline constexpr ChoiceSet SYMBOL_STYLE{"symbol_style", SYMBOL_STYLE_NAMES};
inline constexpr ChoiceSet DATE_STYLE{"date_style", DATE_STYLE_NAMES};
inline constexpr ChoiceSet COLON_STYLE{"colon_style", COLON_STYLE_NAMES};
inline constexpr ChoiceSet NUMERIC_DATE_ORDER{"numeric_date_order", NUMERIC_DATE_ORDER_NAMES};
inline constexpr ChoiceSet CURRENCY_SYMBOL_POLICY{"currency_symbol_policy", CURRENCY_SYMBOL_POLICY_NAMES};
inline constexpr ChoiceSet INPUT_TOLERANCE{"input_tolerance", INPUT_TOLERANCE_NAMES};
inline constexpr ChoiceSet GRAMMATICAL_CASE{"grammatical case", CASE_NAMES};
inline constexpr ChoiceSet ORDINAL_FORM{"ordinal form", ORDINAL_FORM_NAMES};

// The index of the name equal to `value`, byte for byte (case-sensitive, no
// trimming); otherwise raises ValueError "invalid <label> "<value>"; expected one of: ...".
std::size_t parse_choice(const ChoiceSet& choice, std::string_view value);

}  // namespace bindings
