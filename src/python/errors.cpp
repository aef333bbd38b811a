#include "python/errors.hpp"

#include <cerrno>
#include <string>

#include "python/py.hpp"

namespace bindings {

namespace {

[[noreturn]] void raise_message(PyObject* type, const std::string& message) {
  Ref text = to_str(message);
  PyErr_SetObject(type, text.get());
  throw PythonError{};
}

}  // namespace

void raise_invalid_choice(std::string_view label, std::string_view value, std::string_view choices) {
  std::string message = "invalid ";
  message.append(label).append(" ").append(quoted(value)).append("; expected one of: ").append(choices);
  raise_message(PyExc_ValueError, message);
}

void raise_vocabulary_error(const kestrin::VocabularyError& error, PyObject* path) {
  if (error.kind == kestrin::VocabularyError::Kind::Io && error.os_error != 0 && path != nullptr) {
    // As open() raises it: the subclass of OSError for the error number
    // (FileNotFoundError, PermissionError, IsADirectoryError, ...), with
    // errno, strerror and filename set.
    errno = error.os_error;
    PyErr_SetFromErrnoWithFilenameObject(PyExc_OSError, path);
    throw PythonError{};
  }
  if (error.kind == kestrin::VocabularyError::Kind::Io) raise_message(PyExc_OSError, error.message);
  raise_message(PyExc_ValueError, error.display());
}

}  // namespace bindings
