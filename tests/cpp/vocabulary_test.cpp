#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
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

const std::map<std::string, kestrin::VocabularyError::Kind> ERROR_KINDS = {
    {"io", kestrin::VocabularyError::Kind::Io},
    {"nul", kestrin::VocabularyError::Kind::NulInName},
    {"large", kestrin::VocabularyError::Kind::TooLarge},
    {"utf8", kestrin::VocabularyError::Kind::NotUtf8},
    {"error", kestrin::VocabularyError::Kind::Parse},
};

// Checks a parser or loader result against the outcome ("ok" or an error
// kind) and the entries or the error's display text.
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
  EXPECT_EQ(result.error->kind, ERROR_KINDS.at(outcome));
  EXPECT_EQ(result.error->display(), expected);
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

// A loader's result checked against its row: the outcome, then the error's
// own fields (the system error number; the bytes read and the part of them
// that is not UTF-8).
template <class T>
void expect_loaded(const kestrin::VocabularyResult<T>& result, const std::vector<std::string>& f,
                   const std::string& content) {
  expect_result(result, f[4], f[5]);
  if (result.ok()) return;
  const auto& error = *result.error;
  EXPECT_EQ(error.os_error, f[4] == "io" ? std::stoi(f[6]) : 0);
  if (f[4] == "utf8") {
    EXPECT_EQ(error.content, content);
    EXPECT_EQ(std::to_string(error.start) + ":" + std::to_string(error.end), f[6]);
  } else {
    EXPECT_TRUE(error.content.empty());
  }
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
  const std::string content = from_hex(f[2]);
  if (f[1] == "file") {
    path = (dir / "words.tsv").string();
    std::ofstream(path, std::ios::binary) << content;
  } else if (f[1] == "directory") {
    path = dir.string();
  } else if (f[1] == "nul") {
    path = (dir / "words.tsv").string();
    std::ofstream(path, std::ios::binary) << "word\n";
    path.insert(path.size() - 4, 1, '\0');
  } else if (f[1] == "zero") {
    path = "/dev/zero";
  }
  kestrin::FileReading reading;
  if (f[3] != "-") reading.limit = std::stoull(f[3]);
  if (f[0] == "asr") {
    expect_loaded(kestrin::load_asr_vocabulary_tsv(path, reading), f, content);
  } else {
    expect_loaded(kestrin::load_vocabulary_tsv(path, reading), f, content);
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Vocabulary, VocabularyFile,
                         testing::ValuesIn(cases::load("vocabulary_files")),
                         cases::case_name<testing::TestParamInfo<cases::Case>>);

}  // namespace
