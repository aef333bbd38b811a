#pragma once

// What the benchmarks share: the corpus they read (the file named on the
// command line, else the shared corpus beside the repository), a clock, the
// processor time of a thread, the best of a few timed runs and the MB/s
// report line.

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double seconds_since(Clock::time_point begin) {
  return std::chrono::duration<double>(Clock::now() - begin).count();
}

// Seconds of processor time this thread has used: on a busy machine a call's
// wall time counts every other process that ran meanwhile, its processor
// time does not.
inline double thread_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The least of `rounds` results of `seconds`, a function that times one run.
template <class Seconds>
double best_of(int rounds, Seconds&& seconds) {
  double best = 1e300;
  for (int round = 0; round < rounds; ++round) best = std::min(best, seconds());
  return best;
}

// Seconds of one run of `pass` over `text`; an empty result is reported.
template <class Pass>
double pass_seconds(const Pass& pass, std::string_view text) {
  const auto begin = Clock::now();
  const std::string out = pass(text);
  const double seconds = seconds_since(begin);
  if (out.empty() && !text.empty()) std::printf("  (empty output!)\n");
  return seconds;
}

// The best of three runs of `pass` over `text`.
template <class Pass>
double best_pass_seconds(const Pass& pass, std::string_view text) {
  return best_of(3, [&] { return pass_seconds(pass, text); });
}

// "  <name> <rate> MB/s": the rate of `bytes` handled in `seconds`.
inline void report_rate(const char* name, int width, std::size_t bytes, double seconds) {
  std::printf("  %-*s %8.1f MB/s\n", width, name, static_cast<double>(bytes) / 1e6 / seconds);
}

using Pass = std::function<std::string(std::string_view)>;

struct NamedPass {
  const char* name;
  Pass pass;
};

// One MB/s line per pass over `text` (the best of three runs), the names
// padded to `width`.
inline void report_passes(std::span<const NamedPass> passes, std::string_view text, int width) {
  for (const auto& [name, pass] : passes) report_rate(name, width, text.size(), best_pass_seconds(pass, text));
}

// The corpus file: the first argument, else the shared corpus.
inline std::string corpus_path(int argc, char** argv) { return argc > 1 ? argv[1] : ORVELA_CORPUS; }

// The argument at `index` as a number, else `fallback`.
inline int int_arg(int argc, char** argv, int index, int fallback) {
  return argc > index ? std::atoi(argv[index]) : fallback;
}

// The whole file, or nothing when it cannot be read.
inline std::optional<std::string> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// The non-empty lines of the file (one paragraph each), or nothing when it
// cannot be read.
inline std::optional<std::vector<std::string>> read_paragraphs(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

// `unit` repeated until the text holds at least `bytes` bytes.
inline std::string repeated(std::string_view unit, std::size_t bytes) {
  std::string text;
  text.reserve(bytes + unit.size());
  while (text.size() < bytes) text += unit;
  return text;
}

// The corpus, or `fallback` repeated to about 5 MB when it cannot be read.
inline std::string corpus_or(int argc, char** argv, std::string_view fallback) {
  std::optional<std::string> text = read_file(corpus_path(argc, argv));
  return text ? std::move(*text) : repeated(fallback, 5'000'000);
}

// The usage line on stderr for a corpus that cannot be read; the exit code.
inline int usage(const char* usage_line, const std::string& path) {
  std::fprintf(stderr, "usage: %s; cannot read %s\n", usage_line, path.c_str());
  return 2;
}

// A corpus read whole, and the rounds to run over it.
struct Corpus {
  std::string path;
  std::string text;
  int rounds;
};

// The corpus (first argument) and the rounds (second argument, else
// `default_rounds`), announced on stdout; nothing, after the usage line on
// stderr, when the corpus cannot be read or the rounds are fewer than one.
inline std::optional<Corpus> corpus_and_rounds(int argc, char** argv, int default_rounds,
                                               const char* usage_line) {
  const std::string path = corpus_path(argc, argv);
  const int rounds = int_arg(argc, argv, 2, default_rounds);
  std::optional<std::string> text = read_file(path);
  if (!text || rounds < 1) {
    usage(usage_line, path);
    return std::nullopt;
  }
  std::printf("corpus %s: %zu bytes, %d rounds\n", path.c_str(), text->size(), rounds);
  return Corpus{path, std::move(*text), rounds};
}

}  // namespace bench
