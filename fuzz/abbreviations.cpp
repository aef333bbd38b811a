// The stand-alone abbreviation passes.
#include "harness.hpp"
#include "kestrin/passes.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::as_text(data, size);
  const bool valid = kestrin::is_valid_utf8(text);
  const std::string normalized = kestrin::normalize_abbreviations(text);
  const std::string expanded = kestrin::expand_abbreviations(text);
  if (valid) {
    fuzz::expect_utf8("normalize_abbreviations", normalized);
    fuzz::expect_utf8("expand_abbreviations", expanded);
  }
  return 0;
}
