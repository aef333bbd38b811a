#include "python/errors.hpp"

#include <cstring>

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

std::string os_error_text(int error_number) {
  char buffer[256];
  const char* description = strerror_r(error_number, buffer, sizeof buffer);  // the GNU variant
  return std::string(description) + " (os error " + std::to_string(error_number) + ")";
}

void raise_os_error(std::string_view message) {
  // A one-argument OSError: errno, strerror and filename stay None.
  raise_message(PyExc_OSError, std::string(message));
}

void raise_vocabulary_error(std::size_t line, std::string_view message) {
  std::string text = line == 0 ? "vocabulary file " : "vocabulary line " + std::to_string(line) + ": ";
  raise_message(PyExc_ValueError, text.append(message));
}

}  // namespace bindings
