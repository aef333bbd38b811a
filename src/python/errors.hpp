#pragma once
// How failures reach Python: the quoted form of a string shown in messages
// and representations, the bad-choice ValueError, the vocabulary errors.

#include <cstddef>
#include <string>
#include <string_view>

#include "kestrin/text.hpp"

namespace bindings {

// The quoted form of messages and representations (kestrin/text.hpp).
using kestrin::quoted;

// Raises ValueError "invalid <label> <quoted value>; expected one of: <choices>".
[[noreturn]] void raise_invalid_choice(std::string_view label, std::string_view value, std::string_view choices);

// The operating system's text for an error number: "<description> (os error <n>)".
std::string os_error_text(int error_number);

// Raises OSError whose only argument is `message`.
[[noreturn]] void raise_os_error(std::string_view message);

// Raises ValueError "vocabulary line <n>: <message>", or "vocabulary file <message>"
// when the error concerns the whole text (line 0).
[[noreturn]] void raise_vocabulary_error(std::size_t line, std::string_view message);

}  // namespace bindings
