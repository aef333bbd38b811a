// The splitting functions: sentences and tokens as lists of `Span`.
#include <string>
#include <utility>
#include <vector>

#include "pallaso/sentences.hpp"
#include "pallaso/tokens.hpp"
#include "python/functions.hpp"
#include "python/results.hpp"

namespace bindings {

namespace {

using Splitter = std::vector<pallaso::Substring> (*)(std::string_view);

// Splits the call's one text argument with the lock released; the copy of the
// input is dropped before the lock is taken back.
Ref span_list(const Params<1>& params, Splitter split, PyObject* const* args, Py_ssize_t nargs,
              PyObject* kwnames) {
  auto [text] = bind(params, args, nargs, kwnames);
  std::string input = to_utf8(text, "text");
  std::vector<PySpan> records = without_gil([&] {
    std::string owned = std::move(input);
    return span_records(split(owned));
  });
  return SpanClass::list(std::move(records));
}

PyObject* split_sentences_py(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr Params<1> PARAMS{"split_sentences", {"text"}};
  return span_list(PARAMS, pallaso::split_sentences, args, nargs, kwnames).release();
}

PyObject* tokenize_py(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr Params<1> PARAMS{"tokenize", {"text"}};
  return span_list(PARAMS, pallaso::tokenize, args, nargs, kwnames).release();
}

}  // namespace

PyMethodDef SPAN_FUNCTIONS[] = {
    function_def<split_sentences_py>(
        "split_sentences",
        "split_sentences(text)\n--\n\nSplit text into sentences and return their text and byte offsets."),
    function_def<tokenize_py>("tokenize",
                              "tokenize(text)\n--\n\nSplit text into tokens and return their text and byte offsets."),
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace bindings
