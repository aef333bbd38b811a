// Throughput of the clean-up and abbreviation passes over a long text: MB/s
// of each pass over the whole text (best of three runs). The text is the
// shared corpus (or the file given), else a generated text of about 5 MB.
// Plain-text report, no pass/fail.
//
//   cmake -S . -B build/bench -G Ninja -DORVELA_BUILD_BENCH=ON && cmake --build build/bench
//   build/bench/cleanup_bench [corpus-file]

#include <cstdio>
#include <string>
#include <string_view>

#include "bench.hpp"
#include "kestrin/passes.hpp"

namespace {

constexpr std::string_view PARAGRAPH =
    "Kиїв, вул. Хрещатик, буд. 5 — “офіс” IT-компанії; ДТП на трасі 2 х 3 км / год, "
    "див. також табл. 2 і т. д. Schmidt café **важливо** 10−3 сім’я.\n";

}  // namespace

int main(int argc, char** argv) {
  const std::string text = bench::corpus_or(argc, argv, PARAGRAPH);
  std::printf("clean-up and abbreviation passes over %.1f MB\n", text.size() / 1e6);
  const bench::NamedPass passes[] = {
      {"normalize_unicode (guillemets)",
       [](std::string_view t) { return kestrin::normalize_unicode(t, kestrin::QuoteStyle::Guillemets); }},
      {"normalize_typography", kestrin::normalize_typography},
      {"normalize_homoglyphs", kestrin::normalize_homoglyphs},
      {"normalize_abbreviations", kestrin::normalize_abbreviations},
      {"expand_abbreviations", kestrin::expand_abbreviations},
      {"transliterate_to_cyrillic", kestrin::transliterate_to_cyrillic},
  };
  bench::report_passes(passes, text, 32);
}
