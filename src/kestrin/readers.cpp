#include "kestrin/readers.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "kestrin/morphology.hpp"
#include "kestrin/numbers.hpp"
#include "kestrin/text.hpp"
#include "kestrin/validation.hpp"

namespace kestrin {
namespace {

constexpr std::string_view DOT_WORD = " крапка ";
constexpr std::string_view FRACTION_BAR_WORD = "дріб";
constexpr std::string_view PLUS_WORD = "плюс";
constexpr std::string_view MINUS_SIGN_WORD = "мінус ";
constexpr std::string_view PLUS_SIGN_WORD = "плюс ";
constexpr std::uint64_t UKRAINIAN_COUNTRY_CODE = 380;
// Operator code and subscriber number after "380": (offset, length) in the
// twelve digits, read 2-3-2-2.
constexpr std::pair<std::size_t, std::size_t> UKRAINIAN_GROUPS[] = {{3, 2}, {5, 3}, {8, 2}, {10, 2}};
// A national number written as one run of ten digits: its groups 3-3-2-2,
// a service number's 1-3-3-3 ("0 800 309 110").
constexpr std::pair<std::size_t, std::size_t> NATIONAL_GROUPS[] = {{0, 3}, {3, 3}, {6, 2}, {8, 2}};
constexpr std::pair<std::size_t, std::size_t> SERVICE_GROUPS[] = {{0, 1}, {1, 3}, {4, 3}, {7, 3}};



// Letters that make up an identifier: ASCII, А..я (with Ъ, Ы, Э), Є І Ї Ґ in
// either case, and the apostrophes ' and U+2019. Not Ё.
bool is_identifier_letter(char32_t c) {
  return is_ascii_letter(c) || (c >= 0x0410 && c <= 0x044F) || c == 0x0404 || c == 0x0406 ||
         c == 0x0407 || c == 0x0490 || c == 0x0454 || c == 0x0456 || c == 0x0457 ||
         c == 0x0491 || c == '\'' || c == 0x2019;
}

bool is_hyphen(char32_t c) { return c == '-' || c == 0x2011 || c == 0x2013 || c == 0x2014; }

// Appends a word, with a single space before it unless it is the first.
// Empty readings add nothing, so no double spaces appear.
void append_word(std::string& out, std::string_view word) {
  if (word.empty()) return;
  if (!out.empty()) out += ' ';
  out.append(word);
}

bool has_decimal_mark(std::string_view text) {
  return text.find_first_of(",.") != std::string_view::npos;
}

// A number with a decimal mark: the parts around the first mark.
std::string decimal_reading(std::string_view text) {
  const std::size_t mark = text.find_first_of(",.");
  const std::string_view whole = mark == 0 ? std::string_view("0") : text.substr(0, mark);
  return decimal_to_words_or_digits(whole, text.substr(mark + 1));
}

std::string count_with_noun(std::uint64_t value, bool feminine, std::string_view one,
                            std::string_view few, std::string_view many) {
  std::string out = number_words_for_gender(value, feminine ? 'f' : 'm');
  out += ' ';
  out.append(plural_form(value, one, few, many));
  return out;
}

// A group of a Ukrainian number after the country code.
std::string ukrainian_phone_group(std::string_view group) {
  if (group.starts_with('0')) return number_to_words_digit_by_digit(group);
  return number_to_words(parse_u64(group));
}

// "0800…", "0900…": the codes of free and paid service calls.
bool is_service_number(std::string_view digits) {
  return digits.starts_with("080") || digits.starts_with("090");
}

// A group of a number dialled without a country code as it is said: each
// leading zero as "нуль", the rest as a cardinal ("067" -> "нуль шістдесят
// сім", "800" -> "вісімсот"), a rest of more than three digits in pairs
// after a first three when their count is odd ("4567" -> "сорок п'ять
// шістдесят сім").
std::string dialled_group(std::string_view group) {
  std::string out;
  while (group.size() > 1 && group.starts_with('0')) {
    append_word(out, DIGIT_WORDS[0]);
    group.remove_prefix(1);
  }
  if (group.size() <= 3) {
    append_word(out, group == "0" ? std::string(DIGIT_WORDS[0]) : number_to_words(parse_u64(group)));
    return out;
  }
  const std::size_t first = group.size() % 2 == 0 ? 2 : 3;
  append_word(out, dialled_group(group.substr(0, first)));
  for (std::size_t at = first; at < group.size(); at += 2) append_word(out, dialled_group(group.substr(at, 2)));
  return out;
}

// A group of another international number as the caller wrote it.
std::string international_phone_group(std::string_view group) {
  if (group.size() > 3 || (group.size() > 1 && group.starts_with('0'))) {
    return number_to_words_digit_by_digit(group);
  }
  return number_to_words(parse_u64(group));
}

}  // namespace

// --- identifiers and codes ---------------------------------------------------

std::string read_dotted(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 12);
  for (std::size_t start = 0;;) {
    const std::size_t dot = text.find('.', start);
    const std::string_view piece = text.substr(start, dot - start);
    out += piece.size() >= 2 && piece.starts_with('0') ? number_to_words_digit_by_digit(piece)
                                                       : number_digits_or_words(piece);
    if (dot == std::string_view::npos) return out;
    out.append(DOT_WORD);
    start = dot + 1;
  }
}

