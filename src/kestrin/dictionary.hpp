#pragma once

// A morphological dictionary of Ukrainian: what a word form can be, read from
// a table built out of the Ukrainian spelling dictionary (hunspell-uk) by
// tools/build_dictionary.py and compiled into the binary
// (data/dictionary/uk_words.bin). Lookups read the embedded bytes in place:
// nothing is built when the module loads, nothing is allocated per lookup.
//
// Only common words are in it (the dictionary's lower-case entries); proper
// names and abbreviations are left to the lexicon's tables.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "kestrin/cases.hpp"
#include "kestrin/lexicon.hpp"

namespace kestrin {

enum class PartOfSpeech : std::uint8_t { noun, adjective, verb, other };

enum class VerbForm : std::uint8_t { none, infinitive, finite, past, imperative, impersonal, participle, adverbial };

// One way to read a word form.
struct WordReading {
  PartOfSpeech pos = PartOfSpeech::other;
  VerbForm verb = VerbForm::none;     // participle: pos adjective with verb participle
  Gender gender = Gender::masculine;  // a noun's gender; an adjective's singular form's gender
  bool plural = false;
  CaseSet cases = 0;                  // noun, adjective: the cases this form can stand in

  bool operator==(const WordReading&) const = default;
};

// The readings of one word form: a noun's for each gender and number it can
// have, an adjective's for each gender (and the plural), a verb's forms, or
// one reading "other" for a known word that is none of them (a preposition,
// an adverb, a numeral, an indeclinable word). Readings that differ only in
// their cases are one reading.
class WordReadings {
 public:
  static constexpr std::size_t CAPACITY = 8;

  const WordReading* begin() const { return readings_.data(); }
  const WordReading* end() const { return readings_.data() + size_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  bool has(PartOfSpeech pos) const;
  // Whether some reading fits; whether the word is known and every reading fits.
  template <class Fits>
  bool any(Fits fits) const { return std::any_of(begin(), end(), fits); }
  template <class Fits>
  bool all(Fits fits) const { return !empty() && std::all_of(begin(), end(), fits); }

  // Adds a reading, its cases joined to those of an equal one already here.
  void add(const WordReading& reading);

 private:
  std::array<WordReading, CAPACITY> readings_{};
  std::uint8_t size_ = 0;
};

// The readings of one word form (any letter case; the apostrophes ’ ʼ ' alike,
// a stress mark ignored); empty when the word is unknown.
WordReadings dictionary_readings(std::string_view word);

// Whether the word is a verb form that takes an object or a subject: an
// infinitive, a present or future, a past, an imperative or an impersonal
// form in -но/-то (not a participle or an adverbial participle).
bool is_verb_form(std::string_view word);
// The same for a word's readings looked up already.
bool is_verb_form(const WordReadings& readings);

}  // namespace kestrin
