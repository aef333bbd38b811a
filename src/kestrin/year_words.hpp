#pragma once

// Years and centuries as a time phrase: the case the words before them ask
// for, and the year noun in that case.
//
// A year or a range of years reads as an ordinal before its noun ("у 2020
// році", "протягом 1966-1980 років"); a governing word before it decides its
// case, and with none a year stands as a time adverbial in the genitive
// ("2018 р. телескоп" -> "дві тисячі вісімнадцятого року телескоп").

#include <optional>
#include <string_view>

#include "kestrin/agreement.hpp"
#include "kestrin/lexicon.hpp"

namespace kestrin {

// The first case the governing word before a year phrase governs (у: loc,
// на: acc, до: gen); `fallback` when none stands there.
Case time_phrase_case(std::string_view before, Case fallback);

// The ordinal form key of a year in a case: "nom_m", "gen", "dat", "nom_m"
// (an inanimate accusative), "ins", "prep".
std::string_view year_ordinal_form(Case c);

// The row of year_words.tsv a written year noun is ("року", "рр."); nullptr
// for any other word.
const lexicon::YearWord* year_word(std::string_view written);

// Whether a word is a singular form of the year noun written out: рік,
// року, році, роком.
bool is_written_singular_year_noun(std::string_view word);

// "рік", "року", "році", "роком" ...; plural "роки", "років", "роках" ...
// (the row "рік" of abbreviation_forms.tsv).
std::string_view year_noun(Case c, bool plural);

// The case a written year noun shows, when only one (year_words.tsv): року
// (gen), році and роках (loc), роком and роками (ins), років (gen), рокам
// (dat); nothing for рік and роки, which leave it to the context, nor for
// an abbreviation.
std::optional<Case> written_year_case(std::string_view noun);

// The case of a range or a list of years before their plural noun as
// written ("рр.", "років"): the case the noun shows, else the case the word
// before governs; with none, the genitive of a time phrase after a word
// ("періоду 1936–1965 рр.") and the nominative where it opens a sentence or
// a clause.
Case year_range_case(std::string_view before, std::string_view noun);

}  // namespace kestrin
