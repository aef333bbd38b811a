#pragma once

// normalize_with: the whole chain of the normalizer, top to bottom, with the
// gate of every step (pipeline.cpp). The passes themselves are listed in
// passes.hpp, the gates in gates.hpp.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kestrin/options.hpp"
#include "kestrin/passes.hpp"

namespace kestrin {

// The passes the chain calls, one member per pass of KESTRIN_PASSES (each a
// std::function of the pass's own signature); real_passes() holds the real
// ones. Tests copy it and swap single members for doubles, to see what
// reaches a step and to shape the text the later gates see.
struct PassTable {
#define KESTRIN_PASS_MEMBER(name, parameters) std::function<std::string parameters> name;
  KESTRIN_PASSES(KESTRIN_PASS_MEMBER)
#undef KESTRIN_PASS_MEMBER

  // Every gate open: each gated step runs as if its pre-check had passed
  // (options still decide), and the numeric block runs on every line. A
  // gate only saves time, so the output must be the same; tests and the
  // benchmark check that on real text.
  bool open_every_gate = false;
  // Every line read whole, a long one too, not a stretch of sentences at a
  // time. The stretches only save time: the benchmark checks that a long
  // line reads the same either way.
  bool whole_lines = false;
};

// Calls visit(name, member) for every pass member of `table`, in chain
// order: a test or a benchmark wraps every step in a decorator of its own
// this way.
template <class Visit>
void for_each_step(PassTable& table, Visit&& visit) {
#define KESTRIN_VISIT_STEP(name, parameters) visit(std::string_view(#name), table.name);
  KESTRIN_PASSES(KESTRIN_VISIT_STEP)
#undef KESTRIN_VISIT_STEP
}

// The real passes; built once, shared read-only.
const PassTable& real_passes();

// The text in its spoken form under the given options.
std::string normalize_with(std::string_view text, const NormalizeOptions& options,
                           const PassTable& passes = real_passes());

// normalize_with under preset default / under the given preset.
std::string normalize(std::string_view text);
std::string normalize_preset(std::string_view text, Preset preset);

}  // namespace kestrin
