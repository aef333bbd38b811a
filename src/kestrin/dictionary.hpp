#pragma once

// A morphological dictionary of Ukrainian: what a word form can be and which
// words it is a form of (its lemmas), read from a table built out of the
// Ukrainian spelling dictionary (hunspell-uk) by
// tools/build_dictionary.py and compiled into the binary
// (data/dictionary/uk_words.bin). Lookups read the embedded bytes in place:
// nothing is built when the module loads, nothing is allocated per lookup.
//
// Only common words are in it (the dictionary's lower-case entries); proper
// names and abbreviations are left to the lexicon's tables.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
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

// The lemmas of one word form: the dictionary words it is a form of, as the
// spelling dictionary writes them (a verb's infinitive, a noun's nominative
// singular, an adjective's masculine nominative), in lower case with the
// apostrophe written ' (п'ять); several where the form is a form of several
// words (кола: кіл, кола, коло). The text is held in the value itself: a
// lookup allocates nothing, and the views stay valid while the value lives.
class WordLemmas {
 public:
  static constexpr std::size_t CAPACITY = 8;         // lemmas (no form has more than 4)
  static constexpr std::size_t TEXT_CAPACITY = 256;  // bytes of their text together

  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using reference = std::string_view;
    using pointer = void;
    iterator() = default;
    iterator(const WordLemmas* lemmas, std::size_t i) : lemmas_(lemmas), i_(i) {}
    std::string_view operator*() const { return (*lemmas_)[i_]; }
    iterator& operator++() { ++i_; return *this; }
    iterator operator++(int) { iterator was = *this; ++i_; return was; }
    bool operator==(const iterator& other) const { return i_ == other.i_; }

   private:
    const WordLemmas* lemmas_ = nullptr;
    std::size_t i_ = 0;
  };

  iterator begin() const { return {this, 0}; }
  iterator end() const { return {this, size_}; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::string_view operator[](std::size_t i) const {
    return {text_.data() + starts_[i], static_cast<std::size_t>(starts_[i + 1] - starts_[i])};
  }
  // Whether `lemma` (lower case, apostrophe ') is one of them.
  bool contains(std::string_view lemma) const;

  // Adds a lemma unless it is here already (or there is no room left).
  void add(std::string_view lemma);

 private:
  std::array<char, TEXT_CAPACITY> text_{};
  std::array<std::uint16_t, CAPACITY + 1> starts_{};
  std::uint8_t size_ = 0;
};

// The lemmas of one word form, read as dictionary_readings reads the form;
// empty when the word is unknown.
WordLemmas dictionary_lemmas(std::string_view word);

// Whether the word is only an adjective (no participle) in a form no count
// before it governs: a singular form, or with `plural_nominative` a plural
// one in the nominative or accusative only ("кімнатна", "поверхового",
// "кімнатні"). After "5-ти", "3-х" or "8-12" such a word is the rest of a
// compound written apart ("5-ти поверховий"), where a word the count governs
// would agree with it ("п'яти нових будинків").
bool is_compound_rest(std::string_view word, bool plural_nominative);

// Whether the word is a verb form that takes an object or a subject: an
// infinitive, a present or future, a past, an imperative or an impersonal
// form in -но/-то (not a participle or an adverbial participle).
bool is_verb_form(std::string_view word);
// The same for a word's readings looked up already.
bool is_verb_form(const WordReadings& readings);

}  // namespace kestrin
