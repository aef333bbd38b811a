// The protection phase: each step on its own or a few in chain order, with
// the hidden pieces shown; whole inputs through the chain that must come out
// as written; the opaque-markup scan against the pattern it stands for; and
// an unclosed comment in a long text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cases.hpp"
#include "code_points.hpp"
#include "kestrin/lexicon.hpp"
#include "kestrin/options.hpp"
#include "kestrin/passes.hpp"
#include "kestrin/pipeline.hpp"
#include "kestrin/re.hpp"
#include "kestrin/text.hpp"

namespace {

using kestrin::NumericDateOrder;
using kestrin::Protected;
using Step = std::function<std::string(std::string_view, Protected&)>;

Step local_dates(NumericDateOrder order) {
  return [order](std::string_view text, Protected& hidden) {
    return kestrin::protect_invalid_local_dates(text, order, hidden);
  };
}

// Steps 1-23 by name, in chain order ("phase" runs them all, the dates under
// day_month_year, without the scripture-reference pass).
const std::vector<std::pair<std::string, Step>>& steps() {
  static const std::vector<std::pair<std::string, Step>> table = {
      {"strip_wikipedia_page_citations",
       [](std::string_view text, Protected&) { return kestrin::strip_wikipedia_page_citations(text); }},
      {"protect_tex_formulas", kestrin::protect_tex_formulas},
      {"protect_ipa_transcriptions", kestrin::protect_ipa_transcriptions},
      {"protect_opaque", kestrin::protect_opaque},
      {"protect_link_targets", kestrin::protect_link_targets},
      {"protect_markdown_references", kestrin::protect_markdown_references},
      {"protect_malformed_scientific", kestrin::protect_malformed_scientific},
      {"protect_invalid_isbns", kestrin::protect_invalid_isbns},
      {"protect_invalid_labelled_hashes", kestrin::protect_invalid_labelled_hashes},
      {"protect_invalid_iso_durations", kestrin::protect_invalid_iso_durations},
      {"protect_invalid_clocks", kestrin::protect_invalid_clocks},
      {"protect_invalid_zoned_clocks", kestrin::protect_invalid_zoned_clocks},
      {"protect_invalid_standalone_timezones", kestrin::protect_invalid_standalone_timezones},
      {"protect_invalid_bare_zoned_clocks", kestrin::protect_invalid_bare_zoned_clocks},
      {"protect_invalid_ipv4", kestrin::protect_invalid_ipv4},
      {"protect_invalid_bracketed_ipv6_ports", kestrin::protect_invalid_bracketed_ipv6_ports},
      {"protect_invalid_ipv6_prefixes", kestrin::protect_invalid_ipv6_prefixes},
      {"protect_invalid_geo", kestrin::protect_invalid_geo},
      {"protect_invalid_labelled_coordinates", kestrin::protect_invalid_labelled_coordinates},
      {"protect_invalid_dms_coordinates", kestrin::protect_invalid_dms_coordinates},
      {"protect_invalid_local_dates", local_dates(NumericDateOrder::DayMonthYear)},
      {"protect_invalid_iso_dates", kestrin::protect_invalid_iso_dates},
      {"protect_invalid_iso_weeks", kestrin::protect_invalid_iso_weeks},
      {"protect_invalid_iso_ordinals", kestrin::protect_invalid_iso_ordinals},
      {"protect_unknown_iana_zones", kestrin::protect_unknown_iana_zones},
  };
  return table;
}

Step step_named(const std::string& name) {
  std::size_t colon = name.find(':');
  if (colon != std::string::npos && name.substr(0, colon) == "protect_invalid_local_dates") {
    auto order = kestrin::parse_choice<NumericDateOrder>(name.substr(colon + 1));
    if (!order) throw std::runtime_error("unknown date order " + name);
    return local_dates(*order);
  }
  for (const auto& [known, step] : steps()) {
    if (known == name) return step;
  }
  throw std::runtime_error("unknown step " + name);
}

// Runs the steps named in `names` ("a+b", or "phase") in that order.
std::string run(const std::string& names, std::string_view input, Protected& hidden) {
  std::string text(input);
  if (names == "phase") {
    for (const auto& entry : steps()) text = entry.second(text, hidden);
    return text;
  }
  for (std::size_t start = 0; start <= names.size();) {
    std::size_t plus = std::min(names.find('+', start), names.size());
    text = step_named(names.substr(start, plus - start))(text, hidden);
    start = plus + 1;
  }
  return text;
}

// The text with every token shown as ⟦hidden text⟧, nested ones inside.
std::string shown(std::string text, const Protected& hidden) {
  for (std::size_t n = hidden.size(); n-- > 0;) {
    text = kestrin::replace_substring(text, Protected::token(n), "⟦" + hidden.saved(n) + "⟧");
  }
  return text;
}

// --- steps -------------------------------------------------------------------------
// Case: step names, input, the text after the steps with its tokens shown.

class ProtectionStep : public testing::TestWithParam<cases::Case> {};

TEST_P(ProtectionStep, HidesWhatItMust) {
  const auto& f = GetParam().fields;
  ASSERT_EQ(f.size(), 3u);
  Protected hidden;
  const std::string input = cases::expand_code_points(f[1]);
  const std::string out = run(f[0], input, hidden);
  EXPECT_EQ(shown(out, hidden), cases::expand_code_points(f[2]));
  if (f[0] != "strip_wikipedia_page_citations") {  // the one step that drops text
    EXPECT_EQ(kestrin::restore_protected(out, hidden), input);
  }
}

INSTANTIATE_TEST_SUITE_P(Markup, ProtectionStep, testing::ValuesIn(cases::load("protect_markup")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);
INSTANTIATE_TEST_SUITE_P(Numeric, ProtectionStep, testing::ValuesIn(cases::load("protect_numeric")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);
INSTANTIATE_TEST_SUITE_P(Network, ProtectionStep, testing::ValuesIn(cases::load("protect_network")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);
INSTANTIATE_TEST_SUITE_P(Dates, ProtectionStep, testing::ValuesIn(cases::load("protect_dates")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

// --- zone names ----------------------------------------------------------------------

// Every zone of the table, in any letter case, is let through after its
// clock, and the clock-time pass says the table's phrase after the time:
// protection keeps back no zone the pass reads.
TEST(ProtectZones, LetsThroughEveryZoneTheClockPassReads) {
  for (const kestrin::TimeZone& zone : kestrin::lexicon::TIME_ZONES()) {
    std::string upper(zone.zone);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const std::string& name : {std::string(zone.zone), upper}) {
      const std::string text = "о 10:30 " + name;
      Protected hidden;
      EXPECT_EQ(kestrin::protect_unknown_iana_zones(text, hidden), text);
      EXPECT_EQ(hidden.size(), 0u) << name;
      EXPECT_TRUE(kestrin::normalize_time(text, kestrin::ColonStyle::Contextual).ends_with(zone.phrase)) << name;
    }
  }
}

// --- whole chain -----------------------------------------------------------------
// Case: input, output of normalize (preset default).

class ProtectionChain : public testing::TestWithParam<cases::Case> {};

TEST_P(ProtectionChain, ComesOutAsWritten) {
  const auto& f = GetParam().fields;
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(kestrin::normalize(cases::expand_code_points(f[0])), cases::expand_code_points(f[1]));
}

INSTANTIATE_TEST_SUITE_P(Cases, ProtectionChain, testing::ValuesIn(cases::load("protection_chain")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

// --- the opaque-markup scan ----------------------------------------------------------

// The pattern the scan stands for, searched with the regex toolkit.
std::string opaque_by_pattern(std::string_view text, Protected& hidden) {
  static const kestrin::Regex OPAQUE = kestrin::compile_i(
      "(<!--[\\s\\S]*?-->|```[\\s\\S]*?```|~~~[\\s\\S]*?~~~|``(?:[^`\\r\\n]|`(?!`))*``"
      "|(?:(?<![А-Яа-яЄєІіЇїҐґ])`|`(?![А-Яа-яЄєІіЇїҐґ]))[^`\\r\\n]*`"
      "|<(code|pre)\\b[^>]*>[\\s\\S]*?</\\2\\s*>|</?[A-Za-z][A-Za-z0-9:_-]*(?:\\s+[^<>]*?)?\\s*/?>"
      "|<![A-Za-z][^<>]*>|&(?:#[0-9]+|#[xX][0-9A-Fa-f]+|[A-Za-z][A-Za-z0-9]+);)");
  return kestrin::sub(text, OPAQUE, [&](const kestrin::Match& m) { return hidden.protect(m.str()); });
}

// Short texts made of markup fragments: the scan hides exactly what the
// pattern matches.
TEST(ProtectOpaque, HidesWhatThePatternMatches) {
  static const std::vector<std::string> PIECES = {
      "<", ">", "!", "--", "-->", "<!--", "`", "``", "```", "~", "~~~", "&", "#", "x", "X", "7",
      "f", ";", "code", "CoDe", "pre", "codex", "/", " ", "\n", "\r", "a", "</", "amp", "b:c",
      "<!DOCTYPE", "=\"", "я"};
  std::mt19937 random(20261214);
  std::uniform_int_distribution<std::size_t> piece(0, PIECES.size() - 1), length(1, 14);
  for (int round = 0; round < 40000; ++round) {
    std::string text;
    for (std::size_t n = length(random); n-- > 0;) text += PIECES[piece(random)];
    Protected by_scan, by_pattern;
    std::string scanned = kestrin::protect_opaque(text, by_scan);
    std::string matched = opaque_by_pattern(text, by_pattern);
    ASSERT_EQ(shown(scanned, by_scan), shown(matched, by_pattern)) << kestrin::quoted(text);
  }
}

// An unclosed comment, fence or element near the start of a long text does not
// keep the markup near its end from being hidden.
TEST(ProtectOpaque, UnclosedOpenerLeavesLaterMarkupFound) {
  std::string filler;
  while (filler.size() < (1u << 20)) filler += "Речення з <b>тегом</b> і числом 25.\n";
  for (std::string_view opener : {"<!-- ", "``` ", "~~~ ", "<code> ", "<pre x> "}) {
    std::string text = "Початок " + std::string(opener) + filler + "кінець `a  b` <!-- ні";
    Protected hidden;
    std::string out = kestrin::protect_opaque(text, hidden);
    ASSERT_GT(hidden.size(), 2u) << opener;
    EXPECT_EQ(hidden.saved(hidden.size() - 1), "`a  b`") << opener;
    EXPECT_EQ(kestrin::restore_protected(out, hidden), text) << opener;
  }
  // Through the chain: the two spaces inside the code span survive the spacing fix.
  std::string text = "Початок <!-- " + filler + "кінець `a  b`";
  std::string out = kestrin::normalize(text);
  EXPECT_EQ(out.substr(out.size() - 6), "`a  b`");
}

}  // namespace
