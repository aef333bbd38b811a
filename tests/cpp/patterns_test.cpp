#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cases.hpp"
#include "kestrin/patterns.hpp"
#include "kestrin/re.hpp"

namespace {

using Args = std::vector<std::string>;

const std::map<std::string, std::string_view, std::less<>>& fragments() {
  static const std::map<std::string, std::string_view, std::less<>> table = {
      {"UKRAINIAN_LETTERS", kestrin::UKRAINIAN_LETTERS},
      {"UKRAINIAN_LOWERCASE", kestrin::UKRAINIAN_LOWERCASE},
      {"NO_LETTER_AFTER", kestrin::NO_LETTER_AFTER},
      {"NO_CYRILLIC_AFTER", kestrin::NO_CYRILLIC_AFTER},
      {"LEFT_CONTEXT", kestrin::LEFT_CONTEXT},
      {"SIGNED_NUMBER", kestrin::SIGNED_NUMBER},
      {"RANGE_DASH", kestrin::RANGE_DASH},
      {"NUMBER_END", kestrin::NUMBER_END},
      {"MULTIPLIER_WORDS", kestrin::MULTIPLIER_WORDS},
      {"MONTH_GENITIVE_ALT", kestrin::MONTH_GENITIVE_ALT},
      {"MONTH_FORMS_ALT", kestrin::MONTH_FORMS_ALT},
      {"SCRIPTURE_BOOK_ALT", kestrin::SCRIPTURE_BOOK_ALT},
  };
  return table;
}

const std::map<std::string, std::function<const std::string&()>, std::less<>>& alternations() {
  static const std::map<std::string, std::function<const std::string&()>, std::less<>> table = {
      {"UNIT_ALT", kestrin::UNIT_ALT},
      {"COUNTED_NOUN_ALT", kestrin::COUNTED_NOUN_ALT},
      {"CURRENCY_CODE_ALT", kestrin::CURRENCY_CODE_ALT},
      {"CURRENCY_TOKEN_ALT", kestrin::CURRENCY_TOKEN_ALT},
      {"TICKER_ALT", kestrin::TICKER_ALT},
      {"RECOGNIZED_TICKER_ALT", kestrin::RECOGNIZED_TICKER_ALT},
      {"ACRONYM_ALT", kestrin::ACRONYM_ALT},
      {"COUNTED_OBLIQUE_ALT", kestrin::COUNTED_OBLIQUE_ALT},
      {"ATOMIC_UNIT_ALT", kestrin::ATOMIC_UNIT_ALT},
      {"SCALE_ABBREVIATION_ALT", kestrin::SCALE_ABBREVIATION_ALT},
      {"ORDINAL_TRIGGER_ALT", kestrin::ORDINAL_TRIGGER_ALT},
      {"MATCH_WORD_ALT", kestrin::MATCH_WORD_ALT},
  };
  return table;
}

const std::map<std::string, std::function<const kestrin::Regex&()>, std::less<>>& patterns() {
  static const std::map<std::string, std::function<const kestrin::Regex&()>, std::less<>> table = {
      {"MEASUREMENTS_RE", kestrin::MEASUREMENTS_RE},
      {"COUNTED_NOUNS_RE", kestrin::COUNTED_NOUNS_RE},
      {"DATE_SPELLED_RE", kestrin::DATE_SPELLED_RE},
      {"DATE_DAY_RANGE_RE", kestrin::DATE_DAY_RANGE_RE},
      {"SYMBOL_CURRENCY_PREFIX_RE", kestrin::SYMBOL_CURRENCY_PREFIX_RE},
      {"SYMBOL_CURRENCY_SUFFIX_RE", kestrin::SYMBOL_CURRENCY_SUFFIX_RE},
      {"AMBIGUOUS_NUMERIC_DATE_RE", kestrin::AMBIGUOUS_NUMERIC_DATE_RE},
      {"MALFORMED_SCIENTIFIC_RE", kestrin::MALFORMED_SCIENTIFIC_RE},
      {"IEEE_REVISION_RE", kestrin::IEEE_REVISION_RE},
      {"ISBN_CANDIDATE_RE", kestrin::ISBN_CANDIDATE_RE},
      {"LABELLED_HASH_CANDIDATE_RE", kestrin::LABELLED_HASH_CANDIDATE_RE},
      {"CLOCK_CANDIDATE_RE", kestrin::CLOCK_CANDIDATE_RE},
      {"IANA_ZONE_RE", kestrin::IANA_ZONE_RE},
      {"IPV4_CANDIDATE_RE", kestrin::IPV4_CANDIDATE_RE},
      {"GEO_URI_CANDIDATE_RE", kestrin::GEO_URI_CANDIDATE_RE},
      {"ISO_DATE_RE", kestrin::ISO_DATE_RE},
      {"ISO_WEEK_RE", kestrin::ISO_WEEK_RE},
      {"ISO_ORDINAL_DATE_RE", kestrin::ISO_ORDINAL_DATE_RE},
  };
  return table;
}

template <class Map>
const typename Map::mapped_type& lookup(const Map& map, const std::string& name) {
  auto it = map.find(name);
  if (it == map.end()) throw std::invalid_argument("unknown name " + name);
  return it->second;
}

// The alternatives of an alternation, split at each '|' that no backslash
// escapes; an enclosing "(?:...)" is dropped first.
std::size_t alternative_count(std::string_view alt) {
  if (alt.starts_with("(?:") && alt.ends_with(")")) alt = alt.substr(3, alt.size() - 4);
  std::size_t count = 1;
  for (std::size_t i = 0; i < alt.size(); ++i) {
    if (alt[i] == '\\') ++i;
    else if (alt[i] == '|') ++count;
  }
  return count;
}

// A template with {NAME} slots filled by the fragments and alternations.
std::string filled(std::string text) {
  for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
    const std::size_t close = text.find('}', open);
    const std::string name = text.substr(open + 1, close - open - 1);
    std::string value;
    if (auto f = fragments().find(name); f != fragments().end()) value = f->second;
    else if (auto a = alternations().find(name); a != alternations().end()) value = a->second();
    else continue;  // a quantifier such as {0,5}
    text.replace(open, close - open + 1, value);
    open += value.size() - 1;
  }
  return text;
}

