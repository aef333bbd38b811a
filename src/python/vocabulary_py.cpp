// The user vocabulary functions: parse a TSV text, or read a file and parse
// it. The reading and the parsing run without the interpreter lock (a file
// may be a pipe that waits for its writer, as open() waits); the Python
// objects are built with it.
#include <string>

#include "kestrin/vocabulary.hpp"
#include "python/errors.hpp"
#include "python/functions.hpp"

namespace bindings {

namespace {

// The bytes of a file name as open() passes them to the system: the str
// encoded with the file system encoding, so a name that os.listdir() gave
// with undecodable bytes (as lone surrogates) names the same file.
std::string file_name(PyObject* value, const char* name) {
  return noted(name, [&] {
    if (!PyUnicode_Check(value)) raise_not_instance(value, "str");
    Ref bytes = check(PyUnicode_EncodeFSDefault(value));
    char* data = nullptr;
    Py_ssize_t size = 0;
    check(PyBytes_AsStringAndSize(bytes.get(), &data, &size));
    return std::string(data, static_cast<std::size_t>(size));
  });
}

// Asked while a file is awaited and a signal came: runs the Python signal
// handlers, and gives up when one raised (Ctrl-C stops the wait, as it
// stops open()).
bool no_handler_raised() {
  return with_gil([] { return PyErr_CheckSignals() == 0; });
}

// A module function of one text argument, the TSV text: `Parse`'s value
// converted by `Convert`, or its error raised.
template <const Params<1>& Args, auto Parse, auto Convert>
PyObject* parse_function(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  auto [argument] = bind(Args, args, nargs, kwnames);
  std::string text = to_utf8(argument, Args.names[0]);
  auto result = without_gil([&] { return Parse(text); });
  if (!result.ok()) raise_vocabulary_error(*result.error);
  return Convert(result.value).release();
}

// The same for a file's path, read by `Load`.
template <const Params<1>& Args, auto Load, auto Convert>
PyObject* load_function(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  auto [argument] = bind(Args, args, nargs, kwnames);
  std::string path = file_name(argument, Args.names[0]);
  auto result = without_gil([&] {
    return Load(path, kestrin::FileReading{.keep_waiting = no_handler_raised});
  });
  if (!result.ok()) raise_vocabulary_error(*result.error, argument);
  return Convert(result.value).release();
}

constexpr Params<1> PARSE_VOCABULARY{"parse_vocabulary", {"source"}};
constexpr Params<1> LOAD_VOCABULARY_TSV{"load_vocabulary_tsv", {"path"}};
constexpr Params<1> PARSE_ASR_VOCABULARY{"parse_asr_vocabulary", {"source"}};
constexpr Params<1> LOAD_ASR_VOCABULARY_TSV{"load_asr_vocabulary_tsv", {"path"}};

}  // namespace

PyMethodDef VOCABULARY_FUNCTIONS[] = {
    function_def<parse_function<PARSE_VOCABULARY, kestrin::parse_vocabulary, to_str_dict>>(
        "parse_vocabulary",
        "parse_vocabulary(source)\n--\n\nParse a two-column normalization vocabulary from TSV text."),
    function_def<load_function<LOAD_VOCABULARY_TSV, kestrin::load_vocabulary_tsv, to_str_dict>>(
        "load_vocabulary_tsv",
        "load_vocabulary_tsv(path)\n--\n\nLoad a two-column normalization vocabulary from a TSV file."),
    function_def<parse_function<PARSE_ASR_VOCABULARY, kestrin::parse_asr_vocabulary, to_str_list>>(
        "parse_asr_vocabulary", "parse_asr_vocabulary(source)\n--\n\nParse a one-column ASR vocabulary from TSV text."),
    function_def<load_function<LOAD_ASR_VOCABULARY_TSV, kestrin::load_asr_vocabulary_tsv, to_str_list>>(
        "load_asr_vocabulary_tsv",
        "load_asr_vocabulary_tsv(path)\n--\n\nLoad a one-column ASR vocabulary from a TSV file."),
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace bindings
