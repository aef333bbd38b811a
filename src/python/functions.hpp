#pragma once
// The module functions' definitions, one group per source file, each group in
// registration order and ended by an empty entry.

#include <string>
#include <string_view>

#include "python/py.hpp"

namespace bindings {

// A module function of one text argument that returns text: binds the
// argument `Args` names, runs `Call` on its UTF-8 text without the
// interpreter lock and returns the result as a new str.
template <const Params<1>& Args, std::string (*Call)(std::string_view)>
PyObject* text_function(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  auto [text] = bind(Args, args, nargs, kwnames);
  std::string input = to_utf8(text, Args.names[0]);
  return to_str(without_gil([&] { return Call(input); })).release();
}

// normalize, normalize_preset, normalize_with.
extern PyMethodDef NORMALIZE_FUNCTIONS[];

// split_sentences, tokenize.
extern PyMethodDef SPAN_FUNCTIONS[];

// flag_uncertain, flag_uncertain_with.
extern PyMethodDef UNCERTAIN_FUNCTIONS[];

// number_to_words, number_to_words_digit_by_digit, number_to_ordinal_words,
// number_to_words_case.
extern PyMethodDef NUMBER_FUNCTIONS[];

// normalize_abbreviations, expand_abbreviations, transliterate_to_cyrillic.
extern PyMethodDef TEXT_FUNCTIONS[];

// parse_vocabulary, load_vocabulary_tsv, parse_asr_vocabulary,
// load_asr_vocabulary_tsv.
extern PyMethodDef VOCABULARY_FUNCTIONS[];

}  // namespace bindings
