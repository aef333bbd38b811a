// Plus and minus: the plus sign between two numbers ("2+3" -> "2 плюс 3") and
// the sign glued before a number at the start, after white space or an opening
// bracket ("-5" -> "мінус 5", "(+3" -> "(плюс 3"); the digits are left for the
// passes that read numbers.

#include <string>
#include <string_view>

#include "kestrin/candidates.hpp"
#include "kestrin/passes.hpp"
#include "kestrin/re.hpp"
#include "kestrin/text.hpp"

namespace kestrin {

namespace {

KESTRIN_REGEX(MATH_PLUS, compile(R"((\d)\s*\+\s*(?=\d))"))
// Group 2 a plus; without it the sign is a minus.
KESTRIN_REGEX(NEGATIVE, compile(R"((^|[\s(\[])(?:-|−|–|—|(\+))(\d))"))

}  // namespace

std::string normalize_math(std::string_view text) {
  return sub(text, MATH_PLUS(), [](const Match& m) { return std::string(m[1]) + " плюс "; });
}

std::string normalize_negatives(std::string_view text) {
  if (!has_signed_number(text)) return std::string(text);
  return sub(text, NEGATIVE(), [](const Match& m) {
    return joined({m[1], m.matched(2) ? "плюс " : "мінус ", m[3]});
  });
}

}  // namespace kestrin
