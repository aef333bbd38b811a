// The tokenizer: every token slices the input, in order.
#include "harness.hpp"
#include "pallaso/tokens.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::as_text(data, size);
  if (!kestrin::is_valid_utf8(text)) return 0;
  std::size_t last = 0;
  for (const auto& piece : pallaso::tokenize(text)) {
    fuzz::expect_slice("tokenize", text, piece.start, piece.end, piece.text);
    if (piece.start < last || piece.text.empty()) fuzz::fail("tokenize", "tokens overlap or are empty");
    last = piece.end;
  }
  return 0;
}
