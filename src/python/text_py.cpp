// The stand-alone text functions: common abbreviations, vowel-less acronyms
// and transliteration, each one pass of the normalizer run on its own.
#include "kestrin/passes.hpp"
#include "python/functions.hpp"

namespace bindings {

namespace {

// Binds the one `text` argument of `function`, runs `pass` on it without the
// interpreter lock and returns the result as a new str.
template <std::string (*Pass)(std::string_view)>
PyObject* run_text_pass(const char* function, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  const Params<1> params{function, {"text"}};
  auto [text] = bind(params, args, nargs, kwnames);
  std::string input = to_utf8(text, "text");
  return to_str(without_gil([&] { return Pass(input); })).release();
}

PyObject* normalize_abbreviations_py(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return run_text_pass<kestrin::normalize_abbreviations>("normalize_abbreviations", args, nargs, kwnames);
}

PyObject* expand_abbreviations_py(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return run_text_pass<kestrin::expand_abbreviations>("expand_abbreviations", args, nargs, kwnames);
}

PyObject* transliterate_to_cyrillic_py(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return run_text_pass<kestrin::transliterate_to_cyrillic>("transliterate_to_cyrillic", args, nargs, kwnames);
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
