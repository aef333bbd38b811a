// The stand-alone text functions: common abbreviations, vowel-less acronyms
// and transliteration, each one pass of the normalizer run on its own.
#include "kestrin/passes.hpp"
#include "python/functions.hpp"

namespace bindings {

namespace {

PyObject* normalize_abbreviations_py(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr Params<1> PARAMS{"normalize_abbreviations", {"text"}};
  return text_function<kestrin::normalize_abbreviations>(PARAMS, args, nargs, kwnames);
}

PyObject* expand_abbreviations_py(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr Params<1> PARAMS{"expand_abbreviations", {"text"}};
  return text_function<kestrin::expand_abbreviations>(PARAMS, args, nargs, kwnames);
}

PyObject* transliterate_to_cyrillic_py(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr Params<1> PARAMS{"transliterate_to_cyrillic", {"text"}};
  return text_function<kestrin::transliterate_to_cyrillic>(PARAMS, args, nargs, kwnames);
}

}  // namespace

PyMethodDef TEXT_FUNCTIONS[] = {
    function_def<normalize_abbreviations_py>(
        "normalize_abbreviations", "normalize_abbreviations(text)\n--\n\nNormalize common abbreviations."),
    function_def<expand_abbreviations_py>(
        "expand_abbreviations",
        "expand_abbreviations(text)\n--\n\nExpand uppercase Ukrainian acronyms letter by letter."),
    function_def<transliterate_to_cyrillic_py>(
        "transliterate_to_cyrillic", "transliterate_to_cyrillic(text)\n--\n\nTransliterate Latin text to Cyrillic."),
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace bindings
