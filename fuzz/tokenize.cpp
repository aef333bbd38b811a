// The tokenizer: every token slices the input, in order.
#include "harness.hpp"
#include "pallaso/tokens.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::as_text(data, size);
  if (kestrin::is_valid_utf8(text)) fuzz::expect_pieces("tokenize", text, pallaso::tokenize(text));
  return 0;
}
