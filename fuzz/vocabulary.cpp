// The vocabulary parsers; a vocabulary that parses is then used to
// normalize its own text.
#include "harness.hpp"
#include "kestrin/options.hpp"
#include "kestrin/pipeline.hpp"
#include "kestrin/vocabulary.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::as_text(data, size);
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
