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

namespace {

// The repr of a file name, as OSError shows it: '/tmp/words.tsv'.
std::string file_repr(PyObject* path) {
  Ref repr = check(PyObject_Repr(path));
  return utf8_of(repr.get());
}

}  // namespace

void raise_vocabulary_error(const kestrin::VocabularyError& error, PyObject* path) {
  using Kind = kestrin::VocabularyError::Kind;
  if (PyErr_Occurred() != nullptr) throw PythonError{};
  switch (error.kind) {
    case Kind::Io:
      // As open() raises it: the subclass of OSError for the error number
      // (FileNotFoundError, PermissionError, IsADirectoryError, ...), with
      // errno, strerror and filename set.
      errno = error.os_error;
      PyErr_SetFromErrnoWithFilenameObject(PyExc_OSError, path);
      throw PythonError{};
    case Kind::NulInName:
      raise_message(PyExc_ValueError, "embedded null byte");
    case Kind::TooLarge:
      raise_message(PyExc_ValueError, "vocabulary file " + file_repr(path) + " " + error.message);
    case Kind::NotUtf8: {
      std::string reason = error.message + " in vocabulary file " + file_repr(path);
      Ref decode_error = check(PyUnicodeDecodeError_Create(
          "utf-8", error.content.data(), static_cast<Py_ssize_t>(error.content.size()),
          static_cast<Py_ssize_t>(error.start), static_cast<Py_ssize_t>(error.end), reason.c_str()));
      PyErr_SetObject(PyExc_UnicodeDecodeError, decode_error.get());
      throw PythonError{};
    }
    case Kind::Parse:
      break;
  }
  raise_message(PyExc_ValueError, error.display());
}

}  // namespace bindings
