#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cases.hpp"
#include "kestrin/internal_error.hpp"
#include "kestrin/re.hpp"
#include "kestrin/text.hpp"

namespace {

using kestrin::Match;
using kestrin::Regex;

Regex build(const std::string& builder, const std::string& pattern) {
  return builder == "compile_i" ? kestrin::compile_i(pattern) : kestrin::compile(pattern);
}

std::string bracket_matches(std::string_view text, const Regex& regex) {
  return kestrin::sub(text, regex, [](const Match& m, std::string& out) {
    out += '[';
    out += m.str();
    out += ']';
  });
}

class Rewrite : public ::testing::TestWithParam<cases::Case> {};

TEST_P(Rewrite, Case) {
  const auto& f = GetParam().fields;
  ASSERT_EQ(f.size(), 3u);
  const std::string rewritten = f[0] == "compile_i" ? kestrin::rewrite_ascii_caseless(f[1])
                                                    : kestrin::rewrite_shorthands(f[1]);
  EXPECT_EQ(rewritten, f[2]) << f[1];
}

INSTANTIATE_TEST_SUITE_P(Cases, Rewrite, ::testing::ValuesIn(cases::load("re_rewrite")),
                         cases::case_name<::testing::TestParamInfo<cases::Case>>);

class Required : public ::testing::TestWithParam<cases::Case> {};

TEST_P(Required, Case) {
  const auto& f = GetParam().fields;
  ASSERT_GE(f.size(), 2u);
  const Regex regex = build(f[0], f[1]);
  std::string required;
  for (const std::string& text : regex.required()) required += (required.empty() ? "" : "|") + text;
  EXPECT_EQ(required, f.size() > 2 ? f[2] : "") << f[0] << " " << f[1];
  if (f.size() > 3 && !f[3].empty()) {
    EXPECT_EQ(regex.required_words() != nullptr ? "one-of" : "none", f[3]) << f[1];
  }
  if (f.size() > 4) {
    EXPECT_EQ(regex.leading_words() != nullptr ? "leading" : "none", f[4]) << f[1];
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Required, ::testing::ValuesIn(cases::load("re_required")),
                         cases::case_name<::testing::TestParamInfo<cases::Case>>);

class Matching : public ::testing::TestWithParam<cases::Case> {};

TEST_P(Matching, Case) {
  const auto& f = GetParam().fields;
  ASSERT_EQ(f.size(), 4u);
  EXPECT_EQ(bracket_matches(f[2], build(f[0], f[1])), f[3]) << f[0] << " " << f[1];
}

INSTANTIATE_TEST_SUITE_P(Cases, Matching, ::testing::ValuesIn(cases::load("re_match")),
                         cases::case_name<::testing::TestParamInfo<cases::Case>>);

TEST(Compile, KeepsThePatternAndItsRewrite) {
  Regex regex = kestrin::compile_i(R"((\d+)\s*руб)");
  EXPECT_EQ(regex.pattern(), R"((\d+)\s*руб)");
  EXPECT_EQ(regex.rewritten(), "(?i)([0-9]+)[ \\t\\n\\r\\x0B\\x0C]*(?-i:р)(?-i:у)(?-i:б)");
  EXPECT_EQ(regex.group_count(), 1u);
}

TEST(Compile, RejectedPatternIsAnInternalErrorNamingBothForms) {
  try {
    kestrin::compile_i("a[б");
    FAIL() << "no error";
  } catch (const kestrin::InternalError& error) {
    const std::string message = error.what();
    EXPECT_EQ(message.rfind(R"x(invalid pattern "a[б" -> "(?i)a[(?-i:б)": )x", 0), 0u) << message;
    EXPECT_GT(message.size(), 40u) << "the engine's message follows";
  }
  try {
    kestrin::compile("(\\d\t");
    FAIL() << "no error";
  } catch (const kestrin::InternalError& error) {
    EXPECT_EQ(std::string(error.what()).rfind(R"x(invalid pattern "(\\d\t" -> "([0-9]\t": )x", 0),
              0u)
        << error.what();
  }
}

KESTRIN_REGEX(BROKEN_PATTERN, kestrin::compile("(unclosed"))
KESTRIN_REGEX(DIGIT_RUN, kestrin::compile(R"(\d+)"))

TEST(LazyPattern, FailedBuildFailsAgainOnEveryUse) {
  EXPECT_THROW(BROKEN_PATTERN(), kestrin::InternalError);
  EXPECT_THROW(BROKEN_PATTERN(), kestrin::InternalError);
}

TEST(LazyPattern, IsBuiltOnceAndShared) { EXPECT_EQ(&DIGIT_RUN(), &DIGIT_RUN()); }

TEST(LazyPattern, ServesManyThreadsAtOnce) {
  std::string text;
  std::string expected;
  for (int i = 0; i < 2000; ++i) {
    text += "крок " + std::to_string(i) + "; ";
    expected += "крок #; ";
  }
  std::vector<std::string> results(8);
  std::vector<std::thread> threads;
  for (auto& result : results) {
    threads.emplace_back([&] {
      for (int round = 0; round < 20; ++round) {
        result = kestrin::sub(text, DIGIT_RUN(), [](const Match&) { return "#"; });
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (const auto& result : results) EXPECT_EQ(result, expected);
}

TEST(Captures, TellAbsentGroupsFromEmptyOnes) {
  kestrin::each("b", kestrin::compile("(a)|(x?)(b)"), [](const Match& m) {
    EXPECT_EQ(m.size(), 4u);
    EXPECT_FALSE(m.matched(1));
    EXPECT_FALSE(m.group(1).has_value());
    EXPECT_EQ(m[1], "");
    EXPECT_EQ(m.start(1), Match::unset);
    EXPECT_TRUE(m.matched(2));
    EXPECT_EQ(m.group(2), std::optional<std::string_view>(""));
    EXPECT_EQ(m[3], "b");
    EXPECT_EQ(m.start(3), 0u);
    EXPECT_EQ(m.end(3), 1u);
    EXPECT_FALSE(m.matched(9));
    EXPECT_EQ(m[9], "");
  });
}

struct Seen {
  std::vector<std::string> groups, befores, afters;
};

TEST(Helpers, PassCapturesBeforeAndAfter) {
  const Regex digit = kestrin::compile(R"(\d)");
  Seen seen;
  EXPECT_EQ(kestrin::sub("a1b2", digit,
                         [&](const Match& m) {
                           seen.groups.emplace_back(m.str());
                           return "#";
                         }),
            "a#b#");
  EXPECT_EQ(seen.groups, (std::vector<std::string>{"1", "2"}));

  EXPECT_EQ(kestrin::sub_ctx("a1b2", digit,
                             [&](const Match&, std::string_view before) {
                               seen.befores.emplace_back(before);
                               return std::string("#");
                             }),
            "a#b#");
  EXPECT_EQ(seen.befores, (std::vector<std::string>{"a", "b"}));

  seen.befores.clear();
  EXPECT_EQ(kestrin::sub_around("a1b2", digit,
                                [&](const Match& m, std::string_view before,
                                    std::string_view after, std::string& out) {
                                  seen.befores.emplace_back(before);
                                  seen.afters.emplace_back(after);
                                  out += m.str();
                                  out += m.str();
                                }),
            "a11b22");
  EXPECT_EQ(seen.befores, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(seen.afters, (std::vector<std::string>{"b2", ""}));

  std::vector<size_t> starts;
  kestrin::each("a1b2", digit, [&](const Match& m) { starts.push_back(m.start()); });
  EXPECT_EQ(starts, (std::vector<size_t>{1, 3}));
}

std::string hash_mark(const Match&) { return "#"; }
void star_mark(const Match&, std::string_view, std::string& out) { out += '*'; }

TEST(Helpers, TakePlainFunctions) {
  const Regex digit = kestrin::compile(R"(\d)");
  EXPECT_EQ(kestrin::sub("a1b2", digit, hash_mark), "a#b#");
  EXPECT_EQ(kestrin::sub_ctx("a1b2", digit, star_mark), "a*b*");
}

TEST(Helpers, NeverRescanTheirOwnReplacements) {
  const Regex digit = kestrin::compile(R"((?<![0-9])\d)");
  // The look-behind sees the input text, not the replacement before it.
  EXPECT_EQ(kestrin::sub("12 3", digit, [](const Match&) { return "9"; }), "92 9");
  EXPECT_EQ(kestrin::sub("ab", kestrin::compile("a"), [](const Match&) { return "aa"; }), "aab");
}

TEST(Helpers, WithoutAMatchReturnTheTextAndVisitNothing) {
  const Regex digit = kestrin::compile(R"(\d)");
  bool called = false;
  auto never = [&](const Match& m) {
    called = true;
    return m.str();
  };
  EXPECT_EQ(kestrin::sub("абв", digit, never), "абв");
  EXPECT_EQ(kestrin::sub("", digit, never), "");
  kestrin::each("абв", digit, [&](const Match&) { called = true; });
  EXPECT_FALSE(called);
  EXPECT_TRUE(kestrin::is_match("а1", digit));
  EXPECT_FALSE(kestrin::is_match("абв", digit));
}

TEST(Helpers, LeaveInvalidUtf8Unchanged) {
  const std::string broken = "1\xFF" "2";
  EXPECT_EQ(kestrin::sub(broken, kestrin::compile(R"(\d)"), [](const Match&) { return "#"; }),
            broken);
  EXPECT_FALSE(kestrin::is_match(broken, kestrin::compile(R"(\d)")));
  // long texts too, also right after the same text as valid UTF-8
  const std::string valid = std::string(100, 'a') + "1ї2";
  const std::string long_broken = std::string(100, 'a') + "1\xD1" "2";
  EXPECT_TRUE(kestrin::is_match(valid, kestrin::compile(R"(\d)")));
  EXPECT_FALSE(kestrin::is_match(long_broken, kestrin::compile(R"(\d)")));
  EXPECT_TRUE(kestrin::is_match(valid, kestrin::compile(R"(\d)")));
  // a text checked right after a valid one that it differs from a little
  const std::string words = std::string(80, 'a') + " їжак 1 ґанок 2 є";  // ends in "є" (D1 94)
  const std::vector<std::string> broken_edits = {
      words.substr(0, words.size() - 1),                       // ends inside its last character
      words + "\xD1",                                          // goes on with half a character
      words.substr(0, 83) + "\x97" + words.substr(83),         // a stray continuation byte
      words.substr(0, 84) + "a" + words.substr(85),            // a character cut in two
      words.substr(0, 84) + "\xC0\xAF" + words.substr(86),     // an overlong form
      words.substr(0, 82) + "\xED\xA0\x80" + words.substr(82),  // a surrogate
  };
  for (const std::string& edited : broken_edits) {
    EXPECT_TRUE(kestrin::is_match(words, kestrin::compile(R"(\d)")));
    EXPECT_FALSE(kestrin::is_match(edited, kestrin::compile(R"(\d)"))) << edited;
  }
}

TEST(Helpers, TellValidTextAfterEveryEdit) {
  // Texts checked one after another, each a random edit of the last valid
  // one: a pattern that takes any character matches exactly the valid ones.
  const Regex any = kestrin::compile(R"([\s\S])");
  const std::vector<std::string> pieces = {"a", " ", "ї", "є", "\xE2\x80\x94", "\xF0\x9F\x98\x80",
                                           "\xD1", "\x97", "\xE2\x80", "\xC0\xAF", "\xED\xA0\x80"};
  std::mt19937 random(1214);
  std::string text = std::string(70, 'a') + "їжак — ґанок";
  for (int step = 0; step < 5000; ++step) {
    const size_t at = random() % (text.size() + 1);
    const size_t cut = std::min<size_t>(random() % 3, text.size() - at);
    const std::string& piece = pieces[random() % pieces.size()];
    std::string edited = text.substr(0, at) + (random() % 2 ? piece : "") + text.substr(at + cut);
    if (edited.size() < 64) edited += std::string(64, 'b');
    const bool valid = kestrin::is_valid_utf8(edited);
    ASSERT_EQ(kestrin::is_match(edited, any), valid) << step;
    if (valid) text = edited;
  }
}

TEST(Helpers, GiveUpOnTheStretchThatHitsTheStepLimit) {
  // The search from the run of a's backtracks exponentially and hits the step
  // limit: the run stays as written, matches before and after it are read.
  const Regex regex = kestrin::compile(R"(\d|(?:a+)+b)");
  const std::string run = std::string(40, 'a') + "c";
  const auto hash = [](const Match&) { return "#"; };
  EXPECT_EQ(kestrin::sub("1x2x" + run + " 3", regex, hash), "#x#x" + run + " #");
  EXPECT_EQ(kestrin::sub(run + run + "\n" + run + "-7", regex, hash), run + run + "\n" + run + "-#");
  EXPECT_TRUE(kestrin::is_match("1", regex));
  EXPECT_TRUE(kestrin::is_match("x" + run + " 3", regex));
  EXPECT_FALSE(kestrin::is_match("x" + run, regex));
  size_t seen = 0;
  kestrin::each(run + " 1 " + run + " 2", regex, [&](const Match& m) { seen += m.str() == "1" || m.str() == "2"; });
  EXPECT_EQ(seen, 2u);
}

TEST(Helpers, ScanALongTextToTheEnd) {
  std::string text;
  while (text.size() < 5'000'000) text += "вул. Шевченка, 12 км; ";
  size_t count = 0;
  kestrin::each(text, kestrin::compile(R"((\d+)\s*км;)"), [&](const Match&) { ++count; });
  EXPECT_EQ(count, text.size() / std::string("вул. Шевченка, 12 км; ").size());
  // One match spanning the whole text, and a repeated group over all of it.
  std::string whole = kestrin::sub(text, kestrin::compile(R"([\s\S]+)"),
                                   [](const Match& m) { return std::to_string(m.str().size()); });
  EXPECT_EQ(whole, std::to_string(text.size()));
  std::string last = kestrin::sub(text, kestrin::compile(R"(\d+$|(?:[^;]*; )+$)"),
                                  [](const Match&) { return "end"; });
  EXPECT_EQ(last, "end");
}

}  // namespace
