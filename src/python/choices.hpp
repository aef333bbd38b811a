#pragma once
// The choice names a caller passes as strings (option values, presets, case
// names, ordinal form keys) and their parser. The option choices and presets
// take their labels and names from the core (kestrin::ChoiceTraits), the
// ordinal forms from the core's form keys.

#include <cstddef>
#include <span>
#include <string_view>

#include "kestrin/numbers.hpp"
#include "kestrin/options.hpp"

namespace bindings {

// The names of one choice in value order, under the label its error message uses.
struct ChoiceSet {
  std::string_view label;
  std::span<const std::string_view> names;
};

// The case indices of kestrin::number_to_words_case, in order.
inline constexpr std::string_view CASE_NAMES[] = {"genitive", "dative", "instrumental", "prepositional"};

inline constexpr ChoiceSet GRAMMATICAL_CASE{"grammatical case", CASE_NAMES};
inline constexpr ChoiceSet ORDINAL_FORM{"ordinal form", kestrin::ORDINAL_FORMS};

// The index of the name equal to `value`, byte for byte (case-sensitive, no
// trimming); otherwise raises ValueError "invalid <label> "<value>"; expected one of: ...".
std::size_t parse_choice(const ChoiceSet& choice, std::string_view value);

// The same for a core choice enumeration (its label and names from ChoiceTraits).
template <class E>
E parse_choice(std::string_view value) {
  using Traits = kestrin::ChoiceTraits<E>;
  return static_cast<E>(parse_choice(ChoiceSet{Traits::label, Traits::names}, value));
}

inline kestrin::Preset parse_preset(std::string_view value) { return parse_choice<kestrin::Preset>(value); }

}  // namespace bindings
