#pragma once

// Every pass of the normalization chain, in chain order. A pass takes the
// working text and the single option values it needs and returns new text;
// none of them fails.

#include <string>
#include <string_view>

#include "kestrin/options.hpp"

namespace kestrin {

std::string normalize_unicode(std::string_view text, QuoteStyle quote_style);  // step 26
std::string normalize_typography(std::string_view text);                       // step 27
std::string normalize_homoglyphs(std::string_view text);                       // step 35
std::string normalize_abbreviations(std::string_view text);                    // step 39
std::string normalize_scientific(std::string_view text, RangeStyle range_style);  // step 47
std::string normalize_fractions(std::string_view text);                        // steps 64, 68
std::string normalize_measurements(std::string_view text);                     // step 67
std::string expand_abbreviations(std::string_view text);                       // step 72
std::string transliterate_to_cyrillic(std::string_view text);                  // step 77

}  // namespace kestrin
