#pragma once

// The fixed abbreviation sets that decide whether a full stop ends a sentence.
// Every key is lower case as lower_ascii_ukrainian makes it; two-word keys hold
// the two words separated by one space. Lookups are exact byte comparisons.

#include <string_view>
#include <unordered_set>

namespace pallaso {

using AbbrevSet = std::unordered_set<std::string_view>;

// Pairs after which a sentence never ends ("т е", "і т").
const AbbrevSet& LEADING_PAIRS();
// Pairs that end a sentence only before a word that cannot follow an
// abbreviation ("т п", "т д"); holds LEADING_PAIRS as well.
const AbbrevSet& PAIRS();
// Words that stand before what they qualify: titles, addresses, legal codes.
const AbbrevSet& LEADING();
// Words that may end a sentence: units, currencies, scale words, agencies.
const AbbrevSet& TRAILING();
// Multi-letter initials.
const AbbrevSet& INITIALS();
// Further known abbreviations.
const AbbrevSet& OTHER();

// In TRAILING, LEADING or OTHER. `key` must already be lower-cased.
bool is_known(std::string_view key);

}  // namespace pallaso
