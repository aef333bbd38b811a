// Speed of the sentence splitter and the tokenizer on a real corpus.
// Usage: pallaso_bench [corpus-file] [rounds]
// Prints a plain-text report; it never passes or fails.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "pallaso/sentences.hpp"
#include "pallaso/tokens.hpp"

namespace {

template <class F>
void report(const char* what, const char* unit, const std::string& text, int rounds, F run) {
  std::size_t count = 0;
  const auto begin = std::chrono::steady_clock::now();
  for (int r = 0; r < rounds; ++r) count += run(text).size();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  const double mib = static_cast<double>(text.size()) * rounds / (1024.0 * 1024.0);
  std::printf("%-16s %10zu %s/round  %12.0f %s/s  %8.1f MiB/s\n", what, count / rounds, unit,
              static_cast<double>(count) / seconds, unit, mib / seconds);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : ORVELA_CORPUS;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  std::ifstream in(path, std::ios::binary);
  if (!in || rounds < 1) {
    std::fprintf(stderr, "usage: pallaso_bench [corpus-file] [rounds]; cannot read %s\n", path.c_str());
    return 2;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  std::printf("corpus %s: %zu bytes, %d rounds\n", path.c_str(), text.size(), rounds);
  report("split_sentences", "sentences", text, rounds,
         [](const std::string& t) { return pallaso::split_sentences(t); });
  report("tokenize", "tokens", text, rounds, [](const std::string& t) { return pallaso::tokenize(t); });
  return 0;
}
