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

// Raises a vocabulary reader's error as open() and reading the file as
// UTF-8 text would, for the file named by the str `path`: an error of the
// operating system while opening or reading the file as the OSError
// subclass of its number (with errno, strerror and filename); a NUL in the
// name as ValueError "embedded null byte"; a file over the size limit as
// ValueError "vocabulary file '<path>' is larger than N bytes"; content that
// is not UTF-8 as UnicodeDecodeError (encoding "utf-8", the bytes read, the
// offending byte range, the decoder's reason followed by " in vocabulary
// file '<path>'"). A parse error, of a file or a text (`path` not needed),
// as ValueError "vocabulary line <n>: <message>" or "vocabulary file
// <message>". An exception already set (a signal handler's, raised while the
// file was awaited) is raised unchanged.
[[noreturn]] void raise_vocabulary_error(const kestrin::VocabularyError& error, PyObject* path = nullptr);

}  // namespace bindings
