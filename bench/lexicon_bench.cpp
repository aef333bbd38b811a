// Time to build each built-in lexicon table from its embedded text, and the
// cost of the first use of each lookup map. Plain-text report, no verdict.

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "bench.hpp"
#include "kestrin/embedded_lexicon.hpp"
#include "kestrin/lexicon.hpp"

namespace {

using bench::Clock;
using namespace kestrin;

double micros_since(Clock::time_point start) { return bench::seconds_since(start) * 1e6; }

// Mean time of one build over `repeat` builds; `build` returns the row count.
void time_table(std::string_view stem, const std::function<std::size_t(std::string_view)>& build) {
  // A single build is too short to time alone, so the loop runs this many and the report divides
  // by it; the header printed in main repeats the number 2000.
  constexpr int repeat = 2000;
  std::string_view text = embedded_table(stem);
  std::size_t rows = 0;
  auto start = Clock::now();
  // Summing the row counts keeps each build's result in use; every build parses the same text, so
  // rows / repeat is the row count of one build.
  for (int i = 0; i < repeat; ++i) rows += build(text);
  double each = micros_since(start) / repeat;
  std::printf("  %-16s %4zu rows  %8.2f us\n", std::string(stem).c_str(), rows / repeat, each);
}

template <class Map>
void time_first_use(const char* name, const Map& (*use)()) {
  auto start = Clock::now();
  std::size_t keys = use().size();
  std::printf("  %-16s %4zu keys  %8.2f us\n", name, keys, micros_since(start));
}

// Adapts the pair tables, which differ only in their header, to the builder shape time_table
// takes; the lambda keeps a view of `header`, not a copy.
std::function<std::size_t(std::string_view)> pairs_of(std::string_view header) {
  return [header](std::string_view text) { return lexicon::parse_pairs(text, header).size(); };
}

}  // namespace

int main() {
  // The first-use timings run before anything else, so each timed call is that map's first use in
  // the process.
  std::printf("Lookup map first use (one cold build, its table included):\n");
  time_first_use("MEASUREMENTS", &readers::MEASUREMENTS);
  time_first_use("ABBREVIATIONS", &readers::ABBREVIATIONS);
  time_first_use("COUNTED_NOUNS", &readers::COUNTED_NOUNS);
  time_first_use("FINANCE_UNITS", &readers::FINANCE_UNITS);
  time_first_use("COUNTED_OBLIQUE", &readers::COUNTED_OBLIQUE);
  time_first_use("ENGLISH_WORDS", &readers::ENGLISH_WORDS);

  std::printf("\nTable build from the embedded text (mean of 2000 builds):\n");
  time_table("currencies", [](std::string_view t) { return lexicon::parse_currencies(t).size(); });
  time_table("abbreviations", [](std::string_view t) { return lexicon::parse_abbreviations(t).size(); });
  time_table("counted_nouns", [](std::string_view t) { return lexicon::parse_counted_nouns(t).size(); });
  time_table("english_words", pairs_of(lexicon::ENGLISH_WORDS_HEADER));
  time_table("finance_units", [](std::string_view t) { return lexicon::parse_finance_units(t).size(); });
  time_table("counted_oblique", pairs_of(lexicon::COUNTED_OBLIQUE_HEADER));
  time_table("units", [](std::string_view t) { return lexicon::parse_units(t).size(); });
  time_table("brands", pairs_of(lexicon::BRANDS_HEADER));
  time_table("acronyms", pairs_of(lexicon::ACRONYMS_HEADER));
  return 0;
}
