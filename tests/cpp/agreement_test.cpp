// The agreement room: the count between the words before a number and the
// words after it, spelled in the case and gender they ask for.

#include <gtest/gtest.h>

#include <string>

#include "cases.hpp"
#include "kestrin/agreement.hpp"
#include "kestrin/agreement/rooms.hpp"
#include "kestrin/numbers.hpp"
#include "kestrin/text.hpp"

namespace {

// before, count, after, the count in words ("-" when nothing agrees).
class CountAgreement : public testing::TestWithParam<cases::Case> {};
TEST_P(CountAgreement, Case) {
  const cases::Case& c = GetParam();
  ASSERT_EQ(c.fields.size(), 4u) << "case file line " << c.line;
  const std::uint64_t n = kestrin::parse_u64(c.fields[1]);
  const auto agreement = kestrin::count_agreement(c.fields[0], n, c.fields[2]);
  const std::string got =
      agreement ? kestrin::count_words(n, agreement->grammatical_case, agreement->gender) : "-";
  EXPECT_EQ(got, c.fields[3]) << "case file line " << c.line;
}
INSTANTIATE_TEST_SUITE_P(Cases, CountAgreement, testing::ValuesIn(cases::load("agreement")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

// case, gender (m, f, n, pl), the ordinal of 5 in that form.
class OrdinalForm : public testing::TestWithParam<cases::Case> {};
TEST_P(OrdinalForm, Case) {
  const cases::Case& c = GetParam();
  ASSERT_EQ(c.fields.size(), 3u) << "case file line " << c.line;
  const auto grammatical_case = kestrin::parse_case(c.fields[0]);
  ASSERT_TRUE(grammatical_case) << "case file line " << c.line;
  const std::string& g = c.fields[1];
  const kestrin::Gender gender = g == "f" ? kestrin::Gender::feminine
                                 : g == "n" ? kestrin::Gender::neuter
                                            : kestrin::Gender::masculine;
  EXPECT_EQ(kestrin::ordinal_words(5, kestrin::ordinal_form(*grammatical_case, gender, g == "pl")),
            c.fields[2])
      << "case file line " << c.line;
}
INSTANTIATE_TEST_SUITE_P(Cases, OrdinalForm, testing::ValuesIn(cases::load("agreement_ordinal_forms")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

// question, a lower-case word, yes or no: the closed word classes of word
// facts, read from their tables.
class WordFact : public testing::TestWithParam<cases::Case> {};
TEST_P(WordFact, Case) {
  namespace agreement = kestrin::agreement;
  using kestrin::lexicon::FunctionUse;
  const cases::Case& c = GetParam();
  ASSERT_EQ(c.fields.size(), 3u) << "case file line " << c.line;
  const std::string& question = c.fields[0];
  const std::string& word = c.fields[1];
  bool got = false;
  if (question == "count") got = kestrin::function_word(word, FunctionUse::count);
  else if (question == "name") got = kestrin::function_word(word, FunctionUse::name);
  else if (question == "link") got = kestrin::function_word(word, FunctionUse::link);
  else if (question == "coordinating") got = kestrin::is_coordinating(word);
  else if (question == "copula") got = agreement::is_copula(word);
  else if (question == "year") got = agreement::is_year_word(word);
  else if (question == "month") got = agreement::is_month_genitive(word);
  else if (question == "multiplier") got = agreement::is_multiplier(word);
  else if (question == "ordinal") got = kestrin::is_ordinal_word(word);
  else FAIL() << "unknown question " << question << " on case file line " << c.line;
  EXPECT_EQ(got ? "yes" : "no", c.fields[2]) << "case file line " << c.line;
}
INSTANTIATE_TEST_SUITE_P(Cases, WordFact, testing::ValuesIn(cases::load("word_facts")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

}  // namespace
