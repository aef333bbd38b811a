// Speed of the uncertainty report on a real corpus. The whole text is flagged
// at once, and so are its first quarter and half: a steady MB/s across the
// three sizes shows that the report runs in linear time.
// Usage: uncertainty_bench [corpus-file] [rounds]
// Prints a plain-text report; it never passes or fails.

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "bench.hpp"
#include "kestrin/uncertainty.hpp"

namespace {

// The text cut at a character boundary at or before `size` bytes.
std::string_view prefix(std::string_view text, std::size_t size) {
  size = std::min(size, text.size());
  while (size > 0 && size < text.size() && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) --size;
  return text.substr(0, size);
}

void report(const char* what, std::string_view text, const kestrin::NormalizeOptions* options, int rounds) {
  std::size_t spans = 0;
  const auto begin = bench::Clock::now();
  for (int r = 0; r < rounds; ++r) spans += kestrin::flag_uncertain_impl(text, options).size();
  const double seconds = bench::seconds_since(begin);
  const double mb = static_cast<double>(text.size()) * rounds / 1e6;
  std::printf("%-22s %10zu bytes %9zu spans/round %9.2f ms/round %8.2f MB/s\n", what, text.size(), spans / rounds,
              seconds * 1000 / rounds, mb / seconds);
}

}  // namespace

int main(int argc, char** argv) {
  const auto corpus = bench::corpus_and_rounds(argc, argv, 3, "uncertainty_bench [corpus-file] [rounds]");
  if (!corpus) return 2;
  const std::string& text = corpus->text;
  const int rounds = corpus->rounds;

  kestrin::flag_uncertain_impl("10:30 5 км ISBN 1");  // build the patterns and tables first
  kestrin::NormalizeOptions asr;
  asr.input_tolerance = kestrin::InputTolerance::Asr;
  report("no options, 1/4", prefix(text, text.size() / 4), nullptr, rounds);
  report("no options, 1/2", prefix(text, text.size() / 2), nullptr, rounds);
  report("no options, whole", text, nullptr, rounds);
  const kestrin::NormalizeOptions defaults;
  report("default options, whole", text, &defaults, rounds);
  report("asr, whole", text, &asr, rounds);

  std::map<std::string_view, std::size_t> by_category;
  for (const auto& span : kestrin::flag_uncertain_impl(text)) ++by_category[kestrin::category_name(span.category)];
  std::printf("spans by category (no options):\n");
  for (const auto& [name, count] : by_category) std::printf("  %-26s %8zu\n", std::string(name).c_str(), count);
  return 0;
}
