#pragma once

// The uncertainty report: the stretches of a raw input whose spoken reading
// would be ambiguous, or whose content cannot be valid (a date the month does
// not have, a checksum that fails, a clock time past 24:00...). It reads the
// text exactly as the caller gave it and never rewrites it.
//
// Thirty-six checks run in a fixed order over the input; each reports spans
// through one collector, which snaps offsets to character boundaries and
// keeps only the first report of each (start, end) pair. A post-filter then
// drops number, date, word, unit and time spans that lie inside a valid IPv4
// address or strictly inside an identifier or time span, and the result is
// sorted by (start, end).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kestrin/options.hpp"

namespace kestrin {

// The kind of a report; value = index, names as the Python class shows them.
enum class UncertainCategory : std::uint8_t {
  ambiguous_abbreviation,
  bare_number,
  currency,
  date,
  identifier,
  foreign_word,
  mixed_script,
  roman_numeral,
  unit,
  web,
  invalid_date,
  ambiguous_number_grouping,
  agreement,
  time,
  fraction,
  network,
  scientific,
  coordinate,
  approximate_match,
};

enum class UncertainSeverity : std::uint8_t { info, warning, error };

// "bare_number", "warning", ...
std::string_view category_name(UncertainCategory category);
std::string_view severity_name(UncertainSeverity severity);

// One reported stretch of the input.
struct UncertainSpan {
  std::string text;    // the input from start to end
  std::string reason;  // why it was reported
  std::size_t start = 0;  // UTF-8 byte offset, on a character boundary
  std::size_t end = 0;    // just past the last byte; start <= end <= input size
  UncertainCategory category = UncertainCategory::ambiguous_abbreviation;
  UncertainSeverity severity = UncertainSeverity::info;

  bool operator==(const UncertainSpan&) const = default;
};

// The report for `text`, sorted by (start, end); no two spans share both
// offsets. Without an options record (nullptr) the ambiguous numeric-date,
// colon and currency-symbol checks all run and the Latin-word check does not;
// with one, each of them runs only under its option value (preserve_ambiguous,
// contextual, preserve_ambiguous, asr). Only numeric_date_order, colon_style,
// currency_symbol_policy, input_tolerance and vocabulary are read.
// Cannot fail; broken built-in data throws InternalError.
std::vector<UncertainSpan> flag_uncertain_impl(std::string_view text,
                                               const NormalizeOptions* options = nullptr);

}  // namespace kestrin
