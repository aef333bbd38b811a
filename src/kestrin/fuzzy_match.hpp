#pragma once

// Approximate lookup of words that a speech recogniser misspelt or
// transcribed differently: a sound-alike key, a bounded edit distance, and a
// lookup that tries exact, then canonical-key, then approximate matches.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace kestrin {

enum class MatchQuality : std::uint8_t { Exact, Canonical, Fuzzy };

// Drops separators, apostrophes and the soft and hard signs, lower-cases
// Latin and Cyrillic capitals, folds letters that sound alike (о and я to а,
// і, ї and ы to и, ...) and collapses repeated letters: "Кубернетіс" ->
// "кубернетис", "пайтон" -> "пайтан".
std::string canonical_key(std::string_view word);

// The optimal-string-alignment distance between two code-point sequences
// when it is at most `bound`; otherwise some value above `bound`.
unsigned bounded_damerau_levenshtein(std::u32string_view a, std::u32string_view b, unsigned bound);

// Words within 1 edit (under 5 characters) or 2 edits (longer) count.
unsigned fuzzy_bound(std::size_t characters);

struct FuzzyHit {
  std::string_view key;
  unsigned distance;
};

// The single key nearest to `word` within its bound; nothing when none is
// within the bound or two keys tie for the nearest. A key at distance 0
// wins at once.
std::optional<FuzzyHit> best_fuzzy_match(std::string_view word,
                                          std::span<const std::string_view> keys);

// A key and the value it stands for.
using FuzzyEntry = std::pair<std::string_view, std::string_view>;

struct Resolved {
  std::string_view value;
  MatchQuality quality;
};

// The value of the entry whose key equals the lower-cased word, else of the
// only entry with the word's canonical key, else of the nearest entry by
// canonical key (reported as fuzzy); nothing when none or a tie.
std::optional<Resolved> resolve(std::string_view word, std::span<const FuzzyEntry> entries);

// resolve over any range of (key, value) string pairs, such as a map.
template <class Entries>
  requires(!std::is_convertible_v<const Entries&, std::span<const FuzzyEntry>>)
std::optional<Resolved> resolve(std::string_view word, const Entries& entries) {
  std::vector<FuzzyEntry> views;
  views.reserve(std::size(entries));
  for (const auto& [key, value] : entries) views.emplace_back(key, value);
  return resolve(word, std::span<const FuzzyEntry>(views));
}

}  // namespace kestrin
