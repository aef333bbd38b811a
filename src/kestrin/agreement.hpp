#pragma once

// Which form a number written in digits takes: the case the words before it
// govern and the gender, number and case of the noun after it. Agreement is
// four rooms, each a header of agreement/: the word facts (what one word
// is), the number's context (the words before it and its noun phrase after
// it), the decisions (which case, gender and number) and the counted forms
// (the spelled count and its noun). The passes ask the questions those
// headers declare and spell the answer with the number and morphology rooms;
// agreement/rooms.hpp holds what only the rooms ask of one another.

#include "kestrin/agreement/counted_forms.hpp"
#include "kestrin/agreement/decisions.hpp"
#include "kestrin/agreement/number_context.hpp"
#include "kestrin/agreement/word_facts.hpp"
