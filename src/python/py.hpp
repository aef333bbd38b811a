#pragma once
// The small RAII layer the extension is written with: owned references, the
// interpreter-lock release guard, the boundary that keeps C++ exceptions out
// of the interpreter, argument binding and conversion.

#ifndef Py_LIMITED_API
#define Py_LIMITED_API 0x030B0000
#endif
#include <Python.h>

#include <array>
#include <cstdint>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace bindings {

// Thrown once a Python exception is set; the boundary returns the error value.
struct PythonError {};

// An owned (strong) reference, released when it goes out of scope.
class Ref {
 public:
  Ref() = default;
  explicit Ref(PyObject* owned) : ptr_(owned) {}
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  Ref(Ref&& other) noexcept : ptr_(other.release()) {}
  Ref& operator=(Ref&& other) noexcept {
    std::swap(ptr_, other.ptr_);
    return *this;
  }
  ~Ref() { Py_XDECREF(ptr_); }

  PyObject* get() const { return ptr_; }
  PyObject* release() { return std::exchange(ptr_, nullptr); }
  explicit operator bool() const { return ptr_ != nullptr; }

 private:
  PyObject* ptr_ = nullptr;
};

// A new reference from the C API, or PythonError when it reported a failure.
inline Ref check(PyObject* result) {
  if (result == nullptr) throw PythonError{};
  return Ref(result);
}
inline void check(int status) {
  if (status < 0) throw PythonError{};
}

// Releases the interpreter lock for its lifetime; no Python object may be
// touched while it lives.
class ReleaseGil {
 public:
  ReleaseGil() : state_(PyEval_SaveThread()) {}
  ReleaseGil(const ReleaseGil&) = delete;
  ReleaseGil& operator=(const ReleaseGil&) = delete;
  ~ReleaseGil() { PyEval_RestoreThread(state_); }

 private:
  PyThreadState* state_;
};

template <class Work>
auto without_gil(Work&& work) {
  ReleaseGil released;
  return work();
}

// Runs `work` holding the interpreter lock, from inside without_gil.
template <class Work>
auto with_gil(Work&& work) {
  struct Held {
    PyGILState_STATE state = PyGILState_Ensure();
    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() { PyGILState_Release(state); }
  } held;
  return work();
}

// The exception raised for a defect of the module itself (broken built-in
// data): derived from BaseException so that `except Exception` does not hide it.
PyObject* internal_error_type();

// Sets the internal-error exception; aborts if even that fails.
void raise_internal_error(const char* message) noexcept;

template <class R>
inline constexpr R ERROR_RESULT = R{-1};
template <>
inline constexpr PyObject* ERROR_RESULT<PyObject*> = nullptr;

// Every callable the interpreter enters runs its body through here: a body
// reports a Python error by throwing PythonError, running out of memory
// raises MemoryError (a caller can ask for more than there is), and any
// other C++ exception becomes the internal-error exception.
template <class Body>
auto boundary(Body&& body) noexcept -> decltype(body()) {
  try {
    return body();
  } catch (const PythonError&) {
  } catch (const std::bad_alloc&) {
    PyErr_NoMemory();
  } catch (const std::exception& e) {
    raise_internal_error(e.what());
  } catch (...) {
    raise_internal_error("unknown C++ exception");
  }
  return ERROR_RESULT<decltype(body())>;
}

// The calling convention of every module function.
using FastcallBody = PyObject* (*)(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames);

template <FastcallBody Body>
PyObject* fastcall_entry(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return boundary([&] { return Body(args, nargs, kwnames); });
}

// A module function's definition; `doc` starts with its text signature.
template <FastcallBody Body>
PyMethodDef function_def(const char* name, const char* doc) {
  return {name, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&fastcall_entry<Body>)),
          METH_FASTCALL | METH_KEYWORDS, doc};
}

// A function's parameters, all positional-or-keyword; the first `required`
// ones must be given.
template <std::size_t N>
struct Params {
  const char* function;
  std::array<const char*, N> names;
  std::size_t required = N;
};

struct ParamsView {
  const char* function;
  const char* const* names;
  std::size_t count;
  std::size_t required;
};

void bind_arguments(const ParamsView& params, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames,
                    PyObject** bound);

// Binds a call's arguments to the parameters: one borrowed reference per
// parameter, nullptr for an optional one not given. Raises TypeError.
template <std::size_t N>
std::array<PyObject*, N> bind(const Params<N>& params, PyObject* const* args, Py_ssize_t nargs,
                              PyObject* kwnames) {
  std::array<PyObject*, N> bound{};
  bind_arguments({params.function, params.names.data(), N, params.required}, args, nargs, kwnames,
                 bound.data());
  return bound;
}

void bind_arguments(const ParamsView& params, PyObject* args, PyObject* kwargs, PyObject** bound);

// The same for a call made through the tuple-and-dict convention (a class's
// constructor): `args` a tuple, `kwargs` a dict or nullptr.
template <std::size_t N>
std::array<PyObject*, N> bind(const Params<N>& params, PyObject* args, PyObject* kwargs) {
  std::array<PyObject*, N> bound{};
  bind_arguments({params.function, params.names.data(), N, params.required}, args, kwargs, bound.data());
  return bound;
}

// Conversions of a named argument or attribute value; a failure carries the
// note "while processing '<name>'".
std::uint64_t to_u64(PyObject* value, const char* name);
std::string to_utf8(PyObject* value, const char* name);

// The same as a view of the str's own UTF-8 text, valid while `value` lives.
std::string_view to_utf8_view(PyObject* value, const char* name);

// The UTF-8 text of a str (or str subclass) value, without a note: TypeError
// for any other type, UnicodeEncodeError for a lone surrogate.
std::string utf8_of(PyObject* value);

// Raises TypeError "'<type>' object is not an instance of '<expected>'"
// ("'None' is not an instance of ..." for None).
[[noreturn]] void raise_not_instance(PyObject* value, const char* expected);

// Adds the note "while processing '<name>'" to the exception being raised.
void add_processing_note(const char* name) noexcept;

// Runs a conversion; a Python error it raises gets the note naming `name`.
template <class Convert>
auto noted(const char* name, Convert&& convert) -> decltype(convert()) {
  try {
    return convert();
  } catch (const PythonError&) {
    add_processing_note(name);
    throw;
  }
}

// A new str from UTF-8 text.
Ref to_str(std::string_view text);

// The same for a short text such as a spelled number: one- and two-byte
// characters are decoded here into a buffer on the stack and the str is made
// in one allocation, which is quicker than the general decoder for Cyrillic;
// any other text goes through to_str.
Ref to_short_str(std::string_view text);

// A new list of new str, in order.
Ref to_str_list(const std::vector<std::string>& items);

// A new dict of new str keys and values, in the map's iteration order.
Ref to_str_dict(const std::unordered_map<std::string, std::string>& map);

}  // namespace bindings
