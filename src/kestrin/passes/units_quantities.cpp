// Quantities written with digits and signs: common fractions, scientific
// notation and numbers with measurement units.
//
// normalize_fractions reads the eighteen vulgar-fraction characters (alone,
// after a whole number, before a unit) and slash fractions a/b;
// normalize_scientific reads superscript exponents, powers of ten, e-notation,
// ranges of powers of ten and powers; normalize_measurements reads tolerances,
// units per a product of units, compound units factor by factor and plain
// numbers with a unit. Each pass is a fixed order of rewrite steps: the order
// decides which reading wins where patterns overlap.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "kestrin/lexicon.hpp"
#include "kestrin/numbers.hpp"
#include "kestrin/options.hpp"
#include "kestrin/passes.hpp"
#include "kestrin/patterns.hpp"
#include "kestrin/re.hpp"
#include "kestrin/readers.hpp"
#include "kestrin/text.hpp"

namespace kestrin {

namespace {

constexpr std::size_t npos = std::string_view::npos;


// "мінус " for "-" or "−", "плюс " for "+", nothing otherwise.
std::string_view sign_word(std::string_view sign) {
  if (sign == "-" || sign == "−") return "мінус ";
  if (sign == "+") return "плюс ";
  return "";
}

const Unit* find_unit(std::string_view key) { return readers::MEASUREMENTS().find(key); }

// ====================================================================== fractions

struct VulgarFraction {
  std::string_view character;
  std::uint64_t numerator;
  std::uint64_t denominator;
};

constexpr std::array<VulgarFraction, 18> VULGAR_FRACTIONS = {{
    {"½", 1, 2}, {"⅓", 1, 3}, {"⅔", 2, 3}, {"¼", 1, 4}, {"¾", 3, 4}, {"⅕", 1, 5},
    {"⅖", 2, 5}, {"⅗", 3, 5}, {"⅘", 4, 5}, {"⅙", 1, 6}, {"⅚", 5, 6}, {"⅐", 1, 7},
    {"⅛", 1, 8}, {"⅜", 3, 8}, {"⅝", 5, 8}, {"⅞", 7, 8}, {"⅑", 1, 9}, {"⅒", 1, 10},
}};

// The three patterns of one vulgar-fraction character F.
struct VulgarPatterns {
  Regex mixed_unit;  // MIXED_VULGAR_UNIT: 1 the whole number, 2 the unit key
  Regex unit;        // VULGAR_UNIT: 1 the character before F (or nothing), 2 the unit key
  Regex mixed;       // MIXED_VULGAR: 1 the whole number
};

VulgarPatterns build_vulgar_patterns(std::string_view f) {
  const std::string unit = joined({R"(\s*()", UNIT_ALT(), ")", NO_LETTER_AFTER});
  return {compile(joined({R"((\d+)\s*)", f, unit})), compile(joined({R"((^|[^\d]))", f, unit})),
          compile(joined({R"((\d+)\s*)", f}))};
}

// Each row's patterns are built on the first text that holds its character;
// the unit alternation is long, so rows never seen cost nothing.
template <std::size_t Row>
const VulgarPatterns& vulgar_patterns() {
  static const VulgarPatterns patterns = build_vulgar_patterns(VULGAR_FRACTIONS[Row].character);
  return patterns;
}

using VulgarPatternsOf = const VulgarPatterns& (*)();

template <std::size_t... Rows>
constexpr std::array<VulgarPatternsOf, sizeof...(Rows)> vulgar_pattern_table(std::index_sequence<Rows...>) {
  return {&vulgar_patterns<Rows>...};
}

constexpr std::array<VulgarPatternsOf, VULGAR_FRACTIONS.size()> VULGAR_PATTERNS =
    vulgar_pattern_table(std::make_index_sequence<VULGAR_FRACTIONS.size()>{});

// Groups: 1 the character before; 2 an ASCII sign or nothing; 3 numerator;
// 4 denominator; 5 the unit key.
KESTRIN_REGEX(SLASH_FRACTION_UNIT, compile(joined({R"((^|[^\d.,/])([+\-]?)(\d+)/(\d+)\s*()", UNIT_ALT(),
                                                   ")", NO_LETTER_AFTER})))

// Groups: 1 the character before; 2 a sign or nothing; 3 the whole number;
// 4 numerator; 5 denominator. One space before the fraction.
KESTRIN_REGEX(MIXED_NUMBER, compile(R"((^|[^\d.,/])([+\-−]?)(\d+) (\d+)/(\d+)\b)"))

// Groups: 1 the character before; 2 a sign or nothing; 3 numerator; 4 denominator.
KESTRIN_REGEX(PLAIN_FRACTION, compile(R"((^|[^\d.,/])([+\-−]?)(\d+)/(\d+)\b)"))

// The whole part of a mixed number with a vulgar fraction: "дві цілих і ",
// "одна ціла і "; nothing for a number too large to read.
std::optional<std::string> whole_part_words(std::string_view digits) {
  const std::optional<std::uint64_t> whole = parse_digits(digits);
  if (!whole) return std::nullopt;
  std::string out = number_words_for_gender(*whole, 'f');
  out += plural_class(*whole) == PluralClass::one ? " ціла і " : " цілих і ";
  return out;
}

// A whole number, the fraction and a unit: "дві цілих і одна друга кілометра".
void read_mixed_vulgar_unit(const Match& m, const VulgarFraction& fraction, std::string& out) {
  const Unit* unit = find_unit(m[2]);
  std::optional<std::string> whole = whole_part_words(m[1]);
  if (!unit || !whole) {
    out += m.str();
    return;
  }
  out += *whole;
  out += say_fraction(fraction.numerator, fraction.denominator);
  out += ' ';
  out += unit->decimal;
}

// The fraction and a unit: "одна друга кілометра".
void read_vulgar_unit(const Match& m, const VulgarFraction& fraction, std::string& out) {
  const Unit* unit = find_unit(m[2]);
  if (!unit) {
    out += m.str();
    return;
  }
  out += m[1];
  out += say_fraction(fraction.numerator, fraction.denominator);
  out += ' ';
  out += unit->decimal;
}

// A whole number and the fraction: "три цілих і три четвертих".
void read_mixed_vulgar(const Match& m, const VulgarFraction& fraction, std::string& out) {
  std::optional<std::string> whole = whole_part_words(m[1]);
  if (!whole) {
    out += m.str();
    return;
  }
  out += *whole;
  out += say_fraction(fraction.numerator, fraction.denominator);
}

// Every occurrence of the character still left becomes a space and the
// fraction; nothing around it is looked at.
std::string read_bare_vulgar(std::string_view text, const VulgarFraction& fraction) {
  const std::string words = " " + say_fraction(fraction.numerator, fraction.denominator);
  std::string out;
  out.reserve(text.size() + words.size() * 2);
  std::size_t from = 0;
  for (std::size_t at = text.find(fraction.character); at != npos;
       at = text.find(fraction.character, from)) {
    out.append(text.substr(from, at - from));
    out += words;
    from = at + fraction.character.size();
  }
  out.append(text.substr(from));
  return out;
}

std::string read_vulgar_fraction(std::string_view text, const VulgarFraction& fraction,
                                 const VulgarPatterns& patterns) {
  std::string out = sub(text, patterns.mixed_unit, [&](const Match& m, std::string& o) {
    read_mixed_vulgar_unit(m, fraction, o);
  });
  out = sub(out, patterns.unit, [&](const Match& m, std::string& o) { read_vulgar_unit(m, fraction, o); });
  out = sub(out, patterns.mixed, [&](const Match& m, std::string& o) { read_mixed_vulgar(m, fraction, o); });
  return read_bare_vulgar(out, fraction);
}

// "мінус три четвертих літра".
void read_slash_fraction_unit(const Match& m, std::string& out) {
  const std::optional<std::uint64_t> numerator = parse_digits(m[3]);
  const std::optional<std::uint64_t> denominator = parse_digits(m[4]);
  const Unit* unit = find_unit(m[5]);
  if (!numerator || !denominator || *denominator == 0 || !unit) {
    out += m.str();
    return;
  }
  out += m[1];
  out += sign_word(m[2]);
  out += say_fraction(*numerator, *denominator);
  out += ' ';
  out += unit->decimal;
}

// "три і одна друга".
void read_mixed_number(const Match& m, std::string& out) {
  const std::optional<std::uint64_t> whole = parse_digits(m[3]);
  const std::optional<std::uint64_t> numerator = parse_digits(m[4]);
  const std::optional<std::uint64_t> denominator = parse_digits(m[5]);
  if (!whole || !numerator || !denominator || *denominator == 0) {
    out += m.str();
    return;
  }
  out += m[1];
  out += sign_word(m[2]);
  out += number_words_for_gender(*whole, 'f');
  out += " і ";
  out += say_fraction(*numerator, *denominator);
}

// "три четвертих".
void read_plain_fraction(const Match& m, std::string& out) {
  const std::optional<std::uint64_t> numerator = parse_digits(m[3]);
  const std::optional<std::uint64_t> denominator = parse_digits(m[4]);
  if (!numerator || !denominator || *denominator == 0) {
    out += m.str();
    return;
  }
  out += m[1];
  out += sign_word(m[2]);
  out += say_fraction(*numerator, *denominator);
}

// ========================================================== scientific notation

struct Superscript {
  char32_t character;
  char ascii;
};

constexpr std::array<Superscript, 12> SUPERSCRIPTS = {{
    {U'⁰', '0'}, {U'¹', '1'}, {U'²', '2'}, {U'³', '3'}, {U'⁴', '4'}, {U'⁵', '5'},
    {U'⁶', '6'}, {U'⁷', '7'}, {U'⁸', '8'}, {U'⁹', '9'}, {U'⁻', '-'}, {U'⁺', '+'},
}};

constexpr std::string_view SUPERSCRIPT_CHARACTERS = "⁰¹²³⁴⁵⁶⁷⁸⁹⁻⁺";

// The ASCII character of a superscript, or 0.
char superscript_ascii(char32_t c) {
  for (const Superscript& s : SUPERSCRIPTS) {
    if (s.character == c) return s.ascii;
  }
  return 0;
}

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// A run of superscripts right after an ASCII digit becomes "^" and the plain
// characters (10⁻³ -> 10^-3, 2²³ -> 2^23); any other superscript stays (м², x²).
std::string superscripts_to_caret(std::string_view text) {
  if (!contains_any(text, SUPERSCRIPT_CHARACTERS)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  bool exponent = false;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    const char ascii = superscript_ascii(next_cp(text, i));
    if (ascii == 0) {
      exponent = false;
      out.append(text.substr(start, i - start));
    } else if (exponent) {
      out += ascii;
    } else if (!out.empty() && is_ascii_digit(out.back())) {
      out += '^';
      out += ascii;
      exponent = true;
    } else {
      out.append(text.substr(start, i - start));
    }
  }
  return out;
}

// An optional unit key after optional white space (its own group); the key
// must end where a word ends, so "м" is never taken from "метрів".
const std::string& OPTIONAL_UNIT() {
  static const std::string text = joined({R"((?:\s*()", UNIT_ALT(), ")", NO_LETTER_AFTER, ")?"});
  return text;
}

// Groups: 1 the character before; 2 mantissa; 3 digits of the negative
// exponent; 4 the power of the degree. "10−" with U+2212; Latin C or Cyrillic С.
KESTRIN_REGEX(INVERSE_CELSIUS_POWER,
              compile(R"((^|[^\d])([+-]?\d+(?:[.,]\d+)?)\s*(?:×|·|x|X|\*)\s*10−(\d+)\s*°[CС](?:−|-)(\d+)(?!\d))"))

// Groups: 1 the character before; 2 mantissa; 3 exponent; 4 unit key.
KESTRIN_REGEX(CARET_POWER_OF_TEN,
              compile(joined({R"((^|[^A-Za-zА-Яа-яЄєІіЇїҐґ\d.,])([+-]?\d+(?:[.,]\d+)?)\s*(?:×|·|x|X|\*)\s*10\s*\^\s*([+-]?\d+)(?!\d))",
                              OPTIONAL_UNIT(), NO_LETTER_AFTER})))

// Groups: 1 the character before; 2 mantissa; 3 exponent with its sign
// ("+", "-" or "−"); 4 unit key.
KESTRIN_REGEX(SIGNED_POWER_OF_TEN,
              compile(joined({R"((^|[^A-Za-zА-Яа-яЄєІіЇїҐґ\d.,])([+-]?\d+(?:[.,]\d+)?)\s*(?:×|·|x|X|\*)\s*10\s*((?:\+|-|−)\d+)(?!\d))",
                              OPTIONAL_UNIT()})))

// Groups: 1 the character before; 2 mantissa; 3 exponent.
KESTRIN_REGEX(E_NOTATION,
              compile(R"((^|[^A-Za-zА-Яа-яЄєІіЇїҐґ\d.,])([+-]?\d+(?:[.,]\d+)?)[eE]([+-]?\d+)(?![A-Za-zА-Яа-яЄєІіЇїҐґ\d]))"))

// Groups: 1 the character before; 2 and 3 digits of the two negative
// exponents; 4 a form of секунда or a unit key.
KESTRIN_REGEX(POWER_OF_TEN_RANGE,
              compile(joined({R"((^|[^\d])10−(\d+)\s*(?:-|–|—)\s*10−(\d+)(?:\s*(секунди|секунда|секунд|)",
                              UNIT_ALT(), "))?", NO_LETTER_AFTER})))

// Groups: 1 the character before; 2 digits of the negative exponent; 3 unit key.
KESTRIN_REGEX(NEGATIVE_POWER_OF_TEN, compile(joined({R"((^|[^\d])10−(\d+)(?!\d))", OPTIONAL_UNIT()})))

// Groups: 1 the character before; 2 base; 3 exponent.
KESTRIN_REGEX(POWER, compile(R"((^|[^A-Za-zА-Яа-яЄєІіЇїҐґ\d.,])([+-]?\d+(?:[.,]\d+)?)\s*\^\s*([+-]?\d+)(?!\d))"))

// "мінус три", "плюс десять", "сім" (for 007); nothing unless an optional
// ASCII sign and a run of digits that fits in 64 bits.
std::optional<std::string> exponent_words(std::string_view exponent) {
  const bool signed_exponent = exponent.starts_with('+') || exponent.starts_with('-');
  const std::string_view sign = exponent.substr(0, signed_exponent ? 1 : 0);
  const std::optional<std::uint64_t> value = parse_digits(exponent.substr(sign.size()));
  if (!value) return std::nullopt;
  std::string out(sign_word(sign));
  out += number_to_words(*value);
  return out;
}

// "п'ять помножити на десять у степені мінус три".
std::optional<std::string> scientific_words(std::string_view mantissa, std::string_view exponent) {
  std::optional<std::string> out = signed_number_words(mantissa, "nom", 'm');
  if (!out) return std::nullopt;
  std::string ascii_exponent;
  if (exponent.starts_with("−")) {
    ascii_exponent = joined({"-", exponent.substr(std::string_view("−").size())});
    exponent = ascii_exponent;
  }
  const std::optional<std::string> power = exponent_words(exponent);
  if (!power) return std::nullopt;
  *out += " помножити на десять у степені ";
  *out += *power;
  return out;
}

// A space and the form of the unit that agrees with the number (" метрів"
// after 12, " метра" after 1.0); empty without a unit key or a readable number.
std::string scientific_unit(std::string_view number, std::string_view key) {
  const Unit* unit = key.empty() ? nullptr : find_unit(key);
  if (!unit) return {};
  if (number.starts_with('-') || number.starts_with('+')) number.remove_prefix(1);
  if (number.find_first_of(",.") != npos) return joined({" ", unit->decimal});
  const std::optional<std::uint64_t> value = parse_digits(number);
  if (!value) return {};
  return joined({" ", plural_form(*value, unit->one, unit->few, unit->many)});
}

// "два помножити на десять у степені мінус п'ять на градус Цельсія".
void read_inverse_celsius_power(const Match& m, std::string& out) {
  const std::optional<std::string> words = scientific_words(m[2], joined({"-", m[3]}));
  const std::optional<std::uint64_t> power = parse_digits(m[4]);
  if (!words || !power) {
    out += m.str();
    return;
  }
  out += m[1];
  out += *words;
  out += " на градус Цельсія";
  if (*power != 1) {
    out += " у степені ";
    out += number_to_words(*power);
  }
}

// A mantissa times a power of ten, the unit agreeing with the mantissa.
void read_power_of_ten(const Match& m, std::string& out) {
  const std::optional<std::string> words = scientific_words(m[2], m[3]);
  if (!words) {
    out += m.str();
    return;
  }
  out += m[1];
  out += *words;
  out += scientific_unit(m[2], m[4]);
}

void read_e_notation(const Match& m, std::string& out) {
  const std::optional<std::string> words = scientific_words(m[2], m[3]);
  if (!words) {
    out += m.str();
    return;
  }
  out += m[1];
  out += *words;
}

bool is_seconds_word(std::string_view word) {
  return word == "секунди" || word == "секунда" || word == "секунд";
}

// "від десяти у степені мінус дев'ять до десяти у степені мінус шість метрів".
void read_power_of_ten_range(const Match& m, RangeStyle range_style, std::string& out) {
  const std::optional<std::string> first = exponent_words(joined({"-", m[2]}));
  const std::optional<std::string> second = exponent_words(joined({"-", m[3]}));
  if (!first || !second) {
    out += m.str();
    return;
  }
  out += m[1];
  if (range_style == RangeStyle::FromTo) out += "від ";
  out += "десяти у степені ";
  out += *first;
  out += range_style == RangeStyle::FromTo ? " до " : " ";
  out += "десяти у степені ";
  out += *second;
  out += is_seconds_word(m[4]) ? std::string(" секунд") : scientific_unit("10", m[4]);
}

// "десять у степені мінус шість метрів".
void read_negative_power_of_ten(const Match& m, std::string& out) {
  const std::optional<std::string> exponent = exponent_words(joined({"-", m[2]}));
  if (!exponent) {
    out += m.str();
    return;
  }
  out += m[1];
  out += "десять у степені ";
  out += *exponent;
  out += scientific_unit("10", m[3]);
}

// "два у степені десять".
void read_power(const Match& m, std::string& out) {
  const std::optional<std::string> base = signed_number_words(m[2], "nom", 'm');
  const std::optional<std::string> exponent = exponent_words(m[3]);
  if (!base || !exponent) {
    out += m.str();
    return;
  }
  out += m[1];
  out += *base;
  out += " у степені ";
  out += *exponent;
}

// ================================================================= measurements

// One atomic unit and an optional power mark (², ³, 2 or 3); no group.
const std::string& ATOM_PATTERN_TEXT() {
  static const std::string text = joined({"(?:", ATOMIC_UNIT_ALT(), ")(?:²|³|2|3)?"});
  return text;
}

KESTRIN_REGEX(ATOM_PATTERN, compile(ATOM_PATTERN_TEXT()))

// Groups: 1 the character before; 2 the value; 3 the tolerance; 4 the unit key.
KESTRIN_REGEX(TOLERANCE, compile(joined({R"((^|[^\d.,])()", SIGNED_NUMBER, R"()\s*±\s*()", SIGNED_NUMBER,
                                         R"()\s*()", UNIT_ALT(), ")", NO_LETTER_AFTER})))

// Groups: 1 the character before; 2 the number; 3 the unit before "/";
// 4 and 5 the two units multiplied inside the parentheses.
KESTRIN_REGEX(PER_PRODUCT,
              compile(joined({R"((^|[^\d.,])()", SIGNED_NUMBER, R"()\s*()", ATOM_PATTERN_TEXT(),
                              R"()\s*/\s*\(\s*()", ATOM_PATTERN_TEXT(), R"()\s*(?:·|\*)\s*()",
                              ATOM_PATTERN_TEXT(), R"()\s*\))", NO_LETTER_AFTER})))

// Groups: 1 the character before; 2 the number; 3 two or more atoms joined
// by "·", "*" or "/".
KESTRIN_REGEX(COMPOUND_UNIT,
              compile(joined({R"((^|[^\d.,])([+\-−]?\d+(?:[.,]\d+)?)\s*()", ATOM_PATTERN_TEXT(),
                              R"(\s*(?:·|\*|/)\s*)", ATOM_PATTERN_TEXT(), R"((?:\s*(?:·|\*|/)\s*)",
                              ATOM_PATTERN_TEXT(), R"()*)(?!\s*/))", NO_LETTER_AFTER})))

// The one forms that change after "/" (per hour reads "на годину").
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> ACCUSATIVE_FORMS = {{
    {"миля", "милю"},
    {"тонна", "тонну"},
    {"унція", "унцію"},
    {"година", "годину"},
    {"хвилина", "хвилину"},
    {"секунда", "секунду"},
    {"атмосфера", "атмосферу"},
}};

std::string_view accusative_form(std::string_view one) {
  for (const auto& [nominative, accusative] : ACCUSATIVE_FORMS) {
    if (nominative == one) return accusative;
  }
  return one;
}

struct PoweredUnit {
  const Unit* unit = nullptr;
  std::string_view suffix;  // " у квадраті", " у кубі" or empty
};

// The unit of an atom: the atom itself when it is a key, else the atom
// without its power mark, read as a suffix.
PoweredUnit powered_unit(std::string_view atom) {
  if (const Unit* unit = find_unit(atom)) return {unit, ""};
  std::string_view suffix;
  if (atom.ends_with("²")) {
    atom.remove_suffix(std::string_view("²").size());
    suffix = " у квадраті";
  } else if (atom.ends_with("³")) {
    atom.remove_suffix(std::string_view("³").size());
    suffix = " у кубі";
  } else if (atom.ends_with('2') || atom.ends_with('3')) {
    suffix = atom.ends_with('2') ? " у квадраті" : " у кубі";
    atom.remove_suffix(1);
  } else {
    return {};
  }
  return {find_unit(atom), suffix};
}

// One factor of a compound unit: the first with the number ("п'ять
// метрів"), a later one by its one form ("секунду" after a "/").
std::optional<std::string> factor_words(std::string_view atom, std::string_view number, bool first,
                                        bool accusative) {
  const PoweredUnit factor = powered_unit(atom);
  if (!factor.unit) return std::nullopt;
  std::string out;
  if (first) {
    out = read_measurement_quantity(number, *factor.unit);
  } else {
    out = accusative ? accusative_form(factor.unit->one) : factor.unit->one;
  }
  out += factor.suffix;
  return out;
}

// The factors of a compound unit joined by "поділити на" and "помножити
// на"; nothing when a factor is no unit.
std::optional<std::string> compound_unit_words(std::string_view compound, std::string_view number) {
  std::string out;
  bool first = true, after_slash = false, failed = false;
  std::size_t previous_end = 0;
  each(compound, ATOM_PATTERN(), [&](const Match& atom) {
    if (failed) return;
    const bool slash = compound.substr(previous_end, atom.start() - previous_end).find('/') != npos;
    after_slash = after_slash || slash;
    const std::optional<std::string> words = factor_words(atom.str(), number, first, after_slash);
    if (!words) {
      failed = true;
      return;
    }
    if (!first) out += slash ? " поділити на " : " помножити на ";
    out += *words;
    first = false;
    previous_end = atom.end();
  });
  if (failed || first) return std::nullopt;
  return out;
}

// "п'ять плюс мінус нуль цілих і дві десятих міліметра".
void read_tolerance(const Match& m, std::string& out) {
  const Unit* unit = find_unit(m[4]);
  const std::optional<std::string> value =
      unit ? signed_number_words(m[2], "nom", unit->gender == Gender::feminine ? 'f' : 'm') : std::nullopt;
  if (!value) {
    out += m.str();
    return;
  }
  out += m[1];
  out += *value;
  out += " плюс мінус ";
  out += read_measurement_quantity(m[3], *unit);
}

// "десять ват поділити на метр помножити на кельвін".
void read_per_product(const Match& m, std::string& out) {
  const Unit* numerator = find_unit(m[3]);
  const Unit* first = find_unit(m[4]);
  const Unit* second = find_unit(m[5]);
  if (!numerator || !first || !second) {
    out += m.str();
    return;
  }
  out += m[1];
  out += read_measurement_quantity(m[2], *numerator);
  out += " поділити на ";
  out += first->one;
  out += " помножити на ";
  out += second->one;
}

// A compound that is a key as a whole ("кВт·год"), else factor by factor.
void read_compound_unit(const Match& m, std::string& out) {
  if (const Unit* unit = find_unit(m[3])) {
    out += m[1];
    out += read_measurement_quantity(m[2], *unit);
    return;
  }
  const std::optional<std::string> words = compound_unit_words(m[3], m[2]);
  if (!words) {
    out += m.str();
    return;
  }
  out += m[1];
  out += *words;
}

// "п'ять кілометрів", a full stop after the unit kept.
void read_measurement(const Match& m, std::string& out) {
  const Unit* unit = find_unit(m[3]);
  if (!unit) {
    out += m.str();
    return;
  }
  out += m[1];
  out += read_measurement_quantity(m[2], *unit);
  out += m[4];
}

}  // namespace

// ------------------------------------------------------------------------ passes

std::string normalize_fractions(std::string_view input) {
  std::string text(input);
  for (std::size_t row = 0; row < VULGAR_FRACTIONS.size(); ++row) {
    if (text.find(VULGAR_FRACTIONS[row].character) == npos) continue;
    text = read_vulgar_fraction(text, VULGAR_FRACTIONS[row], VULGAR_PATTERNS[row]());
  }
  if (text.find('/') == npos) return text;
  text = sub(text, SLASH_FRACTION_UNIT(), read_slash_fraction_unit);
  text = sub(text, MIXED_NUMBER(), read_mixed_number);
  return sub(text, PLAIN_FRACTION(), read_plain_fraction);
}

std::string normalize_scientific(std::string_view input, RangeStyle range_style) {
  std::string text = superscripts_to_caret(input);
  if (text.find("10−") != npos && text.find("°") != npos) {
    text = sub(text, INVERSE_CELSIUS_POWER(), read_inverse_celsius_power);
  }
  const bool caret = text.find('^') != npos;
  if (caret) text = sub(text, CARET_POWER_OF_TEN(), read_power_of_ten);
  if (text.find("10") != npos) text = sub(text, SIGNED_POWER_OF_TEN(), read_power_of_ten);
  if (text.find_first_of("eE") != npos) text = sub(text, E_NOTATION(), read_e_notation);
  if (text.find("10−") != npos) {
    text = sub(text, POWER_OF_TEN_RANGE(), [range_style](const Match& m, std::string& out) {
      read_power_of_ten_range(m, range_style, out);
    });
    text = sub(text, NEGATIVE_POWER_OF_TEN(), read_negative_power_of_ten);
  }
  if (caret) text = sub(text, POWER(), read_power);
  return text;
}

std::string normalize_measurements(std::string_view input) {
  std::string text(input);
  if (text.find("±") != npos) text = sub(text, TOLERANCE(), read_tolerance);
  if (text.find('(') != npos) text = sub(text, PER_PRODUCT(), read_per_product);
  if (contains_any(text, "·*/")) text = sub(text, COMPOUND_UNIT(), read_compound_unit);
  return sub(text, MEASUREMENTS_RE(), read_measurement);
}

}  // namespace kestrin
