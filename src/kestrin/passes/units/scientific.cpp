// Scientific notation: superscript exponents written with a caret ("10⁻³" ->
// "10^-3"), a mantissa times a power of ten with its unit ("5×10^-3 м" ->
// "п'ять помножити на десять у степені мінус три метра"), ranges of mantissas
// and of powers of ten, e-notation ("1e5"), a power of ten whose superscript
// was lost to a dash after a word of magnitude ("з точністю 10–14"), and
// powers ("2^10" -> "два у степені десять"). The pass is a fixed order of
// rewrite steps: the order decides which reading wins where patterns overlap.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "kestrin/candidates.hpp"
#include "kestrin/lexicon.hpp"
#include "kestrin/numbers.hpp"
#include "kestrin/options.hpp"
#include "kestrin/passes.hpp"
#include "kestrin/passes/units/units.hpp"
#include "kestrin/patterns.hpp"
#include "kestrin/re.hpp"
#include "kestrin/readers.hpp"
#include "kestrin/text.hpp"

namespace kestrin {

namespace {

using namespace units;

namespace scientific {

constexpr std::size_t npos = std::string_view::npos;

struct Superscript {
  char32_t character;
  char ascii;
};

constexpr std::array<Superscript, 12> SUPERSCRIPTS = {{
    {U'⁰', '0'}, {U'¹', '1'}, {U'²', '2'}, {U'³', '3'}, {U'⁴', '4'}, {U'⁵', '5'},
    {U'⁶', '6'}, {U'⁷', '7'}, {U'⁸', '8'}, {U'⁹', '9'}, {U'⁻', '-'}, {U'⁺', '+'},
}};


// The ASCII character of a superscript, or 0.
char superscript_ascii(char32_t c) {
  for (const Superscript& s : SUPERSCRIPTS) {
    if (s.character == c) return s.ascii;
  }
  return 0;
}


// Whether a superscript stands right after an ASCII digit: only such a
// superscript is rewritten below, so without one the text stays as it is.
bool superscript_after_digit(std::string_view text) {
  for (std::size_t i = find_ascii_digit(text, 0); i + 1 < text.size(); i = find_ascii_digit(text, i + 1)) {
    std::size_t next = i + 1;
    // every superscript is a character of more than one byte
    if (static_cast<unsigned char>(text[next]) >= 0x80 && superscript_ascii(next_cp(text, next)) != 0) return true;
  }
  return false;
}

// A run of superscripts right after an ASCII digit becomes "^" and the plain
// characters (10⁻³ -> 10^-3, 2²³ -> 2^23); any other superscript stays (м², x²).
std::string superscripts_to_caret(std::string_view text) {
  if (!superscript_after_digit(text)) return std::string(text);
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
// must end where a word ends, so "м" is never taken from "метрів", and
// must not open a compound ("кг/ м3" is read whole by the unit pass).
const std::string& OPTIONAL_UNIT() {
  static const std::string text = joined({R"((?:\s*()", UNIT_ALT(), ")", NO_LETTER_AFTER, R"((?!\s*/))", ")?"});
  return text;
}

// Groups: 1 the character before; 2 mantissa; 3 digits of the negative
// exponent; 4 the power of the degree. "10−" with U+2212; Latin C or Cyrillic С.
KESTRIN_REGEX(INVERSE_CELSIUS_POWER,
              compile(R"((^|[^\d])([+-]?\d+(?:[.,]\d+)?)\s*(?:×|·|∙|⋅|x|X|х|Х|\*)\s*10[−–](\d+)\s*°[CС](?:−|-)(\d+)(?!\d))"))

// A unit counted per after a slash, right after a number: "10^9/л" is "…
// на літр" (its own group).
const std::string& OPTIONAL_PER_UNIT() {
  static const std::string text = joined({R"((?:/()", UNIT_ALT(), ")", NO_LETTER_AFTER, ")?"});
  return text;
}

// Groups: 1 the character before; 2 mantissa; 3 exponent; 4 unit key; 5 the
// unit counted per.
KESTRIN_REGEX(CARET_POWER_OF_TEN,
              compile(joined({R"((^|[^A-Za-zА-Яа-яЄєІіЇїҐґ\d.,])([+-]?\d+(?:[.,]\d+)?)\s*(?:×|·|∙|⋅|x|X|х|Х|\*)\s*10\s*\^\s*([+-]?\d+)(?!\d))",
                              OPTIONAL_UNIT(), OPTIONAL_PER_UNIT(), NO_LETTER_AFTER})))

// A range of mantissas times one power of ten: "4,5-11,3 × 10^9/л". Groups:
// 1 the character before; 2 and 3 the bounds; 4 exponent; 5 unit key; 6 the
// unit counted per.
KESTRIN_REGEX(CARET_POWER_OF_TEN_RANGE,
              compile(joined({R"((^|[^A-Za-zА-Яа-яЄєІіЇїҐґ\d.,])(\d+(?:[.,]\d+)?)\s*[-–—]\s*(\d+(?:[.,]\d+)?)\s*(?:×|·|∙|⋅|x|X|х|Х|\*)\s*10\s*\^\s*([+-]?\d+)(?!\d))",
                              OPTIONAL_UNIT(), OPTIONAL_PER_UNIT(), NO_LETTER_AFTER})))

// Groups: 1 the character before; 2 mantissa; 3 exponent with its sign
// ("+", "-" or "−"); 4 unit key.
KESTRIN_REGEX(SIGNED_POWER_OF_TEN,
              compile(joined({R"((^|[^A-Za-zА-Яа-яЄєІіЇїҐґ\d.,])([+-]?\d+(?:[.,]\d+)?)\s*(?:×|·|∙|⋅|x|X|х|Х|\*)\s*10\s*((?:\+|-|−|–)\d+)(?!\d))",
                              OPTIONAL_UNIT()})))

// Groups: 1 the character before; 2 mantissa; 3 exponent.
KESTRIN_REGEX(E_NOTATION,
              compile(R"((^|[^A-Za-zА-Яа-яЄєІіЇїҐґ\d.,])([+-]?\d+(?:[.,]\d+)?)[eE]([+-]?\d+)(?![A-Za-zА-Яа-яЄєІіЇїҐґ\d]))"))

// Groups: 1 the character before; 2 the minus (U+2212, or an en dash where
// a superscript was lost), the same in both; 3 and 4 digits of the two
// negative exponents; 5 a form of секунда or a unit key.
KESTRIN_REGEX(POWER_OF_TEN_RANGE,
              compile(joined({R"((^|[^\d])10([−–])(\d+)\s*(?:-|–|—)\s*10\2(\d+)(?:\s*(секунди|секунда|секунд|)",
                              UNIT_ALT(), "))?", NO_LETTER_AFTER})))

// A power of ten whose superscript was lost to a dash ("з точністю 10–14",
// "порядку 10-9 м"), after a word that asks for a magnitude. Groups: 1 the
// character before; 2 the words; 3 digits of the exponent; 4 unit key.
KESTRIN_REGEX(GOVERNED_POWER_OF_TEN,
              compile(joined({R"((^|[^\d])((?:[Тт]очністю|[Пп]орядку|[Пп]орядка)\s+(?:до\s+)?)10[–-](\d{1,2})(?!\d)(?![.,]\d))",
                              OPTIONAL_UNIT()})))

// Groups: 1 the character before; 2 digits of the negative exponent; 3 unit key.
KESTRIN_REGEX(NEGATIVE_POWER_OF_TEN, compile(joined({R"((^|[^\d])10−(\d+)(?!\d))", OPTIONAL_UNIT()})))

// Groups: 1 the character before; 2 base; 3 exponent.
KESTRIN_REGEX(POWER, compile(R"((^|[^A-Za-zА-Яа-яЄєІіЇїҐґ\d.,])([+-]?\d+(?:[.,]\d+)?)\s*\^\s*([+-]?\d+)(?!\d))"))

// What the steps of normalize_scientific need, from one look at every "10"
// and every "e": a caret (CARET_POWER_OF_TEN, POWER); "10", optional white
// space, a sign (+ - − –) and a digit (SIGNED_POWER_OF_TEN); "10−" or "10–"
// (INVERSE_CELSIUS_POWER with a degree sign, POWER_OF_TEN_RANGE), "10−"
// alone (NEGATIVE_POWER_OF_TEN); "10–" or "10-" and a digit, after a word of
// magnitude (GOVERNED_POWER_OF_TEN); a digit, "e" or "E", an optional ASCII
// sign and a digit (E_NOTATION).
struct ScientificShapes {
  bool caret = false;
  bool signed_exponent = false;
  bool minus = false;       // "10−"
  bool en_dash = false;     // "10–"
  bool dash_digit = false;  // "10–" or "10-", then a digit
  bool e_notation = false;
  std::string_view text;

  explicit ScientificShapes(std::string_view t) : text(t) {
    caret = text.find('^') != npos;
    const auto digit = [&](std::size_t i) {
      return i < text.size() && is_ascii_digit(static_cast<unsigned char>(text[i]));
    };
    constexpr std::size_t dash = std::string_view("−").size();  // and "–"
    for (std::size_t at = text.find("10"); at != npos; at = text.find("10", at + 1)) {
      const std::size_t after = at + 2;
      const bool hyphen = after < text.size() && text[after] == '-';
      const bool minus_here = starts_with_any(text, after, {"−"});
      const bool en_dash_here = starts_with_any(text, after, {"–"});
      minus = minus || minus_here;
      en_dash = en_dash || en_dash_here;
      dash_digit = dash_digit || (hyphen && digit(after + 1)) || (en_dash_here && digit(after + dash));
      std::size_t sign = skip_pattern_spaces(text, after);
      if (sign < text.size() && (text[sign] == '+' || text[sign] == '-')) {
        signed_exponent = signed_exponent || digit(sign + 1);
      } else if (starts_with_any(text, sign, {"−", "–"})) {
        signed_exponent = signed_exponent || digit(sign + dash);
      }
    }
    NextByteOf next_e(text, "eE");  // a search for each letter, not a look at every byte
    for (std::size_t at = next_e(1); at != npos && at + 1 < text.size() && !e_notation; at = next_e(at + 1)) {
      if (!digit(at - 1)) continue;
      const std::size_t exponent = text[at + 1] == '+' || text[at + 1] == '-' ? at + 2 : at + 1;
      e_notation = digit(exponent);
    }
  }

  // Whether a step of normalize_scientific may read the text.
  bool any() const { return caret || signed_exponent || minus || en_dash || dash_digit || e_notation; }

  // The words GOVERNED_POWER_OF_TEN needs before its "10", looked for only
  // where its "10" is there.
  bool governed() const {
    return dash_digit && (find_text(text, "очністю") != npos || find_text(text, "орядк") != npos);
  }
};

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

// " помножити на десять у степені мінус три".
std::optional<std::string> times_power_words(std::string_view exponent) {
  std::string ascii_exponent;
  if (exponent.starts_with("−") || exponent.starts_with("–")) {
    ascii_exponent = joined({"-", exponent.substr(std::string_view("−").size())});
    exponent = ascii_exponent;
  }
  const std::optional<std::string> power = exponent_words(exponent);
  if (!power) return std::nullopt;
  return joined({" помножити на десять у степені ", *power});
}

// "п'ять помножити на десять у степені мінус три".
std::optional<std::string> scientific_words(std::string_view mantissa, std::string_view exponent) {
  std::optional<std::string> out = signed_number_words(mantissa, "nom", 'm');
  const std::optional<std::string> power = times_power_words(exponent);
  if (!out || !power) return std::nullopt;
  *out += *power;
  return out;
}

// Whether an exponent is negative: its power of ten is a fraction.
bool negative_exponent(std::string_view exponent) {
  return exponent.starts_with('-') || exponent.starts_with("−") || exponent.starts_with("–");
}

// A space and the form of the unit that agrees with the number (" метрів"
// after 12, " метра" after 1.0); the form after a decimal (" метра") where
// a negative power of ten makes the quantity a fraction; empty without a
// unit key or a readable number.
std::string scientific_unit(std::string_view number, std::string_view key, bool fraction) {
  const Unit* unit = key.empty() ? nullptr : find_unit(key);
  if (!unit) return {};
  if (number.starts_with('-') || number.starts_with('+')) number.remove_prefix(1);
  if (fraction || number.find_first_of(",.") != npos) return joined({" ", unit->decimal});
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

// " на літр" for the unit counted per (a group that may be absent).
std::string per_unit_words(const Match& m, std::size_t group) {
  const Unit* unit = m.matched(group) ? find_unit(m[group]) : nullptr;
  return unit ? joined({" на ", one_unit_accusative(*unit)}) : std::string();
}

// A mantissa times a power of ten, the unit agreeing with the mantissa, or
// in the form after a decimal where the power is negative.
void read_power_of_ten(const Match& m, std::string& out) {
  const std::optional<std::string> words = scientific_words(m[2], m[3]);
  if (!words) {
    out += m.str();
    return;
  }
  out += m[1];
  out += *words;
  out += scientific_unit(m[2], m[4], negative_exponent(m[3]));
  out += per_unit_words(m, 5);  // a group CARET_POWER_OF_TEN has
}

// "від чотирьох цілих і п'яти десятих до одинадцяти цілих і трьох десятих
// помножити на десять у степені дев'ять на літр"; the compact style says
// both bounds in the nominative.
void read_power_of_ten_range_of_mantissas(const Match& m, RangeStyle range_style, std::string& out) {
  const bool from_to = range_style == RangeStyle::FromTo;
  const std::string_view case_name = from_to ? "gen" : "nom";
  const std::optional<std::string> first = signed_number_words(m[2], case_name, 'm');
  const std::optional<std::string> second = signed_number_words(m[3], case_name, 'm');
  const std::optional<std::string> power = times_power_words(m[4]);
  if (!first || !second || !power) {
    out += m.str();
    return;
  }
  out += m[1];
  out += from_to ? joined({"від ", *first, " до ", *second}) : joined({*first, " ", *second});
  out += *power;
  out += scientific_unit(m[3], m[5], negative_exponent(m[4]));
  out += per_unit_words(m, 6);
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

// "від десяти у степені мінус дев'ять до десяти у степені мінус шість метра".
void read_power_of_ten_range(const Match& m, RangeStyle range_style, std::string& out) {
  const std::optional<std::string> first = exponent_words(joined({"-", m[3]}));
  const std::optional<std::string> second = exponent_words(joined({"-", m[4]}));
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
  out += is_seconds_word(m[5]) ? std::string(" секунд") : scientific_unit("10", m[5], true);
}

// "десять у степені мінус шість метра".
// Below ten the dash can be no range (10–4 never falls); from ten on it
// is one only when a word, a counted noun or a unit, follows.
bool word_follows(std::string_view after) {
  std::size_t at = after.find_first_not_of(' ');
  if (at == npos) return false;
  const char32_t c = next_cp(after, at);
  return is_ascii_letter(c) || is_ukrainian_letter(c);
}

void read_governed_power_of_ten(const Match& m, std::string_view, std::string_view after, std::string& out) {
  const std::optional<std::string> exponent = exponent_words(joined({"-", m[3]}));
  if (!exponent || (m[3].size() > 1 && (!m[4].empty() || word_follows(after)))) {
    out += m.str();
    return;
  }
  out += m[1];
  out += m[2];
  out += "десять у степені ";
  out += *exponent;
  out += scientific_unit("10", m[4], true);
}

void read_negative_power_of_ten(const Match& m, std::string& out) {
  const std::optional<std::string> exponent = exponent_words(joined({"-", m[2]}));
  if (!exponent) {
    out += m.str();
    return;
  }
  out += m[1];
  out += "десять у степені ";
  out += *exponent;
  out += scientific_unit("10", m[3], true);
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

}  // namespace scientific

}  // namespace

std::string normalize_scientific(std::string_view input, RangeStyle range_style) {
  using namespace scientific;
  std::string caret = superscripts_to_caret(input);
  if (!ScientificShapes(caret).any()) return caret;  // most lines: no copy kept for the gates below
  ShapedText<ScientificShapes> text(caret);
  const auto has = [&text]() -> const ScientificShapes& { return text.shapes(); };
  if ((has().minus || has().en_dash) && std::string_view(text).find("°") != npos) {
    text = sub(text, INVERSE_CELSIUS_POWER(), read_inverse_celsius_power);
  }
  if (has().caret) {
    text = sub(text, CARET_POWER_OF_TEN_RANGE(), [range_style](const Match& m, std::string& out) {
      read_power_of_ten_range_of_mantissas(m, range_style, out);
    });
    text = sub(text, CARET_POWER_OF_TEN(), read_power_of_ten);
  }
  if (has().signed_exponent) text = sub(text, SIGNED_POWER_OF_TEN(), read_power_of_ten);
  if (has().e_notation) text = sub(text, E_NOTATION(), read_e_notation);
  if (has().minus || has().en_dash) {
    text = sub(text, POWER_OF_TEN_RANGE(), [range_style](const Match& m, std::string& out) {
      read_power_of_ten_range(m, range_style, out);
    });
  }
  if (has().governed()) text = sub_around(text, GOVERNED_POWER_OF_TEN(), read_governed_power_of_ten);
  if (has().minus) text = sub(text, NEGATIVE_POWER_OF_TEN(), read_negative_power_of_ten);
  if (has().caret) text = sub(text, POWER(), read_power);
  return std::move(text).take();
}

}  // namespace kestrin
