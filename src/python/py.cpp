#include "python/py.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace bindings {

PyObject* internal_error_type() {
  static std::atomic<PyObject*> type{nullptr};
  if (PyObject* known = type.load(std::memory_order_acquire)) return known;
  Ref made = check(PyErr_NewExceptionWithDoc(
      "orvela.InternalError", "A defect of the orvela module itself, such as broken built-in data.",
      PyExc_BaseException, nullptr));
  PyObject* expected = nullptr;
  if (type.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel)) return made.release();
  return expected;
}

void raise_internal_error(const char* message) noexcept {
  try {
    PyObject* type = internal_error_type();
    Ref text(PyUnicode_DecodeUTF8(message, static_cast<Py_ssize_t>(std::strlen(message)), "replace"));
    if (text) PyErr_SetObject(type, text.get());
  } catch (...) {
    // internal_error_type() failed: its own exception is set, which is raised instead.
    if (PyErr_Occurred() == nullptr) {
      std::fputs("uncaught panic at ffi boundary\n", stderr);
      std::abort();
    }
  }
}

namespace {

const char* plural(std::size_t count, const char* one, const char* more) { return count == 1 ? one : more; }

[[noreturn]] void raise_type_error(const std::string& message) {
  PyErr_SetString(PyExc_TypeError, message.c_str());
  throw PythonError{};
}

std::string prefix(const ParamsView& params) { return std::string(params.function) + "()"; }

void check_positional_count(const ParamsView& params, Py_ssize_t nargs) {
  auto given = static_cast<std::size_t>(nargs);
  if (given <= params.count) return;
  bool exact = params.required == params.count;
  std::string takes = exact ? std::to_string(params.count)
                            : "from " + std::to_string(params.required) + " to " + std::to_string(params.count);
  raise_type_error(prefix(params) + " takes " + takes + " positional " +
                   (exact ? plural(params.count, "argument", "arguments") : "arguments") + " but " +
                   std::to_string(given) + " " + plural(given, "was", "were") + " given");
}

std::size_t parameter_index(const ParamsView& params, std::string_view keyword) {
  for (std::size_t i = 0; i < params.count; ++i)
    if (keyword == params.names[i]) return i;
  return params.count;
}

void check_missing(const ParamsView& params, PyObject** bound) {
  std::string names;
  std::size_t missing = 0;
  for (std::size_t i = 0; i < params.required; ++i) {
    if (bound[i] != nullptr) continue;
    names += (missing++ ? ", '" : "'") + std::string(params.names[i]) + "'";
  }
  if (missing == 0) return;
  raise_type_error(prefix(params) + " missing " + std::to_string(missing) + " required positional " +
                   plural(missing, "argument", "arguments") + ": " + names);
}

}  // namespace

void bind_arguments(const ParamsView& params, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames,
                    PyObject** bound) {
  check_positional_count(params, nargs);
  for (Py_ssize_t i = 0; i < nargs; ++i) bound[i] = args[i];
  Py_ssize_t keywords = kwnames == nullptr ? 0 : PyTuple_Size(kwnames);
  for (Py_ssize_t k = 0; k < keywords; ++k) {
    PyObject* name = PyTuple_GetItem(kwnames, k);
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(name, &size);
    if (utf8 == nullptr) throw PythonError{};
    std::string_view keyword(utf8, static_cast<std::size_t>(size));
    std::size_t index = parameter_index(params, keyword);
    if (index == params.count)
      raise_type_error(prefix(params) + " got an unexpected keyword argument '" + std::string(keyword) + "'");
    if (bound[index] != nullptr)
      raise_type_error(prefix(params) + " got multiple values for argument '" + std::string(keyword) + "'");
    bound[index] = args[nargs + k];
  }
  check_missing(params, bound);
}

void bind_arguments(const ParamsView& params, PyObject* args, PyObject* kwargs, PyObject** bound) {
  Py_ssize_t nargs = PyTuple_Size(args);
  if (nargs < 0) throw PythonError{};
  std::vector<PyObject*> stack;  // borrowed: the tuple and the dict outlive the call
  for (Py_ssize_t i = 0; i < nargs; ++i) stack.push_back(PyTuple_GetItem(args, i));
  Ref kwnames;
  if (kwargs != nullptr && PyDict_Size(kwargs) > 0) {
    kwnames = check(PyTuple_New(PyDict_Size(kwargs)));
    Py_ssize_t position = 0, k = 0;
    PyObject *key = nullptr, *value = nullptr;
    while (PyDict_Next(kwargs, &position, &key, &value)) {
      check(PyTuple_SetItem(kwnames.get(), k++, Py_NewRef(key)));
      stack.push_back(value);
    }
  }
  bind_arguments(params, stack.data(), nargs, kwnames.get(), bound);
}

