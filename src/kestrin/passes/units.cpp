// Small numeric passes: the plus sign between digits, decimals, negative
// numbers, over-precise decimals before a currency, and the last reading of
// every digit run still left.

#include <string>
#include <string_view>

#include "kestrin/numbers.hpp"
#include "kestrin/passes.hpp"
#include "kestrin/re.hpp"

namespace kestrin {

namespace {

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
