#pragma once

// Which form a number written in digits takes: the case the words before it
// govern and the gender, number and case of the noun after it.
//
// Two tables hold the knowledge, both built once from the lexicon:
// data/lexicon/governing.tsv (every preposition with its spellings, every
// quantity word, the cases each governs and the cue that tells an ambiguous
// one apart) and data/lexicon/noun_forms.tsv (the readings of a noun by its
// ending, with the words whose ending misleads); the counted-noun tables of
// the lexicon are the first exceptions. The passes ask the questions below
// and spell the answer with the number and morphology rooms.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kestrin/cases.hpp"
#include "kestrin/dictionary.hpp"
#include "kestrin/lexicon.hpp"
#include "kestrin/numbers.hpp"

namespace kestrin {

// --- the noun after a number -------------------------------------------------

// One way to read a noun form: gender (masculine for a plural whose gender
// the form does not show), number and the cases it can stand in.
struct NounReading {
  Gender gender = Gender::masculine;
  bool plural = false;
  CaseSet cases = 0;
};

struct NounGuess {
  std::array<NounReading, 8> readings{};
  std::uint8_t size = 0;
  bool unit = false;    // an abbreviation of a unit: it reads in any case
  bool listed = false;  // from a table (a listed word or a counted noun), not from an ending

  bool empty() const { return size == 0; }
  void add(NounReading reading) {
    if (size < readings.size()) readings[size++] = reading;
  }
  const NounReading* begin() const { return readings.data(); }
  const NounReading* end() const { return readings.data() + size; }
};

// The readings of one word (any letter case): the counted-noun tables, the
// words of noun_forms.tsv, else the longest ending of noun_forms.tsv. Empty
// for a text that is not a Ukrainian word.
NounGuess guess_noun(std::string_view word);

// The noun phrase at the start of `after` (the text right after a number):
// white space and one parenthesised remark are skipped, a unit abbreviation
// reads in every case, adjectives (and an adverb before one) narrow the
// noun's readings; adjectives alone stand for a missing noun.
struct NounPhrase {
  NounGuess guess;
  bool abbreviation = false;  // a short word with a full stop, or with no vowel, that is no unit
  bool name = false;          // the first word is capitalised: a name, or a list item's text
  bool foreign = false;       // a sign, digit or Latin word that no table reads
  bool animate = false;       // persons or animals: a listed animate plural, or adjectives alone
  bool remark = false;        // a parenthesised remark stood between the number and the noun
  std::size_t noun_start = 0;  // byte offsets of the noun (or unit) in `after`
  std::size_t noun_end = 0;
  WordReadings noun_readings;  // the dictionary's readings of the noun, looked up once; none for a unit
};
NounPhrase noun_after(std::string_view after);

// --- the words before a number -----------------------------------------------

enum class Cue : std::uint8_t { none, span, distributive, possession, verb, frame, comparison };

struct Governor {
  std::array<Case, 4> cases{};  // in order of preference
  std::uint8_t size = 0;
  std::optional<Case> alone;    // the case when no noun follows
  Cue cue = Cue::none;
  bool price = false;           // a noun of price: money right after it is the price
  std::size_t start = 0;        // where the governing words start in `before`
};

// The governing word or words that end `before` (the text up to a number),
// separated from the number by white space only; words with no case of their
// own (майже, щонайменше, більш ніж) are looked through. Nothing when no
// governing word stands there.
std::optional<Governor> governor_before(std::string_view before);

// Whether `before` ends with a copula whose predicate names the number after
// it: "є" ("Днем пам'яті є 29 серпня"), or буде, був, була, було, стане,
// стало after an instrumental noun earlier in its sentence ("останнім днем
// буде 9 червня"). The number is then the subject, in the nominative; a
// copula with no such noun says when ("Матч буде 9 червня").
bool ends_with_copula_of_predicate(std::string_view before);

// governor_before for an amount (a count, a decimal, a fraction): the
// governing words of an amount joined to it by a conjunction or listed
// before it after a comma count too (до 60 або 70 км/год, візьміть 1 літр
// молока, 100 г дріжджів), and a verb before phrases of a preposition and
// its noun (Влийте до крихти ½ склянки).
std::optional<Governor> amount_governor(std::string_view before);

// Whether a governing word takes a range after it as its own (до, при, між,
// близько, по): a reading may put no "від … до" of its own after it. A verb
// and a noun that frames an amount (у межах, на відстані) leave room for one.
bool governs_range(const Governor& governor);

// --- the answers ---------------------------------------------------------------

struct Agreement {
  Case grammatical_case = Case::nom;
  Gender gender = Gender::masculine;
  bool governed = false;  // a governing word (not a verb) chose the case
  bool verb = false;      // a verb before chose the case (its object)
  bool animate = false;   // an accusative of persons, which reads as the genitive (про чотирьох загиблих)
};

// Whether "до", "по" or a dash comes right after the number: a span starts
// at it (з 4 до 9).
bool starts_span(std::string_view after);

// The case a governor asks of the count n with `after` after it: the first
// of its cases that the noun agrees with, the span and distributive cues, the
// `alone` case when no noun follows. Nothing when no reading fits.
std::optional<Case> governed_case(const Governor& governor, std::uint64_t n, std::string_view after);

// The form of the count n between `before` and `after`: governed, the
// governor's case and the gender of the noun; ungoverned, the nominative or
// the accusative, instrumental or dative a noun shows (a verb governs it). Nothing when the
// noun after does not agree with n in any case the context allows.
std::optional<Agreement> count_agreement(std::string_view before, std::uint64_t n,
                                         std::string_view after);
// The same with noun_after(after) read already.
std::optional<Agreement> count_agreement(std::string_view before, std::uint64_t n, std::string_view after,
                                         const NounPhrase& phrase);

// The case the words around an amount ask of it when its noun cannot show
// one: a decimal or a common fraction (its noun is a genitive singular in
// every case: "на 1,2 відсотка" -> the accusative), or a number before a
// unit or a scale word. A governing word's own case, the genitive where a
// span starts, the accusative after the distributive по and after у/в
// (у два з половиною рази), but the locative of a fraction after у/в (в
// одній третій випадків); after a verb its first case (the object's
// accusative, the genitive of a denied verb, the instrumental of
// обмежуватися); after a noun the genitive where a noun in the genitive
// follows the measure (цінність одного грама білка, учасників однієї
// восьмої фіналу). Nothing where the amount is a subject or an apposition
// and stays in the nominative.
// `lead` is the amount's whole count (the numerator of a fraction): after
// the distributive по one takes the locative (по одній цілій), more the
// accusative.
std::optional<Case> amount_case(std::string_view before, std::string_view after, bool fraction = false,
                                std::uint64_t lead = 0);

// Whether money follows an amount, past a scale word: a currency's symbol,
// code or name in any form (1,5 тис. грн, 40 гривень, 5 $).
bool money_follows(std::string_view after);

// The gender of the noun a list after a colon counts, named right before the
// colon, for a count with a plural adjective after it (здобули 5 медалей: 2
// золоті): nothing where no plural adjective follows, or no noun, or one of
// two genders, stands before the colon.
std::optional<Gender> listed_noun_gender(std::string_view before, std::string_view after);

// Where the words after a count go on past "і більше", "або 4" and the
// like (a conjunction, then "більше", "менше" or another count in digits):
// the noun there is the count's too. Nothing where they do not.
std::optional<std::size_t> past_joined_count(std::string_view after);

// The unit a one-word unit name in any of its forms stands for ("метри",
// "кілограма"); nothing for any other word.
const Unit* unit_named(std::string_view lower);

// The forms of the bounds of a range "A–B" between `before` and `after`: the
// noun agrees with the last bound, so B decides the case and the gender, and
// A takes the same case, but after the distributive по each bound takes its
// own (по одній–три копійки). Nothing where count_agreement finds nothing
// for B.
struct RangeAgreement {
  Case first = Case::nom;
  Case second = Case::nom;
  Gender gender = Gender::masculine;
  bool governed = false;
};
std::optional<RangeAgreement> range_agreement(std::string_view before, std::uint64_t first,
                                              std::uint64_t second, std::string_view after);

// Whether a noun reading agrees with the count n in case c: after one (21,
// 101 ...) the singular in c; after two to four the nominative plural in the
// nominative and accusative, else the plural in c; after five and more the
// genitive plural in the nominative and accusative, else the plural in c;
// after a round thousand, million ... the genitive plural.
bool agrees_with_count(const NounReading& reading, std::uint64_t n, Case c);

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

// --- a section noun written out -------------------------------------------------

// Sections a number after names by an agreeing ordinal ("статтею п'ятою",
// "пункт шостий", "підрозділ десятий"); each has a row in
// abbreviation_forms.tsv.
inline constexpr std::array<std::string_view, 8> ORDINAL_SECTION_NOUNS = {
    "стаття", "частина", "пункт", "підпункт", "абзац", "розділ", "підрозділ", "глава"};

// A written form (any letter case) of one of ORDINAL_SECTION_NOUNS, singular
// or plural ("статтями"): the noun, whether the form is plural, and its case:
// the one the governing word ending `before` asks for where the form can
// stand in it, else the first the form can stand in of gen, nom, acc, ins,
// loc, dat (a singular form before a plural one). Nothing for another word.
struct SectionWord {
  std::string_view noun;
  Gender gender = Gender::masculine;
  bool plural = false;
  Case grammatical_case = Case::nom;
};
std::optional<SectionWord> section_word(std::string_view written, std::string_view before);

// --- an abbreviated noun -------------------------------------------------------

// The case a noun written as an abbreviation takes right after `before`
// ("на вул.", "до ч.", "згідно зі ст."): the governing word's case, the
// locative where it may govern one (у, на, по, при, о: place and reference),
// the instrumental where the accusative comes first with it (за, під: "за
// статтею"), otherwise its first case; after a verb the nominative. Nothing when no governing word stands
// there.
std::optional<Case> noun_case_after(std::string_view before);

// The case an adjective's ending shows for a noun of `gender` after it
// ("Київської" -> genitive, "Київській" -> locative, "Броварському" ->
// locative, "Київською" -> instrumental, "Київська" -> nominative). The
// dative and the locative share their endings; `locative` picks between them.
// Nothing for a word that is no adjective of that gender.
std::optional<Case> adjective_case(std::string_view word, Gender gender, bool plural, bool locative = true);

}  // namespace kestrin
