// Throughput of the clean-up and abbreviation passes over a long text: MB/s
// of each pass over the whole text (best of three runs). The text is the
// shared corpus (or the file given), else a generated text of about 5 MB.
// Plain-text report, no pass/fail.
//
//   cmake -S . -B build/bench -G Ninja -DORVELA_BUILD_BENCH=ON && cmake --build build/bench
//   build/bench/cleanup_bench [corpus-file]

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "kestrin/passes.hpp"

namespace {

std::string sample_text(size_t bytes) {
  const std::string paragraph =
      "Kиїв, вул. Хрещатик, буд. 5 — “офіс” IT-компанії; ДТП на трасі 2 х 3 км / год, "
      "див. також табл. 2 і т. д. Schmidt café **важливо** 10−3 сім’я.\n";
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

double best_seconds(const std::function<std::string(std::string_view)>& pass, std::string_view text) {
  double best = 1e300;
  for (int round = 0; round < 3; ++round) {
    auto start = std::chrono::steady_clock::now();
    std::string out = pass(text);
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (out.empty() && !text.empty()) std::printf("  (empty output!)\n");
    if (elapsed.count() < best) best = elapsed.count();
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string text = load_text(argc, argv);
  std::printf("clean-up and abbreviation passes over %.1f MB\n", text.size() / 1e6);
  const std::pair<const char*, std::function<std::string(std::string_view)>> passes[] = {
      {"normalize_unicode (guillemets)",
       [](std::string_view t) { return kestrin::normalize_unicode(t, kestrin::QuoteStyle::Guillemets); }},
      {"normalize_typography", kestrin::normalize_typography},
      {"normalize_homoglyphs", kestrin::normalize_homoglyphs},
      {"normalize_abbreviations", kestrin::normalize_abbreviations},
      {"expand_abbreviations", kestrin::expand_abbreviations},
      {"transliterate_to_cyrillic", kestrin::transliterate_to_cyrillic},
  };
  for (const auto& [name, pass] : passes) {
    const double seconds = best_seconds(pass, text);
    std::printf("  %-32s %8.1f MB/s\n", name, text.size() / 1e6 / seconds);
  }
}
