// Protected text: the tokens that hide verbatim pieces from every pass, the
// option-driven protections of '$', '¥' and ambiguous numeric dates, and the
// final restore.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "kestrin/passes.hpp"
#include "kestrin/re.hpp"
#include "kestrin/text.hpp"

namespace kestrin {

namespace {

KESTRIN_REGEX(AMBIGUOUS_NUMERIC_DATE,
              compile(R"(\b(?:0?[1-9]|1[0-2])[./-](?:0?[1-9]|1[0-2])[./-](?:\d{2}|\d{4})\b)"))

constexpr char32_t TOKEN_START = 0xE000;
constexpr char32_t TOKEN_END = 0xE001;
constexpr std::string_view TOKEN_START_UTF8 = "\xEE\x80\x80";  // U+E000

// Token digits: the private-use code points after U+E0FF, in this order.
constexpr char32_t BMP_DIGITS = 0xE100, BMP_DIGITS_END = 0xF900;             // 6,144
constexpr char32_t PLANE15_DIGITS = 0xF0000, PLANE15_DIGITS_END = 0xFFFFE;   // 65,534
constexpr char32_t PLANE16_DIGITS = 0x100000, PLANE16_DIGITS_END = 0x10FFFE; // 65,534
constexpr std::size_t BMP_COUNT = BMP_DIGITS_END - BMP_DIGITS;
constexpr std::size_t PLANE15_COUNT = PLANE15_DIGITS_END - PLANE15_DIGITS;
constexpr std::size_t DIGIT_BASE = BMP_COUNT + 2 * PLANE15_COUNT;

char32_t digit_cp(std::size_t d) {
  if (d < BMP_COUNT) return BMP_DIGITS + static_cast<char32_t>(d);
  d -= BMP_COUNT;
  if (d < PLANE15_COUNT) return PLANE15_DIGITS + static_cast<char32_t>(d);
  return PLANE16_DIGITS + static_cast<char32_t>(d - PLANE15_COUNT);
}

// The value of a token digit, or DIGIT_BASE for any other character.
std::size_t digit_value(char32_t c) {
  if (c >= BMP_DIGITS && c < BMP_DIGITS_END) return c - BMP_DIGITS;
  if (c >= PLANE15_DIGITS && c < PLANE15_DIGITS_END) return BMP_COUNT + (c - PLANE15_DIGITS);
  if (c >= PLANE16_DIGITS && c < PLANE16_DIGITS_END)
    return BMP_COUNT + PLANE15_COUNT + (c - PLANE16_DIGITS);
  return DIGIT_BASE;
}

// Reads the token that starts at text[i] (at a U+E000). On success returns
// true, sets `index` and moves i past the token; otherwise leaves i alone.
bool read_token(std::string_view text, std::size_t& i, std::size_t& index) {
  std::size_t pos = i;
  next_cp(text, pos);  // U+E000
  std::size_t value = 0, digits = 0;
  while (pos < text.size()) {
    char32_t c = next_cp(text, pos);
    if (c == TOKEN_END) {
      if (digits == 0) return false;
      index = value;
      i = pos;
      return true;
    }
    // Only the digits token() writes: no leading zero, no overflow.
    std::size_t d = digit_value(c);
    if (d == DIGIT_BASE || (digits++ == 1 && value == 0)) return false;
    if (value > (SIZE_MAX - d) / DIGIT_BASE) return false;
    value = value * DIGIT_BASE + d;
  }
  return false;
}

// Appends `text` with every token of an entry below `limit` replaced by its
// saved text, itself expanded with the entries below its own index.
void expand_into(std::string& out, std::string_view text, const Protected& hidden,
                 std::size_t limit) {
  std::size_t copied = 0;
  for (std::size_t at = text.find(TOKEN_START_UTF8); at != std::string_view::npos;
       at = text.find(TOKEN_START_UTF8, at)) {
    std::size_t end = at, index = 0;
    if (read_token(text, end, index) && index < limit) {
      out.append(text, copied, at - copied);
      expand_into(out, hidden.saved(index), hidden, index);
      copied = at = end;
    } else {
      at += TOKEN_START_UTF8.size();
    }
  }
  out.append(text, copied);
}

}  // namespace

std::string Protected::token(std::size_t n) {
  std::array<char32_t, 4> digits{};
  std::size_t count = 0;
  do {
    digits[count++] = digit_cp(n % DIGIT_BASE);
    n /= DIGIT_BASE;
  } while (n != 0);
  std::string out;
  out.reserve(2 + 4 * (count + 1));
  append_cp(out, TOKEN_START);
  while (count != 0) append_cp(out, digits[--count]);
  append_cp(out, TOKEN_END);
  return out;
}

std::string Protected::protect(std::string&& saved) {
  std::string made = token(saved_.size());
  saved_.push_back(std::move(saved));
  return made;
}

std::string Protected::protect(std::string_view saved) { return protect(std::string(saved)); }

std::string Protected::hide_token_starts(std::string_view input) {
  if (input.find(TOKEN_START_UTF8) == std::string_view::npos) return std::string(input);
  return replace_substring(input, TOKEN_START_UTF8, protect(TOKEN_START_UTF8));
}

// One left-to-right pass: a token is replaced by its saved text, whose own
// (earlier) tokens are expanded in turn. This gives what replacing the
// tokens one entry at a time, last entry first, gives, in linear time.
std::string restore_protected(std::string_view text, const Protected& hidden) {
  if (hidden.size() == 0) return std::string(text);
  std::string out;
  out.reserve(text.size());
  expand_into(out, text, hidden, hidden.size());
  return out;
}

// Every '$' behind its own token, left to right, then every '¥'.
std::string protect_currency_symbols(std::string_view text, Protected& hidden) {
  std::string work(text);
  for (std::string_view sign : {std::string_view("$"), std::string_view("¥")}) {
    if (work.find(sign) == std::string::npos) continue;
    std::string out;
    out.reserve(work.size() + 16 * 8);
    std::size_t copied = 0;
    for (std::size_t at = work.find(sign); at != std::string::npos; at = work.find(sign, copied)) {
      out.append(work, copied, at - copied);
      out += hidden.protect(sign);
      copied = at + sign.size();
    }
    out.append(work, copied);
    work = std::move(out);
  }
  return work;
}

// Every date whose day and month could be swapped (03/04/2024).
std::string protect_ambiguous_numeric_dates(std::string_view text, Protected& hidden) {
  return sub(text, AMBIGUOUS_NUMERIC_DATE(), [&](const Match& m) { return hidden.protect(m.str()); });
}

}  // namespace kestrin