std::string read_identifier_number(std::string_view digits) {
  if (digits.size() > 4 || (digits.size() > 1 && digits.starts_with('0'))) {
    return number_to_words_digit_by_digit(digits);
  }
  return number_to_words(parse_u64(digits));
}

std::string spell_identifier_letters(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = next_cp(text, i);
    std::optional<std::string_view> name;
    if (is_ascii_letter(c)) {
      name = readers::latin_letter_name(c >= 'a' ? c - 32 : c);
    } else {
      const char32_t upper = upper_letter(c);
      name = pronunciation(upper != 0 ? upper : c);
    }
    if (name) append_word(out, *name);
  }
  return out;
}

namespace {

// A label's digit run: a cardinal, but digit by digit when it is zero-led or
// longer than five digits.
std::string label_number(std::string_view digits) {
  constexpr std::size_t LONGEST_CARDINAL = 5;
  if (digits.size() > LONGEST_CARDINAL || (digits.size() > 1 && digits.starts_with('0'))) {
    return number_to_words_digit_by_digit(digits);
  }
  return number_to_words(parse_u64(digits));
}

// A run of I, V and X, in Latin letters or their Cyrillic look-alikes І and
// Х, that makes a valid Roman numeral: its value.
std::optional<std::uint64_t> convocation_numeral(std::string_view run) {
  std::string latin;
  for (std::size_t i = 0; i < run.size();) {
    const char32_t c = next_cp(run, i);
    if (c == U'I' || c == U'І') {
      latin += 'I';
    } else if (c == U'X' || c == U'Х') {
      latin += 'X';
    } else if (c == U'V') {
      latin += 'V';
    } else {
      return std::nullopt;
    }
  }
  if (!valid_roman(latin)) return std::nullopt;
  return roman_to_int(latin);
}

}  // namespace

std::string read_label(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 12);
  enum class Run { none, letters, digits };
  Run last = Run::none;       // the kind of the last run read
  bool after_hyphen = false;  // a hyphen stands between the last run and this one
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    const char32_t c = next_cp(text, i);
    if (is_ascii_digit(c)) {
      while (i < text.size() && is_ascii_digit(static_cast<unsigned char>(text[i]))) ++i;
      append_word(out, label_number(text.substr(start, i - start)));
      last = Run::digits;
      after_hyphen = false;
    } else if (is_identifier_letter(c)) {
      for (std::size_t next = i; i < text.size(); i = next) {
        if (!is_identifier_letter(next_cp(text, next))) break;
      }
      const std::string_view run = text.substr(start, i - start);
      const std::optional<std::uint64_t> convocation =
          last == Run::digits && after_hyphen ? convocation_numeral(run) : std::nullopt;
      if (convocation) {
        append_word(out, "—");
        append_word(out, number_to_words(*convocation));
      } else {
        append_word(out, spell_identifier_letters(run));
      }
      last = Run::letters;
      after_hyphen = false;
    } else if (c == '/') {
      append_word(out, FRACTION_BAR_WORD);
      last = Run::none;
    } else if (c == '.' && last == Run::digits && i < text.size() &&
               is_ascii_digit(static_cast<unsigned char>(text[i]))) {
      append_word(out, DOT_WORD.substr(1, DOT_WORD.size() - 2));
      last = Run::none;
    } else {
      // A hyphen inside a label is not spoken; it only ties the runs.
      after_hyphen = is_hyphen(c);
    }
  }
  return out;
}

// --- phone numbers -------------------------------------------------------------

