// Cost of the protection phase and of the whole chain on texts of mixed
// markup and prose, from 64 KiB to 4 MiB, with and without an unclosed
// comment, fence and code element near the start. Time per MiB that stays
// flat as the text grows means linear time.
// Usage: protection_bench [rounds]
// Prints a plain-text report; it never passes or fails.

#include <cstdio>
#include <string>
#include <string_view>

#include "bench.hpp"
#include "kestrin/passes.hpp"
#include "kestrin/pipeline.hpp"

namespace {

constexpr std::string_view PARAGRAPH =
    "Рецепт на 25.12.2024 о 10:30: візьміть 2 кг борошна (див. [тут](docs/a_(b).md)).\n"
    "Код `x = 5 ,  y` і <b>жирний</b> текст &amp; [ˈkʲit] {\\displaystyle x^{2}} 25:00.\n"
    "```\nprint(256.1.1.1)\n```\n<!-- 31.04.2024 --> geo:91,30 ISBN 978-0-306-40615-8.\n";

std::string mixed_text(std::size_t bytes, bool unclosed) {
  std::string text = unclosed ? "Початок <!-- ~~~ <code> без кінця.\n" : "";
  while (text.size() < bytes) text += PARAGRAPH;
  if (unclosed) text += "``` і кінець.";
  return text;
}

std::string protection_phase(std::string_view input) {
  kestrin::Protected hidden;
  std::string w = kestrin::strip_wikipedia_page_citations(input);
  for (auto step : {kestrin::protect_tex_formulas, kestrin::protect_ipa_transcriptions,
                    kestrin::protect_opaque, kestrin::protect_link_targets,
                    kestrin::protect_markdown_references, kestrin::protect_malformed_scientific,
                    kestrin::protect_invalid_isbns, kestrin::protect_invalid_labelled_hashes,
                    kestrin::protect_invalid_iso_durations, kestrin::protect_invalid_clocks,
                    kestrin::protect_invalid_zoned_clocks,
                    kestrin::protect_invalid_standalone_timezones,
                    kestrin::protect_invalid_bare_zoned_clocks, kestrin::protect_invalid_ipv4,
                    kestrin::protect_invalid_bracketed_ipv6_ports,
                    kestrin::protect_invalid_ipv6_prefixes, kestrin::protect_invalid_geo,
                    kestrin::protect_invalid_labelled_coordinates,
                    kestrin::protect_invalid_dms_coordinates, kestrin::protect_invalid_iso_dates,
                    kestrin::protect_invalid_iso_weeks, kestrin::protect_invalid_iso_ordinals,
                    kestrin::protect_unknown_iana_zones}) {
    w = step(w, hidden);
  }
  return kestrin::restore_protected(w, hidden);
}

template <class Run>
double ms_per_mib(const std::string& text, int rounds, Run&& run) {
  std::size_t sink = 0;
  const auto begin = bench::Clock::now();
  for (int r = 0; r < rounds; ++r) sink += run(text).size();
  const double seconds = bench::seconds_since(begin);
  if (sink == 0) std::printf("(empty output)\n");
  return seconds * 1000 / rounds / (static_cast<double>(text.size()) / (1 << 20));
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = bench::int_arg(argc, argv, 1, 3);
  if (rounds < 1) {
    std::fprintf(stderr, "usage: protection_bench [rounds]\n");
    return 2;
  }
  std::printf("%-10s %-9s %18s %18s\n", "size", "unclosed", "phase ms/MiB", "normalize ms/MiB");
  for (std::size_t kib : {64, 256, 1024, 4096}) {
    for (bool unclosed : {false, true}) {
      const std::string text = mixed_text(kib << 10, unclosed);
      double phase = ms_per_mib(text, rounds, protection_phase);
      double chain = ms_per_mib(text, rounds, [](const std::string& t) { return kestrin::normalize(t); });
      std::printf("%6zu KiB %-9s %18.1f %18.1f\n", kib, unclosed ? "yes" : "no", phase, chain);
    }
  }
  return 0;
}
