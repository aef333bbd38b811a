#pragma once

// Transitional: a pattern composed of the shared fragments is checked, when it
// is built, to be byte for byte the literal it replaces.

#include <string>
#include <string_view>

#include "kestrin/internal_error.hpp"
#include "kestrin/text.hpp"

namespace kestrin {

inline std::string same_as_literal(std::string composed, std::string_view literal) {
  if (composed != literal) {
    throw InternalError("composed pattern " + quoted(composed) + " is not " + quoted(literal));
  }
  return composed;
}

}  // namespace kestrin
