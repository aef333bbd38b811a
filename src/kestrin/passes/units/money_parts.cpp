// Parts of money written too finely: a decimal with three digits or more after
// the comma before a currency ("12,345 грн"), which the currency pass leaves as
// no sum of whole and minor units, reads as the whole part, "кома" and the
// digits after the comma one by one ("дванадцять кома три чотири п'ять грн").

#include <string>
#include <string_view>

#include "kestrin/candidates.hpp"
#include "kestrin/numbers.hpp"
#include "kestrin/passes.hpp"
#include "kestrin/re.hpp"

namespace kestrin {

namespace {

KESTRIN_REGEX(OVERPRECISE_CURRENCY_DECIMAL,
              compile_i(R"(\b(\d+),(\d{3,})(?=\s*(?:грн|UAH|USD|EUR|GBP|[$€£₴]|долар|євро|фунт)))"))

}  // namespace

std::string normalize_overprecise_currency_decimals(std::string_view text) {
  if (!digit_mark_digit(text, ",")) return std::string(text);
  return sub(text, OVERPRECISE_CURRENCY_DECIMAL(), [](const Match& m) {
    return number_digits_or_words(m[1]) + " кома " + number_to_words_digit_by_digit(m[2]);
  });
}

}  // namespace kestrin
