// Protected tokens: their shape for any count, and the restore.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "kestrin/passes.hpp"
#include "kestrin/text.hpp"

namespace {

bool private_use(char32_t c) {
  return (c >= 0xE000 && c <= 0xF8FF) || (c >= 0xF0000 && c <= 0xFFFFD) ||
         (c >= 0x100000 && c <= 0x10FFFD);
}

std::u32string code_points(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) out += kestrin::next_cp(text, i);
  return out;
}

TEST(ProtectedToken, FirstTokensFollowTheIndex) {
  EXPECT_EQ(code_points(kestrin::Protected::token(0)), U"\uE000\uE100\uE001");
  EXPECT_EQ(code_points(kestrin::Protected::token(1)), U"\uE000\uE101\uE001");
  EXPECT_EQ(code_points(kestrin::Protected::token(6143)), U"\uE000\uF8FF\uE001");
  EXPECT_EQ(code_points(kestrin::Protected::token(6144)), U"\uE000\U000F0000\uE001");
}

// Past U+F8FF a middle character would leave the private-use area, where the
// Unicode clean-up folds U+FF0B and U+FF0D into '+' and '-'.
TEST(ProtectedToken, EveryCodePointIsPrivateUseForAnyCount) {
  for (std::size_t n = 0; n <= 1'100'000; ++n) {
    std::u32string token = code_points(kestrin::Protected::token(n));
    ASSERT_GE(token.size(), 3u) << n;
    ASSERT_EQ(token.front(), U'\uE000') << n;
    ASSERT_EQ(token.back(), U'\uE001') << n;
    for (std::size_t i = 1; i + 1 < token.size(); ++i) {
      ASSERT_TRUE(private_use(token[i]) && token[i] > 0xE0FF) << n;
    }
  }
  std::u32string huge = code_points(kestrin::Protected::token(~std::size_t{0}));
  for (char32_t c : huge) EXPECT_TRUE(private_use(c));
}

// Distinct tokens: every one of many entries comes back as its own text.
TEST(ProtectedToken, ManyEntriesRestoreToTheirOwnText) {
  kestrin::Protected hidden;
  std::string text, expected;
  for (std::size_t n = 0; n < 150'000; ++n) {
    std::string saved = std::to_string(n) + ";";
    text += hidden.protect(std::string_view(saved));
    expected += saved;
  }
  EXPECT_EQ(kestrin::restore_protected(text, hidden), expected);
}

TEST(ProtectedToken, RestoreNestedEmptyCopiedAndRemoved) {
  kestrin::Protected hidden;
  std::string code = hidden.protect(std::string_view("`a  b`"));
  std::string link = hidden.protect("x " + code + " y");
  std::string empty = hidden.protect(std::string_view(""));
  std::string gone = hidden.protect(std::string_view("lost"));
  EXPECT_EQ(kestrin::restore_protected("[" + link + "](" + empty + ") " + link, hidden),
            "[x `a  b` y]() x `a  b` y");
  EXPECT_EQ(kestrin::restore_protected("plain", hidden), "plain");
  // Only tokens this list made: not a leading zero digit, not a later index.
  for (std::string_view other : {"\uE000\uE100\uE101\uE001", "\uE000\uE1FF\uE001", "\uE000\uE001"})
    EXPECT_EQ(kestrin::restore_protected(other, hidden), other);
  EXPECT_EQ(kestrin::restore_protected("none", kestrin::Protected{}), "none");
}

TEST(ProtectedToken, CallersOwnTokenStartsAreHidden) {
  kestrin::Protected hidden;
  std::string own = "\uE000\uE100\uE001 \uE000";
  std::string hidden_text = hidden.hide_token_starts(own);
  EXPECT_EQ(hidden_text.find(kestrin::Protected::token(0) + "\uE100"), 0u);
  std::string later = hidden.protect(std::string_view("$"));
  EXPECT_EQ(kestrin::restore_protected(hidden_text + later, hidden), own + "$");
  kestrin::Protected untouched;
  EXPECT_EQ(untouched.hide_token_starts("текст"), "текст");
  EXPECT_EQ(untouched.size(), 0u);
}

}  // namespace
