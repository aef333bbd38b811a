// Speed of normalize on a real corpus (one paragraph per line): throughput
// per preset on one thread, the whole corpus as one string, the speed-up with
// 2 and 4 threads calling at once, the cost of the first call (lazy tables and
// patterns) and peak memory.
// Usage: normalize_bench [--steps] [--dump DIR] [--one-line] [corpus-file] [rounds]
// --one-line checks that the corpus as one line reads the same a stretch of
// sentences at a time as whole.
// Prints a plain-text report; it never passes or fails.

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "bench.hpp"
#include "kestrin/options.hpp"
#include "kestrin/pipeline.hpp"

namespace {

using bench::Clock;
using bench::seconds_since;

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

// Replaces `step` by a wrapper that adds the time spent in it to `seconds`.
template <class R, class... A>
void time_step(std::function<R(A...)>& step, double& seconds) {
  step = [inner = step, &seconds](A... args) -> R {
    const auto begin = Clock::now();
    R out = inner(std::forward<A>(args)...);
    seconds += seconds_since(begin);
    return out;
  };
}

// Time per step of the chain over the corpus under preset default, the
// slowest first; what is left of the whole is the gates, the hiding of token
// starts and the restore.
void report_steps(const std::vector<std::string>& paragraphs, int rounds) {
  std::vector<std::pair<std::string_view, double>> steps;
  kestrin::PassTable table = kestrin::real_passes();
  kestrin::for_each_step(table, [&](std::string_view name, auto&) { steps.emplace_back(name, 0.0); });
  std::size_t i = 0;
  kestrin::for_each_step(table, [&](std::string_view, auto& step) { time_step(step, steps[i++].second); });
  const kestrin::NormalizeOptions options;
  const auto begin = Clock::now();
  for (int r = 0; r < rounds; ++r) {
    for (const std::string& p : paragraphs) kestrin::normalize_with(p, options, table);
  }
  const double whole = seconds_since(begin);
  double in_steps = 0;
  for (const auto& step : steps) in_steps += step.second;
  std::sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::printf("\ntime per step, preset default (%.3f s in all):\n", whole);
  for (const auto& [name, s] : steps) {
    if (s > 0) std::printf("  %-42s %8.3f s %6.1f%%\n", name.data(), s, 100 * s / whole);
  }
  std::printf("  %-42s %8.3f s %6.1f%%\n", "(outside the steps)", whole - in_steps,
              100 * (whole - in_steps) / whole);
}

// Writes the output of every preset to dir/<preset>.txt.
int dump(const std::vector<std::string>& paragraphs, const std::string& dir) {
  for (std::size_t i = 0; i < kestrin::ChoiceTraits<kestrin::Preset>::names.size(); ++i) {
    const auto preset = static_cast<kestrin::Preset>(i);
    const std::string path = dir + "/" + std::string(kestrin::choice_name(preset)) + ".txt";
    std::ofstream out(path, std::ios::binary);
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 2;
    }
    for (const std::string& p : paragraphs) out << kestrin::normalize_preset(p, preset) << '\n';
  }
  return 0;
}

