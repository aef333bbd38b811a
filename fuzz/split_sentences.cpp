// The sentence splitter: every sentence slices the input, in order.
#include "harness.hpp"
#include "pallaso/sentences.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::as_text(data, size);
  if (kestrin::is_valid_utf8(text)) fuzz::expect_pieces("split_sentences", text, pallaso::split_sentences(text));
  return 0;
}
