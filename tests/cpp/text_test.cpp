#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "cases.hpp"
#include "kestrin/text.hpp"

namespace {

using Args = std::vector<std::string>;

std::string yes_no(bool value) { return value ? "true" : "false"; }

std::string spans_text(const std::vector<kestrin::WordSpan>& spans) {
  std::string out;
  for (const auto& span : spans) {
    if (!out.empty()) out += ' ';
    out += std::to_string(span.start) + "-" + std::to_string(span.end);
  }
  return out;
}

// Bytes written as hexadecimal pairs, one space between them ("D0 B0").
std::string from_hex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 3) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// The needles of an AnyOf written one after another, '|' between them.
std::vector<std::string> needles_of(const std::string& joined) {
  std::vector<std::string> out;
  for (size_t start = 0;;) {
    const size_t bar = joined.find('|', start);
    out.push_back(joined.substr(start, bar - start));
    if (bar == std::string::npos) return out;
    start = bar + 1;
  }
}

std::string position(size_t at) { return at == std::string::npos ? "npos" : std::to_string(at); }

// Each helper rendered as text, so that a case line reads: name, arguments, expected.
const std::map<std::string, std::function<std::string(const Args&)>>& helpers() {
  static const std::map<std::string, std::function<std::string(const Args&)>> table = {
      {"lower_text", [](const Args& a) { return kestrin::lower_text(a[0]); }},
      {"trim_spaces", [](const Args& a) { return kestrin::trim_spaces(a[0]); }},
      {"contains_any", [](const Args& a) { return yes_no(kestrin::contains_any(a[0], a[1])); }},
      {"contains", [](const Args& a) { return yes_no(kestrin::contains(a[0], a[1])); }},
      {"find_text", [](const Args& a) { return position(kestrin::find_text(a[0], a[1], std::stoul(a[2]))); }},
      {"any_of_find",
       [](const Args& a) { return position(kestrin::AnyOf(needles_of(a[1])).find(a[0], std::stoul(a[2]))); }},
      {"any_of_starts_at",
       [](const Args& a) { return yes_no(kestrin::AnyOf(needles_of(a[1])).starts_at(a[0], std::stoul(a[2]))); }},
      {"is_valid_utf8", [](const Args& a) { return yes_no(kestrin::is_valid_utf8(from_hex(a[0]))); }},
      {"has_symbol_candidate",
       [](const Args& a) { return yes_no(kestrin::has_symbol_candidate(a[0])); }},
      {"escape_alternation", [](const Args& a) { return kestrin::escape_alternation(a[0]); }},
      {"uncertain_word_spans",
       [](const Args& a) { return spans_text(kestrin::uncertain_word_spans(a[0])); }},
      {"capitalize_first_letter",
       [](const Args& a) { return kestrin::capitalize_first_letter(a[0]); }},
      {"preceding_word", [](const Args& a) { return kestrin::preceding_word(a[0]); }},
      {"parse_u64", [](const Args& a) { return std::to_string(kestrin::parse_u64(a[0])); }},
      {"parse_i32", [](const Args& a) { return std::to_string(kestrin::parse_i32(a[0])); }},
      {"compact_ascii_alnum_upper",
       [](const Args& a) { return kestrin::compact_ascii_alnum_upper(a[0]); }},
      {"compact_spaces_lower", [](const Args& a) { return kestrin::compact_spaces_lower(a[0]); }},
      {"quoted", [](const Args& a) { return kestrin::quoted(a[0]); }},
      {"replace_substring",
       [](const Args& a) { return kestrin::replace_substring(a[0], a[1], a[2]); }},
      {"common_start", [](const Args& a) { return std::string(kestrin::common_start(a[0], a[1])); }},
      {"space_separated",
       [](const Args& a) {
         std::string out;
         for (std::string_view word : kestrin::space_separated(a[0])) out.append("[").append(word).append("]");
         return out;
       }},
  };
  return table;
}

class TextHelpers : public ::testing::TestWithParam<cases::Case> {};

TEST_P(TextHelpers, Case) {
  const auto& fields = GetParam().fields;
  ASSERT_GE(fields.size(), 3u);
  auto helper = helpers().find(fields.front());
  ASSERT_NE(helper, helpers().end()) << "unknown helper " << fields.front();
  Args args(fields.begin() + 1, fields.end() - 1);
  EXPECT_EQ(helper->second(args), fields.back()) << fields.front() << "(" << args[0] << ")";
}

INSTANTIATE_TEST_SUITE_P(Cases, TextHelpers, ::testing::ValuesIn(cases::load("text")),
                         cases::case_name<::testing::TestParamInfo<cases::Case>>);

TEST(LowerCp, MapsExactlyTheUkrainianAndAsciiCapitals) {
  for (char32_t c = 0; c < 0x3000; ++c) {
    bool ascii = c >= 'A' && c <= 'Z';
    bool cyrillic = c >= 0x0410 && c <= 0x042F;
    char32_t expected = ascii || cyrillic ? c + 32
                        : c == 0x0404   ? 0x0454
                        : c == 0x0406   ? 0x0456
                        : c == 0x0407   ? 0x0457
                        : c == 0x0490   ? 0x0491
                                        : c;
    ASSERT_EQ(kestrin::lower_cp(c), expected) << static_cast<uint32_t>(c);
  }
}

TEST(Utf8, MalformedBytesPassThroughUnchanged) {
  const std::string broken = "\xD0\x90\xFF\xD0x\xE2\x82";
  EXPECT_EQ(kestrin::lower_text(broken), "\xD0\xB0\xFF\xD0x\xE2\x82");
  EXPECT_EQ(kestrin::capitalize_first_letter("\xFF" "a"), "\xFF" "A");
  EXPECT_EQ(kestrin::preceding_word("a \xC2"), "\xC2");
  EXPECT_EQ(kestrin::quoted(std::string("a\0b\xFF", 4)), "\"a\\0b\\u{ff}\"");
}

}  // namespace
