// The sentence splitter and the tokenizer: their character classes and
// abbreviation sets, their results on tables of cases, and the slice property
// (every span's text is the input bytes between its offsets) over random text
// and over a real corpus.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cases.hpp"
#include "pallaso/abbrev.hpp"
#include "pallaso/chars.hpp"
#include "pallaso/sentences.hpp"
#include "pallaso/tokens.hpp"

namespace {

using pallaso::Substring;

std::string yes_no(bool b) { return b ? "true" : "false"; }

// Case: function TAB input TAB expected.
std::string run_char_function(const std::string& function, const std::string& input) {
  if (function == "is_upper_one") return yes_no(pallaso::is_upper_one(input));
  if (function == "is_lower_alpha") return yes_no(pallaso::is_lower_alpha(input));
  if (function == "lower_ascii_ukrainian") return pallaso::lower_ascii_ukrainian(input);
  if (function == "is_known") return yes_no(pallaso::is_known(input));
  if (function == "LEADING_PAIRS") return yes_no(pallaso::LEADING_PAIRS().contains(input));
  if (function == "PAIRS") return yes_no(pallaso::PAIRS().contains(input));
  if (function == "LEADING") return yes_no(pallaso::LEADING().contains(input));
  if (function == "TRAILING") return yes_no(pallaso::TRAILING().contains(input));
  if (function == "INITIALS") return yes_no(pallaso::INITIALS().contains(input));
  if (function == "OTHER") return yes_no(pallaso::OTHER().contains(input));
  if (function == "can_follow_abbreviation") return yes_no(pallaso::can_follow_abbreviation(input));
  if (function == "is_article_abbrev_right") return yes_no(pallaso::is_article_abbrev_right(input));
  if (function == "codepoints") {
    std::string out;
    for (const pallaso::Cp& cp : pallaso::codepoints(input)) {
      out += (out.empty() ? "" : " ") + std::to_string(cp.start) + "-" + std::to_string(cp.end);
    }
    return out;
  }
  ADD_FAILURE() << "unknown function " << function;
  return {};
}

class CharCases : public testing::TestWithParam<cases::Case> {};

TEST_P(CharCases, Holds) {
  const auto& f = GetParam().fields;
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(run_char_function(f[0], f[1]), f[2]) << f[0] << "(" << f[1] << ")";
}

INSTANTIATE_TEST_SUITE_P(Pallaso, CharCases, testing::ValuesIn(cases::load("pallaso_chars")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

// Spans as "start end text", one field each; "-" stands for no span.
std::vector<std::string> describe(const std::vector<Substring>& spans) {
  std::vector<std::string> out;
  for (const Substring& s : spans) {
    out.push_back(std::to_string(s.start) + " " + std::to_string(s.end) + " " + std::string(s.text));
  }
  if (out.empty()) out.push_back("-");
  return out;
}

// Case: input TAB span TAB span ...
class SplitCases : public testing::TestWithParam<cases::Case> {};
class TokenizeCases : public testing::TestWithParam<cases::Case> {};

void expect_spans(const cases::Case& c, const std::vector<Substring>& spans) {
  const std::vector<std::string> expected(c.fields.begin() + 1, c.fields.end());
  EXPECT_EQ(describe(spans), expected) << "input: " << c.fields[0];
}

TEST_P(SplitCases, Holds) {
  expect_spans(GetParam(), pallaso::split_sentences(GetParam().fields[0]));
}

TEST_P(TokenizeCases, Holds) { expect_spans(GetParam(), pallaso::tokenize(GetParam().fields[0])); }

INSTANTIATE_TEST_SUITE_P(Pallaso, SplitCases, testing::ValuesIn(cases::load("split_sentences")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);
INSTANTIATE_TEST_SUITE_P(Pallaso, TokenizeCases, testing::ValuesIn(cases::load("tokenize")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

// Every span is the input between its offsets, spans go forward without
// overlapping, and none is empty or starts or ends with white space; tokens
// hold no white space and cover every other code point.
void expect_slices(const std::string& text) {
  const auto check = [&](const std::vector<Substring>& spans, const char* what) {
    std::size_t previous_end = 0;
    for (const Substring& s : spans) {
      ASSERT_LE(previous_end, s.start) << what;
      ASSERT_LT(s.start, s.end) << what;
      ASSERT_LE(s.end, text.size()) << what;
      ASSERT_EQ(s.text, std::string_view(text).substr(s.start, s.end - s.start)) << what;
      ASSERT_EQ(pallaso::trim_view(s.text).second, s.text) << what;
      previous_end = s.end;
    }
  };
  check(pallaso::split_sentences(text), "split_sentences");
  const std::vector<Substring> tokens = pallaso::tokenize(text);
  check(tokens, "tokenize");
  std::size_t covered = 0;
  for (const Substring& t : tokens) {
    for (const pallaso::Cp& cp : pallaso::codepoints(t.text)) ASSERT_FALSE(pallaso::is_space(cp.ch));
    for (const pallaso::Cp& cp : pallaso::codepoints(text.substr(covered, t.start - covered))) {
      ASSERT_TRUE(pallaso::is_space(cp.ch)) << "token gap holds a non-space at " << covered + cp.start;
    }
    covered = t.end;
  }
}

// Random texts drawn from the characters the rules look at.
TEST(PallasoSlices, RandomText) {
  const std::vector<std::string> alphabet = {
      "а", "Б", "ї", "Є", "ґ", "ё", "x", "Y", "7", "0", " ", " ", "\n", "\t", "\u00A0", ".", ".",
      "!", "?", "…", ";", ":", "-", "–", "—", "(", ")", "\"", "'", "’", "«", "»", "„", "”", "@",
      "#", "№", "/", "\\", ",", "=", "*", "_", "Σ", "ω", "Å", "€", "😀", "ст", "м", "т", "д", "Дж",
      "http://", "https://", "yahoo", "км", "==", "а)", "IV",
      "\xD1", "\xFF"};  // malformed bytes: the walk must still slice at byte boundaries it saw
  std::mt19937 rng(14);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(0, 60);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (int n = length(rng); n > 0; --n) text += alphabet[pick(rng)];
    SCOPED_TRACE(text);
    expect_slices(text);
  }
}

TEST(PallasoSlices, RealCorpus) {
  const std::filesystem::path path =
      std::filesystem::path(ORVELA_CASES_DIR) / ".." / ".." / ".." / "shared" / "corpus" / "uk-real.txt";
  std::ifstream in(path, std::ios::binary);
  if (!in) GTEST_SKIP() << "no corpus at " << path;
  std::stringstream buffer;
  buffer << in.rdbuf();
  expect_slices(buffer.str());
}

}  // namespace
