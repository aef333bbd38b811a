#pragma once

#include <string_view>

namespace kestrin {

// The text of the built-in table data/lexicon/<stem>.tsv, compiled into the
// binary; empty when no such table was embedded.
std::string_view embedded_table(std::string_view stem);

}  // namespace kestrin
