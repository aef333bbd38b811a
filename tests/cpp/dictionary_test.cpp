// The dictionary of word forms: what a word can be (part of speech, gender,
// number, cases, verb form) and which words it is a form of, read from the
// embedded table.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cases.hpp"
#include "kestrin/dictionary.hpp"

namespace {

using kestrin::PartOfSpeech;
using kestrin::VerbForm;

std::string reading_text(const kestrin::WordReading& r) {
  static constexpr const char* VERB_FORMS[] = {"", "infinitive", "finite", "past", "imperative",
                                               "impersonal", "participle", "adverbial"};
  static constexpr const char* CASES[] = {"nom", "gen", "dat", "acc", "ins", "loc"};
  const char gender = r.gender == kestrin::Gender::feminine ? 'f' : r.gender == kestrin::Gender::neuter ? 'n' : 'm';
  std::string out;
  switch (r.pos) {
    case PartOfSpeech::verb: return std::string("verb.") + VERB_FORMS[static_cast<int>(r.verb)];
    case PartOfSpeech::other: return "other";
    case PartOfSpeech::noun:
      out = std::string("noun.") + gender + (r.plural ? ".pl" : ".sg");
      break;
    case PartOfSpeech::adjective:
      out = r.verb == VerbForm::participle ? "adj.participle" : "adj";
      out += r.plural ? std::string(".pl") : std::string(".") + gender + ".sg";
      break;
  }
  out += ':';
  for (int c = 0; c < 6; ++c) {
    if (r.cases & (1u << c)) {
      if (out.back() != ':') out += ',';
      out += CASES[c];
    }
  }
  return out;
}

std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t space = std::min(text.find(' ', at), text.size());
    out.push_back(text.substr(at, space - at));
    at = space + 1;
  }
  std::sort(out.begin(), out.end());
  return out;
}

// word, its readings ("-" when unknown); is_verb_form agrees with them.
class Dictionary : public testing::TestWithParam<cases::Case> {};
TEST_P(Dictionary, Case) {
  const cases::Case& c = GetParam();
  ASSERT_EQ(c.fields.size(), 2u) << "case file line " << c.line;
  const kestrin::WordReadings readings = kestrin::dictionary_readings(c.fields[0]);
  std::vector<std::string> got;
  bool verb = false;
  for (const kestrin::WordReading& r : readings) {
    got.push_back(reading_text(r));
    verb |= r.pos == PartOfSpeech::verb && r.verb != VerbForm::adverbial;
  }
  std::sort(got.begin(), got.end());
  const std::vector<std::string> expected = c.fields[1] == "-" ? std::vector<std::string>{} : words_of(c.fields[1]);
  EXPECT_EQ(got, expected) << "case file line " << c.line;
  EXPECT_EQ(readings.empty(), expected.empty()) << "case file line " << c.line;
  EXPECT_EQ(kestrin::is_verb_form(c.fields[0]), verb) << "case file line " << c.line;
}
INSTANTIATE_TEST_SUITE_P(Cases, Dictionary, testing::ValuesIn(cases::load("dictionary")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

// word, its lemmas ("-" when unknown); each is found by contains.
class DictionaryLemmas : public testing::TestWithParam<cases::Case> {};
TEST_P(DictionaryLemmas, Case) {
  const cases::Case& c = GetParam();
  ASSERT_EQ(c.fields.size(), 2u) << "case file line " << c.line;
  const kestrin::WordLemmas lemmas = kestrin::dictionary_lemmas(c.fields[0]);
  std::vector<std::string> got(lemmas.begin(), lemmas.end());
  std::sort(got.begin(), got.end());
  const std::vector<std::string> expected = c.fields[1] == "-" ? std::vector<std::string>{} : words_of(c.fields[1]);
  EXPECT_EQ(got, expected) << "case file line " << c.line;
  for (const std::string& lemma : expected) EXPECT_TRUE(lemmas.contains(lemma)) << lemma << ", case file line " << c.line;
}
INSTANTIATE_TEST_SUITE_P(Cases, DictionaryLemmas, testing::ValuesIn(cases::load("dictionary_lemmas")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

}  // namespace
