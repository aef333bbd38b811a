#include "kestrin/vocabulary.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>
#include <utility>

#include "kestrin/text.hpp"

namespace kestrin {
namespace {

constexpr std::string_view VOCABULARY_HEADER = "latin\tcyrillic";
constexpr std::string_view ASR_HEADER = "word";
constexpr std::string_view BOM = "\xEF\xBB\xBF";

// The lines of a vocabulary text that are neither blank nor comments, with
// their 1-based numbers counted over every line of the text.
class VocabularyLines {
 public:
  struct Line {
    std::string_view text;
    unsigned number;
  };

  explicit VocabularyLines(std::string_view text) : rest_(text) {}

  std::optional<Line> next() {
    while (!done_) {
      size_t lf = rest_.find('\n');
      std::string_view line = rest_.substr(0, lf);
      if (lf == std::string_view::npos) {
        done_ = true;
      } else {
        rest_.remove_prefix(lf + 1);
      }
      ++number_;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (number_ == 1 && line.starts_with(BOM)) line.remove_prefix(BOM.size());
      if (line.empty() || line.front() == '#') continue;
      return Line{line, number_};
    }
    return std::nullopt;
  }

 private:
  std::string_view rest_;
  unsigned number_ = 0;
  bool done_ = false;
};

template <class T>
VocabularyResult<T> failure(VocabularyError error) {
  VocabularyResult<T> result;
  result.error = std::move(error);
  return result;
}

template <class T>
VocabularyResult<T> parse_error(std::string_view message, unsigned line) {
  return failure<T>({.kind = VocabularyError::Kind::Parse, .message = std::string(message), .line = line});
}

// One ASCII Latin word: letters, inner apostrophes and hyphens.
bool is_latin_word(std::string_view s) {
  if (s.empty() || !is_ascii_letter(s.front()) || !is_ascii_letter(s.back())) return false;
  for (char c : s) {
    if (!is_ascii_letter(c) && c != '\'' && c != '-') return false;
  }
  return true;
}

// Non-empty, and equal to itself with white space trimmed at both ends.
bool is_trimmed_nonempty(std::string_view s) {
  if (s.empty()) return false;
  size_t first = 0;
  if (is_white_space(next_cp(s, first))) return false;
  size_t last = s.size() - 1;
  while (last > 0 && (static_cast<unsigned char>(s[last]) & 0xC0) == 0x80) --last;
  return !is_white_space(next_cp(s, last));
}

VocabularyError os_error(int error) {
  return {.kind = VocabularyError::Kind::Io,
          .message = std::generic_category().message(error) + " (os error " + std::to_string(error) + ")",
          .os_error = error};
}

// Closes a file descriptor when it goes out of scope.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() { ::close(fd_); }

 private:
  int fd_;
};

// Whether a call that a signal interrupted is made again.
bool wait_on(const FileReading& reading) { return !reading.keep_waiting || reading.keep_waiting(); }

}  // namespace

std::string VocabularyError::display() const {
  switch (kind) {
    case Kind::Io:
    case Kind::NulInName:
      return "cannot read vocabulary file: " + message;
    case Kind::TooLarge:
      return "vocabulary file " + message;
    case Kind::NotUtf8:
      return "vocabulary file is not UTF-8 at byte " + std::to_string(start) + ": " + message;
    case Kind::Parse:
      break;
  }
  if (line == 0) return "vocabulary file " + message;
  return "vocabulary line " + std::to_string(line) + ": " + message;
}

VocabularyResult<VocabularyMap> parse_vocabulary(std::string_view text) {
  using Result = VocabularyMap;
  VocabularyLines lines(text);
  auto header = lines.next();
  if (!header) return parse_error<Result>("is missing latin\tcyrillic header", 0);
  if (header->text != VOCABULARY_HEADER)
    return parse_error<Result>("expected latin\tcyrillic header", header->number);

  VocabularyResult<Result> result;
  while (auto row = lines.next()) {
    size_t tab = row->text.find('\t');
    if (tab == std::string_view::npos || row->text.find('\t', tab + 1) != std::string_view::npos)
      return parse_error<Result>("expected two columns", row->number);
    std::string_view latin = row->text.substr(0, tab);
    std::string_view cyrillic = row->text.substr(tab + 1);
    if (!is_latin_word(latin))
      return parse_error<Result>("latin must be one ASCII Latin word", row->number);
    if (!is_trimmed_nonempty(cyrillic))
      return parse_error<Result>("cyrillic must be nonempty without surrounding whitespace",
                                 row->number);
    if (!result.value.emplace(lower_text(latin), std::string(cyrillic)).second)
      return parse_error<Result>("duplicate latin word", row->number);
  }
  return result;
}

