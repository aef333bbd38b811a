// Throughput of the address, section, number-group, identifier, phone,
// coordinate and symbol passes over a long text: MB/s of each pass over the
// whole text (best of three runs). The text is the shared corpus (or the file
// given), else a generated text of about 5 MB rich in codes and numbers.
// Plain-text report, no pass/fail.
//
//   cmake -S . -B build/bench -G Ninja -DORVELA_BUILD_BENCH=ON && cmake --build build/bench
//   build/bench/identifier_passes_bench [corpus-file]

#include <cstdio>
#include <string>
#include <string_view>

#include "bench.hpp"
#include "kestrin/passes.hpp"

namespace {

constexpr std::string_view PARAGRAPH =
    "У м. Київ, вул. Хрещатик, буд. 5, кв. 12 (ст. 5 ч. 2) тел. +380 44 123 45 67 доб. 12; "
    "ДБН В.2.2-15:2019, ISBN 978-3-16-148410-0, UA21 3223 1300 0002 6007 2335 6600 1, "
    "справа № 910/1234/20, АА 1234 ВВ, geo:50.45,30.52, 50°27′30″N; 10 000 кг, x² ≈ 5 ± 1.\n";

void report(const char* title, const std::string& text) {
  std::printf("%s: %.1f MB\n", title, text.size() / 1e6);
  const bench::NamedPass passes[] = {
      {"normalize_addresses", kestrin::normalize_addresses},
      {"normalize_sections", kestrin::normalize_sections},
      {"normalize_number_groups (separators)",
       [](std::string_view t) { return kestrin::normalize_number_groups(t, true); }},
      {"normalize_identifiers", kestrin::normalize_identifiers},
      {"normalize_text_with_phone_numbers",
       [](std::string_view t) { return kestrin::normalize_text_with_phone_numbers(t, kestrin::PhoneStyle::Grouped); }},
      {"normalize_coordinates", kestrin::normalize_coordinates},
      {"normalize_symbols", kestrin::normalize_symbols},
  };
  bench::report_passes(passes, text, 40);
}

}  // namespace

int main(int argc, char** argv) {
  report("corpus", bench::corpus_or(argc, argv, PARAGRAPH));
  report("generated, dense in codes", bench::repeated(PARAGRAPH, 2'000'000));
}
