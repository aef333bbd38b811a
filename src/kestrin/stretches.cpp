// Stretches of a text that a step reads on their own (stretches.hpp).

#include "kestrin/stretches.hpp"

#include <algorithm>

#include "kestrin/candidates.hpp"
#include "kestrin/patterns.hpp"
#include "kestrin/text.hpp"

namespace kestrin {

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool is_digit_at(std::string_view w, std::size_t i) { return i < w.size() && w[i] >= '0' && w[i] <= '9'; }

std::size_t line_start(std::string_view w, std::size_t pos) {
  return pos == 0 ? 0 : w.rfind('\n', pos - 1) + 1;  // npos + 1 is 0
}

std::size_t line_end(std::string_view w, std::size_t pos) {
  const std::size_t end = w.find('\n', pos);
  return end == npos ? w.size() : end;
}

bool is_hex_digit_byte(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool digit_on_both_sides(std::string_view w, std::size_t at) {
  return at > 0 && is_digit_at(w, at - 1) && is_digit_at(w, at + 1);
}

}  // namespace

std::vector<Stretch> stretches_of(std::string_view w, const LineShape& shape) {
  NextByteOf next(w, shape.keys);
  const auto next_key = [&](std::size_t from) {
    for (std::size_t at = next(from); at != npos; at = next(at + 1)) {
      if (shape.fits(w, at)) return at;
    }
    return npos;
  };
  std::vector<Stretch> out;
  for (std::size_t key = next_key(0); key != npos;) {
    std::size_t start = line_start(w, key), end = line_end(w, key);
    const std::size_t reach = start > shape.lookback ? start - shape.lookback : 0;
    while (start > reach || (start > 0 && shape.joins(w, start - 1))) start = line_start(w, start - 1);
    while (end < w.size() && shape.joins(w, end)) end = line_end(w, end + 1);
    if (!out.empty() && start <= out.back().end + 1) {
      out.back().end = std::max(out.back().end, end);
    } else {
      out.push_back({start, end});
    }
    if (end >= w.size()) break;
    key = next_key(end + 1);
  }
  return out;
}

// The shape of each step run on stretches, read from its pattern: the key
// every match holds, and where white space inside one may be a line break.

// ".:" before a digit (step 1).
constexpr LineShape CITATIONS{
    .keys = ":", .fits = [](std::string_view w, std::size_t at) { return at > 0 && w[at - 1] == '.' && is_digit_at(w, at + 1); }};
// "]:" (step 6); a line break that opens a match is put back as it was.
constexpr LineShape REFERENCES{
    .keys = "]", .fits = [](std::string_view w, std::size_t at) { return at + 1 < w.size() && w[at + 1] == ':'; }};
// A digit before 'e' or 'E' (step 7).
constexpr LineShape EXPONENTS{
    .keys = "eE", .fits = [](std::string_view w, std::size_t at) { return at > 0 && is_digit_at(w, at - 1); }};
// "ISBN" in any case (step 8); the label, "-10" or "-13", ':', '#' or '№'
// (E2 84 96) before white space.
constexpr LineShape ISBNS{
    .keys = "iI", .fits = [](std::string_view w, std::size_t at) { return starts_with_caseless(w, at, ISBN_KEY); },
    .crosses = true, .alnum = true, .bytes = ":#\x96"};
// The label of a digest in any case (step 9); the keys are the first letters
// of HASH_KEYS.
constexpr LineShape HASHES{
    .keys = "sSbBmM",
    .fits = [](std::string_view w, std::size_t at) {
      return std::any_of(HASH_KEYS.begin(), HASH_KEYS.end(),
                         [&](std::string_view key) { return starts_with_caseless(w, at, key); });
    },
    .crosses = true, .alnum = true, .bytes = ":="};
// 'P' in any case before a digit or a 'T' (step 10).
constexpr LineShape DURATIONS{
    .keys = "pP", .fits = [](std::string_view w, std::size_t at) {
      return is_digit_at(w, at + 1) || (at + 1 < w.size() && (w[at + 1] == 'T' || w[at + 1] == 't'));
    }};
// A digit on either side of ':': every clock time (step 12).
constexpr LineShape CLOCKS{.keys = ":", .fits = digit_on_both_sides};
// A clock time again (steps 13, 15, 23); a digit or a zone label before white space.
constexpr LineShape ZONED_CLOCKS{.keys = ":", .fits = digit_on_both_sides, .crosses = true, .alnum = true};
// "UTC" or "GMT" in any case (step 14).
constexpr LineShape ZONE_LABELS{
    .keys = "uUgG",
    .fits = [](std::string_view w, std::size_t at) {
      return starts_with_caseless(w, at, "utc") || starts_with_caseless(w, at, "gmt");
    },
    .crosses = true, .alnum = true};
// A digit on either side of '.' (step 16).
constexpr LineShape QUADS{.keys = ".", .fits = digit_on_both_sides};
// "]:" before a digit (step 17).
constexpr LineShape PORTS{
    .keys = "]", .fits = [](std::string_view w, std::size_t at) {
      return at + 1 < w.size() && w[at + 1] == ':' && is_digit_at(w, at + 2);
    }};
// A hexadecimal digit or ':' before '/' and a digit after it (step 18).
constexpr LineShape PREFIXES{
    .keys = "/", .fits = [](std::string_view w, std::size_t at) {
      return at > 0 && (is_hex_digit_byte(w[at - 1]) || w[at - 1] == ':') && is_digit_at(w, at + 1);
    }};
// "geo" in any case (step 19).
constexpr LineShape GEO{
    .keys = "gG", .fits = [](std::string_view w, std::size_t at) { return starts_with_caseless(w, at, "geo"); },
    .crosses = true, .alnum = true, .bytes = ":,;"};
// "lat" in any case or "широта" (its second byte is 0x88) (step 20); the
// labels end in 't', 'e' or 'а' (D0 B0).
constexpr LineShape LATITUDES{
    .keys = "lL\x88",
    .fits = [](std::string_view w, std::size_t at) {
      return starts_with_caseless(w, at, "lat") || (at > 0 && w.substr(at - 1).starts_with("широта"));
    },
    .crosses = true, .alnum = true, .bytes = ":=,;\xB0"};
// '°' (C2 B0) (step 21); '°', '′' (E2 80 B2), '″' (E2 80 B3), an apostrophe
// or a quote before white space.
constexpr LineShape DEGREES{
    .keys = "\xC2", .fits = [](std::string_view w, std::size_t at) { return at + 1 < w.size() && w[at + 1] == '\xB0'; },
    .crosses = true, .alnum = true, .bytes = "\xB0\xB2\xB3'\""};
// A digit on either side of '.', '/' or '-' (step 22). The step reads up to
// LABEL_WINDOW (96) bytes before a date for the label of a classification
// code, across line breaks too: its stretches reach back further than that.
constexpr LineShape LOCAL_DATES{.keys = "./-", .fits = digit_on_both_sides, .lookback = 128};
// Four digits before '-': every ISO date, week and ordinal date (step 22).
constexpr LineShape ISO_YEARS{
    .keys = "-", .fits = [](std::string_view w, std::size_t at) {
      return at >= 4 && is_digit_at(w, at - 1) && is_digit_at(w, at - 2) && is_digit_at(w, at - 3) &&
             is_digit_at(w, at - 4);
    }};

// --- a long line, a stretch of sentences at a time ------------------------------

namespace {

// Stretches are at least this long: a paragraph's worth.
constexpr std::size_t STRETCH = 2048;

bool is_small_letter(char32_t c) { return is_ukrainian_letter(c) && lower_cp(c) == c; }
bool is_capital_letter(char32_t c) { return is_ukrainian_letter(c) && lower_cp(c) != c; }

// Whether a sentence plainly ends at the mark w[stop] and the next begins
// two bytes after it.
bool plain_sentence_end(std::string_view w, std::size_t stop) {
  if (stop + 3 >= w.size() || w[stop + 1] != ' ') return false;
  std::size_t next = stop + 2;
  if (!is_capital_letter(next_cp(w, next)) || next >= w.size() || !is_small_letter(next_cp(w, next))) return false;
  std::size_t start = stop, letters = 0;
  while (start > 0) {
    std::size_t at = start - 1;
    while (at > 0 && (static_cast<unsigned char>(w[at]) & 0xC0) == 0x80) --at;
    std::size_t i = at;
    if (!is_small_letter(next_cp(w, i))) break;
    start = at;
    ++letters;
  }
  return letters >= 5 && start > 0 && w[start - 1] == ' ';
}

}  // namespace

std::vector<std::string_view> sentence_stretches(std::string_view line) {
  std::vector<std::string_view> out;
  if (line.size() < 2 * STRETCH) return out;
  std::size_t start = 0;
  for (std::size_t stop = line.find_first_of(".!?", STRETCH); stop != npos && line.size() - stop > STRETCH;
       stop = line.find_first_of(".!?", stop + 1)) {
    if (!plain_sentence_end(line, stop)) continue;
    out.push_back(line.substr(start, stop + 1 - start));
    start = stop + 2;  // past the space
    stop = start + STRETCH - 1;
    if (stop >= line.size()) break;
  }
  if (start == 0) return out;
  out.push_back(line.substr(start));
  return out;
}

}  // namespace kestrin
