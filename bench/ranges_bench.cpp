// Cost of the range pass: the first call on one sentence (which builds its
// patterns and the unit and currency alternations), the following calls on
// the same sentence (the patterns are shared, so nothing is compiled again),
// and the throughput in MB/s over a long text in both styles (best of three
// runs). The text is the shared corpus (or the file given), else a generated
// text of about 5 MB. Plain-text report, no pass/fail.
//
//   cmake -S . -B build/bench -G Ninja -DORVELA_BUILD_BENCH=ON && cmake --build build/bench
//   build/bench/ranges_bench [corpus-file]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "kestrin/passes.hpp"

namespace {

using kestrin::RangeStyle;

const std::string SENTENCE =
    "Температура від −5 °C до +10 °C, у 1941–1945 рр. о 10:00–12:30 пройшли 5–10 км "
    "за $5–10 і 2–3 %; у 5–7 класах § 5–7, понад 5–10, 1/2–3/4 і 1960–70-х.\n";

std::string load_text(int argc, char** argv) {
  std::ifstream in(argc > 1 ? argv[1] : ORVELA_CORPUS, std::ios::binary);
  if (in) {
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
  }
  std::string text;
  text.reserve(5'000'000 + SENTENCE.size());
  while (text.size() < 5'000'000) text += SENTENCE;
  return text;
}

double seconds_of(std::string_view text, RangeStyle style) {
  const auto start = std::chrono::steady_clock::now();
  const std::string out = kestrin::normalize_ranges(text, style);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  if (out.empty() && !text.empty()) std::printf("  (empty output!)\n");
  return elapsed.count();
}

double best_seconds(std::string_view text, RangeStyle style) {
  double best = 1e300;
  for (int round = 0; round < 3; ++round) best = std::min(best, seconds_of(text, style));
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  std::printf("normalize_ranges on one sentence of %zu bytes\n", SENTENCE.size());
  const double first = seconds_of(SENTENCE, RangeStyle::Compact);
  std::printf("  first call (builds the patterns)   %10.3f ms\n", first * 1e3);
  double later = 1e300;
  for (int i = 0; i < 100; ++i) later = std::min(later, seconds_of(SENTENCE, RangeStyle::FromTo));
  std::printf("  later calls (best of 100)          %10.3f ms\n", later * 1e3);

  const std::string text = load_text(argc, argv);
  std::printf("normalize_ranges over %.1f MB\n", text.size() / 1e6);
  const double megabytes = text.size() / 1e6;
  std::printf("  compact                            %10.1f MB/s\n", megabytes / best_seconds(text, RangeStyle::Compact));
  std::printf("  from_to                            %10.1f MB/s\n", megabytes / best_seconds(text, RangeStyle::FromTo));
}