VocabularyResult<std::vector<std::string>> parse_asr_vocabulary(std::string_view text) {
  using Result = std::vector<std::string>;
  VocabularyLines lines(text);
  auto header = lines.next();
  if (!header) return parse_error<Result>("is missing a `word` header", 0);
  if (header->text != ASR_HEADER)
    return parse_error<Result>("expected a `word` header", header->number);

  VocabularyResult<Result> result;
  while (auto row = lines.next()) {
    if (row->text.find('\t') != std::string_view::npos)
      return parse_error<Result>("expected a single column", row->number);
    if (!is_trimmed_nonempty(row->text))
      return parse_error<Result>("word must be nonempty without surrounding whitespace",
                                 row->number);
    result.value.emplace_back(row->text);
  }
  return result;
}

VocabularyResult<std::string> read_vocabulary_file(std::string_view path, const FileReading& reading) {
  using Result = std::string;
  if (path.find('\0') != std::string_view::npos) {
    return failure<Result>(
        {.kind = VocabularyError::Kind::NulInName, .message = "file name contained an unexpected NUL byte"});
  }
  const std::string name(path);
  int fd = -1;
  // Opening a pipe waits for its writer; a signal may cut the wait short.
  while ((fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC)) < 0) {
    const int error = errno;
    if (error != EINTR || !wait_on(reading)) return failure<Result>(os_error(error));
  }
  OpenFile file(fd);
  const auto too_large = [&] {
    return failure<Result>({.kind = VocabularyError::Kind::TooLarge,
                            .message = "is larger than " + std::to_string(reading.limit) + " bytes"});
  };

  VocabularyResult<Result> result;
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    // A regular file says its size (which may still change while it is read).
    if (static_cast<std::uintmax_t>(status.st_size) > reading.limit) return too_large();
    result.value.reserve(static_cast<size_t>(status.st_size));
  }
  // Read up to one byte past the limit, which tells a file of exactly the
  // limit from a longer one.
  char buffer[16384];
  for (;;) {
    const size_t room = reading.limit - result.value.size();
    const ssize_t n = ::read(fd, buffer, room < sizeof buffer ? room + 1 : sizeof buffer);
    if (n > 0) {
      result.value.append(buffer, static_cast<size_t>(n));
      if (result.value.size() > reading.limit) return too_large();
    } else if (n == 0) {
      return result;
    } else if (const int error = errno; error != EINTR || !wait_on(reading)) {
      return failure<Result>(os_error(error));
    }
  }
}

namespace {

template <class T, class Parser>
VocabularyResult<T> load_with(std::string_view path, const FileReading& reading, Parser parse) {
  auto file = read_vocabulary_file(path, reading);
  if (!file.ok()) return failure<T>(std::move(*file.error));
  if (auto fault = first_utf8_fault(file.value)) {
    return failure<T>({.kind = VocabularyError::Kind::NotUtf8,
                       .message = std::string(fault->reason),
                       .content = std::move(file.value),
                       .start = fault->start,
                       .end = fault->end});
  }
  return parse(file.value);
}

}  // namespace

VocabularyResult<VocabularyMap> load_vocabulary_tsv(std::string_view path, const FileReading& reading) {
  return load_with<VocabularyMap>(path, reading, parse_vocabulary);
}

VocabularyResult<std::vector<std::string>> load_asr_vocabulary_tsv(std::string_view path,
                                                                   const FileReading& reading) {
  return load_with<std::vector<std::string>>(path, reading, parse_asr_vocabulary);
}

}  // namespace kestrin
