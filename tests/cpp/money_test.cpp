// Money passes: currency amounts, amount words, regional aliases, finance
// tickers, currency tokens beside a scale, known acronyms and multipliers.
// Each case file holds the input, any option value, then the expected text.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cases.hpp"
#include "kestrin/lexicon.hpp"
#include "kestrin/passes.hpp"

namespace {

using cases::Case;

// "true" / "false" columns of the option flags.
bool flag(const std::string& field) {
  if (field != "true" && field != "false") throw std::runtime_error("not a flag: " + field);
  return field == "true";
}

// The currency row of a code column.
const kestrin::Currency& currency(const std::string& code) {
  for (const kestrin::Currency& c : kestrin::lexicon::CURRENCIES()) {
    if (c.code == code) return c;
  }
  throw std::runtime_error("no currency " + code);
}

// An amount_words result as case text: "(none)" when it gives nothing.
std::string shown(const std::optional<std::string>& words) { return words.value_or("(none)"); }

#define MONEY_SUITE(SUITE, FILE, FIELDS, CALL)                                                   \
  class SUITE : public ::testing::TestWithParam<Case> {};                                        \
  TEST_P(SUITE, Case) {                                                                          \
    const auto& f = GetParam().fields;                                                           \
    ASSERT_EQ(f.size(), FIELDS) << "line " << GetParam().line;                                   \
    EXPECT_EQ(CALL, f.back()) << f[0];                                                           \
  }                                                                                              \
  INSTANTIATE_TEST_SUITE_P(Cases, SUITE, ::testing::ValuesIn(cases::load(FILE)),                 \
                           cases::case_name<::testing::TestParamInfo<Case>>);

MONEY_SUITE(Currency, "normalize_currency", 2u, kestrin::normalize_currency(f[0]))
MONEY_SUITE(AmountWords, "amount_words", 3u, shown(kestrin::amount_words(f[0], currency(f[1]))))
MONEY_SUITE(RegionalAliases, "normalize_regional_currency_aliases", 2u,
            kestrin::normalize_regional_currency_aliases(f[0]))
MONEY_SUITE(Finance, "normalize_finance", 3u, kestrin::normalize_finance(f[0], flag(f[1])))
MONEY_SUITE(SymbolCurrency, "normalize_symbol_currency", 2u,
            kestrin::normalize_symbol_currency(f[0]))
MONEY_SUITE(KnownAcronyms, "normalize_known_acronyms", 2u, kestrin::normalize_known_acronyms(f[0]))
MONEY_SUITE(Multipliers, "normalize_multipliers", 3u,
            kestrin::normalize_multipliers(f[0], flag(f[1])))

}  // namespace
