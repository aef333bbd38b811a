#pragma once

#include <string_view>

namespace kestrin {

// The text of the built-in table data/lexicon/<stem>.tsv, compiled into the
// binary; empty when no such table was embedded.
std::string_view embedded_table(std::string_view stem);

// The bytes of the dictionary table data/dictionary/uk_words.bin, compiled
// into the binary as they are (read by dictionary.cpp).
std::string_view embedded_dictionary();

}  // namespace kestrin
