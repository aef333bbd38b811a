// Passes whose body is not built yet: each returns its input unchanged.
// When a pass is built, its stub leaves this file for the pass's family file.

#include <string>
#include <string_view>

#include "kestrin/passes.hpp"

namespace kestrin {

// Steps 26-40: clean-up and early passes
std::string normalize_regional_currency_aliases(std::string_view text) { return std::string(text); }
std::string normalize_finance(std::string_view text, bool) { return std::string(text); }

// Steps 41-67: the numeric block (normalize_ordinals also on the no-digit path)
std::string normalize_currency(std::string_view text) { return std::string(text); }
std::string normalize_multipliers(std::string_view text, bool) { return std::string(text); }
std::string normalize_symbol_currency(std::string_view text) { return std::string(text); }

// Steps 68-77: both paths
std::string normalize_known_acronyms(std::string_view text) { return std::string(text); }

}  // namespace kestrin
