// The user vocabulary functions: parse a TSV text, or read a file and parse
// it. They keep the interpreter lock for their whole run, file read included.
#include <string>

#include "kestrin/vocabulary.hpp"
#include "python/errors.hpp"
#include "python/functions.hpp"

namespace bindings {

namespace {

// A module function of one text argument (the TSV text or the file's
// path): `Read`'s value converted by `Convert`, or its error raised.
template <const Params<1>& Args, auto Read, auto Convert>
PyObject* vocabulary_function(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  auto [argument] = bind(Args, args, nargs, kwnames);
  std::string text = to_utf8(argument, Args.names[0]);
  auto result = Read(text);
  if (!result.ok()) raise_vocabulary_error(*result.error, argument);
  return Convert(result.value).release();
}

constexpr Params<1> PARSE_VOCABULARY{"parse_vocabulary", {"source"}};
constexpr Params<1> LOAD_VOCABULARY_TSV{"load_vocabulary_tsv", {"path"}};
constexpr Params<1> PARSE_ASR_VOCABULARY{"parse_asr_vocabulary", {"source"}};
constexpr Params<1> LOAD_ASR_VOCABULARY_TSV{"load_asr_vocabulary_tsv", {"path"}};

}  // namespace

PyMethodDef VOCABULARY_FUNCTIONS[] = {
    function_def<vocabulary_function<PARSE_VOCABULARY, kestrin::parse_vocabulary, to_str_dict>>(
        "parse_vocabulary",
        "parse_vocabulary(source)\n--\n\nParse a two-column normalization vocabulary from TSV text."),
    function_def<vocabulary_function<LOAD_VOCABULARY_TSV, kestrin::load_vocabulary_tsv, to_str_dict>>(
        "load_vocabulary_tsv",
        "load_vocabulary_tsv(path)\n--\n\nLoad a two-column normalization vocabulary from a TSV file."),
    function_def<vocabulary_function<PARSE_ASR_VOCABULARY, kestrin::parse_asr_vocabulary, to_str_list>>(
        "parse_asr_vocabulary", "parse_asr_vocabulary(source)\n--\n\nParse a one-column ASR vocabulary from TSV text."),
    function_def<vocabulary_function<LOAD_ASR_VOCABULARY_TSV, kestrin::load_asr_vocabulary_tsv, to_str_list>>(
        "load_asr_vocabulary_tsv",
        "load_asr_vocabulary_tsv(path)\n--\n\nLoad a one-column ASR vocabulary from a TSV file."),
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace bindings
