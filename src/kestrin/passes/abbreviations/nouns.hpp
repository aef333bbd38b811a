#pragma once

// The nouns written as abbreviations ("вул.", "обл.", "ст.", "табл.") and
// the case the words around one ask it to take.

#include <string_view>

#include "kestrin/cases.hpp"
#include "kestrin/lexicon.hpp"

namespace kestrin::abbreviations {

// The case of a noun written as an abbreviation before its name or number:
// the governing word's case; an adjective's oblique ending ("теперішньою
// вул." -> instrumental); the case of the place before it in a list ("в
// с-ще Чутове, с. Пишне" -> locative); else the nominative.
Case case_before_noun(std::string_view before, Gender gender);

}  // namespace kestrin::abbreviations
