#pragma once
// The module functions' definitions, one group per source file, each group in
// registration order and ended by an empty entry.

#include "python/py.hpp"

namespace bindings {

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
