// The user vocabulary functions: parse a TSV text, or read a file and parse
// it. They keep the interpreter lock for their whole run, file read included.
#include <string>
#include <utility>

#include "kestrin/vocabulary.hpp"
#include "python/errors.hpp"
#include "python/functions.hpp"

namespace bindings {

namespace {

template <class T>
T value_or_raise(kestrin::VocabularyResult<T> result) {
  if (!result.ok()) raise_vocabulary_error(*result.error);
  return std::move(result.value);
}

PyObject* parse_vocabulary_py(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr Params<1> PARAMS{"parse_vocabulary", {"source"}};
  auto [source] = bind(PARAMS, args, nargs, kwnames);
  std::string text = to_utf8(source, "source");
  return to_str_dict(value_or_raise(kestrin::parse_vocabulary(text))).release();
}

PyObject* load_vocabulary_tsv_py(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr Params<1> PARAMS{"load_vocabulary_tsv", {"path"}};
  auto [path] = bind(PARAMS, args, nargs, kwnames);
  std::string name = to_utf8(path, "path");
  return to_str_dict(value_or_raise(kestrin::load_vocabulary_tsv(name))).release();
}

PyObject* parse_asr_vocabulary_py(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr Params<1> PARAMS{"parse_asr_vocabulary", {"source"}};
  auto [source] = bind(PARAMS, args, nargs, kwnames);
  std::string text = to_utf8(source, "source");
  return to_str_list(value_or_raise(kestrin::parse_asr_vocabulary(text))).release();
}

PyObject* load_asr_vocabulary_tsv_py(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr Params<1> PARAMS{"load_asr_vocabulary_tsv", {"path"}};
  auto [path] = bind(PARAMS, args, nargs, kwnames);
  std::string name = to_utf8(path, "path");
  return to_str_list(value_or_raise(kestrin::load_asr_vocabulary_tsv(name))).release();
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
