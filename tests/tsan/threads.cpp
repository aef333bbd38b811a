// Eight threads, released together on a cold module (no pattern or table
// built yet), normalize the same paragraphs under every preset, each thread
// in its own order, and report them as uncertain; then one thread does the
// same. Every result must equal the one-thread result. Built with
// -fsanitize=thread, this shows data races in the lazy statics and in the
// per-thread engine state.
//
// Usage: threads <paragraph-file> [paragraphs] [threads]; exit 1 on a difference.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "kestrin/options.hpp"
#include "kestrin/pipeline.hpp"
#include "kestrin/uncertainty.hpp"

namespace {

std::vector<kestrin::NormalizeOptions> presets() {
  std::vector<kestrin::NormalizeOptions> out;
  for (std::size_t i = 0; i < kestrin::ChoiceTraits<kestrin::Preset>::names.size(); ++i) {
    out.push_back(kestrin::NormalizeOptions::preset(static_cast<kestrin::Preset>(i)));
  }
  return out;
}

// Every result for paragraph `i`: its reading under each preset and its
// uncertain spans.
std::string results(const std::string& text, const std::vector<kestrin::NormalizeOptions>& options) {
  std::string out;
  for (const auto& o : options) {
    out += kestrin::normalize_with(text, o);
    out += '\x1F';
    for (const auto& span : kestrin::flag_uncertain_impl(text, &o)) {
      out += std::to_string(span.start) + ' ' + std::to_string(span.end) + ' ' + span.reason + '\x1E';
    }
    out += '\x1F';
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: threads <paragraph-file> [paragraphs] [threads]\n");
    return 2;
  }
  const std::size_t limit = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 200;
  const std::size_t thread_count = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 8;
  std::vector<std::string> paragraphs;
  std::ifstream in(argv[1], std::ios::binary);
  for (std::string line; paragraphs.size() < limit && std::getline(in, line);) {
    if (!line.empty()) paragraphs.push_back(line);
  }
  if (paragraphs.empty()) {
    std::fprintf(stderr, "threads: no paragraphs in %s\n", argv[1]);
    return 2;
  }
  const std::vector<kestrin::NormalizeOptions> options = presets();

  std::vector<std::vector<std::string>> seen(thread_count, std::vector<std::string>(paragraphs.size()));
  std::latch start(static_cast<std::ptrdiff_t>(thread_count));
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < thread_count; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      for (std::size_t k = 0; k < paragraphs.size(); ++k) {
        const std::size_t i = (k + t * paragraphs.size() / thread_count) % paragraphs.size();
        seen[t][i] = results(paragraphs[i], options);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  std::size_t differences = 0;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    const std::string expected = results(paragraphs[i], options);
    for (std::size_t t = 0; t < thread_count; ++t) {
      if (seen[t][i] != expected && ++differences <= 5) {
        std::fprintf(stderr, "thread %zu differs on paragraph %zu: %.200s\n", t, i + 1, paragraphs[i].c_str());
      }
    }
  }
  std::printf("threads: %zu paragraphs x %zu presets on %zu threads: %zu differences\n", paragraphs.size(),
              options.size(), thread_count, differences);
  return differences == 0 ? 0 : 1;
}
