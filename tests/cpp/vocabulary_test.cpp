#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cases.hpp"
#include "kestrin/vocabulary.hpp"

namespace {

std::string joined(std::vector<std::string> items) {
  std::sort(items.begin(), items.end());
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : " | ") + item;
  return out;
}

std::string entries(const kestrin::VocabularyMap& map) {
  std::vector<std::string> items;
  for (const auto& [key, value] : map) items.push_back(key + "=" + value);
  return joined(items);
}

// Words in parser order (not sorted: order and duplicates matter).
std::string entries(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& word : words) out += (out.empty() ? "" : " | ") + word;
  return out;
}

// Checks a parser result against the outcome and expectation fields.
template <class T>
void expect_result(const kestrin::VocabularyResult<T>& result, const std::string& outcome,
                   const std::string& expected) {
  if (outcome == "ok") {
    ASSERT_TRUE(result.ok()) << result.error->display();
    EXPECT_EQ(entries(result.value), expected);
    return;
  }
  ASSERT_FALSE(result.ok());
  EXPECT_TRUE(result.value.empty());
  const auto& error = *result.error;
  if (outcome == "io") {
    EXPECT_EQ(error.kind, kestrin::VocabularyError::Kind::Io);
    EXPECT_EQ(error.message, expected);
    EXPECT_EQ(error.display(), "cannot read vocabulary file: " + expected);
  } else {
    EXPECT_EQ(error.kind, kestrin::VocabularyError::Kind::Parse);
    EXPECT_EQ(error.display(), expected);
  }
}

class VocabularyText : public testing::TestWithParam<cases::Case> {};

TEST_P(VocabularyText, Parses) {
  const auto& f = GetParam().fields;
  if (f[0] == "asr") {
    expect_result(kestrin::parse_asr_vocabulary(f[1]), f[2], f[3]);
  } else {
    expect_result(kestrin::parse_vocabulary(f[1]), f[2], f[3]);
  }
}

INSTANTIATE_TEST_SUITE_P(Vocabulary, VocabularyText, testing::ValuesIn(cases::load("vocabulary")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

std::string from_hex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

class VocabularyFile : public testing::TestWithParam<cases::Case> {};

TEST_P(VocabularyFile, Loads) {
  const auto& c = GetParam();
  const auto& f = c.fields;
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() /
                 ("orvela_vocabulary_" + std::to_string(::getpid()) + "_" + std::to_string(c.line));
  fs::create_directories(dir);
  std::string path = (dir / "missing.tsv").string();
  if (f[1] == "file") {
    path = (dir / "words.tsv").string();
    std::ofstream(path, std::ios::binary) << from_hex(f[2]);
  } else if (f[1] == "directory") {
    path = dir.string();
  } else if (f[1] == "nul") {
    path = (dir / "words.tsv").string();
    std::ofstream(path, std::ios::binary) << "word\n";
    path.insert(path.size() - 4, 1, '\0');
  }
  if (f[0] == "asr") {
    auto result = kestrin::load_asr_vocabulary_tsv(path);
    expect_result(result, f[3], f[4]);
    if (!result.ok()) {
      EXPECT_EQ(result.error->os_error, std::stoi(f[5]));
    }
  } else {
    auto result = kestrin::load_vocabulary_tsv(path);
    expect_result(result, f[3], f[4]);
    if (!result.ok()) {
      EXPECT_EQ(result.error->os_error, std::stoi(f[5]));
    }
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Vocabulary, VocabularyFile,
                         testing::ValuesIn(cases::load("vocabulary_files")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

}  // namespace
