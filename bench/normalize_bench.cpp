// Speed of normalize on a real corpus (one paragraph per line): throughput
// per preset on one thread, the speed-up with 2 and 4 threads calling at
// once, the cost of the first call (lazy tables and patterns) and peak memory.
// Usage: normalize_bench [corpus-file] [rounds]
// Prints a plain-text report; it never passes or fails.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "kestrin/options.hpp"
#include "kestrin/pipeline.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point begin) {
  return std::chrono::duration<double>(Clock::now() - begin).count();
}

// Normalizes every paragraph `rounds` times; returns the output bytes, so
// that the work cannot be optimised away.
std::size_t run(const std::vector<std::string>& paragraphs, kestrin::Preset preset, int rounds) {
  const kestrin::NormalizeOptions options = kestrin::NormalizeOptions::preset(preset);
  std::size_t out = 0;
  for (int r = 0; r < rounds; ++r) {
    for (const std::string& p : paragraphs) out += kestrin::normalize_with(p, options).size();
  }
  return out;
}

// Seconds for `threads` threads each normalizing the whole corpus at once.
double run_threads(const std::vector<std::string>& paragraphs, int threads, int rounds) {
  std::vector<std::thread> workers;
  const auto begin = Clock::now();
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&] { run(paragraphs, kestrin::Preset::Default, rounds); });
  }
  for (std::thread& w : workers) w.join();
  return seconds_since(begin);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : ORVELA_CORPUS;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 1;
  std::ifstream in(path, std::ios::binary);
  if (!in || rounds < 1) {
    std::fprintf(stderr, "usage: normalize_bench [corpus-file] [rounds]; cannot read %s\n", path.c_str());
    return 2;
  }
  std::vector<std::string> paragraphs;
  std::size_t bytes = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    bytes += line.size();
    paragraphs.push_back(std::move(line));
  }
  if (paragraphs.empty()) {
    std::fprintf(stderr, "no paragraphs in %s\n", path.c_str());
    return 2;
  }
  const double mb = static_cast<double>(bytes) / 1e6;
  std::printf("corpus %s: %zu paragraphs, %.2f MB, %d round(s)\n", path.c_str(), paragraphs.size(), mb,
              rounds);

  // A text that opens nearly every gate, so that the first call builds the
  // lazy tables and patterns of nearly every step.
  const std::string every_gate = "a.: 12 == $ ¥ ₿ кв. XIV . - + / ° % тис грн USD 1,234.56 A4 ≈ " +
                                 paragraphs.front();
  auto begin = Clock::now();
  kestrin::normalize(every_gate);
  const double first = seconds_since(begin);
  begin = Clock::now();
  kestrin::normalize(every_gate);
  const double second = seconds_since(begin);
  std::printf("first call %.3f ms, the same call again %.3f ms (a text that opens nearly every gate)\n",
              first * 1e3, second * 1e3);

  std::printf("\none thread, per preset:\n");
  double single = 0;
  for (std::size_t i = 0; i < kestrin::ChoiceTraits<kestrin::Preset>::names.size(); ++i) {
    const auto preset = static_cast<kestrin::Preset>(i);
    run(paragraphs, preset, 1);  // warm the preset's own patterns
    begin = Clock::now();
    run(paragraphs, preset, rounds);
    const double s = seconds_since(begin);
    if (preset == kestrin::Preset::Default) single = s;
    std::printf("  %-16s %8.2f MB/s %10.0f paragraphs/s\n", kestrin::choice_name(preset).data(),
                mb * rounds / s, static_cast<double>(paragraphs.size()) * rounds / s);
  }

  std::printf("\nthreads at once, preset default (each thread normalizes the whole corpus):\n");
  for (int threads : {2, 4}) {
    const double s = run_threads(paragraphs, threads, rounds);
    std::printf("  %d threads: %8.2f MB/s in all, speed-up %.2fx over one thread\n", threads,
                mb * rounds * threads / s, single * threads / s);
  }

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("\npeak memory (max resident set) %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  return 0;
}
