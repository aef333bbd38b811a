// Multipliers: a number with one of the scale abbreviations тис, млн, млрд,
// трлн, read as the number and the full scale word in the agreeing form
// ("5 тис" -> "п'ять тисяч"); after one of nine governing words both go into
// the genitive ("після 5 тис" -> "після п'яти тисяч").

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kestrin/numbers.hpp"
#include "kestrin/passes.hpp"
#include "kestrin/re.hpp"

namespace kestrin {

namespace {

// A number after a word that governs the genitive. The dot after the
// abbreviation belongs to the match and goes with it.
KESTRIN_REGEX(GOVERNED,
              compile_i(R"((^|[^А-Яа-яЄєІіЇїҐґ-])(Близько|близько|Після|після|Менше|менше|)"
                        R"(Більше|більше|Серед|серед|Без|без|Від|від|До|до|Із|із)\s+)"
                        R"((\d+(?:[.,]\d+)?)\s*(тис|млн|млрд|трлн)\.?(?![а-яіїєґ]))"))

// Any other number with a scale abbreviation; group 3 is the dot after it.
KESTRIN_REGEX(PLAIN, compile_i(R"(\b(\d+(?:[.,]\d+)?)\s*(тис|млн|млрд|трлн)(\.?)(?![а-яіїєґ]))"))

struct Multiplier {
  std::string_view abbreviation;
  std::string_view one, few, many, genitive_singular;
  bool feminine;
};

constexpr std::array<Multiplier, 4> MULTIPLIERS = {{
    {"тис", "тисяча", "тисячі", "тисяч", "тисячі", true},
    {"млн", "мільйон", "мільйони", "мільйонів", "мільйона", false},
    {"млрд", "мільярд", "мільярди", "мільярдів", "мільярда", false},
    {"трлн", "трильйон", "трильйони", "трильйонів", "трильйона", false},
}};

const Multiplier* find_multiplier(std::string_view abbreviation) {
  for (const Multiplier& m : MULTIPLIERS) {
    if (m.abbreviation == abbreviation) return &m;
  }
  return nullptr;
}

bool has_decimal_mark(std::string_view number) {
  return number.find_first_of(",.") != std::string_view::npos;
}

// The scale word after a governed number: the genitive singular after a
// decimal or a count of the one class ("без 1 тис" -> "без однієї тисячі"),
// the genitive plural after every other count.
std::string_view governed_noun(const Multiplier& m, std::string_view number) {
  if (has_decimal_mark(number)) return m.genitive_singular;
  const std::optional<std::uint64_t> n = parse_digits(number);
  if (n && plural_class(*n) == PluralClass::one) return m.genitive_singular;
  return m.many;
}

void read_governed(const Match& match, std::string& out) {
  const Multiplier* m = find_multiplier(match[4]);
  const std::optional<std::string> words =
      m ? signed_number_words(match[3], "gen", m->feminine ? 'f' : 'm') : std::nullopt;
  if (!words) {
    out.append(match.str());
    return;
  }
  out.append(match[1]).append(match[2]).append(" ").append(*words).append(" ");
  out.append(governed_noun(*m, match[3]));
}

// The number and its scale word in the nominative; nothing when a decimal
// cannot be read.
std::optional<std::string> plain_words(const Multiplier& m, std::string_view number) {
  if (const size_t mark = number.find_first_of(",."); mark != std::string_view::npos) {
    std::optional<std::string> words =
        decimal_to_words(number.substr(0, mark), number.substr(mark + 1));
    if (words) words->append(" ").append(m.genitive_singular);
    return words;
  }
  const std::optional<std::uint64_t> n = parse_digits(number);
  if (!n) return number_to_words_digit_by_digit(number) + " " + std::string(m.many);
  return number_words_for_gender(*n, m.feminine ? 'f' : 'm') + " " +
         std::string(plural_form(*n, m.one, m.few, m.many));
}

void read_plain(const Match& match, std::string_view, std::string_view after, std::string& out) {
  const Multiplier* m = find_multiplier(match[2]);
  const std::optional<std::string> words = m ? plain_words(*m, match[1]) : std::nullopt;
  if (!words) {
    out.append(match.str());
    return;
  }
  out.append(*words);
  if (after.empty()) out.append(match[3]);  // the dot stays only at the very end
}

bool has_digit(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool has_abbreviation(std::string_view text) {
  for (const Multiplier& m : MULTIPLIERS) {
    if (text.find(m.abbreviation) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

std::string normalize_multipliers(std::string_view text, bool governed_only) {
  if (!has_digit(text) || !has_abbreviation(text)) return std::string(text);  // nothing to read
  std::string governed = sub(text, GOVERNED(), read_governed);
  if (governed_only) return governed;
  return sub_around(governed, PLAIN(), read_plain);
}

}  // namespace kestrin
