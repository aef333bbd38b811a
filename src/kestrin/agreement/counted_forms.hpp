#pragma once

// The counted forms: a count spelled in a case and gender, and the form of
// the noun it counts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kestrin/agreement/decisions.hpp"

namespace kestrin {

// The letter the number and ordinal spelling take for a gender: 'm', 'f'
// or 'n'.
char gender_letter(Gender gender);

// The count in words in a case and gender: одну, двадцяти однієї, тисячу.
std::string count_words(std::uint64_t n, Case c, Gender gender);
// The same for an agreement: the accusative of persons after one (of a
// masculine noun) to four is the genitive (одного, чотирьох загиблих); a
// larger count keeps the nominative form (п'ять загиблих).
std::string count_words(std::uint64_t n, const Agreement& agreement);

// The form of a counted word after the count n in case c, from its
// nominative singular, nominative plural, genitive plural and genitive
// singular (units and counted nouns keep these four): the plural's dative,
// instrumental and locative are built from the nominative plural (градуси ->
// градусах), the feminine accusative singular from the nominative (година ->
// годину), a singular the four cannot tell by singular_form. Nothing where
// the forms cannot tell (a word the dictionary lacks, or a phrase whose
// later words would change).
std::optional<std::string> counted_form(std::string_view one, std::string_view few,
                                        std::string_view many, std::string_view genitive_one,
                                        Gender gender, std::uint64_t n, Case c);

// A count with its noun in case c, the noun given by its nominative
// singular, nominative plural, genitive plural and genitive singular:
// "дві хвилини", "до двох хвилин", "за одну секунду". Nothing where
// counted_form cannot tell the noun's form.
std::optional<std::string> count_with_noun(std::uint64_t n, Case c, Gender gender, std::string_view one,
                                           std::string_view few, std::string_view many,
                                           std::string_view genitive_one);

// A time of day in case c: the hour as a feminine ordinal with "година"
// ("десята година", "о десятій годині", "з шостої години", "на шосту
// годину", "перед десятою годиною"), then the minutes and the seconds that
// are not zero as counts of хвилина and секунда, in the genitive after a
// genitive hour ("з шостої години десяти хвилин") and in the nominative
// otherwise ("о десятій годині тридцять хвилин").
std::string clock_time_words(std::uint64_t hours, std::uint64_t minutes, std::uint64_t seconds, Case c);

// The singular of a noun (or of an adjective used as one, злотий) in case c,
// from its nominative: the form among those its declension makes that the
// dictionary knows as that case (гривня: гривні, гривню, гривнею; долар:
// долара, долару; копійка: копійці). Nothing for a word the dictionary
// lacks.
std::optional<std::string> singular_form(std::string_view nominative, Case c);

// The ordinal form key (ORDINAL_FORMS) of a case, gender and number:
// loc + feminine -> "loc_f", gen + plural -> "pl", acc + masculine -> "nom_m".
std::string_view ordinal_form(Case c, Gender gender, bool plural);

// The ordinal form key of a year in a case, before its masculine noun:
// "nom_m", "gen", "dat", "nom_m" (an inanimate accusative), "ins", "loc".
std::string_view year_ordinal_form(Case c);

// The year noun in a case: "рік", "року", "році", "роком" ...; plural
// "роки", "років", "роках" ... (the row "рік" of abbreviation_forms.tsv).
std::string_view year_noun(Case c, bool plural);

}  // namespace kestrin