std::string first_match(const kestrin::Regex& regex, const std::string& text) {
  std::optional<std::string> groups;
  kestrin::each(text, regex, [&](const kestrin::Match& m) {
    if (groups) return;
    groups.emplace();
    for (std::size_t i = 0; i < m.size(); ++i) {
      if (i > 0) *groups += '|';
      *groups += m.matched(i) ? std::string(m[i]) : "<unset>";
    }
  });
  return groups.value_or("<none>");
}

// Each kind of case: the arguments between the kind and the expected value.
const std::map<std::string, std::function<std::string(const Args&)>, std::less<>>& kinds() {
  static const std::map<std::string, std::function<std::string(const Args&)>, std::less<>> table = {
      {"fragment", [](const Args& a) { return std::string(lookup(fragments(), a.at(0))); }},
      {"regex_alternation",
       [](const Args& a) { return kestrin::regex_alternation({a.begin(), a.end()}); }},
      {"alt_count",
       [](const Args& a) { return std::to_string(alternative_count(lookup(alternations(), a.at(0))())); }},
      {"alt_bytes", [](const Args& a) { return std::to_string(lookup(alternations(), a.at(0))().size()); }},
      {"alt_text", [](const Args& a) { return lookup(alternations(), a.at(0))(); }},
      {"alt_prefix",
       [](const Args& a) { return lookup(alternations(), a.at(0))().substr(0, a.at(1).size()); }},
      {"alt_suffix",
       [](const Args& a) {
         const std::string& alt = lookup(alternations(), a.at(0))();
         return alt.substr(alt.size() - std::min(alt.size(), a.at(1).size()));
       }},
      {"pattern_text", [](const Args& a) { return lookup(patterns(), a.at(0))().pattern(); }},
      {"first_match", [](const Args& a) { return first_match(lookup(patterns(), a.at(0))(), a.at(1)); }},
  };
  return table;
}

// The expected value of a case, with template slots filled for pattern_text.
std::string expected(const cases::Case& c) {
  return c.fields.front() == "pattern_text" ? filled(c.fields.back()) : c.fields.back();
}

class Patterns : public ::testing::TestWithParam<cases::Case> {};

TEST_P(Patterns, Hold) {
  const cases::Case& c = GetParam();
  ASSERT_GE(c.fields.size(), 2u) << "line " << c.line;
  auto kind = kinds().find(c.fields.front());
  ASSERT_NE(kind, kinds().end()) << "unknown kind on line " << c.line;
  // alt_prefix / alt_suffix compare against the expected text itself.
  Args args(c.fields.begin() + 1, c.fields.end() - 1);
  if (c.fields.front() == "alt_prefix" || c.fields.front() == "alt_suffix") args.push_back(c.fields.back());
  EXPECT_EQ(kind->second(args), expected(c)) << c.fields.front() << " on line " << c.line;
}

INSTANTIATE_TEST_SUITE_P(Cases, Patterns, ::testing::ValuesIn(cases::load("patterns")),
                         cases::case_name<::testing::TestParamInfo<cases::Case>>);

}  // namespace
