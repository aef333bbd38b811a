#include "kestrin/cases.hpp"

#include <array>

namespace kestrin {
namespace {

constexpr std::array<std::string_view, 6> CASE_NAMES = {"nom", "gen", "dat", "acc", "ins", "loc"};

}  // namespace

std::optional<Case> parse_case(std::string_view name) {
  for (std::size_t i = 0; i < CASE_NAMES.size(); ++i) {
    if (CASE_NAMES[i] == name) return static_cast<Case>(i);
  }
  if (name == "instr") return Case::ins;
  if (name == "prep") return Case::loc;
  return std::nullopt;
}

std::string_view case_name(Case c) { return CASE_NAMES[static_cast<std::size_t>(c)]; }

}  // namespace kestrin
