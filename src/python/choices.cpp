#include "python/choices.hpp"

#include <string>

#include "python/errors.hpp"

namespace bindings {

std::size_t parse_choice(const ChoiceSet& choice, std::string_view value) {
  for (std::size_t i = 0; i < choice.names.size(); ++i)
    if (choice.names[i] == value) return i;
  std::string accepted;
  for (std::string_view name : choice.names) accepted.append(accepted.empty() ? "" : ", ").append(name);
  raise_invalid_choice(choice.label, value, accepted);
}

}  // namespace bindings
