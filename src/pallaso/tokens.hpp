#pragma once

// The tokenizer: the text is first cut into atoms (a word of one script, a
// digit run, one punctuation character, or a whole web address, e-mail
// address, handle or "№" number), then adjacent atoms are joined into tokens
// (hyphenated words, decimal numbers, emoticons, runs of marks, numbers with
// their unit). White space always separates tokens and never belongs to one.

#include <string_view>
#include <vector>

#include "pallaso/sentences.hpp"

namespace pallaso {

// The tokens of `text`, never empty, in text order.
std::vector<Substring> tokenize(std::string_view text);

}  // namespace pallaso
