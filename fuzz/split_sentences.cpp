// The sentence splitter: every sentence slices the input, in order.
#include "harness.hpp"
#include "pallaso/sentences.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::as_text(data, size);
  if (!kestrin::is_valid_utf8(text)) return 0;
  std::size_t last = 0;
  for (const auto& piece : pallaso::split_sentences(text)) {
    fuzz::expect_slice("split_sentences", text, piece.start, piece.end, piece.text);
    if (piece.start < last) fuzz::fail("split_sentences", "sentences overlap");
    last = piece.end;
  }
  return 0;
}
