// The number functions: the first eight bytes are the number (and choose
// the case and the ordinal form), the rest is the text of digits.
#include "harness.hpp"
#include "kestrin/numbers.hpp"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint64_t n = 0;
  std::memcpy(&n, data, size < sizeof n ? size : sizeof n);
  const std::string_view rest = size > sizeof n ? fuzz::as_text(data + sizeof n, size - sizeof n) : std::string_view();
  fuzz::expect_utf8("number_to_words", kestrin::number_to_words(n));
  fuzz::expect_utf8("number_to_words_case", kestrin::number_to_words_case(n, static_cast<int>(n % 4)));
  fuzz::expect_utf8("ordinal_words", kestrin::ordinal_words(n, kestrin::ORDINAL_FORMS[n % kestrin::ORDINAL_FORMS.size()]));
  fuzz::expect_utf8("number_to_words_digit_by_digit", kestrin::number_to_words_digit_by_digit(rest));
  fuzz::expect_utf8("number_digits_or_words", kestrin::number_digits_or_words(rest));
  if (kestrin::is_valid_utf8(rest)) {
    const std::size_t dot = rest.find('.');
    if (dot != std::string_view::npos) {
      fuzz::expect_utf8("decimal_to_words_or_digits",
                        kestrin::decimal_to_words_or_digits(rest.substr(0, dot), rest.substr(dot + 1)));
    }
  }
  return 0;
}
