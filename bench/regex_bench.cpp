// Throughput of the regex toolkit over a long text: for a few typical
// patterns, MB/s of one sub() over the whole text, and the same over its
// first tenth (the two rates should be close: a scan must not slow down per
// match as the text grows). The text is the shared corpus (or the file
// given), else a generated text of about 5 MB. Plain-text report, no
// pass/fail.
//
//   cmake -S . -B build/bench -G Ninja -DORVELA_BUILD_BENCH=ON && cmake --build build/bench
//   build/bench/regex_bench [corpus-file]

#include <pcre2.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench.hpp"
#include "kestrin/re.hpp"

namespace {

constexpr std::string_view PARAGRAPH =
    "Станом на 12.05.2024 о 10:30 на вул. Шевченка, 14 було 25 км дороги, "
    "ціна 5 $ за 3,5 кг; temperature 20 °C, see https://example.com/a?b=1. "
    "У 2023 році — понад 1 200 000 грн (приблизно 12%).\n";

struct Run {
  double seconds;
  size_t matches;
};

// The best of three runs of one sub() over the text.
Run time_sub(std::string_view text, const kestrin::Regex& regex) {
  size_t matches = 0;
  const double seconds = bench::best_of(3, [&] {
    matches = 0;
    const auto start = bench::Clock::now();
    std::string out = kestrin::sub(text, regex, [&](const kestrin::Match& m) {
      ++matches;
      return m.str();
    });
    const double elapsed = bench::seconds_since(start);
    if (out.size() != text.size()) std::printf("  (output size differs!)\n");
    return elapsed;
  });
  return {seconds, matches};
}

bool uses_jit(const kestrin::Regex& regex) {
  size_t size = 0;
  pcre2_pattern_info(regex.code(), PCRE2_INFO_JITSIZE, &size);
  return size > 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string path = bench::corpus_path(argc, argv);
  std::optional<std::string> corpus = bench::read_file(path);
  if (!corpus) path = "generated";
  const std::string text = corpus ? std::move(*corpus) : bench::repeated(PARAGRAPH, 5'000'000);
  const std::string_view tenth(text.data(), text.size() / 10);

  const std::vector<std::pair<const char*, bool>> patterns = {
      {R"(\d+)", false},
      {R"((^|[\s(\[{:;,.!?=]|(?:[-–—]\s+))(\d+)\s*(км|кг|грн)(?![А-Яа-яЄєІіЇїҐґ]))", false},
      {R"(\b(\d{1,2})\.(\d{1,2})\.(\d{4})\b)", false},
      {R"((\d+):(\d{2})(?!\d))", false},
      {R"(\bhttps?://[^\s]+)", true},
      {R"((?:^|[^А-Яа-яЄєІіЇїҐґ])(вул|просп|пл)\.)", true},
      {R"(\S+)", false},
  };
  std::printf("text: %.1f MB (%s)\n", text.size() / 1e6, path.c_str());
  std::printf("%-9s %10s %10s %12s %5s  %s\n", "builder", "MB/s", "MB/s 1/10", "matches", "jit",
              "pattern");
  for (const auto& [pattern, caseless] : patterns) {
    kestrin::Regex regex = caseless ? kestrin::compile_i(pattern) : kestrin::compile(pattern);
    Run whole = time_sub(text, regex);
    Run part = time_sub(tenth, regex);
    std::printf("%-9s %10.1f %10.1f %12zu %5s  %s\n", caseless ? "compile_i" : "compile",
                text.size() / 1e6 / whole.seconds, tenth.size() / 1e6 / part.seconds,
                whole.matches, uses_jit(regex) ? "yes" : "no", pattern);
  }
  return 0;
}
