// The user vocabulary functions: parse a TSV text, or read a file and parse
// it. They keep the interpreter lock for their whole run, file read included.
#include <string>

#include "kestrin/vocabulary.hpp"
#include "python/errors.hpp"
#include "python/functions.hpp"

namespace bindings {

namespace {

// A function of one text argument (the TSV text or the file's path): its
// value, converted by `convert`, or the vocabulary error raised.
template <class T>
PyObject* vocabulary_function(const Params<1>& params, kestrin::VocabularyResult<T> (*read)(std::string_view),
                              Ref (*convert)(const T&), PyObject* const* args, Py_ssize_t nargs,
                              PyObject* kwnames) {
  auto [argument] = bind(params, args, nargs, kwnames);
  std::string text = to_utf8(argument, params.names[0]);
  kestrin::VocabularyResult<T> result = read(text);
  if (!result.ok()) raise_vocabulary_error(*result.error);
  return convert(result.value).release();
}

PyObject* parse_vocabulary_py(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr Params<1> PARAMS{"parse_vocabulary", {"source"}};
  return vocabulary_function(PARAMS, kestrin::parse_vocabulary, to_str_dict, args, nargs, kwnames);
}

PyObject* load_vocabulary_tsv_py(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr Params<1> PARAMS{"load_vocabulary_tsv", {"path"}};
  return vocabulary_function(PARAMS, kestrin::load_vocabulary_tsv, to_str_dict, args, nargs, kwnames);
}

PyObject* parse_asr_vocabulary_py(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr Params<1> PARAMS{"parse_asr_vocabulary", {"source"}};
  return vocabulary_function(PARAMS, kestrin::parse_asr_vocabulary, to_str_list, args, nargs, kwnames);
}

PyObject* load_asr_vocabulary_tsv_py(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr Params<1> PARAMS{"load_asr_vocabulary_tsv", {"path"}};
  return vocabulary_function(PARAMS, kestrin::load_asr_vocabulary_tsv, to_str_list, args, nargs, kwnames);
}

}  // namespace

PyMethodDef VOCABULARY_FUNCTIONS[] = {
    function_def<parse_vocabulary_py>(
        "parse_vocabulary",
        "parse_vocabulary(source)\n--\n\nParse a two-column normalization vocabulary from TSV text."),
    function_def<load_vocabulary_tsv_py>(
        "load_vocabulary_tsv",
        "load_vocabulary_tsv(path)\n--\n\nLoad a two-column normalization vocabulary from a TSV file."),
    function_def<parse_asr_vocabulary_py>(
        "parse_asr_vocabulary", "parse_asr_vocabulary(source)\n--\n\nParse a one-column ASR vocabulary from TSV text."),
    function_def<load_asr_vocabulary_tsv_py>(
        "load_asr_vocabulary_tsv",
        "load_asr_vocabulary_tsv(path)\n--\n\nLoad a one-column ASR vocabulary from a TSV file."),
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace bindings
