// Speed of the uncertainty report on a real corpus. The whole text is flagged
// at once, and so are its first quarter and half: a steady MB/s across the
// three sizes shows that the report runs in linear time.
// Usage: uncertainty_bench [corpus-file] [rounds]
// Prints a plain-text report; it never passes or fails.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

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
  const auto begin = std::chrono::steady_clock::now();
  for (int r = 0; r < rounds; ++r) spans += kestrin::flag_uncertain_impl(text, options).size();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  const double mb = static_cast<double>(text.size()) * rounds / 1e6;
  std::printf("%-22s %10zu bytes %9zu spans/round %9.2f ms/round %8.2f MB/s\n", what, text.size(), spans / rounds,
              seconds * 1000 / rounds, mb / seconds);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : ORVELA_CORPUS;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  std::ifstream in(path, std::ios::binary);
  if (!in || rounds < 1) {
    std::fprintf(stderr, "usage: uncertainty_bench [corpus-file] [rounds]; cannot read %s\n", path.c_str());
    return 2;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  std::printf("corpus %s: %zu bytes, %d rounds\n", path.c_str(), text.size(), rounds);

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