void add_processing_note(const char* name) noexcept {
  PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
  PyErr_Fetch(&type, &value, &traceback);
  PyErr_NormalizeException(&type, &value, &traceback);
  if (traceback != nullptr) PyException_SetTraceback(value, traceback);
  PyObject* noted = PyObject_CallMethod(value, "add_note", "s", (std::string("while processing '") + name + "'").c_str());
  if (noted == nullptr) PyErr_Clear();  // an exception without notes is raised as it is
  Py_XDECREF(noted);
  PyErr_Restore(type, value, traceback);
}

[[noreturn]] void raise_not_instance(PyObject* value, const char* expected) {
  if (value == Py_None) raise_type_error(std::string("'None' is not an instance of '") + expected + "'");
  Ref qualname = check(PyType_GetQualName(Py_TYPE(value)));
  Py_ssize_t size = 0;
  const char* utf8 = PyUnicode_AsUTF8AndSize(qualname.get(), &size);
  if (utf8 == nullptr) throw PythonError{};
  raise_type_error("'" + std::string(utf8, static_cast<std::size_t>(size)) + "' object is not an instance of '" +
                   expected + "'");
}

std::uint64_t to_u64(PyObject* value, const char* name) {
  Ref index(PyNumber_Index(value));
  unsigned long long number = index ? PyLong_AsUnsignedLongLong(index.get()) : 0;
  if (!index || (number == static_cast<unsigned long long>(-1) && PyErr_Occurred())) {
    add_processing_note(name);
    throw PythonError{};
  }
  return number;
}

namespace {

std::string_view utf8_view_of(PyObject* value) {
  if (!PyUnicode_Check(value)) raise_not_instance(value, "str");
  Py_ssize_t size = 0;
  const char* utf8 = PyUnicode_AsUTF8AndSize(value, &size);
  if (utf8 == nullptr) throw PythonError{};
  return {utf8, static_cast<std::size_t>(size)};
}

}  // namespace

// A long text is encoded into a bytes object of its own, dropped after the
// copy: the view above would leave a UTF-8 copy cached inside the caller's
// str for as long as the caller keeps it.
constexpr Py_ssize_t CACHED_UTF8_MAX = 64 * 1024;

std::string utf8_of(PyObject* value) {
  if (!PyUnicode_Check(value)) raise_not_instance(value, "str");
  if (PyUnicode_GetLength(value) <= CACHED_UTF8_MAX) return std::string(utf8_view_of(value));
  Ref bytes(PyUnicode_AsUTF8String(value));
  char* data = nullptr;
  Py_ssize_t size = 0;
  if (!bytes || PyBytes_AsStringAndSize(bytes.get(), &data, &size) != 0) throw PythonError{};
  return std::string(data, static_cast<std::size_t>(size));
}

std::string to_utf8(PyObject* value, const char* name) {
  return noted(name, [&] { return utf8_of(value); });
}

std::string_view to_utf8_view(PyObject* value, const char* name) {
  return noted(name, [&] { return utf8_view_of(value); });
}

Ref to_str(std::string_view text) {
  return check(PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size())));
}

Ref to_short_str(std::string_view text) {
  constexpr std::size_t CAPACITY = 512;
  if (text.size() > CAPACITY) return to_str(text);
  std::array<wchar_t, CAPACITY> buffer;
  std::size_t length = 0;
  for (std::size_t i = 0; i < text.size(); ++length) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      buffer[length] = static_cast<wchar_t>(lead);
      i += 1;
      continue;
    }
    // A two-byte character (U+0080..U+07FF); anything else is left to the general decoder.
    if (lead < 0xC2 || lead > 0xDF || i + 1 >= text.size()) return to_str(text);
    const auto next = static_cast<unsigned char>(text[i + 1]);
    if ((next & 0xC0) != 0x80) return to_str(text);
    buffer[length] = static_cast<wchar_t>(((lead & 0x1F) << 6) | (next & 0x3F));
    i += 2;
  }
  return check(PyUnicode_FromWideChar(buffer.data(), static_cast<Py_ssize_t>(length)));
}

Ref to_str_list(const std::vector<std::string>& items) {
  Ref list = check(PyList_New(static_cast<Py_ssize_t>(items.size())));
  for (std::size_t i = 0; i < items.size(); ++i)
    check(PyList_SetItem(list.get(), static_cast<Py_ssize_t>(i), to_str(items[i]).release()));
  return list;
}

Ref to_str_dict(const std::unordered_map<std::string, std::string>& map) {
  Ref dict = check(PyDict_New());
  for (const auto& [key, value] : map) check(PyDict_SetItem(dict.get(), to_str(key).get(), to_str(value).get()));
  return dict;
}

}  // namespace bindings
