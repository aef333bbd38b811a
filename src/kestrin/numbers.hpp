#pragma once

// Ukrainian number words: cardinals in the nominative of each gender and in
// the four oblique cases, ordinals in sixteen forms, digit-by-digit readings,
// decimals, signed numbers, common fractions and clock words. Every function
// is pure and cannot fail; those that may find nothing to read return nothing.
// Words are joined by single ASCII spaces.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kestrin/cases.hpp"

namespace kestrin {

// The largest number spelled as a cardinal; larger ones are read digit by digit.
inline constexpr std::uint64_t MAX_SPELLED_NUMBER = 999999999999999999ULL;

// One word per ASCII digit 0..9, for every digit-by-digit reading.
inline constexpr std::array<std::string_view, 10> DIGIT_WORDS = {
    "нуль", "один", "два", "три", "чотири", "п'ять", "шість", "сім", "вісім", "дев'ять"};

struct NumberScale {
  std::string_view one;
  std::string_view few;
  std::string_view many;
  std::uint64_t divisor;
  bool feminine;
  std::string_view ordinal;  // the one-word ordinal stem: тисячний, мільйонний
};

// Scale words from the largest down.
inline constexpr std::array<NumberScale, 5> NUMBER_SCALES = {{
    {"квадрильйон", "квадрильйони", "квадрильйонів", 1000000000000000ULL, false, "квадрильйонний"},
    {"трильйон", "трильйони", "трильйонів", 1000000000000ULL, false, "трильйонний"},
    {"мільярд", "мільярди", "мільярдів", 1000000000ULL, false, "мільярдний"},
    {"мільйон", "мільйони", "мільйонів", 1000000ULL, false, "мільйонний"},
    {"тисяча", "тисячі", "тисяч", 1000ULL, true, "тисячний"},
}};

// Plural class of a count: one (1, 21, 101...), few (2-4, 22-24...), many
// (0, 5-20, 25-30, 111...).
enum class PluralClass : std::uint8_t { one, few, many };

constexpr PluralClass plural_class(std::uint64_t n) {
  const std::uint64_t last = n % 10, last_two = n % 100;
  if (last == 1 && last_two != 11) return PluralClass::one;
  if (last >= 2 && last <= 4 && (last_two < 12 || last_two > 14)) return PluralClass::few;
  return PluralClass::many;
}

// The one, few or many form by the plural class of n.
constexpr std::string_view plural_form(std::uint64_t n, std::string_view one,
                                       std::string_view few, std::string_view many) {
  switch (plural_class(n)) {
    case PluralClass::one: return one;
    case PluralClass::few: return few;
    default: return many;
  }
}

// The sixteen ordinal form keys. Any other key reads as "nom_m".
inline constexpr std::array<std::string_view, 16> ORDINAL_FORMS = {
    "nom_m", "nom_n", "nom_f", "nom_pl", "gen",   "dat", "prep",  "loc",
    "pl",    "loc_pl", "acc_f", "gen_f", "ins", "ins_f", "ins_pl", "loc_f"};

// The longest fraction of a decimal that is read as a fraction: its
// denominator is at most a million (мільйонна).
inline constexpr std::size_t MAX_DECIMAL_DIGITS = 6;

// The value of a non-empty run of ASCII digits (leading zeros allowed) that
// fits in 64 bits; nothing for anything else (sign, space, overflow, "").
std::optional<std::uint64_t> parse_digits(std::string_view text);

// --- cardinals ---------------------------------------------------------------

// Nominative masculine cardinal; "нуль" for 0; numbers above
// MAX_SPELLED_NUMBER digit by digit.
std::string number_to_words(std::uint64_t n);

// Words of a number below one thousand (a larger n reads n mod 1000); empty
// for 0.
std::vector<std::string> under_thousand(std::uint16_t n);

// number_to_words with the last word feminine ('f') or neuter ('n'); any
// other character leaves it masculine.
std::string number_words_for_gender(std::uint64_t n, char gender);

// The cardinal of a run of ASCII digits that fits in 64 bits, else the
// text's digits one by one.
std::string number_digits_or_words(std::string_view text);

// Each ASCII digit of text as its word; every other character is skipped.
std::string number_to_words_digit_by_digit(std::string_view text);

// --- oblique cases and ordinals ----------------------------------------------

// The cardinal in a case: 0 genitive, 1 dative, 2 instrumental,
// 3 prepositional. Every word with a form in CASE_FORMS changes.
std::string number_to_words_case(std::uint64_t n, int case_index);

// The cardinal's words, last word in `gender`, and every word in the genitive
// when case_name is exactly "gen" (any other name leaves the nominative).
std::vector<std::string> number_words_for_case(std::uint64_t n, std::string_view case_name,
                                               char gender);

// The ordinal numeral of n in one of the sixteen form keys; an unknown key
// reads as "nom_m".
std::string ordinal_words(std::uint64_t n, std::string_view form);

// The cardinal in a case, last word in `gender` ('f', 'n', else masculine):
// every word declines (двохсот двадцяти дев'яти тисяч, двомстам двадцяти
// дев'яти тисячам); the inanimate accusative is the nominative with одна ->
// одну and тисяча -> тисячу; the neuter declines as the masculine.
std::string cardinal_words(std::uint64_t n, Case c, char gender);

// --- decimals, signed numbers, fractions, clock words ---------------------------

// "три цілих і чотирнадцять сотих"; nothing unless both parts are digit runs
// that fit in 64 bits, the integer part is non-empty and the fraction has one
// to six digits.
std::optional<std::string> decimal_to_words(std::string_view integer_part,
                                            std::string_view fraction_part);

// decimal_to_words in a case: "двох цілих і п'яти десятих", "одну цілу і
// одну десяту", "двома цілими і п'ятьма десятими", "одній цілій і одній
// десятій".
std::optional<std::string> decimal_words(std::string_view integer_part, std::string_view fraction_part,
                                         Case c);

// decimal_to_words, or else the integer, " кома " and the fraction's digits
// one by one.
std::string decimal_to_words_or_digits(std::string_view integer_part,
                                       std::string_view fraction_part);

// A signed integer or decimal ("-2,5", "+3", "−1") for a case name and a
// gender; nothing for text it cannot read. Only "gen" changes the case.
std::optional<std::string> signed_number_words(std::string_view text, std::string_view case_name,
                                               char gender);
// The same in a case: "плюс одну цілу і п'ять десятих", "мінус двох".
std::optional<std::string> signed_number_words(std::string_view text, Case c, char gender);

// The number fused as the first part of a compound word: 25 ->
// "двадцятип'яти", 1 -> "одно", 100 -> "сто".
std::string compound_number_prefix(std::uint64_t n);

// A common fraction: "одна друга", "три четвертих".
std::string say_fraction(std::uint64_t numerator, std::uint64_t denominator);

// A common fraction in a case: the numerator a feminine cardinal, the
// denominator a feminine ordinal in the singular after one and in the plural
// (the genitive in the nominative and accusative) after more: "одну третю",
// "однієї восьмої", "двома третіми", "трьох четвертих".
std::string fraction_words(std::uint64_t numerator, std::uint64_t denominator, Case c);

// A whole number and a common fraction (1½) in a case: "одна ціла і одна
// друга", "одну цілу і одну другу", "двох цілих і трьох четвертих".
std::string mixed_fraction_words(std::uint64_t whole, std::uint64_t numerator, std::uint64_t denominator, Case c);

// "одна година", "дві години", "п'ять годин".
std::string hours_words(std::uint64_t n);

// The feminine cardinal of n and the caller's noun form by plural class.
std::string minutes_words(std::uint64_t n, std::string_view one, std::string_view few,
                          std::string_view many);

}  // namespace kestrin
