// Cost of the range pass: the first call on one sentence (which builds its
// patterns and the unit and currency alternations), the following calls on
// the same sentence (the patterns are shared, so nothing is compiled again),
// and the throughput in MB/s over a long text in both styles (best of three
// runs). The text is the shared corpus (or the file given), else a generated
// text of about 5 MB. Plain-text report, no pass/fail.
//
//   cmake -S . -B build/bench -G Ninja -DORVELA_BUILD_BENCH=ON && cmake --build build/bench
//   build/bench/ranges_bench [corpus-file]

#include <cstdio>
#include <string>
#include <string_view>

#include "bench.hpp"
#include "kestrin/passes.hpp"

namespace {

using kestrin::RangeStyle;

const std::string SENTENCE =
    "Температура від −5 °C до +10 °C, у 1941–1945 рр. о 10:00–12:30 пройшли 5–10 км "
    "за $5–10 і 2–3 %; у 5–7 класах § 5–7, понад 5–10, 1/2–3/4 і 1960–70-х.\n";

// normalize_ranges in one style, as a pass.
auto ranges_in(RangeStyle style) {
  return [style](std::string_view text) { return kestrin::normalize_ranges(text, style); };
}

}  // namespace

int main(int argc, char** argv) {
  const auto compact = ranges_in(RangeStyle::Compact), from_to = ranges_in(RangeStyle::FromTo);
  std::printf("normalize_ranges on one sentence of %zu bytes\n", SENTENCE.size());
  const double first = bench::pass_seconds(compact, SENTENCE);
  std::printf("  first call (builds the patterns)   %10.3f ms\n", first * 1e3);
  const double later = bench::best_of(100, [&] { return bench::pass_seconds(from_to, SENTENCE); });
  std::printf("  later calls (best of 100)          %10.3f ms\n", later * 1e3);

  const std::string text = bench::corpus_or(argc, argv, SENTENCE);
  std::printf("normalize_ranges over %.1f MB\n", text.size() / 1e6);
  bench::report_rate("compact", 36, text.size(), bench::best_pass_seconds(compact, text));
  bench::report_rate("from_to", 36, text.size(), bench::best_pass_seconds(from_to, text));
}
