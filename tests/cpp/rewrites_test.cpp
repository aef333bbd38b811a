// The pipeline's own rewrites and protections, each called directly.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "cases.hpp"
#include "code_points.hpp"
#include "kestrin/passes.hpp"

namespace {

using Step = std::function<std::string(std::string_view)>;

template <std::string (*protect)(std::string_view, kestrin::Protected&)>
std::string with_fresh_list(std::string_view text) {
  kestrin::Protected hidden;
  std::string out = protect(text, hidden);
  EXPECT_EQ(kestrin::restore_protected(out, hidden), text);
  return out;
}

const std::map<std::string, Step, std::less<>> STEPS = {
    {"replace_greek_phrases", kestrin::replace_greek_phrases},
    {"strip_mediawiki_heading_markup", kestrin::strip_mediawiki_heading_markup},
    {"strip_markdown_heading_marks", kestrin::strip_markdown_heading_marks},
    {"normalize_video_resolutions", kestrin::normalize_video_resolutions},
    {"normalize_output_spacing", kestrin::normalize_output_spacing},
    {"protect_currency_symbols", with_fresh_list<kestrin::protect_currency_symbols>},
    {"protect_ambiguous_numeric_dates", with_fresh_list<kestrin::protect_ambiguous_numeric_dates>},
    {"normalize_math", kestrin::normalize_math},
    {"normalize_decimals", kestrin::normalize_decimals},
    {"normalize_negatives", kestrin::normalize_negatives},
    {"normalize_text_with_numbers", kestrin::normalize_text_with_numbers},
    {"normalize_overprecise_currency_decimals", kestrin::normalize_overprecise_currency_decimals},
};

// pass | input | expected
class OwnStep : public testing::TestWithParam<cases::Case> {};

TEST_P(OwnStep, Output) {
  const auto& f = GetParam().fields;
  ASSERT_EQ(f.size(), 3u);
  auto step = STEPS.find(f[0]);
  ASSERT_NE(step, STEPS.end()) << f[0];
  EXPECT_EQ(step->second(cases::expand_code_points(f[1])), cases::expand_code_points(f[2]));
}

INSTANTIATE_TEST_SUITE_P(PipelineRewrites, OwnStep, testing::ValuesIn(cases::load("pipeline_rewrites")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);
INSTANTIATE_TEST_SUITE_P(SmallNumeric, OwnStep, testing::ValuesIn(cases::load("small_numeric")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

}  // namespace
