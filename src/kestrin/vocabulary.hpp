#pragma once

// Readers of the two user vocabulary formats (TSV):
//   normalization vocabulary: header "latin<TAB>cyrillic", rows latin<TAB>reading;
//   recogniser vocabulary:    header "word", one word or phrase a row.
// LF or CR LF line ends, an optional byte-order mark, '#' comments and blank
// lines anywhere. The parsers stop at the first error and return nothing else.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kestrin/options.hpp"

namespace kestrin {

// The Python layer raises each kind as open() and the codecs would: an Io
// error as the OSError of its number, NulInName as ValueError, TooLarge and
// Parse as ValueError, NotUtf8 as UnicodeDecodeError.
struct VocabularyError {
  enum class Kind : std::uint8_t { Io, NulInName, TooLarge, NotUtf8, Parse };

  Kind kind = Kind::Parse;
  // Parse: one of the fixed parse messages. Io: "<system text> (os error N)".
  // NulInName: "file name contained an unexpected NUL byte". TooLarge: "is
  // larger than N bytes". NotUtf8: the decoder's reason ("invalid start
  // byte", ...).
  std::string message{};
  // Parse: 1-based line of the offending line, 0 when the whole text is at fault.
  unsigned line = 0;
  // Io: the system error number.
  int os_error = 0;
  // NotUtf8: the bytes read, and the first of them [start, end) that are not
  // UTF-8 (first_utf8_fault).
  std::string content{};
  std::size_t start = 0;
  std::size_t end = 0;

  // "vocabulary line 3: expected two columns", "vocabulary file is missing a
  // `word` header", "vocabulary file is larger than 67108864 bytes",
  // "vocabulary file is not UTF-8 at byte 9: invalid start byte", "cannot
  // read vocabulary file: <message>" (Io, NulInName). For a parse error this
  // is the ValueError message.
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

// The largest vocabulary file read: 64 MiB. A vocabulary is a word list a
// person keeps (a large one, a hundred thousand rows, is a few MB), so
// nothing real comes near; the limit stops a device or a stream without end
// (/dev/zero, a pipe that never closes) from taking all memory, and keeps the
// lines countable.
inline constexpr std::size_t VOCABULARY_FILE_LIMIT = std::size_t{64} << 20;

// How a file is read.
struct FileReading {
  // A file longer than this is refused (TooLarge) once the byte past it is read.
  std::size_t limit = VOCABULARY_FILE_LIMIT;
  // Asked when a signal interrupted the wait for the file (an open of a pipe
  // that has no writer yet, a read of a pipe): true to wait on, false to
  // give up with the Io error EINTR. Nothing: always wait on.
  std::function<bool()> keep_waiting;
};

// The bytes of the file at `path` (opened read-only; a pipe or a device is
// read until it ends, or up to the limit), without a check of their
// encoding; an Io, NulInName or TooLarge error otherwise. Reading blocks
// while the file has nothing to give, as read(2) does.
VocabularyResult<std::string> read_vocabulary_file(std::string_view path, const FileReading& reading = {});

// read_vocabulary_file, then a check that the bytes are UTF-8 (NotUtf8
// otherwise), then the parser.
VocabularyResult<VocabularyMap> load_vocabulary_tsv(std::string_view path, const FileReading& reading = {});
VocabularyResult<std::vector<std::string>> load_asr_vocabulary_tsv(std::string_view path,
                                                                   const FileReading& reading = {});

}  // namespace kestrin