std::string normalize_phone_number(std::string_view text, PhoneStyle phone_style) {
  const bool starts00 = text.starts_with("00");
  std::string digits;
  std::vector<std::string_view> groups;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    while (i < text.size() && is_ascii_digit(static_cast<unsigned char>(text[i]))) ++i;
    if (i > start) {
      groups.push_back(text.substr(start, i - start));
      digits.append(groups.back());
    } else {
      ++i;
    }
  }
  if (starts00) {
    // The international prefix "00" is neither spoken nor a group.
    digits.erase(0, 2);
    groups.front().remove_prefix(2);
    if (groups.front().empty()) groups.erase(groups.begin());
  }
  // Read digit by digit, a number's written groups are not heard.
  const bool by_digit = phone_style == PhoneStyle::DigitByDigit;
  const bool international = text.starts_with('+') || starts00;
  const bool national = !international && digits.size() == 10 && digits.starts_with('0');
  std::string out;
  out.reserve(digits.size() * 16 + 32);
  if (digits.size() == 12 && digits.starts_with("380") && (international || groups.size() == 1)) {
    out.append(PLUS_WORD);
    if (by_digit) {
      append_word(out, number_to_words_digit_by_digit(digits));
      return out;
    }
    append_word(out, number_to_words(UKRAINIAN_COUNTRY_CODE));
    const std::string_view subscriber(digits);
    for (const auto& [start, length] : UKRAINIAN_GROUPS) {
      append_word(out, ukrainian_phone_group(subscriber.substr(start, length)));
    }
    return out;
  }
  if (international && digits.size() >= 7 && digits.size() <= 15) {
    out.append(PLUS_WORD);
    if (by_digit || groups.size() < 2) {
      append_word(out, number_to_words_digit_by_digit(digits));
    } else {
      for (std::string_view group : groups) append_word(out, international_phone_group(group));
    }
    return out;
  }
  if (international) return std::string(text);
  // A national number (ten digits from "0") or a local one (five to seven
  // digits in groups) has no country code to add: read as written.
  const bool local = digits.size() >= 5 && digits.size() <= 7 && groups.size() > 1;
  if (!national && !local) return std::string(text);
  if (by_digit) return number_to_words_digit_by_digit(digits);
  if (groups.size() == 1) {
    const std::string_view national_digits(digits);
    for (const auto& [start, length] : is_service_number(digits) ? SERVICE_GROUPS : NATIONAL_GROUPS) {
      append_word(out, dialled_group(national_digits.substr(start, length)));
    }
    return out;
  }
  for (std::string_view group : groups) append_word(out, dialled_group(group));
  return out;
}

// --- counted quantities ----------------------------------------------------------

std::string read_measurement_quantity(std::string_view number, const Unit& unit) {
  std::string out;
  if (number.starts_with('-')) {
    out.append(MINUS_SIGN_WORD);
    number.remove_prefix(1);
  } else if (number.starts_with('+')) {
    out.append(PLUS_SIGN_WORD);
    number.remove_prefix(1);
  }
  if (has_decimal_mark(number)) {
    out += decimal_reading(number);
    out += ' ';
    out.append(unit.decimal);
  } else if (std::optional<std::uint64_t> value = parse_digits(number)) {
    out += count_with_noun(*value, unit.gender == Gender::feminine, unit.one, unit.few, unit.many);
  } else {
    out += number_to_words_digit_by_digit(number);
    out += ' ';
    out.append(unit.many);
  }
  return out;
}

// The unit letters that, glued to one digit, write a code instead.
constexpr std::array<std::string_view, 2> CODE_LETTERS = {"K", "g"};

bool code_not_quantity(std::string_view number, std::string_view unit, bool glued) {
  return glued && number.size() == 1 && is_ascii_digit(static_cast<unsigned char>(number[0])) &&
         std::find(CODE_LETTERS.begin(), CODE_LETTERS.end(), unit) != CODE_LETTERS.end();
}

std::string finance_amount_words_parts(std::string_view amount, std::string_view one,
                                       std::string_view few, std::string_view many,
                                       std::string_view decimal, bool feminine) {
  std::string compact;
  compact.reserve(amount.size());
  for (char c : amount) {
    if (c != ' ') compact += c;
  }
  if (has_decimal_mark(compact)) {
    std::string out = decimal_reading(compact);
    out += ' ';
    out.append(decimal);
    return out;
  }
  return count_with_noun(parse_u64(compact), feminine, one, few, many);
}

}  // namespace kestrin
