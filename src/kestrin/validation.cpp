#include "kestrin/validation.hpp"

#include <array>
#include <string>

#include "kestrin/internal_error.hpp"
#include "kestrin/patterns.hpp"
#include "kestrin/re.hpp"
#include "kestrin/text.hpp"

namespace kestrin {
namespace {

struct CodeLength {
  std::string_view code;
  unsigned length;
};

constexpr std::array<CodeLength, 73> IBAN_LENGTHS{{
    {"AL", 28}, {"AD", 24}, {"AT", 20}, {"AZ", 28}, {"BH", 22}, {"BE", 16}, {"BA", 20},
    {"BR", 29}, {"BG", 22}, {"CR", 22}, {"HR", 21}, {"CY", 28}, {"CZ", 24}, {"DK", 18},
    {"DO", 28}, {"EE", 20}, {"FO", 18}, {"FI", 18}, {"FR", 27}, {"GE", 22}, {"DE", 22},
    {"GI", 23}, {"GR", 27}, {"GL", 18}, {"GT", 28}, {"HU", 28}, {"IS", 26}, {"IE", 22},
    {"IL", 23}, {"IT", 27}, {"JO", 30}, {"KZ", 20}, {"XK", 20}, {"KW", 30}, {"LV", 21},
    {"LB", 28}, {"LI", 21}, {"LT", 20}, {"LU", 20}, {"MT", 31}, {"MR", 27}, {"MU", 30},
    {"MC", 27}, {"MD", 24}, {"ME", 22}, {"NL", 18}, {"MK", 19}, {"NO", 15}, {"PK", 24},
    {"PS", 29}, {"PL", 28}, {"PT", 25}, {"QA", 29}, {"RO", 24}, {"LC", 32}, {"SM", 27},
    {"ST", 25}, {"SA", 24}, {"RS", 22}, {"SC", 31}, {"SK", 24}, {"SI", 19}, {"ES", 24},
    {"SE", 24}, {"CH", 21}, {"TL", 23}, {"TN", 24}, {"TR", 26}, {"UA", 29}, {"AE", 23},
    {"GB", 22}, {"VA", 22}, {"VG", 24},
}};

// Digest length in hex characters by compacted algorithm name.
constexpr std::array<CodeLength, 10> HASH_LENGTHS{{
    {"MD5", 32}, {"SHA1", 40}, {"SHA224", 56}, {"SHA256", 64}, {"SHA384", 96},
    {"SHA512", 128}, {"SHA3256", 64}, {"SHA3512", 128}, {"BLAKE2S", 64}, {"BLAKE2B", 128},
}};

template <size_t N>
unsigned length_of(const std::array<CodeLength, N>& table, std::string_view code) {
  for (const auto& entry : table) {
    if (entry.code == code) return entry.length;
  }
  return 0;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_hex_upper(char c) { return is_digit(c) || (c >= 'A' && c <= 'F'); }
unsigned digit(char c) { return static_cast<unsigned>(c - '0'); }

bool all_digits(std::string_view s) {
  for (char c : s) {
    if (!is_digit(c)) return false;
  }
  return true;
}

// A check character worth 10 when it is X.
bool digit_or_x(char c, unsigned& value) {
  if (c == 'X') {
    value = 10;
    return true;
  }
  if (!is_digit(c)) return false;
  value = digit(c);
  return true;
}

bool valid_isbn13(std::string_view s) {
  if (!all_digits(s) || !(s.starts_with("978") || s.starts_with("979"))) return false;
  unsigned sum = 0;
  for (size_t i = 0; i < s.size(); ++i) sum += digit(s[i]) * (i % 2 == 0 ? 1 : 3);
  return sum % 10 == 0;
}

bool valid_isbn10(std::string_view s) {
  if (!all_digits(s.substr(0, 9))) return false;
  unsigned check = 0;
  if (!digit_or_x(s[9], check)) return false;
  unsigned sum = check;
  for (size_t i = 0; i < 9; ++i) sum += digit(s[i]) * static_cast<unsigned>(10 - i);
  return sum % 11 == 0;
}

unsigned vin_value(char c) {
  if (is_digit(c)) return digit(c);
  if (c >= 'A' && c <= 'H') return static_cast<unsigned>(c - 'A' + 1);
  if (c >= 'J' && c <= 'N') return static_cast<unsigned>(c - 'J' + 1);
  if (c == 'P') return 7;
  if (c == 'R') return 9;
  return static_cast<unsigned>(c - 'S' + 2);  // S..Z
}

// Well-formed Roman numerals up to 4999. The pattern holds no shorthand
// escape, so the toolkit hands it to the engine exactly as written; a build
// failure is reported under its own short message.
const Regex& roman_pattern() {
  static const Regex RE = [] {
    try {
      return compile("^M{0,4}(?:CM|CD|D?C{0,3})(?:XC|XL|L?X{0,3})(?:IX|IV|V?I{0,3})$");
    } catch (const InternalError&) {
      throw InternalError("valid pattern");
    }
  }();
  return RE;
}

constexpr std::array<unsigned, 17> VIN_WEIGHTS{8, 7, 6, 5, 4, 3, 2, 10, 0, 9, 8, 7, 6, 5, 4, 3, 2};

KESTRIN_REGEX(VALID_ISO_DURATION, compile_i(joined({"^", ISO_DURATION_BODY(), "$"})))

}  // namespace

bool valid_iban(std::string_view text) {
  std::string s = compact_ascii_alnum_upper(text);
  if (s.size() < 15 || s.size() > 34) return false;
  if (!is_upper(s[0]) || !is_upper(s[1]) || !is_digit(s[2]) || !is_digit(s[3])) return false;
  unsigned expected = length_of(IBAN_LENGTHS, std::string_view(s).substr(0, 2));
  if (expected != 0 && s.size() != expected) return false;
  unsigned remainder = 0;
  for (size_t k = 0; k < s.size(); ++k) {
    char c = s[(k + 4) % s.size()];  // the first four characters go last
    remainder = is_digit(c) ? (remainder * 10 + digit(c)) % 97
                            : (remainder * 100 + static_cast<unsigned>(c - 'A' + 10)) % 97;
  }
  return remainder == 1;
}

bool valid_isbn(std::string_view text) {
  std::string s = compact_ascii_alnum_upper(text);
  if (s.size() == 13) return valid_isbn13(s);
  if (s.size() == 10) return valid_isbn10(s);
  return false;
}

bool valid_issn(std::string_view text) {
  std::string s = compact_ascii_alnum_upper(text);
  if (s.size() != 8 || !all_digits(std::string_view(s).substr(0, 7))) return false;
  unsigned check = 0;
  if (!digit_or_x(s[7], check)) return false;
  unsigned sum = check;
  for (size_t i = 0; i < 7; ++i) sum += digit(s[i]) * static_cast<unsigned>(8 - i);
  return sum % 11 == 0;
}

bool valid_luhn(std::string_view text) {
  unsigned count = 0;
  unsigned sum = 0;
  for (size_t i = text.size(); i-- > 0;) {
    char c = text[i];
    if (c == ' ' || c == '-') continue;
    if (!is_digit(c)) return false;
    unsigned d = digit(c);
    if (count % 2 == 1) d = d * 2 > 9 ? d * 2 - 9 : d * 2;
    sum += d;
    ++count;
  }
  return count >= 12 && count <= 19 && sum % 10 == 0;
}

std::uint64_t roman_to_int(std::string_view text) {
  std::int64_t total = 0;
  std::int64_t right = 0;
  for (size_t i = text.size(); i-- > 0;) {
    std::int64_t value = 0;
    switch (text[i]) {
      case 'I': value = 1; break;
      case 'V': value = 5; break;
      case 'X': value = 10; break;
      case 'L': value = 50; break;
      case 'C': value = 100; break;
      case 'D': value = 500; break;
      case 'M': value = 1000; break;
      default: break;
    }
    total += value < right ? -value : value;
    right = value;
  }
  return total > 0 ? static_cast<std::uint64_t>(total) : 0;
}

bool valid_hash_length(std::string_view algorithm, std::string_view digest) {
  unsigned expected = length_of(HASH_LENGTHS, compact_ascii_alnum_upper(algorithm));
  std::string hex = compact_ascii_alnum_upper(digest);
  if (expected == 0 || hex.size() != expected) return false;
  for (char c : hex) {
    if (!is_hex_upper(c)) return false;
  }
  return true;
}

bool valid_uuid_variant(std::string_view text) {
  std::string s = compact_ascii_alnum_upper(text);
  if (s.size() != 32) return false;
  for (char c : s) {
    if (!is_hex_upper(c)) return false;
  }
  if (s == std::string(32, '0')) return true;
  char version = s[12];
  char variant = s[16];
  return version >= '1' && version <= '8' &&
         (variant == '8' || variant == '9' || variant == 'A' || variant == 'B');
}

bool valid_vin_checksum(std::string_view text) {
  std::string s = compact_ascii_alnum_upper(text);
  if (s.size() != 17 || s.find_first_of("IOQ") != std::string::npos) return false;
  if (s[0] < '1' || s[0] > '5') return true;
  unsigned sum = 0;
  for (size_t i = 0; i < s.size(); ++i) sum += vin_value(s[i]) * VIN_WEIGHTS[i];
  unsigned check = sum % 11;
  return s[8] == (check == 10 ? 'X' : static_cast<char>('0' + check));
}

bool valid_roman(std::string_view text) { return is_match(text, roman_pattern()); }

bool dotted_thousands(std::string_view text) {
  std::size_t groups = 0;
  bool above_octet = false;
  std::string_view last;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t dot = text.find('.', start);
    if (dot == std::string_view::npos) dot = text.size();
    const std::string_view group = text.substr(start, dot - start);
    if (group.empty() || group.size() > 3 || (groups > 0 && group.size() != 3)) return false;
    if (groups == 0 && group.front() == '0') return false;
    for (char c : group) {
      if (c < '0' || c > '9') return false;
    }
    above_octet = above_octet || (group.size() == 3 && group > std::string_view("255"));
    last = group;
    ++groups;
    start = dot + 1;
  }
  return groups >= 4 && (above_octet || last == "000");
}

bool valid_iso_duration(std::string_view text) {
  bool complete = false;
  each(text, VALID_ISO_DURATION(), [&](const Match& m) {
    for (std::size_t g = 1; g <= 7; ++g) complete = complete || m.matched(g);
  });
  return complete && text.back() != 'T' && text.back() != 't';
}

bool is_leap_year(std::int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int days_in_month(int month, std::int64_t year) {
  if (month < 1 || month > 12) return 0;
  if (month == 2) return is_leap_year(year) ? 29 : 28;
  return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

bool has_week_53(std::int64_t year) {
  // The calendar repeats every 400 years (146,097 days, whole weeks): the
  // year is moved into 400..799, where nothing below overflows or divides a
  // negative number.
  const std::int64_t y = (year % 400 + 400) % 400 + 400;
  const std::int64_t january_first = (y + (y - 1) / 4 - (y - 1) / 100 + (y - 1) / 400) % 7;  // 0 Sunday
  return january_first == 4 || (january_first == 3 && is_leap_year(y));
}

}  // namespace kestrin
