// Cost of the fraction, scientific-notation and measurement passes: the
// first call on a short text (which builds the lazy patterns, the unit
// alternations among them) and the throughput in MB/s over a long text (best
// of three runs). The text is the shared corpus (or the file given), else a
// generated text of about 5 MB. Plain-text report, no pass/fail.
//
//   cmake -S . -B build/bench -G Ninja -DORVELA_BUILD_BENCH=ON && cmake --build build/bench
//   build/bench/quantities_bench [corpus-file]

#include <cstdio>
#include <string>
#include <string_view>

#include "bench.hpp"
#include "kestrin/passes.hpp"

namespace {

constexpr std::string_view PARAGRAPH =
    "Додайте 2½ склянки борошна і 3/4 л молока; швидкість 60 км/год, потужність 6 кВт/с·год, "
    "похибка 5 ± 0,2 мм, концентрація 5×10^-3 м і 10−9–10−6 м, стала 6e23, 2^10 байт.\n";

}  // namespace

int main(int argc, char** argv) {
  const std::string text = bench::corpus_or(argc, argv, PARAGRAPH);
  const std::string first(PARAGRAPH);
  const bench::NamedPass passes[] = {
      {"normalize_fractions", kestrin::normalize_fractions},
      {"normalize_scientific (from_to)",
       [](std::string_view t) { return kestrin::normalize_scientific(t, kestrin::RangeStyle::FromTo); }},
      {"normalize_measurements", kestrin::normalize_measurements},
  };
  std::printf("first call on one sentence (builds the patterns it needs)\n");
  for (const auto& [name, pass] : passes) {
    std::printf("  %-32s %8.2f ms\n", name, bench::pass_seconds(pass, first) * 1e3);
  }
  std::printf("quantity passes over %.1f MB\n", text.size() / 1e6);
  bench::report_passes(passes, text, 32);
}
