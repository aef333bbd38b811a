#pragma once

// What one file of the abbreviation family offers another (the passes
// themselves are declared in kestrin/passes.hpp).

#include <string>
#include <string_view>

namespace kestrin::abbreviations {

// Appends the names of the letters of a run, one space between them; a
// small letter is named as its capital (letter_names.cpp).
void append_letter_names(std::string& out, std::string_view run);

}  // namespace kestrin::abbreviations
