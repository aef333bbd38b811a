#pragma once

// The number's context: the words before a number (what governs it, what
// stands right before it, the amounts it is joined to or listed with) and
// the noun phrase after it. The walk left over the clause lives in
// number_context.cpp, the walk right over the noun phrase in
// noun_phrase.cpp.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "kestrin/agreement/word_facts.hpp"

namespace kestrin {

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

// Whether "до", "по" or a dash comes right after the number: a span starts
// at it (з 4 до 9).
bool starts_span(std::string_view after);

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

namespace agreement {

// What stands right before a number, transparent words looked through.
enum class Preceding : std::uint8_t { nothing, conjunction, word };

struct LookBefore {
  std::optional<Governor> governor;
  Preceding preceding = Preceding::nothing;
  bool in_phrase = false;  // the word before is the noun of a preposition's phrase (для тіста)
  bool apposition = false;  // the word before names a measure (маса 1,5 кг)
  bool head = false;        // the word before can be a noun that heads an attribute (цінність, учасників)
  bool adjective = false;   // an adjective in -их stood before with nothing governing beyond it (дані всіх)
  bool persons = false;     // the word before is a plural noun in an oblique case (особам, дітей) or a person (пацієнта)
};

LookBefore look_before(std::string_view before, bool amount);
std::optional<Gender> elided_noun_gender(std::string_view before);
bool right_before(std::string_view before, const Governor& governor);
std::optional<Gender> defined_acronym_gender(std::string_view whole_before, std::string_view after);
LookBefore coordinated_look(std::string_view before);

// "2 із 5 випадків", "1 з 3 країн": a share of a whole; the noun after the
// whole counts both, in the genitive. The whole's count and that noun's
// phrase; nothing where `after` is no such share.
struct Share {
  std::uint64_t whole = 0;
  NounPhrase phrase;
};

bool is_age_noun(std::string_view after, const NounPhrase& phrase);
bool is_times_noun(std::string_view after, const NounPhrase& phrase);
bool money_after(std::string_view after);
bool measured_thing_after(std::string_view after);
std::optional<Share> share_after(std::string_view after);

}  // namespace agreement
}  // namespace kestrin