// The corpus as one line (its paragraphs joined by a space) under every
// preset: read a stretch of sentences at a time, as normalize does, it must
// read as it does whole; each place where it does not is printed. Also
// counted: the paragraphs that read otherwise than alone (joined, a
// paragraph that opens with "1.3." or a list number is no longer at the
// start of a text). 0 when the stretches change nothing under every preset.
int compare_one_line(const std::vector<std::string>& paragraphs) {
  std::string line;
  for (const std::string& p : paragraphs) {
    if (!line.empty()) line += ' ';
    line += p;
  }
  kestrin::PassTable whole_table = kestrin::real_passes();
  whole_table.whole_lines = true;
  int differing = 0;
  for (std::size_t i = 0; i < kestrin::ChoiceTraits<kestrin::Preset>::names.size(); ++i) {
    const auto preset = static_cast<kestrin::Preset>(i);
    const kestrin::NormalizeOptions options = kestrin::NormalizeOptions::preset(preset);
    const std::string by_stretches = kestrin::normalize_with(line, options);
    const std::string whole = kestrin::normalize_with(line, options, whole_table);
    const std::string name(kestrin::choice_name(preset));
    std::size_t joined = 0, at = 0;
    for (const std::string& p : paragraphs) {
      const std::string read = kestrin::normalize_with(p, options);
      if (read.empty()) continue;
      if (by_stretches.compare(at, read.size(), read) == 0) {
        at += read.size() + 1;
        continue;
      }
      ++joined;
      const std::size_t found = by_stretches.find(read, at);
      if (found != std::string::npos) at = found + read.size() + 1;
    }
    if (by_stretches == whole) {
      std::printf("%s: the corpus as one line reads the same by stretches as whole (%zu bytes); %zu of %zu "
                  "paragraphs read otherwise joined than alone\n",
                  name.c_str(), whole.size(), joined, paragraphs.size());
      continue;
    }
    ++differing;
    std::size_t first = 0;
    while (first < whole.size() && first < by_stretches.size() && whole[first] == by_stretches[first]) ++first;
    const std::size_t from = first > 200 ? first - 200 : 0;
    std::printf("%s: the corpus as one line reads otherwise by stretches than whole, from byte %zu:\n  whole:      %s\n"
                "  stretches:  %s\n",
                name.c_str(), first, whole.substr(from, 400).c_str(), by_stretches.substr(from, 400).c_str());
  }
  return differing == 0 ? 0 : 1;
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
  bool steps = false, one_line = false;
  std::string dump_dir;
  std::vector<char*> args{argv[0]};  // the arguments other than the flags
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--steps") {
      steps = true;
    } else if (arg == "--one-line") {
      one_line = true;
    } else if (arg == "--dump" && i + 1 < argc) {
      dump_dir = argv[++i];
    } else {
      args.push_back(argv[i]);
    }
  }
  const int count = static_cast<int>(args.size());
  const std::string path = bench::corpus_path(count, args.data());
  const int rounds = bench::int_arg(count, args.data(), 2, 1);
  const std::optional<std::vector<std::string>> corpus = bench::read_paragraphs(path);
  if (!corpus || rounds < 1) {
    return bench::usage("normalize_bench [--steps] [--dump DIR] [--one-line] [corpus-file] [rounds]", path);
  }
  const std::vector<std::string>& paragraphs = *corpus;
  if (paragraphs.empty()) {
    std::fprintf(stderr, "no paragraphs in %s\n", path.c_str());
    return 2;
  }
  std::size_t bytes = 0;
  for (const std::string& p : paragraphs) bytes += p.size();
  if (!dump_dir.empty()) return dump(paragraphs, dump_dir);
  if (one_line) return compare_one_line(paragraphs);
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

  // The corpus as one text, its paragraphs one a line: the protection phase
  // reads it whole, the passes line by line.
  std::string whole;
  whole.reserve(bytes + paragraphs.size());
  for (const std::string& p : paragraphs) (whole += p) += '\n';
  {
    const kestrin::NormalizeOptions options;
    begin = Clock::now();
    for (int r = 0; r < rounds; ++r) kestrin::normalize_with(whole, options);
    const double s = seconds_since(begin);
    std::printf("\none string, preset default:\n  %-16s %8.2f MB/s\n", "whole corpus",
                static_cast<double>(whole.size()) * rounds / 1e6 / s);
  }

  std::printf("\nthreads at once, preset default (each thread normalizes the whole corpus):\n");
  for (int threads : {2, 4}) {
    const double s = run_threads(paragraphs, threads, rounds);
    std::printf("  %d threads: %8.2f MB/s in all, speed-up %.2fx over one thread\n", threads,
                mb * rounds * threads / s, single * threads / s);
  }

  if (steps) report_steps(paragraphs, rounds);

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("\npeak memory (max resident set) %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  return 0;
}
