#pragma once
// How failures reach Python: the quoted form of a string shown in messages
// and representations, the bad-choice ValueError, the vocabulary errors.

#include <string_view>

#include "kestrin/text.hpp"
#include "kestrin/vocabulary.hpp"
#include "python/py.hpp"

namespace bindings {

// The quoted form of messages and representations (kestrin/text.hpp).
using kestrin::quoted;

// Raises ValueError "invalid <label> <quoted value>; expected one of: <choices>".
[[noreturn]] void raise_invalid_choice(std::string_view label, std::string_view value, std::string_view choices);

// Raises a vocabulary reader's error: an error of the operating system while
// opening or reading the file `path` as open() raises it (the OSError
// subclass of its number, with errno, strerror and filename); another
// reading error (content not UTF-8, a NUL in the name) as OSError with the
// error's own text as its only argument; a parse error as ValueError
// "vocabulary line <n>: <message>" or "vocabulary file <message>".
[[noreturn]] void raise_vocabulary_error(const kestrin::VocabularyError& error, PyObject* path = nullptr);

}  // namespace bindings
