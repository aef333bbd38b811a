// Latin to Cyrillic transliteration.
#include "harness.hpp"
#include "kestrin/passes.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::as_text(data, size);
  const std::string out = kestrin::transliterate_to_cyrillic(text);
  if (kestrin::is_valid_utf8(text)) fuzz::expect_utf8("transliterate_to_cyrillic", out);
  return 0;
}
