// Speed of the sentence splitter and the tokenizer on a real corpus.
// Usage: pallaso_bench [corpus-file] [rounds]
// Prints a plain-text report; it never passes or fails.

#include <cstdio>
#include <string>

#include "bench.hpp"
#include "pallaso/sentences.hpp"
#include "pallaso/tokens.hpp"

namespace {

template <class F>
void report(const char* what, const char* unit, const std::string& text, int rounds, F run) {
  std::size_t count = 0;
  const auto begin = bench::Clock::now();
  for (int r = 0; r < rounds; ++r) count += run(text).size();
  const double seconds = bench::seconds_since(begin);
  const double mib = static_cast<double>(text.size()) * rounds / (1024.0 * 1024.0);
  std::printf("%-16s %10zu %s/round  %12.0f %s/s  %8.1f MiB/s\n", what, count / rounds, unit,
              static_cast<double>(count) / seconds, unit, mib / seconds);
}

}  // namespace

int main(int argc, char** argv) {
  const auto corpus = bench::corpus_and_rounds(argc, argv, 5, "pallaso_bench [corpus-file] [rounds]");
  if (!corpus) return 2;
  const std::string& text = corpus->text;
  const int rounds = corpus->rounds;
  report("split_sentences", "sentences", text, rounds,
         [](const std::string& t) { return pallaso::split_sentences(t); });
  report("tokenize", "tokens", text, rounds, [](const std::string& t) { return pallaso::tokenize(t); });
  return 0;
}
