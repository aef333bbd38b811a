// Throughput of the address, section, number-group, identifier, phone,
// coordinate and symbol passes over a long text: MB/s of each pass over the
// whole text (best of three runs). The text is the shared corpus (or the file
// given), else a generated text of about 5 MB rich in codes and numbers.
// Plain-text report, no pass/fail.
//
//   cmake -S . -B build/bench -G Ninja -DORVELA_BUILD_BENCH=ON && cmake --build build/bench
//   build/bench/identifier_passes_bench [corpus-file]

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>

#include "kestrin/passes.hpp"

namespace {

std::string sample_text(size_t bytes) {
  const std::string paragraph =
      "У м. Київ, вул. Хрещатик, буд. 5, кв. 12 (ст. 5 ч. 2) тел. +380 44 123 45 67 доб. 12; "
      "ДБН В.2.2-15:2019, ISBN 978-3-16-148410-0, UA21 3223 1300 0002 6007 2335 6600 1, "
      "справа № 910/1234/20, АА 1234 ВВ, geo:50.45,30.52, 50°27′30″N; 10 000 кг, x² ≈ 5 ± 1.\n";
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

void report(const char* title, const std::string& text) {
  std::printf("%s: %.1f MB\n", title, text.size() / 1e6);
  const std::pair<const char*, std::function<std::string(std::string_view)>> passes[] = {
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
  for (const auto& [name, pass] : passes) {
    const double seconds = best_seconds(pass, text);
    std::printf("  %-40s %8.1f MB/s\n", name, text.size() / 1e6 / seconds);
  }
}

}  // namespace

int main(int argc, char** argv) {
  report("corpus", load_text(argc, argv));
  report("generated, dense in codes", sample_text(2'000'000));
}
