#include "kestrin/uncertainty.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "kestrin/fuzzy_match.hpp"
#include "kestrin/lexicon.hpp"
#include "kestrin/patterns.hpp"
#include "kestrin/re.hpp"
#include "kestrin/text.hpp"
#include "kestrin/validation.hpp"

namespace kestrin {

namespace {

using Cat = UncertainCategory;
using Sev = UncertainSeverity;

constexpr std::array<std::string_view, 19> CATEGORY_NAMES = {
    "ambiguous_abbreviation", "bare_number", "currency", "date", "identifier",
    "foreign_word", "mixed_script", "roman_numeral", "unit", "web",
    "invalid_date", "ambiguous_number_grouping", "agreement", "time", "fraction",
    "network", "scientific", "coordinate", "approximate_match"};
constexpr std::array<std::string_view, 3> SEVERITY_NAMES = {"info", "warning", "error"};

// ---------------------------------------------------------------------------
// The collector
// ---------------------------------------------------------------------------

using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;

bool is_continuation(std::string_view text, std::size_t i) {
  return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
}

class Collector {
 public:
  explicit Collector(std::string_view text) : text_(text) {}

  // Appends a span, snapped outwards to character boundaries. A stretch
  // reported twice is kept once, as first reported: see `finished`.
  void add(std::size_t start, std::size_t end, std::string reason, Cat category, Sev severity) {
    const std::size_t len = text_.size();
    std::size_t s = std::min(start, len);
    while (s > 0 && s < len && is_continuation(text_, s)) --s;
    std::size_t e = std::min(std::max(end, s), len);
    while (e < len && is_continuation(text_, e)) ++e;
    spans_.push_back({std::string(text_.substr(s, e - s)), std::move(reason), s, e, category, severity});
  }

  // The spans sorted by (start, end), each stretch once: a stable sort
  // keeps the first report of a stretch ahead of the later ones, which
  // are dropped. (A set of the pairs seen, asked at each report, did the
  // same, but its lookups jump about memory: on a text with a span every
  // few bytes they cost more a span as the text grows.)
  std::vector<UncertainSpan> finished() && {
    std::stable_sort(spans_.begin(), spans_.end(), [](const UncertainSpan& a, const UncertainSpan& b) {
      return std::pair(a.start, a.end) < std::pair(b.start, b.end);
    });
    spans_.erase(std::unique(spans_.begin(), spans_.end(),
                             [](const UncertainSpan& a, const UncertainSpan& b) {
                               return a.start == b.start && a.end == b.end;
                             }),
                 spans_.end());
    return std::move(spans_);
  }

 private:
  std::string_view text_;
  std::vector<UncertainSpan> spans_;
};

// Byte-offset pairs that can be asked, in logarithmic time, whether one of
// them encloses a given stretch.
class Enclosures {
 public:
  explicit Enclosures(Pairs pairs) : pairs_(std::move(pairs)) {
    std::sort(pairs_.begin(), pairs_.end());
    reach_.reserve(pairs_.size());
    std::size_t furthest = 0;
    for (const auto& pair : pairs_) reach_.push_back(furthest = std::max(furthest, pair.second));
  }

  // Some (s, e) with s <= start and end <= e; an equal pair counts.
  bool encloses(std::size_t start, std::size_t end) const { return reach(start, true) >= end + 1; }

  // Some (s, e) with s <= start, end <= e and (s, e) != (start, end): one
  // that starts earlier and reaches far enough, or one that reaches further.
  bool strictly_encloses(std::size_t start, std::size_t end) const {
    return reach(start, false) >= end + 1 || reach(start, true) > end + 1;
  }

 private:
  // One past the furthest end of the pairs that start before `start` (or at
  // it, when `inclusive`); 0 when there are none.
  std::size_t reach(std::size_t start, bool inclusive) const {
    auto bound = inclusive ? std::upper_bound(pairs_.begin(), pairs_.end(), start,
                                              [](std::size_t v, const auto& p) { return v < p.first; })
                           : std::lower_bound(pairs_.begin(), pairs_.end(), start,
                                              [](const auto& p, std::size_t v) { return p.first < v; });
    std::size_t count = static_cast<std::size_t>(bound - pairs_.begin());
    return count == 0 ? 0 : reach_[count - 1] + 1;
  }

