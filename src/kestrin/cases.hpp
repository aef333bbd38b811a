#pragma once

// The six cases a Ukrainian noun, adjective or numeral stands in (the
// vocative is never asked for here), and sets of them.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrin {

enum class Case : std::uint8_t { nom, gen, dat, acc, ins, loc };

using CaseSet = std::uint8_t;
constexpr CaseSet case_bit(Case c) { return static_cast<CaseSet>(1u << static_cast<unsigned>(c)); }
inline constexpr CaseSet ALL_CASES = 0x3F;

// "nom", "gen", "dat", "acc", "ins", "loc" (and the older names "instr" and
// "prep"); nothing for any other text.
std::optional<Case> parse_case(std::string_view name);
std::string_view case_name(Case c);

}  // namespace kestrin
