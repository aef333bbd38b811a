// Long and odd inputs (tests/cases/pathological.tsv) through every text
// entry point: normalize_with under each preset, the uncertainty report, the
// sentence splitter, the tokenizer and the stand-alone passes. The outputs
// must be UTF-8 and free of private-use characters the input did not hold (a
// hidden piece that never came back); spans must slice the input; where a
// case gives it, every preset's output ends as expected. A run that
// a pattern re-reads from every position shows here as a test that takes
// minutes rather than moments.

#include <gtest/gtest.h>
#include <utf8proc.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "cases.hpp"
#include "code_points.hpp"
#include "kestrin/passes.hpp"
#include "kestrin/pipeline.hpp"
#include "kestrin/uncertainty.hpp"
#include "pallaso/sentences.hpp"
#include "pallaso/tokens.hpp"

namespace {

// The private-use characters of `text`; false when it is not UTF-8.
bool private_use_of(std::string_view text, std::set<utf8proc_int32_t>& found) {
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  for (std::size_t i = 0; i < text.size();) {
    utf8proc_int32_t c = 0;
    const utf8proc_ssize_t length = utf8proc_iterate(bytes + i, static_cast<utf8proc_ssize_t>(text.size() - i), &c);
    if (length <= 0) return false;
    if ((c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000) found.insert(c);
    i += static_cast<std::size_t>(length);
  }
  return true;
}

void expect_sound(std::string_view name, std::string_view input, std::string_view output) {
  std::set<utf8proc_int32_t> before, after;
  ASSERT_TRUE(private_use_of(input, before));
  ASSERT_TRUE(private_use_of(output, after)) << name << ": output is not UTF-8";
  for (utf8proc_int32_t c : after) EXPECT_TRUE(before.contains(c)) << name << ": private-use U+" << std::hex << c;
}

bool on_boundary(std::string_view text, std::size_t offset) {
  return offset >= text.size() || (static_cast<unsigned char>(text[offset]) & 0xC0) != 0x80;
}

template <class Span>
void expect_slice(std::string_view name, std::string_view input, std::size_t start, std::size_t end,
                  const Span& text) {
  ASSERT_LE(start, end) << name;
  ASSERT_LE(end, input.size()) << name;
  EXPECT_TRUE(on_boundary(input, start) && on_boundary(input, end)) << name;
  EXPECT_EQ(input.substr(start, end - start), text) << name;
}

class Pathological : public testing::TestWithParam<cases::Case> {};

TEST_P(Pathological, SoundOutput) {
  const auto& f = GetParam().fields;
  ASSERT_TRUE(f.size() == 3u || f.size() == 4u);
  const std::string unit = cases::expand_code_points(f[0]);
  std::string input;
  for (int i = std::stoi(f[1]); i > 0; --i) input += unit;
  input += cases::expand_code_points(f[2]);

  for (std::size_t p = 0; p < kestrin::ChoiceTraits<kestrin::Preset>::names.size(); ++p) {
    const auto preset = static_cast<kestrin::Preset>(p);
    const kestrin::NormalizeOptions options = kestrin::NormalizeOptions::preset(preset);
    const std::string output = kestrin::normalize_with(input, options);
    expect_sound(kestrin::choice_name(preset), input, output);
    if (f.size() == 4u) {  // how the output ends: the text after a long run is still read
      const std::string end = cases::expand_code_points(f[3]);
      EXPECT_TRUE(output.ends_with(end)) << kestrin::choice_name(preset) << ": ..."
                                         << output.substr(output.size() - std::min(output.size(), end.size() + 40));
    }
    for (const auto& span : kestrin::flag_uncertain_impl(input, &options)) {
      expect_slice("flag_uncertain", input, span.start, span.end, span.text);
    }
  }
  for (const auto& span : kestrin::flag_uncertain_impl(input)) {
    expect_slice("flag_uncertain", input, span.start, span.end, span.text);
  }
  for (const auto& piece : pallaso::split_sentences(input)) {
    expect_slice("split_sentences", input, piece.start, piece.end, piece.text);
  }
  for (const auto& piece : pallaso::tokenize(input)) expect_slice("tokenize", input, piece.start, piece.end, piece.text);
  expect_sound("normalize_abbreviations", input, kestrin::normalize_abbreviations(input));
  expect_sound("expand_abbreviations", input, kestrin::expand_abbreviations(input));
  expect_sound("transliterate_to_cyrillic", input, kestrin::transliterate_to_cyrillic(input));
}

INSTANTIATE_TEST_SUITE_P(Cases, Pathological, testing::ValuesIn(cases::load("pathological")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

}  // namespace