  Pairs pairs_;
  std::vector<std::size_t> reach_;
};

// ---------------------------------------------------------------------------
// Small readers
// ---------------------------------------------------------------------------

int number(const Match& m, std::size_t group) { return parse_i32(m[group]); }

bool is_ascii_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_ascii_upper_word(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The character that ends just before byte `i`; moves `i` to its first byte.
char32_t previous_cp(std::string_view text, std::size_t& i) {
  std::size_t start = i - 1;
  while (start > 0 && is_continuation(text, start) && i - start < 4) --start;
  std::size_t probe = start;
  char32_t c = next_cp(text, probe);
  if (probe != i) {  // not one well-formed character: step back one byte only
    start = i - 1;
    c = 0xFFFD;
  }
  i = start;
  return c;
}

// The text parsed as a decimal number, "," read as "."; nothing when it is not one.
std::optional<double> decimal_value(std::string_view text) {
  std::string copy(text);
  std::replace(copy.begin(), copy.end(), ',', '.');
  std::string_view digits = copy;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  double value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
  return value;
}

// The text from `from`, long enough for an anchored cue of at most `longest`
// bytes after the white space there, plus the character that follows it; the
// cut falls on a character boundary. Searching this instead of the whole rest
// of the text gives the same answer and keeps the scan linear.
std::string_view cue_window(std::string_view text, std::size_t from, std::size_t longest) {
  std::size_t end = from;
  while (end < text.size() && is_ascii_space(text[end])) ++end;
  end = std::min(text.size(), end + longest + 4);
  while (end < text.size() && is_continuation(text, end)) ++end;
  return text.substr(from, end - from);
}

// ---------------------------------------------------------------------------
// Dates and times
// ---------------------------------------------------------------------------

KESTRIN_REGEX(AMBIGUOUS_COLON, compile(R"((^|[^\d:])(\d{1,2}):([0-5]\d)(?![\d:]))"))
KESTRIN_REGEX(NUMERIC_DATE, compile(R"((^|[^\d])(\d{1,2})\.(\d{1,2})\.(\d{3,4})(?![\d]))"))
KESTRIN_REGEX(INVALID_ISO_DATE, compile(R"((^|[^\d])(\d{4})-(\d{1,2})(?:-(\d{1,2}))?(?!\d))"))
KESTRIN_REGEX(TIMEZONE_OFFSET, compile_i(R"((?:UTC|GMT)\s*([+-])(\d{2}):?(\d{2})(?!\d))"))
KESTRIN_REGEX(BARE_TIMEZONE_OFFSET, compile(R"((^|[\s(])([+-])(\d{2}):(\d{2})(?!\d))"))
KESTRIN_REGEX(INVALID_AMPM,
              compile_i(R"((^|[^\d:])(\d{1,2}):([0-5]\d)(?::([0-5]\d))?\s*(AM|PM)(?![A-Za-z]))"))

void ambiguous_numeric_date(std::string_view text, Collector& out) {
  each(text, AMBIGUOUS_NUMERIC_DATE_RE(), [&](const Match& m) {
    out.add(m.start(), m.end(), "ambiguous numeric date order (day/month or month/day)", Cat::date,
            Sev::warning);
  });
}

void ambiguous_colon(std::string_view text, Collector& out) {
  each(text, AMBIGUOUS_COLON(), [&](const Match& m) {
    int hours = number(m, 2), minutes = number(m, 3);
    if (hours <= 23 || (hours == 24 && minutes == 0)) {
      out.add(m.start(2), m.end(3), "ambiguous colon pair (clock time or ratio)", Cat::time, Sev::warning);
    }
  });
}

void numeric_date(std::string_view text, Collector& out) {
  each(text, NUMERIC_DATE(), [&](const Match& m) {
    int day = number(m, 2), month = number(m, 3), year = number(m, 4);
    if (day < 1 || day > 31 || month < 1 || month > 12) {
      out.add(m.start(2), m.end(4), "invalid or ambiguous numeric date", Cat::date, Sev::error);
    } else if (day > days_in_month(month, year)) {
      out.add(m.start(2), m.end(4), "calendar-invalid date (day does not exist in that month)",
              Cat::invalid_date, Sev::error);
    }
  });
}

void invalid_iso_date(std::string_view text, Collector& out) {
  each(text, INVALID_ISO_DATE(), [&](const Match& m) {
    int year = number(m, 2), month = number(m, 3);
    bool valid = month >= 1 && month <= 12 &&
                 (!m.matched(4) || (number(m, 4) >= 1 && number(m, 4) <= days_in_month(month, year)));
    if (!valid) out.add(m.start(2), m.end(), "invalid ISO date", Cat::invalid_date, Sev::error);
  });
}

void iso_week_candidate(std::string_view text, Collector& out) {
  each(text, ISO_WEEK_RE(), [&](const Match& m) {
    int year = number(m, 1), week = number(m, 2);
    bool invalid = (m.matched(3) && (number(m, 3) < 1 || number(m, 3) > 7)) || week < 1 || week > 53 ||
                   (week == 53 && !has_week_53(year));
    if (invalid) out.add(m.start(), m.end(), "invalid ISO week date", Cat::invalid_date, Sev::error);
  });
}

void iso_ordinal_candidate(std::string_view text, Collector& out) {
  each(text, ISO_ORDINAL_DATE_RE(), [&](const Match& m) {
    int day = number(m, 2);
    if (day < 1 || day > (is_leap_year(number(m, 1)) ? 366 : 365)) {
      out.add(m.start(), m.end(), "invalid ISO ordinal date", Cat::invalid_date, Sev::error);
    }
  });
}

bool invalid_offset(int hours, int minutes) { return minutes > 59 || hours > 14 || (hours == 14 && minutes != 0); }

void timezone_offset(std::string_view text, Collector& out) {
  each(text, TIMEZONE_OFFSET(), [&](const Match& m) {
    if (invalid_offset(number(m, 2), number(m, 3))) {
      out.add(m.start(), m.end(), "invalid timezone offset", Cat::time, Sev::error);
    }
  });
}

void bare_timezone_offset(std::string_view text, Collector& out) {
  each(text, BARE_TIMEZONE_OFFSET(), [&](const Match& m) {
    if (invalid_offset(number(m, 3), number(m, 4))) {
      out.add(m.start(2), m.end(4), "invalid timezone offset", Cat::time, Sev::error);
    }
  });
}

void iana_zone(std::string_view text, Collector& out) {
  each(text, IANA_ZONE_RE(), [&](const Match& m) {
    if (readers::TIME_ZONES().find(lower_text(m[2])) == nullptr) {
      out.add(m.start(2), m.end(2), "unrecognized IANA timezone name", Cat::time, Sev::warning);
    }
  });
}

void invalid_time(std::string_view text, Collector& out) {
  each(text, CLOCK_CANDIDATE_RE(), [&](const Match& m) {
    int hours = number(m, 2), minutes = number(m, 3);
    bool has_seconds = m.matched(4);
    int seconds = has_seconds ? number(m, 4) : 0;
    bool valid = (hours < 24 && minutes <= 59 && seconds <= 59) || (hours == 24 && minutes == 0 && seconds == 0);
    if (!valid) out.add(m.start(2), m.end(), "invalid clock time", Cat::time, Sev::error);
  });
}

void invalid_ampm(std::string_view text, Collector& out) {
  each(text, INVALID_AMPM(), [&](const Match& m) {
    int hours = number(m, 2);
    if (hours < 1 || hours > 12) {
      out.add(m.start(2), m.end(), "invalid 12-hour clock time", Cat::time, Sev::error);
    }
  });
}

// ---------------------------------------------------------------------------
// Number formats, network addresses and coordinates
// ---------------------------------------------------------------------------

KESTRIN_REGEX(AMBIGUOUS_CURRENCY_SYMBOL, compile(R"((?:\$|¥)\s*\d+(?:[.,]\d+)?)"))
KESTRIN_REGEX(SINGLE_COMMA_GROUP, compile(R"((^|[^\d.,])(\d{1,3},\d{3})(?![\d]))"))
KESTRIN_REGEX(ZERO_FRACTION, compile(R"((^|[^\d/])([+\-−]?\d+/0+)(?!\d))"))
KESTRIN_REGEX(DMS_CANDIDATE,
              compile_i(R"((\d{1,3})\s*°\s*(\d{1,2})\s*(?:′|')\s*(\d{1,2})\s*(?:″|")\s*([NSEW]))"))
KESTRIN_REGEX(ACCEPTED_IPV4, compile(R"(\b(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})(?:/(\d{1,3}))?)"
                                     R"((?::(\d{1,5}))?\b)"))

void ambiguous_currency_symbol(std::string_view text, Collector& out) {
  each(text, AMBIGUOUS_CURRENCY_SYMBOL(), [&](const Match& m) {
    out.add(m.start(), m.end(), "ambiguous currency symbol (currency depends on locale)", Cat::currency,
            Sev::warning);
  });
}

void single_comma_group(std::string_view text, Collector& out) {
  each(text, SINGLE_COMMA_GROUP(), [&](const Match& m) {
    out.add(m.start(2), m.end(2), "single comma group (decimal or thousands separator?)",
            Cat::ambiguous_number_grouping, Sev::warning);
  });
}

void zero_fraction(std::string_view text, Collector& out) {
  each(text, ZERO_FRACTION(), [&](const Match& m) {
    out.add(m.start(2), m.end(2), "fraction has a zero denominator", Cat::fraction, Sev::error);
  });
}

void malformed_scientific(std::string_view text, Collector& out) {
  each(text, MALFORMED_SCIENTIFIC_RE(), [&](const Match& m) {
    if (is_match(m[2], IEEE_REVISION_RE())) return;
    out.add(m.start(2), m.end(2), "malformed scientific notation", Cat::scientific, Sev::warning);
  });
}

// Octets at most 255, an optional prefix at most 32, an optional port at most 65535.
bool valid_ipv4(const Match& m, std::size_t first_octet) {
  for (std::size_t g = first_octet; g < first_octet + 4; ++g) {
    if (number(m, g) > 255) return false;
  }
  std::size_t prefix = first_octet + 4, port = first_octet + 5;
  return (!m.matched(prefix) || number(m, prefix) <= 32) && (!m.matched(port) || number(m, port) <= 65535);
}

void ipv4_like(std::string_view text, Collector& out) {
  each(text, IPV4_CANDIDATE_RE(), [&](const Match& m) {
    if (!valid_ipv4(m, 2)) {
      out.add(m.start(2), m.end(), "invalid IP address, CIDR prefix, or port", Cat::network, Sev::error);
    }
  });
}

void geo_candidate(std::string_view text, Collector& out) {
  each(text, GEO_URI_CANDIDATE_RE(), [&](const Match& m) {
    auto latitude = decimal_value(m[1]), longitude = decimal_value(m[2]);
    if (!latitude || !longitude || std::abs(*latitude) > 90 || std::abs(*longitude) > 180) {
      out.add(m.start(), m.end(), "coordinate outside latitude or longitude bounds", Cat::coordinate,
              Sev::error);
    }
  });
}

void dms_candidate(std::string_view text, Collector& out) {
  each(text, DMS_CANDIDATE(), [&](const Match& m) {
    char hemisphere = static_cast<char>(lower_cp(static_cast<unsigned char>(m[4][0])));
    int limit = hemisphere == 'n' || hemisphere == 's' ? 90 : 180;
    int degrees = number(m, 1), minutes = number(m, 2), seconds = number(m, 3);
    if (degrees > limit || minutes > 59 || seconds > 59 || (degrees == limit && (minutes != 0 || seconds != 0))) {
      out.add(m.start(), m.end(), "invalid degrees, minutes, or seconds coordinate", Cat::coordinate, Sev::error);
    }
  });
}

void accepted_ipv4(std::string_view text, Pairs& accepted) {
  each(text, ACCEPTED_IPV4(), [&](const Match& m) {
    if (valid_ipv4(m, 1)) accepted.emplace_back(m.start(), m.end());
  });
}

// ---------------------------------------------------------------------------
// Words and scripts
// ---------------------------------------------------------------------------

KESTRIN_REGEX(ABBR, compile_i(R"((^|[^А-Яа-яЄєІіЇїҐґ])(кв|обл|ст|р|м|с|в|п)\.(?![а-яіїєґ]))"))
KESTRIN_REGEX(LATIN_WORD, compile(R"(\b[A-Za-z][A-Za-z'’-]*\b)"))
KESTRIN_REGEX(BARE_ROMAN, compile(R"(\b[MDCLXVI]{2,}\b)"))

const std::unordered_map<std::string_view, std::string_view>& MULTISENSE() {
  static const std::unordered_map<std::string_view, std::string_view> table = {
      {"р", "рік / рядок / річка"},
      {"м", "метр / місто"},
      {"с", "секунда / село / сторінка"},
      {"в", "вік / вулиця / прийменник"},
      {"кв", "квартира / квартал / квадратний"},
      {"ст", "століття / стаття / станція / сторінка"},
      {"п", "пункт / пан / поверх"},
      {"обл", "область / обліковий"},
  };
  return table;
}

constexpr std::array<std::string_view, 12> ROMAN_STOP = {"CD", "DVD", "MD",  "DC",  "MC",  "MI",
                                                         "MM", "DI",  "DIV", "MIX", "CIV", "LCD"};

// The built-in English words as (word, reading) entries for the fuzzy lookup.
const std::vector<FuzzyEntry>& ENGLISH_ENTRIES() {
  static const std::vector<FuzzyEntry> entries = [] {
    std::vector<FuzzyEntry> out;
    for (const auto& [key, value] : readers::ENGLISH_WORDS()) out.emplace_back(key, value);
    return out;
  }();
  return entries;
}

bool known_latin_word(const std::string& word, const NormalizeOptions* options) {
  if (readers::ENGLISH_WORDS().find(word) != nullptr) return true;
  return options != nullptr && options->vocabulary.count(word) != 0;
}

void abbreviation(std::string_view text, Collector& out) {
  each(text, ABBR(), [&](const Match& m) {
    std::string_view before = text.substr(0, m.start(2));
    while (!before.empty() && before.back() == ' ') before.remove_suffix(1);
    if (!before.empty() && before.back() >= '0' && before.back() <= '9') return;  // a unit or a year
    auto senses = MULTISENSE().find(lower_text(m[2]));
    if (senses == MULTISENSE().end()) return;
    out.add(m.start(2), m.end(2) + 1, "ambiguous abbreviation (" + std::string(senses->second) + ")",
            Cat::ambiguous_abbreviation, Sev::warning);
  });
}

void latin_word(std::string_view text, const NormalizeOptions& options, Collector& out) {
  each(text, LATIN_WORD(), [&](const Match& m) {
    std::string word = lower_text(m.str());
    if (known_latin_word(word, &options)) return;
    if (!resolve(word, std::span<const FuzzyEntry>(ENGLISH_ENTRIES()))) return;
    out.add(m.start(), m.end(), "approximate match: token resolved to the closest known reading",
            Cat::approximate_match, Sev::info);
  });
}

void word_script(std::string_view text, const NormalizeOptions* options, Collector& out) {
  for (const WordSpan& span : uncertain_word_spans(text)) {
    std::string_view word = text.substr(span.start, span.end - span.start);
    bool ukrainian = false, latin = false;
    for (std::size_t i = 0; i < word.size();) {
      char32_t c = next_cp(word, i);
      ukrainian = ukrainian || is_ukrainian_letter(c);
      latin = latin || is_ascii_letter(c);
    }
    if (ukrainian) {
      if (latin) {
        out.add(span.start, span.end, "mixed-script word (possible typo or spoofing)", Cat::mixed_script,
                Sev::error);
      }
      continue;
    }
    if (!is_ascii_letter(static_cast<unsigned char>(word.front()))) continue;
    if (word.size() >= 2 && word.size() <= 6 && is_ascii_upper_word(word)) continue;  // an acronym
    if (known_latin_word(lower_text(word), options)) continue;
    out.add(span.start, span.end, "foreign word (transliteration is approximate)", Cat::foreign_word, Sev::info);
  }
}

void bare_roman(std::string_view text, Collector& out) {
  each(text, BARE_ROMAN(), [&](const Match& m) {
    if (std::find(ROMAN_STOP.begin(), ROMAN_STOP.end(), m.str()) != ROMAN_STOP.end()) return;
    if (!valid_roman(m.str())) return;
    out.add(m.start(), m.end(), "Roman numeral (case defaults to nominative)", Cat::roman_numeral, Sev::info);
  });
}

// ---------------------------------------------------------------------------
// Identifiers and web tokens
// ---------------------------------------------------------------------------

// The identifier shapes of patterns.hpp, which the identifier pass reads; the
// ISBN and digest candidates are patterns.hpp's own.
KESTRIN_REGEX(ISSN_CANDIDATE, compile_i(joined({R"(\b)", ISSN_LABEL, LABEL_SEPARATOR, "(", ISSN_FIRST_HALF, "[ -]?",
                                                ISSN_SECOND_HALF, R"()\b)"})))
KESTRIN_REGEX(IBAN_CANDIDATE, compile_i(joined({R"(\b)", IBAN_COUNTRY, "[ -]?", IBAN_CHECK, IBAN_ACCOUNT, R"(\b)"})))
KESTRIN_REGEX(VIN_CANDIDATE, compile_i(joined({R"(\bVIN)", LABEL_SEPARATOR, "(", VIN_BODY, R"()\b)"})))
// Groups: 1 the character before; 2 the label and the number; 3 the number.
KESTRIN_REGEX(FULL_CARD_CANDIDATE, compile_i(joined({R"((^|[^A-Za-zА-Яа-яЄєІіЇїҐґ])()", CARD_LABEL, R"(\s+()",
                                                     CARD_NUMBER, R"())(?!\d))"})))
// Groups: 1 a dashed UUID; 2 a compact one after its label.
KESTRIN_REGEX(UUID_CANDIDATE, compile_i(joined({R"(\b(?:()", UUID_BODY, R"()|UUID)", ASSIGNMENT_SEPARATOR, "(",
                                                HEX_DIGIT, R"({32}))\b)"})))
KESTRIN_REGEX(IDENTIFIER,
              compile_i(joined({R"((?:№\s*[A-Za-zА-Яа-яЄєІіЇїҐґ0-9]+(?:[-/][A-Za-zА-Яа-яЄєІіЇїҐґ0-9]+)+)",
                                R"(|(?:ЄДРПОУ|РНОКПП|ІПН|ЄРДР)\.?)", LABEL_SEPARATOR, R"(\d{6,20})",
                                R"(|паспорт\s+[A-Za-zА-Яа-яЄєІіЇїҐґ]{2}\s*\d{6,9})",
                                "|", CARD_LABEL, R"(\s*)", CARD_NUMBER,
                                R"(|\b)", IBAN_COUNTRY, "[ -]?", IBAN_CHECK, IBAN_ACCOUNT, R"(\b)",
                                R"(|\b(?:UUID)", ASSIGNMENT_SEPARATOR, ")?(?:", UUID_BODY, "|", HEX_DIGIT, R"({32})\b)",
                                R"(|\b)", HASH_LABEL, ASSIGNMENT_SEPARATOR, HEX_DIGIT, R"({1,128}\b)",
                                R"(|\b(?:ISBN|)", ISSN_LABEL, R"(|VIN|SWIFT|BIC)\b)", LABEL_SEPARATOR,
                                "[A-Z0-9 -]{8,32})"})))
// A local part, "@", then white space or the end, a domain without a dot and
// then white space or the end, or a domain that ends in a dot before white
// space. The local part is a run of [A-Za-z0-9._%+-] from a word boundary;
// '@' is not in that class, so every start inside one run reaches the same
// '@' and the first word boundary of the run decides for all of them. The
// search therefore starts only where a run starts, skips the run's leading
// marks to that boundary (\K) and reads the run once, possessively: a long
// run without its '@' costs one pass, not one pass per position.
KESTRIN_REGEX(MALFORMED_EMAIL,
              compile(R"((?<![A-Za-z0-9._%+\-])[.%+\-]*+\K\b[A-Za-z0-9._%+\-]++@)"
                      R"((?:\s|$|[^\s@.]+(?:\s|$)|[^\s@]*\.\s))"))
KESTRIN_REGEX(MALFORMED_URL, compile_i(R"(\bhttps?://(?:\s|$)|\bwww\.(?:\s|$))"))

// Reports the whole match of `pattern` (or `group` of it) as an invalid
// identifier whenever `valid` refuses it.
template <class Valid>
void invalid_code(std::string_view text, const Regex& pattern, Valid valid, const char* reason,
                  Collector& out, std::size_t group = 0) {
  each(text, pattern, [&](const Match& m) {
    if (!valid(m)) out.add(m.start(group), m.end(group), reason, Cat::identifier, Sev::error);
  });
}

void identifier_checks(std::string_view text, Collector& out) {
  invalid_code(text, ISBN_CANDIDATE_RE(), [](const Match& m) { return valid_isbn(m[1]); },
               "invalid ISBN checksum or length", out);
  invalid_code(text, ISSN_CANDIDATE(), [](const Match& m) { return valid_issn(m[1]); }, "invalid ISSN checksum",
               out);
  invalid_code(text, IBAN_CANDIDATE(), [](const Match& m) { return valid_iban(m.str()); },
               "invalid IBAN checksum or length", out);
  invalid_code(text, VIN_CANDIDATE(), [](const Match& m) { return valid_vin_checksum(m[1]); },
               "invalid VIN checksum", out);
  invalid_code(text, FULL_CARD_CANDIDATE(), [](const Match& m) { return valid_luhn(m[3]); },
               "invalid payment-card checksum", out, 2);
  invalid_code(text, UUID_CANDIDATE(), [](const Match& m) { return valid_uuid_variant(m.matched(1) ? m[1] : m[2]); },
               "invalid UUID version or variant", out);
  invalid_code(text, LABELLED_HASH_CANDIDATE_RE(), [](const Match& m) { return valid_hash_length(m[1], m[2]); },
               "hash length does not match its algorithm", out);
  each(text, IDENTIFIER(), [&](const Match& m) {
    out.add(m.start(), m.end(), "structured identifier (domain-specific reading may vary)", Cat::identifier,
            Sev::info);
  });
  each(text, MALFORMED_EMAIL(), [&](const Match& m) {
    out.add(m.start(), m.end(), "malformed email-like contact", Cat::web, Sev::warning);
  });
  each(text, MALFORMED_URL(), [&](const Match& m) {
    out.add(m.start(), m.end(), "malformed URL-like token", Cat::web, Sev::warning);
  });
}

// ---------------------------------------------------------------------------
// Units
// ---------------------------------------------------------------------------

// The Cyrillic block, put into the letter classes of POTENTIAL_UNIT.
constexpr std::string_view CYRILLIC_BLOCK = R"(\u{0400}-\u{04FF})";

// The unit-candidate pattern, the Cyrillic block in its two letter classes.
std::string potential_unit_pattern() {
  const std::string letters = "A-Za-z" + std::string(CYRILLIC_BLOCK);
  return R"((^|[^\d.,:A-Za-z\u{0080}-\u{10FFFF}])(\d+(?:[.,]\d+)?)\s*([)" + letters + "]{1,6})(?![" + letters +
         "])";
}

KESTRIN_REGEX(POTENTIAL_UNIT, compile(potential_unit_pattern()))

const std::unordered_set<std::string>& KNOWN_UNIT_WORDS() {
  static const std::unordered_set<std::string> words = [] {
    std::unordered_set<std::string> out = {
        "грн", "коп", "btc", "eth", "usdt", "bnb", "у",    "в",    "і",    "й",    "та",
        "до",  "від", "на",  "за",  "з",    "із",  "зі",   "по",   "для",  "р",    "рр",
        "рік", "року", "році", "раз", "рази", "разів"};
    for (const lexicon::ScaleWord& scale : lexicon::SCALE_WORDS()) out.insert(lower_text(scale.abbreviation));
    for (const Currency& c : lexicon::CURRENCIES()) {
      for (std::string_view form : {c.code, c.main_one, c.main_few, c.main_many, c.sub_one, c.sub_few, c.sub_many}) {
        out.insert(lower_text(form));
      }
    }
    return out;
  }();
  return words;
}

bool is_measurement(std::string_view key) { return readers::MEASUREMENTS().find(key) != nullptr; }

// The number of characters of the text when each is a lower-case Ukrainian
// letter; 0 otherwise.
std::size_t lower_ukrainian_length(std::string_view text) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++characters) {
    char32_t c = next_cp(text, i);
    if (!is_ukrainian_letter(c) || lower_cp(c) != c) return 0;
  }
  return characters;
}

bool starts_lower_ukrainian(std::string_view text) {
  std::size_t i = 0;
  char32_t c = next_cp(text, i);
  return is_ukrainian_letter(c) && lower_cp(c) == c;
}

// Whether a unit followed by "/" and a denominator is a known compound unit.
bool known_compound_unit(std::string_view text, std::size_t unit_start, std::size_t unit_end) {
  std::size_t i = unit_end + 1, letters = 0;
  while (i < text.size() && letters < 4) {
    std::size_t next = i;
    char32_t c = next_cp(text, next);
    if (!is_ascii_letter(c) && !is_ukrainian_letter(c)) break;
    i = next;
    ++letters;
  }
  std::string_view combined = text.substr(unit_start, i - unit_start);
  if (is_measurement(combined) || is_measurement(lower_text(combined))) return true;
  if (combined.size() >= 2 && combined.substr(combined.size() - 2) == "/c") {
    return is_measurement(std::string(combined.substr(0, combined.size() - 1)) + "с");
  }
  return false;
}

bool known_unit(std::string_view text, const Match& m) {
  std::string_view amount = m[2], unit = m[3];
  std::string lowered = lower_text(unit);
  if (amount.size() >= 4 && amount.size() <= 6 && amount.starts_with("802.")) return true;  // IEEE 802.x
  if (lowered == "g" && amount.size() == 1 && amount[0] >= '2' && amount[0] <= '6') return true;  // 5G
  if (is_measurement(unit) || is_measurement(lowered)) return true;
  if (KNOWN_UNIT_WORDS().count(lowered) != 0) return true;
  if (readers::COUNTED_NOUNS().find(lowered) != nullptr) return true;
  if (unit.size() >= 2 && unit.size() <= 6 && is_ascii_upper_word(unit)) return true;  // an acronym
  int year = parse_i32(amount);
  if (amount.size() == 4 && m.end(2) < m.start(3) && year >= 1000 && year <= 2099 && starts_lower_ukrainian(unit)) {
    return true;  // a year and a word
  }
  if (lower_ukrainian_length(unit) >= 4) return true;  // an ordinary word
  std::size_t after = m.end(3);
  return after < text.size() && text[after] == '/' && known_compound_unit(text, m.start(3), after);
}

void potential_unit(std::string_view text, Collector& out) {
  each(text, POTENTIAL_UNIT(), [&](const Match& m) {
    if (known_unit(text, m)) return;
    out.add(m.start(2), m.end(3), "unknown unit or unsupported unit spelling", Cat::unit, Sev::warning);
  });
}

// ---------------------------------------------------------------------------
// Bare numbers and agreement
// ---------------------------------------------------------------------------

KESTRIN_REGEX(FOUR_DIGIT, compile(R"((^|[^\d.,])(\d{4})(?!\d|[.,]\d))"))
KESTRIN_REGEX(YEAR_CUE, compile(R"(^\s*(?:рік|року|році|р\.|рр\.|ст\.))"))
KESTRIN_REGEX(SHORT_NUMBER, compile(R"((^|[^\d.,:%\-])(\d{1,4})(?![\d.,:%/\-]))"))
KESTRIN_REGEX(AGREEMENT,
              compile_i(R"((^|[^А-Яа-яЄєІіЇїҐґ-])(близько|понад|перед|між|над|під|при|після|без|від|до|із|у|в|на|з))"
                        R"(\s+(\d{1,6})\s+([^\s\d,.;:!?()]{3,}))"))

// The cue after a number, anchored at the start of the text it is tested on,
// and the length in bytes of its longest alternative.
struct CuePattern {
  Regex regex;
  std::size_t longest;
};

// A unit, "%", a currency, year or multiplier word, or a dash. A cue that
// ends in a letter must not run on into a further ASCII or Ukrainian letter:
// "5 слонів" holds no "с" of seconds, while "5 км" holds the kilometre.
const CuePattern& CUE_AFTER() {
  static const CuePattern cue = [] {
    constexpr std::string_view WORDS = "%|грн|коп|рік|року|році|тис|млн|млрд|[-–—]";
    const std::string letter = "[A-Za-z" + std::string(UKRAINIAN_LETTERS) + "]";
    std::string pattern = "^\\s*(?:" + UNIT_ALT() + "|" + std::string(WORDS) + ")(?:(?<!" + letter + ")|(?!" +
                          letter + "))";
    std::size_t longest = WORDS.size();  // more than any one of its words
    for (const Unit& unit : lexicon::UNITS()) longest = std::max(longest, unit.key.size());
    return CuePattern{compile_i(pattern), longest};
  }();
  return cue;
}

constexpr std::array<std::string_view, 20> GOVERNORS = {
    "близько", "понад", "менше", "більше", "від", "до",  "із",  "з",   "без",   "після",
    "к",       "у",     "в",     "о",      "об",  "при", "над", "під", "перед", "між"};

// The longest word of GOVERNORS, in letters (two bytes each).
constexpr std::size_t LONGEST_GOVERNOR = 7;
static_assert(std::ranges::max(GOVERNORS, {}, &std::string_view::size).size() == 2 * LONGEST_GOVERNOR);

// Whether a word of GOVERNORS stands right before the number at `start`,
// the white space between them skipped. The look stops one letter past the
// longest governor, so each number costs a bounded amount of work.
bool governed(std::string_view text, std::size_t start) {
  std::size_t end = start;
  while (end > 0 && is_ascii_space(text[end - 1])) --end;
  std::size_t begin = end, letters = 0;
  for (std::size_t i = end; i > 0 && letters <= LONGEST_GOVERNOR; ++letters) {
    if (!is_ukrainian_letter(previous_cp(text, i))) break;
    begin = i;
  }
  if (begin == end || letters > LONGEST_GOVERNOR) return false;
  std::string word = lower_text(text.substr(begin, end - begin));
  return std::find(GOVERNORS.begin(), GOVERNORS.end(), word) != GOVERNORS.end();
}

void four_digit(std::string_view text, Collector& out) {
  each(text, FOUR_DIGIT(), [&](const Match& m) {
    int year = number(m, 2);
    if (year < 1000 || year > 2099) return;
    std::size_t from = m.end(2), until = std::min(text.size(), from + 16);
    while (until > from && until < text.size() && is_continuation(text, until)) --until;
    if (is_match(text.substr(from, until - from), YEAR_CUE())) return;
    out.add(m.start(2), m.end(2), "four-digit number (year or cardinal?)", Cat::bare_number, Sev::warning);
  });
}

void short_number(std::string_view text, Collector& out) {
  const CuePattern& cue = CUE_AFTER();
  each(text, SHORT_NUMBER(), [&](const Match& m) {
    std::string_view digits = m[2];
    if (digits.size() >= 2 && digits[0] == '0') return;
    if (governed(text, m.start(2))) return;
    if (is_match(cue_window(text, m.end(2), cue.longest), cue.regex)) return;
    out.add(m.start(2), m.end(2), "bare number (case / cardinal-vs-ordinal undetermined)", Cat::bare_number,
            Sev::warning);
  });
}

void agreement(std::string_view text, Collector& out) {
  each(text, AGREEMENT(), [&](const Match& m) {
    std::string_view word = m[4];
    std::string lowered = lower_text(word);
    if (readers::COUNTED_NOUNS().find(lowered) != nullptr || is_measurement(word) || is_measurement(lowered) ||
        readers::COUNTED_OBLIQUE().find(lowered) != nullptr) {
      return;
    }
    out.add(m.start(3), m.end(4), "number-noun agreement not verified (noun outside lexicon)", Cat::agreement,
            Sev::info);
  });
}

// ---------------------------------------------------------------------------
// The report
// ---------------------------------------------------------------------------

bool removed(const UncertainSpan& span, const Enclosures& accepted, const Enclosures& containers) {
  Cat c = span.category;
  if ((c == Cat::bare_number || c == Cat::date || c == Cat::fraction) && accepted.encloses(span.start, span.end)) {
    return true;
  }
  return (c == Cat::bare_number || c == Cat::foreign_word || c == Cat::unit || c == Cat::time) &&
         containers.strictly_encloses(span.start, span.end);
}

}  // namespace

