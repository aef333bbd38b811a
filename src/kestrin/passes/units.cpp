// The units family: the small numeric passes (over-precise decimals before a
// currency). Each pass is a fixed chain of rewrite steps; a step is one scan
// with one pattern, and the next step reads its result. Where patterns overlap,
// the order of the steps decides.

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kestrin/agreement.hpp"
#include "kestrin/candidates.hpp"
#include "kestrin/dictionary.hpp"
#include "kestrin/lexicon.hpp"
#include "kestrin/morphology.hpp"
#include "kestrin/numbers.hpp"
#include "kestrin/numeral_suffixes.hpp"
#include "kestrin/options.hpp"
#include "kestrin/passes.hpp"
#include "kestrin/passes/units/units.hpp"
#include "kestrin/patterns.hpp"
#include "kestrin/re.hpp"
#include "kestrin/sentence_stop.hpp"
#include "kestrin/readers.hpp"
#include "kestrin/temperature.hpp"
#include "kestrin/text.hpp"

namespace kestrin {

namespace {

using namespace units;

// --- small numeric passes --------------------------------------------------------

KESTRIN_REGEX(OVERPRECISE_CURRENCY_DECIMAL,
              compile_i(R"(\b(\d+),(\d{3,})(?=\s*(?:грн|UAH|USD|EUR|GBP|[$€£₴]|долар|євро|фунт)))"))

}  // namespace

std::string normalize_overprecise_currency_decimals(std::string_view text) {
  if (!digit_mark_digit(text, ",")) return std::string(text);
  return sub(text, OVERPRECISE_CURRENCY_DECIMAL(), [](const Match& m) {
    return number_digits_or_words(m[1]) + " кома " + number_to_words_digit_by_digit(m[2]);
  });
}

// ------------------------------------------------------------------------ passes

}  // namespace kestrin
