#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cases.hpp"
#include "kestrin/uncertainty.hpp"

namespace {

using kestrin::NormalizeOptions;
using kestrin::UncertainSpan;

// "-" is no options record; "default" the default record; anything else a
// list of name=value settings on top of the default record, separated by
// spaces (vocabulary=word adds a word to the vocabulary).
std::optional<NormalizeOptions> options_from(const std::string& spec) {
  if (spec == "-") return std::nullopt;
  NormalizeOptions options;
  std::istringstream in(spec);
  std::string setting;
  while (in >> setting) {
    if (setting == "default") continue;
    auto eq = setting.find('=');
    std::string name = setting.substr(0, eq), value = setting.substr(eq + 1);
    bool known = false;
    auto set = [&](auto& field, std::string_view label) {
      using E = std::remove_reference_t<decltype(field)>;
      if (name != label) return;
      auto parsed = kestrin::parse_choice<E>(value);
      if (!parsed) throw std::runtime_error("bad value " + value);
      field = *parsed;
      known = true;
    };
    set(options.colon_style, "colon_style");
    set(options.numeric_date_order, "numeric_date_order");
    set(options.currency_symbol_policy, "currency_symbol_policy");
    set(options.input_tolerance, "input_tolerance");
    if (name == "vocabulary") {
      options.vocabulary[value] = "x";
      known = true;
    }
    if (!known) throw std::runtime_error("unknown setting " + setting);
  }
  return options;
}

std::vector<std::string> split(const std::string& text, const std::string& separator) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = text.find(separator, start);
    out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + separator.size();
  }
}

// "start-end category severity", and " reason" when `with_reason`.
std::string render(const UncertainSpan& span, bool with_reason) {
  std::string out = std::to_string(span.start) + "-" + std::to_string(span.end) + " " +
                    std::string(kestrin::category_name(span.category)) + " " +
                    std::string(kestrin::severity_name(span.severity));
  if (with_reason) out += " " + span.reason;
  return out;
}

// Every span's offsets lie on character boundaries of the input and slice it
// to the span's text; the list is sorted and free of repeated pairs.
void expect_well_formed(const std::string& input, const std::vector<UncertainSpan>& spans) {
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const UncertainSpan& span = spans[i];
    ASSERT_LE(span.start, span.end);
    ASSERT_LE(span.end, input.size());
    EXPECT_EQ(input.substr(span.start, span.end - span.start), span.text);
    for (std::size_t offset : {span.start, span.end}) {
      if (offset < input.size()) {
        EXPECT_NE(static_cast<unsigned char>(input[offset]) & 0xC0, 0x80);
      }
    }
    if (i > 0) {
      EXPECT_LT(std::pair(spans[i - 1].start, spans[i - 1].end), std::pair(span.start, span.end));
    }
  }
}

// A case: input, options, expected spans joined by " | " (a span given with
// a reason is compared with its reason).
class Uncertainty : public ::testing::TestWithParam<cases::Case> {};

TEST_P(Uncertainty, Case) {
  const auto& fields = GetParam().fields;
  ASSERT_EQ(fields.size(), 3u);
  const std::string& input = fields[0];
  std::optional<NormalizeOptions> options = options_from(fields[1]);
  auto spans = kestrin::flag_uncertain_impl(input, options ? &*options : nullptr);
  expect_well_formed(input, spans);

  std::vector<std::string> expected = split(fields[2], " | ");
  if (fields[2] == "none") expected.clear();
  std::vector<std::string> actual;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    bool with_reason = i < expected.size() && split(expected[i], " ").size() > 3;
    actual.push_back(render(spans[i], with_reason));
  }
  EXPECT_EQ(actual, expected) << "input: " << input;
}

INSTANTIATE_TEST_SUITE_P(Cases, Uncertainty, ::testing::ValuesIn(cases::load("uncertainty")),
                         cases::case_name<::testing::TestParamInfo<cases::Case>>);

// The corpus beside the repository: every span of every line, and of the
// whole text at once, slices the input to its text.
TEST(UncertaintyCorpus, OffsetsSliceTheInput) {
  // ORVELA_TEST_CORPUS points elsewhere, for a checkout that has no shared/ beside it.
  const char* override_path = std::getenv("ORVELA_TEST_CORPUS");
  std::filesystem::path corpus =
      override_path ? std::filesystem::path(override_path)
                    : std::filesystem::path(ORVELA_CASES_DIR).parent_path().parent_path().parent_path() /
                          "shared" / "corpus" / "uk-real.txt";
  std::ifstream in(corpus, std::ios::binary);
  if (!in) GTEST_SKIP() << "no corpus at " << corpus;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  NormalizeOptions asr;
  asr.input_tolerance = kestrin::InputTolerance::Asr;
  auto spans = kestrin::flag_uncertain_impl(text);
  EXPECT_FALSE(spans.empty());
  expect_well_formed(text, spans);
  std::istringstream lines(text.substr(0, 200'000));
  std::string line;
  while (std::getline(lines, line)) {
    expect_well_formed(line, kestrin::flag_uncertain_impl(line));
    expect_well_formed(line, kestrin::flag_uncertain_impl(line, &asr));
  }
}

// Offsets that a pattern reports in the middle of a character, and text that
// is not UTF-8, still give well-formed spans.
TEST(UncertaintyCorpus, MalformedInput) {
  for (std::string input : {std::string("5 \xD0"), std::string("\x80\x80 10:30 \xFF"), std::string("м.\xC3")}) {
    expect_well_formed(input, kestrin::flag_uncertain_impl(input));
  }
}

// Threads share only the lazily built patterns and tables.
TEST(UncertaintyThreads, SameResultFromManyThreads) {
  const std::string input = "10:30 у м. Київ, $5, ISBN 978-0-306-40615-8, 2024, понад 5 котиків, Kиїв";
  auto expected = kestrin::flag_uncertain_impl(input);
  std::vector<std::thread> threads;
  std::vector<std::vector<UncertainSpan>> results(8);
  for (std::size_t i = 0; i < results.size(); ++i) {
    threads.emplace_back([&, i] { results[i] = kestrin::flag_uncertain_impl(input); });
  }
  for (auto& thread : threads) thread.join();
  for (const auto& result : results) EXPECT_EQ(result, expected);
}

}  // namespace
