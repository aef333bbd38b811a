// The vocabulary parsers, and where a text that is not UTF-8 first goes
// wrong; a vocabulary that parses is then used to normalize its own text.
#include "harness.hpp"
#include "kestrin/options.hpp"
#include "kestrin/pipeline.hpp"
#include "kestrin/vocabulary.hpp"

namespace {

// The first fault a loader reports for a file of these bytes: there exactly
// when the text is not UTF-8, after a prefix that is, at most three bytes
// long, and at the end of the text when the text ends too soon.
void expect_first_fault(std::string_view text) {
  const auto fault = kestrin::first_utf8_fault(text);
  if (fault.has_value() == kestrin::is_valid_utf8(text)) fuzz::fail("first_utf8_fault", "disagrees with is_valid_utf8");
  if (!fault) return;
  if (fault->start >= fault->end || fault->end > text.size() || fault->end - fault->start > 3)
    fuzz::fail("first_utf8_fault", "range out of the text");
  if (!kestrin::is_valid_utf8(text.substr(0, fault->start))) fuzz::fail("first_utf8_fault", "not the first fault");
  if (fault->reason == "unexpected end of data" && fault->end != text.size())
    fuzz::fail("first_utf8_fault", "end of data before the end");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::as_text(data, size);
  expect_first_fault(text);
  const auto words = kestrin::parse_asr_vocabulary(text);
  const auto vocabulary = kestrin::parse_vocabulary(text);
  if (!vocabulary.ok()) {
    fuzz::expect_utf8("vocabulary error", vocabulary.error->display());
    return 0;
  }
  if (!kestrin::is_valid_utf8(text)) return 0;
  kestrin::NormalizeOptions options = kestrin::NormalizeOptions::preset(kestrin::Preset::Default);
  options.vocabulary = vocabulary.value;
  if (words.ok()) options.asr_vocabulary = words.value;
  fuzz::expect_utf8("normalize_with a vocabulary", kestrin::normalize_with(text, options));
  return 0;
}