std::string_view category_name(UncertainCategory category) {
  return CATEGORY_NAMES[static_cast<std::size_t>(category)];
}

std::string_view severity_name(UncertainSeverity severity) {
  return SEVERITY_NAMES[static_cast<std::size_t>(severity)];
}

std::vector<UncertainSpan> flag_uncertain_impl(std::string_view text, const NormalizeOptions* options) {
  Collector out(text);
  if (!options || options->numeric_date_order == NumericDateOrder::PreserveAmbiguous) {
    ambiguous_numeric_date(text, out);
  }
  if (!options || options->colon_style == ColonStyle::Contextual) ambiguous_colon(text, out);
  if (!options || options->currency_symbol_policy == CurrencySymbolPolicy::PreserveAmbiguous) {
    ambiguous_currency_symbol(text, out);
  }
  numeric_date(text, out);
  invalid_iso_date(text, out);
  iso_week_candidate(text, out);
  iso_ordinal_candidate(text, out);
  timezone_offset(text, out);
  bare_timezone_offset(text, out);
  iana_zone(text, out);
  single_comma_group(text, out);
  invalid_time(text, out);
  invalid_ampm(text, out);
  zero_fraction(text, out);
  malformed_scientific(text, out);
  ipv4_like(text, out);
  geo_candidate(text, out);
  dms_candidate(text, out);
  abbreviation(text, out);
  if (options && options->input_tolerance == InputTolerance::Asr) latin_word(text, *options, out);
  word_script(text, options, out);
  bare_roman(text, out);
  identifier_checks(text, out);
  potential_unit(text, out);
  four_digit(text, out);
  short_number(text, out);
  agreement(text, out);
  Pairs accepted;
  accepted_ipv4(text, accepted);

  std::vector<UncertainSpan> spans = std::move(out).finished();
  Pairs container_pairs;
  for (const UncertainSpan& span : spans) {
    if (span.category == Cat::identifier || span.category == Cat::time) container_pairs.emplace_back(span.start, span.end);
  }
  const Enclosures addresses(std::move(accepted)), containers(std::move(container_pairs));
  std::erase_if(spans, [&](const UncertainSpan& span) { return removed(span, addresses, containers); });
  return spans;
}

}  // namespace kestrin
