#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cases.hpp"
#include "kestrin/options.hpp"

namespace {

using kestrin::NormalizeOptions;

template <class E>
struct Tag {
  using type = E;
};

// Calls f with the tag of the choice enumeration whose label is `label`.
template <class F>
void with_choice(const std::string& label, F&& f) {
  using namespace kestrin;
  if (label == "preset") return f(Tag<Preset>{});
  if (label == "quote_style") return f(Tag<QuoteStyle>{});
  if (label == "range_style") return f(Tag<RangeStyle>{});
  if (label == "phone_style") return f(Tag<PhoneStyle>{});
  if (label == "symbol_style") return f(Tag<SymbolStyle>{});
  if (label == "date_style") return f(Tag<DateStyle>{});
  if (label == "colon_style") return f(Tag<ColonStyle>{});
  if (label == "numeric_date_order") return f(Tag<NumericDateOrder>{});
  if (label == "currency_symbol_policy") return f(Tag<CurrencySymbolPolicy>{});
  if (label == "input_tolerance") return f(Tag<InputTolerance>{});
  FAIL() << "unknown choice " << label;
}

std::string flags_of(const NormalizeOptions& o) {
  std::string out;
  for (bool flag : {o.expand_known_acronyms, o.spell_unknown_acronyms, o.normalize_english_words,
                    o.transliterate_latin, o.repair_homoglyphs, o.validate_dates,
                    o.parse_thousand_separators, o.normalize_network_addresses}) {
    out += flag ? 'T' : 'F';
  }
  return out;
}

class Presets : public testing::TestWithParam<cases::Case> {};

TEST_P(Presets, MatchTable) {
  const auto& f = GetParam().fields;
  auto which = kestrin::parse_choice<kestrin::Preset>(f[0]);
  ASSERT_TRUE(which.has_value());
  NormalizeOptions options = NormalizeOptions::preset(*which);
  EXPECT_EQ(flags_of(options), f[1]);
  size_t column = 2;
  kestrin::for_each_choice(options, [&](auto value) {
    EXPECT_EQ(kestrin::choice_name(value), f[column]) << "column " << column;
    ++column;
  });
  EXPECT_TRUE(options.asr_vocabulary.empty());
  EXPECT_TRUE(options.vocabulary.empty());
  if (*which == kestrin::Preset::Default) {
    EXPECT_EQ(options, NormalizeOptions{});
  }

  // Records of one preset are independent values.
  NormalizeOptions other = NormalizeOptions::preset(*which);
  other.asr_vocabulary.push_back("ші");
  other.vocabulary.emplace("docker", "докер");
  EXPECT_TRUE(options.asr_vocabulary.empty());
  EXPECT_TRUE(options.vocabulary.empty());
}

INSTANTIATE_TEST_SUITE_P(Options, Presets, testing::ValuesIn(cases::load("options_presets")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

class Choices : public testing::TestWithParam<cases::Case> {};

TEST_P(Choices, ParseAndList) {
  const auto& f = GetParam().fields;
  with_choice(f[1], [&](auto tag) {
    using E = typename decltype(tag)::type;
    if (f[0] == "list") {
      EXPECT_EQ(kestrin::choice_list<E>(), f[2]);
      return;
    }
    auto value = kestrin::parse_choice<E>(f[2]);
    if (f[3] == "-") {
      EXPECT_FALSE(value.has_value());
      return;
    }
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(static_cast<int>(*value), std::stoi(f[3]));
    EXPECT_EQ(kestrin::choice_name(*value), f[2]);
  });
}

// The "parse" and "list" rows; the "reads" rows are what a caller reads with
// each choice, checked through the Python class (test_options.py).
std::vector<cases::Case> parse_and_list_rows() {
  std::vector<cases::Case> rows = cases::load("options_choices");
  std::erase_if(rows, [](const cases::Case& c) { return c.fields[0] == "reads"; });
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Options, Choices, testing::ValuesIn(parse_and_list_rows()),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

}  // namespace
