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
constexpr std::string_view HYPHEN_WORD = "дефіс";
constexpr std::string_view SLASH_WORD = "слеш";
constexpr std::string_view PLUS_WORD = "плюс";
constexpr std::string_view MINUS_SIGN_WORD = "мінус ";
constexpr std::string_view PLUS_SIGN_WORD = "плюс ";
constexpr std::uint64_t UKRAINIAN_COUNTRY_CODE = 380;
// Operator code and subscriber number after "380": (offset, length) in the
// twelve digits, read 2-3-2-2.
constexpr std::pair<std::size_t, std::size_t> UKRAINIAN_GROUPS[] = {{3, 2}, {5, 3}, {8, 2}, {10, 2}};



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

// Closes one run of read_identifier_segment.
std::string read_letter_run(std::string_view run) {
  if (std::optional<std::string> roman = read_roman_identifier_segment(run)) return *roman;
  return spell_identifier_letters(run);
}

// A group of a Ukrainian number after the country code.
std::string ukrainian_phone_group(std::string_view group) {
  if (group.starts_with('0')) return number_to_words_digit_by_digit(group);
  return number_to_words(parse_u64(group));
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

std::optional<std::string> read_roman_identifier_segment(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (std::string_view("IVXLCDM").find(c) == std::string_view::npos) return std::nullopt;
  }
  if (!valid_roman(upper)) return std::nullopt;
  return ordinal_words(roman_to_int(upper), "nom_m");
}

std::string read_identifier_segment(std::string_view text) {
  enum class Run { none, letters, digits };
  std::string out;
  out.reserve(text.size() * 12);
  Run run = Run::none;
  std::size_t run_start = 0;
  auto close = [&](std::size_t end) {
    const std::string_view piece = text.substr(run_start, end - run_start);
    if (run == Run::letters) append_word(out, read_letter_run(piece));
    if (run == Run::digits) append_word(out, read_identifier_number(piece));
    run = Run::none;
  };
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    const char32_t c = next_cp(text, i);
    const Run kind = is_ascii_digit(c)          ? Run::digits
                     : is_identifier_letter(c) ? Run::letters
                                               : Run::none;
    if (kind == run) continue;
    close(at);
    run = kind;
    run_start = at;
  }
  close(text.size());
  return out;
}

namespace {

// Whether the hyphen at [at, after) stands between a digit and a Cyrillic letter
// (either way round).
bool joins_number_and_letter(std::string_view text, std::size_t at, std::size_t after) {
  if (at == 0 || after >= text.size()) return false;
  std::size_t start = at - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  const char32_t left = next_cp(text, start);
  std::size_t next = after;
  const char32_t right = next_cp(text, next);
  // Cyrillic letters only: a Latin run may be a Roman numeral ("1234-IV").
  const auto letter = [](char32_t c) { return is_identifier_letter(c) && c >= 0x0400; };
  if (is_ascii_digit(left) && letter(right)) {
    // a Roman numeral typed in the Cyrillic look-alikes ("145-ІХ") keeps its hyphen
    for (std::size_t at = after; at < text.size();) {
      const char32_t c = next_cp(text, at);
      if (!letter(c)) break;
      if (c != U'І' && c != U'Х') return true;
    }
    return false;
  }
  return letter(left) && is_ascii_digit(right);
}

}  // namespace

std::string read_structured_identifier(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 12);
  std::size_t segment_start = 0;
  auto flush = [&](std::size_t end) {
    if (end > segment_start) {
      append_word(out, read_identifier_segment(text.substr(segment_start, end - segment_start)));
    }
  };
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    const char32_t c = next_cp(text, i);
    if (is_ascii_digit(c) || is_identifier_letter(c)) continue;
    flush(at);
    segment_start = i;
    // One hyphen between a number and a Cyrillic letter is not spoken, as in
    // any code ("36-р", "Т-34"); between two numbers it is.
    if (is_hyphen(c) && !joins_number_and_letter(text, at, i)) append_word(out, HYPHEN_WORD);
    if (c == '/') append_word(out, SLASH_WORD);
  }
  flush(text.size());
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
  if (digits.size() == 10 && digits.starts_with('0')) digits.insert(0, "38");

  const bool by_digit = phone_style == PhoneStyle::DigitByDigit;
  std::string out;
  out.reserve(digits.size() * 16 + 32);
  if (digits.size() == 12 && digits.starts_with("380")) {
    out.append(PLUS_WORD);
    if (by_digit) {
      append_word(out, number_to_words_digit_by_digit(digits));
      return out;
    }
    append_word(out, number_to_words(UKRAINIAN_COUNTRY_CODE));
    const std::string_view national(digits);
    for (const auto& [start, length] : UKRAINIAN_GROUPS) {
      append_word(out, ukrainian_phone_group(national.substr(start, length)));
    }
    return out;
  }
  if ((text.starts_with('+') || starts00) && digits.size() >= 7 && digits.size() <= 15) {
    out.append(PLUS_WORD);
    if (by_digit || groups.size() < 2) {
      append_word(out, number_to_words_digit_by_digit(digits));
    } else {
      for (std::string_view group : groups) append_word(out, international_phone_group(group));
    }
    return out;
  }
  return std::string(text);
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
