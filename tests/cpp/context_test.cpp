// The agreement passes: counted nouns, case government, ordinal triggers and
// numeric compounds, one table of cases each.

#include <gtest/gtest.h>

#include <string>

#include "cases.hpp"
#include "kestrin/passes.hpp"

namespace {

using TextPass = std::string (*)(std::string_view);

void expect_pass(TextPass pass, const cases::Case& c) {
  ASSERT_EQ(c.fields.size(), 2u) << "case file line " << c.line;
  EXPECT_EQ(pass(c.fields[0]), c.fields[1]) << "case file line " << c.line;
}

class NormalizeCountedNounContext : public testing::TestWithParam<cases::Case> {};
TEST_P(NormalizeCountedNounContext, Case) { expect_pass(kestrin::normalize_counted_noun_context, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Cases, NormalizeCountedNounContext,
                         testing::ValuesIn(cases::load("normalize_counted_noun_context")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

class NormalizeCaseContext : public testing::TestWithParam<cases::Case> {};
TEST_P(NormalizeCaseContext, Case) { expect_pass(kestrin::normalize_case_context, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Cases, NormalizeCaseContext, testing::ValuesIn(cases::load("normalize_case_context")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

class NormalizeCountedNouns : public testing::TestWithParam<cases::Case> {};
TEST_P(NormalizeCountedNouns, Case) { expect_pass(kestrin::normalize_counted_nouns, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Cases, NormalizeCountedNouns, testing::ValuesIn(cases::load("normalize_counted_nouns")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

class NormalizeOrdinalTriggers : public testing::TestWithParam<cases::Case> {};
TEST_P(NormalizeOrdinalTriggers, Case) { expect_pass(kestrin::normalize_ordinal_triggers, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Cases, NormalizeOrdinalTriggers,
                         testing::ValuesIn(cases::load("normalize_ordinal_triggers")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

class NormalizeCompounds : public testing::TestWithParam<cases::Case> {};
TEST_P(NormalizeCompounds, Case) { expect_pass(kestrin::normalize_compounds, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Cases, NormalizeCompounds, testing::ValuesIn(cases::load("normalize_compounds")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

}  // namespace
