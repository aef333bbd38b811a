// Cost of the fraction, scientific-notation and measurement passes: the
// first call on a short text (which builds the lazy patterns, the unit
// alternations among them) and the throughput in MB/s over a long text (best
// of three runs). The text is the shared corpus (or the file given), else a
// generated text of about 5 MB. Plain-text report, no pass/fail.
//
//   cmake -S . -B build/bench -G Ninja -DORVELA_BUILD_BENCH=ON && cmake --build build/bench
//   build/bench/quantities_bench [corpus-file]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>

#include "kestrin/passes.hpp"

namespace {

using Pass = std::function<std::string(std::string_view)>;

std::string sample_text(size_t bytes) {
  const std::string paragraph =
      "Додайте 2½ склянки борошна і 3/4 л молока; швидкість 60 км/год, потужність 6 кВт/с·год, "
      "похибка 5 ± 0,2 мм, концентрація 5×10^-3 м і 10−9–10−6 м, стала 6e23, 2^10 байт.\n";
  std::string text;
  text.reserve(bytes + paragraph.size());
  while (text.size() < bytes) text += paragraph;
  return text;
}

std::string load_text(int argc, char** argv) {
  std::ifstream in(argc > 1 ? argv[1] : ORVELA_CORPUS, std::ios::binary);
  if (!in) return sample_text(5'000'000);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

double seconds_of(const Pass& pass, std::string_view text) {
  auto start = std::chrono::steady_clock::now();
  std::string out = pass(text);
  std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  if (out.empty() && !text.empty()) std::printf("  (empty output!)\n");
  return elapsed.count();
}

double best_seconds(const Pass& pass, std::string_view text) {
  double best = 1e300;
  for (int round = 0; round < 3; ++round) best = std::min(best, seconds_of(pass, text));
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string text = load_text(argc, argv);
  const std::string first = sample_text(1);
  const std::pair<const char*, Pass> passes[] = {
      {"normalize_fractions", kestrin::normalize_fractions},
      {"normalize_scientific (from_to)",
       [](std::string_view t) { return kestrin::normalize_scientific(t, kestrin::RangeStyle::FromTo); }},
      {"normalize_measurements", kestrin::normalize_measurements},
  };
  std::printf("first call on one sentence (builds the patterns it needs)\n");
  for (const auto& [name, pass] : passes) {
    std::printf("  %-32s %8.2f ms\n", name, seconds_of(pass, first) * 1e3);
  }
  std::printf("quantity passes over %.1f MB\n", text.size() / 1e6);
  for (const auto& [name, pass] : passes) {
    std::printf("  %-32s %8.1f MB/s\n", name, text.size() / 1e6 / best_seconds(pass, text));
  }
}
