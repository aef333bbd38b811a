// The uncertainty report, without options and under every preset: every
// span slices the input, and the spans come sorted and never twice.
#include "harness.hpp"
#include "kestrin/options.hpp"
#include "kestrin/uncertainty.hpp"

#include <utility>
#include <vector>

namespace {

void check(std::string_view text, const kestrin::NormalizeOptions* options) {
  const auto spans = kestrin::flag_uncertain_impl(text, options);
  for (std::size_t k = 0; k < spans.size(); ++k) {
    fuzz::expect_slice("flag_uncertain", text, spans[k].start, spans[k].end, spans[k].text);
    fuzz::expect_utf8("flag_uncertain reason", spans[k].reason);
    if (k > 0 && std::pair(spans[k - 1].start, spans[k - 1].end) >= std::pair(spans[k].start, spans[k].end)) {
      fuzz::fail("flag_uncertain", "spans unsorted or doubled");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::as_text(data, size);
  if (!kestrin::is_valid_utf8(text)) return 0;  // the module only ever passes UTF-8 here
  check(text, nullptr);
  for (std::size_t i = 0; i < kestrin::ChoiceTraits<kestrin::Preset>::names.size(); ++i) {
    const auto options = kestrin::NormalizeOptions::preset(static_cast<kestrin::Preset>(i));
    check(text, &options);
  }
  return 0;
}
