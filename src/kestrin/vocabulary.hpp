#pragma once

// Readers of the two user vocabulary formats (TSV):
//   normalization vocabulary: header "latin<TAB>cyrillic", rows latin<TAB>reading;
//   recogniser vocabulary:    header "word", one word or phrase a row.
// LF or CR LF line ends, an optional byte-order mark, '#' comments and blank
// lines anywhere. The parsers stop at the first error and return nothing else.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kestrin/options.hpp"

namespace kestrin {

// Python raises an Io error as OSError(message) and a Parse error as
// ValueError(display()).
struct VocabularyError {
  enum class Kind : std::uint8_t { Io, Parse };

  Kind kind = Kind::Parse;
  // Parse: one of the fixed parse messages.
  // Io: the reading error's own text, which the Python layer raises as
  // OSError unchanged: "<system text> (os error N)" for an operating-system
  // error, "stream did not contain valid UTF-8", or "file name contained an
  // unexpected NUL byte".
  std::string message;
  // Parse: 1-based line of the offending line, 0 when the whole text is at fault.
  unsigned line = 0;
  // Io: the system error number, 0 when the error did not come from the system.
  int os_error = 0;

  // "vocabulary line 3: expected two columns", "vocabulary file is missing a
  // `word` header", "cannot read vocabulary file: <message>". For a parse
  // error this is the ValueError message.
  std::string display() const;
};

// A parser's value, or its error (and then an empty value).
template <class T>
struct VocabularyResult {
  T value;
  std::optional<VocabularyError> error;

  bool ok() const { return !error.has_value(); }
};

VocabularyResult<VocabularyMap> parse_vocabulary(std::string_view text);
VocabularyResult<std::vector<std::string>> parse_asr_vocabulary(std::string_view text);

// The whole file at `path` (opened read-only, read as bytes), checked to be
// UTF-8; an Io error otherwise.
VocabularyResult<std::string> read_vocabulary_file(std::string_view path);

// read_vocabulary_file, then the parser.
VocabularyResult<VocabularyMap> load_vocabulary_tsv(std::string_view path);
VocabularyResult<std::vector<std::string>> load_asr_vocabulary_tsv(std::string_view path);

}  // namespace kestrin
