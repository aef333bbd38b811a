// The dictionary of word forms: what its table costs when it is first read
// (time, and the growth of the resident memory, which counts the pages of
// the embedded table that reading touches), and the time of a lookup of each
// word of the corpus: its readings, its lemmas.
// Usage: dictionary_bench [corpus-file] [rounds]
// Prints a plain-text report; it never passes or fails.

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench.hpp"
#include "kestrin/dictionary.hpp"
#include "kestrin/embedded_lexicon.hpp"
#include "pallaso/tokens.hpp"

namespace {

// The resident memory of this process in kB (VmRSS), or -1 where the system
// does not say.
long resident_kb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// The tokens of the text that start with a letter (the words a lookup is
// asked about), as views into it.
std::vector<std::string_view> words_of(const std::string& text) {
  std::vector<std::string_view> out;
  for (const pallaso::Substring& token : pallaso::tokenize(text)) {
    const std::string_view word = token.text;
    const unsigned char first = static_cast<unsigned char>(word.front());
    if ((first >= 0xD0 && first <= 0xD3) || static_cast<unsigned>((first | 0x20) - 'a') < 26U) out.push_back(word);
  }
  return out;
}

// "  <what> <ns> ns a word, <share>% known": the best of `rounds` runs of
// `lookup` over every word; `known` tells a result that found the word.
template <class Lookup>
void report(const char* what, const std::vector<std::string_view>& words, int rounds, Lookup lookup) {
  std::size_t known = 0;
  const double seconds = bench::best_of(rounds, [&] {
    known = 0;
    const auto begin = bench::Clock::now();
    for (const std::string_view word : words) known += lookup(word).empty() ? 0 : 1;
    return bench::seconds_since(begin);
  });
  std::printf("  %-20s %8.1f ns a word, %5.1f%% known\n", what, seconds * 1e9 / static_cast<double>(words.size()),
              100.0 * static_cast<double>(known) / static_cast<double>(words.size()));
}

}  // namespace

int main(int argc, char** argv) {
  // First, before anything else is read: the table's first use.
  const long before_kb = resident_kb();
  const auto begin = bench::Clock::now();
  const bool known = !kestrin::dictionary_readings("слово").empty();
  const double first_ms = bench::seconds_since(begin) * 1e3;
  const long after_kb = resident_kb();
  std::printf("table: %zu bytes embedded\n", kestrin::embedded_dictionary().size());
  std::printf("first lookup (the table read and indexed): %.2f ms, resident memory %+ld kB%s\n", first_ms,
              after_kb - before_kb, known ? "" : " (the word was not found!)");

  const auto corpus = bench::corpus_and_rounds(argc, argv, 3, "dictionary_bench [corpus-file] [rounds]");
  if (!corpus) return 2;
  const std::vector<std::string_view> words = words_of(corpus->text);
  std::printf("%zu words\n", words.size());
  report("dictionary_readings", words, corpus->rounds, [](std::string_view w) { return kestrin::dictionary_readings(w); });
  report("dictionary_lemmas", words, corpus->rounds, [](std::string_view w) { return kestrin::dictionary_lemmas(w); });
  return 0;
}
