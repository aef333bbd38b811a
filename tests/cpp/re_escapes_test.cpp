// Every escape form PCRE2 knows, through the toolkit: each pattern finds
// exactly what PCRE2 alone finds in the same text, and what the case says.

#include <gtest/gtest.h>
#include <pcre2.h>

#include <memory>
#include <string>

#include "cases.hpp"
#include "kestrin/re.hpp"

namespace {

using kestrin::Match;

std::string bracketed(std::string_view text, const kestrin::Regex& regex) {
  return kestrin::sub(text, regex, [](const Match& m, std::string& out) {
    out.append("[").append(m.str()).append("]");
  });
}

// The matches of PCRE2 alone: the pattern compiled with the toolkit's options
// and searched left to right with no prefilter.
std::string bracketed_by_pcre2(std::string_view text, const std::string& pattern) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  const uint32_t options = PCRE2_UTF | PCRE2_DOLLAR_ENDONLY | PCRE2_NEVER_UCP | PCRE2_NEVER_BACKSLASH_C;
  std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)> code(
      pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options, &error, &offset,
                    nullptr),
      &pcre2_code_free);
  if (!code) return "<PCRE2 refuses the pattern>";
  std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
      pcre2_match_data_create_from_pattern(code.get(), nullptr), &pcre2_match_data_free);
  std::string out;
  size_t pos = 0, last = 0;
  while (pos <= text.size() &&
         pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), pos, 0, data.get(),
                     nullptr) > 0) {
    const PCRE2_SIZE* found = pcre2_get_ovector_pointer(data.get());
    out.append(text.substr(last, found[0] - last)).append("[");
    out.append(text.substr(found[0], found[1] - found[0])).append("]");
    last = found[1];
    pos = found[1] > found[0] ? found[1] : found[1] + 1;
  }
  return out.append(text.substr(last));
}

class Escapes : public ::testing::TestWithParam<cases::Case> {};

TEST_P(Escapes, MatchWhatPcre2Matches) {
  const auto& f = GetParam().fields;
  ASSERT_EQ(f.size(), 4u);
  const kestrin::Regex regex = f[0] == "compile_i" ? kestrin::compile_i(f[1]) : kestrin::compile(f[1]);
  EXPECT_EQ(bracketed(f[2], regex), f[3]) << f[1];
  // compile_i is defined by its rewrite (ASCII letters in either case), and
  // these patterns hold no shorthand for compile to rewrite.
  EXPECT_EQ(bracketed_by_pcre2(f[2], f[0] == "compile_i" ? regex.rewritten() : f[1]), f[3]) << f[1];
}

INSTANTIATE_TEST_SUITE_P(Cases, Escapes, ::testing::ValuesIn(cases::load("re_escapes")),
                         cases::case_name<::testing::TestParamInfo<cases::Case>>);

}  // namespace
