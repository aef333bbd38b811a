// Agreement: a number written in digits is spoken in the form that the words
// around it ask for — the gender and plural form of a counted noun, the case
// a preposition or quantifier governs, an ordinal before a noun that names a
// place in a sequence, and the fused first part of a compound word.
//
// Only the number (and, where a table is consulted, the counted noun or the
// unit) is replaced; the governing words and the word after the number are
// copied as written, and the words produced are joined by one space.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kestrin/lexicon.hpp"
#include "kestrin/morphology.hpp"
#include "kestrin/numbers.hpp"
#include "kestrin/numeral_suffixes.hpp"
#include "kestrin/passes.hpp"
#include "kestrin/patterns.hpp"
#include "kestrin/re.hpp"
#include "kestrin/readers.hpp"
#include "kestrin/text.hpp"

namespace kestrin {

namespace {

// ---------------------------------------------------------------- patterns

KESTRIN_REGEX(PONAD_QUANTITY, compile(R"((^|[^А-Яа-яЄєІіЇїҐґ])(Понад|понад)\s+(\d+)(?!\d))"))

KESTRIN_REGEX(QUANTIFIED_GENITIVE, compile(R"((^|[\s(\[{:;,.!?])((?:З|з))\s+(\d+)\s+([^\s,.;:!?]+))"))

KESTRIN_REGEX(COMPARATIVE_GENITIVE,
              compile(R"((^|[^А-Яа-яЄєІіЇїҐґ])(Після|після|До|до|Від|від|Без|без)\s+(більш|менш)\s+ніж\s+(\d+)(?!\d))"))

KESTRIN_REGEX(INSTRUMENTAL,
              compile(R"((^|[^А-Яа-яЄєІіЇїҐґ])([Зз])\s+(\d+)\s+([а-яєіїґ']{3,}(?:ами|ями|ма))(?![А-Яа-яЄєІіЇїҐґ]))"))

KESTRIN_REGEX(BEFORE_LOCATIVE_ADJECTIVE,
              compile(R"((^|[\s(\[{:;,.!?])(У|у|В|в|На|на)\s+(\d+)\s+([^\s,.;:!?]+))"))

KESTRIN_REGEX(OBLIQUE, compile_i(std::string(R"((^|[^А-Яа-яЄєІіЇїҐґ])(У|у|В|в|На|на)\s+(\d+)\s+()") +
                                 COUNTED_OBLIQUE_ALT() + ")" + std::string(NO_CYRILLIC_AFTER)))

KESTRIN_REGEX(GENITIVE_CLASS,
              compile_i(R"((^|[^\dА-Яа-яЄєІіЇїҐґ])(\d{1,2})\s+(класу)(?![А-Яа-яЄєІіЇїҐґ]))"))

KESTRIN_REGEX(ORDINAL_TRIGGER,
              compile_i(R"((^|[^\d])(\d{1,4})\s+(місце|село|місто|століття|ст|клас|курс|раунд|сезон|етап|тур|том|під'їзд|поверх|група|квартира|сторінка)(?![А-Яа-яЄєІіЇїҐґ]))"))

// A suffix of the numeral-suffix table that ends the word is left for the
// ordinal pass ("5-й", "2-ї", "5-ти").
KESTRIN_REGEX(NUMERIC_COMPOUND,
              compile(std::string(R"((^|[^\d])(\d+)-(?!(?:)") + NUMERAL_SUFFIX_ALT() +
                      R"()(?:[^А-Яа-яЄєІіЇїҐґ'’]|$))([^0-9A-Za-z\s,.;:!?()]+))"))

// ------------------------------------------------------------------ tables

struct WordForm {
  std::string_view key;
  std::string_view value;
};

// The case each preposition governs.
constexpr WordForm PREPOSITION_CASE[] = {
    {"близько", "gen"}, {"менше", "gen"},    {"більше", "gen"},   {"серед", "gen"},
    {"від", "gen"},     {"до", "gen"},       {"із", "gen"},       {"без", "gen"},
    {"після", "gen"},   {"протягом", "gen"}, {"впродовж", "gen"}, {"упродовж", "gen"},
    {"з", "instr"},     {"перед", "instr"},  {"між", "instr"},    {"над", "instr"},
    {"під", "instr"},   {"при", "prep"},     {"о", "prep"},       {"об", "prep"},
    {"к", "dat"},
};

// Nouns that name a place in a sequence, and the ordinal form of the number
// before them.
constexpr WordForm TRIGGERS[] = {
    {"місце", "nom_n"},    {"село", "nom_n"},   {"місто", "nom_n"},    {"століття", "nom_n"},
    {"ст", "nom_n"},       {"клас", "nom_m"},   {"курс", "nom_m"},     {"раунд", "nom_m"},
    {"сезон", "nom_m"},    {"етап", "nom_m"},   {"тур", "nom_m"},      {"том", "nom_m"},
    {"під'їзд", "nom_m"},  {"поверх", "nom_m"}, {"група", "nom_f"},    {"квартира", "nom_f"},
    {"сторінка", "nom_f"},
};

template <std::size_t N>
std::optional<std::string_view> lookup(const WordForm (&rows)[N], std::string_view key) {
  for (const WordForm& row : rows) {
    if (row.key == key) return row.value;
  }
  return std::nullopt;
}

// Nouns after which a number names an article rather than counting articles.
bool names_an_article(std::string_view word) {
  return word == "пункт" || word == "глава" || word == "розділ" || word == "частина" ||
         word == "параграф";
}

// ---------------------------------------------------------------- helpers

char gender_letter(Gender gender) {
  switch (gender) {
    case Gender::feminine: return 'f';
    case Gender::neuter: return 'n';
    default: return 'm';
  }
}

int case_index(std::string_view case_name) {
  if (case_name == "gen") return CASE_GEN;
  if (case_name == "dat") return CASE_DAT;
  if (case_name == "instr") return CASE_INS;
  return CASE_LOC;
}

const CountedNoun* counted_noun(std::string_view written) {
  return readers::COUNTED_NOUNS().find(lower_text(written));
}

// Group 1, group 2 as written, a space, then the words: "до" + " " + "п'яти".
void append_governed(const Match& m, std::string_view words, std::string& out) {
  out += m[1];
  out += m[2];
  out += ' ';
  out += words;
}

// The same, then a space and the word after the number as written.
void append_governed(const Match& m, std::string_view words, std::string_view next, std::string& out) {
  append_governed(m, words, out);
  out += ' ';
  out += next;
}

void append_joined(const std::vector<std::string>& words, std::string& out) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) out += ' ';
    out += words[i];
  }
}

bool ends_with_any(std::string_view word, std::initializer_list<std::string_view> endings) {
  for (std::string_view ending : endings) {
    if (word.ends_with(ending)) return true;
  }
  return false;
}

// --------------------------------- normalize_counted_noun_context steps
//
// Each step appends its reading to `out`, or the match as written.

// "понад 21 заявок" -> "понад двадцять одна заявка": the count stays
// nominative, the noun takes the form of the count.
void counted_after_ponad(const Match& m, std::string& out) {
  const CountedNoun* noun = counted_noun(m[4]);
  if (noun == nullptr) {
    out += m.str();
    return;
  }
  const std::uint64_t n = parse_u64(m[3]);
  append_governed(m, number_words_for_gender(n, gender_letter(noun->gender)),
                  plural_form(n, noun->one, noun->few, noun->many), out);
}

// "близько 25 заявки" -> "близько двадцяти п'яти заявок"; counts of the one
// and few classes are left for the case-government pass.
void counted_after_genitive_preposition(const Match& m, std::string& out) {
  const CountedNoun* noun = counted_noun(m[4]);
  const std::uint64_t n = parse_u64(m[3]);
  if (noun == nullptr || plural_class(n) != PluralClass::many) {
    out += m.str();
    return;
  }
  append_governed(m, number_to_words_case(n, CASE_GEN), noun->many, out);
}

// ------------------------------------------- normalize_counted_nouns step

// "12 дні" -> "дванадцять днів"; "частина 2 статті" stays.
void counted_noun_phrase(const Match& m, std::string_view before, std::string& out) {
  const CountedNoun* noun = counted_noun(m[3]);
  if (noun == nullptr || (noun->one == "стаття" && names_an_article(preceding_word(before)))) {
    out += m.str();
    return;
  }
  const std::uint64_t n = parse_u64(m[2]);
  out += m[1];
  out += number_words_for_gender(n, gender_letter(noun->gender));
  out += ' ';
  out += plural_form(n, noun->one, noun->few, noun->many);
}

// -------------------------------------------- normalize_case_context steps
//
// A digit run too long for 64 bits is left exactly as written by every step.

// "понад 1500" -> "понад тисячу п'ятсот": the accusative of a leading тисяча.
void ponad_quantity(const Match& m, std::string& out) {
  const std::optional<std::uint64_t> n = parse_digits(m[3]);
  if (!n) {
    out += m.str();
    return;
  }
  static constexpr std::string_view THOUSAND = "тисяча ";
  std::string words = number_to_words(*n);
  if (words.starts_with(THOUSAND)) words.replace(0, THOUSAND.size() - 1, "тисячу");
  append_governed(m, words, out);
}

// "з 5 учасників" -> "з п'яти учасників".
void quantified_genitive(const Match& m, std::string& out) {
  const std::optional<std::uint64_t> n = parse_digits(m[3]);
  if (!n || !ends_with_any(lower_text(m[4]), {"ів", "їв"})) {
    out += m.str();
    return;
  }
  append_governed(m, number_to_words_case(*n, CASE_GEN), m[4], out);
}

// "до більш ніж 20" -> "до більш ніж двадцяти".
void comparative_genitive(const Match& m, std::string& out) {
  const std::optional<std::uint64_t> n = parse_digits(m[4]);
  if (!n) {
    out += m.str();
    return;
  }
  append_governed(m, m[3], out);
  out += " ніж ";
  out += number_to_words_case(*n, CASE_GEN);
}

// "з 2 колегами" -> "з двома колегами".
void instrumental(const Match& m, std::string& out) {
  const std::optional<std::uint64_t> n = parse_digits(m[3]);
  if (!n) {
    out += m.str();
    return;
  }
  append_governed(m, number_to_words_case(*n, CASE_INS), m[4], out);
}

// "у 5 великих містах" -> "у п'яти великих містах"; "у 1 великому місті"
// stays.
void before_locative_adjective(const Match& m, std::string& out) {
  const std::optional<std::uint64_t> n = parse_digits(m[3]);
  if (!n || *n == 1 || !ends_with_any(lower_text(m[4]), {"ому", "ій", "их"})) {
    out += m.str();
    return;
  }
  append_governed(m, number_to_words_case(*n, CASE_LOC), m[4], out);
}

// "до 5 км." -> "до п'яти кілометрів."; a count of the one class takes the
// unit's genitive singular in its gender ("до 1 км" -> "до одного
// кілометра", "до 1 год" -> "до однієї години").
void governed_unit(const Match& m, std::uint64_t n, std::string& out) {
  const Unit* unit = readers::MEASUREMENTS().find(m[4]);
  if (unit == nullptr || code_not_quantity(m[3], m[4], m.end(3) == m.start(4))) {
    out += m.str();
    return;
  }
  out += m[1];
  out += m[2];
  out += ' ';
  if (plural_class(n) == PluralClass::one) {
    append_joined(number_words_for_case(n, "gen", gender_letter(unit->gender)), out);
    out += ' ';
    out += unit->decimal;
  } else {
    out += number_to_words_case(n, CASE_GEN);
    out += ' ';
    out += unit->many;
  }
  out += m[5];
}

// "до 5" -> "до п'яти", "з 5" -> "з п'ятьма", "к 3" -> "к трьом"; a unit
// only after a preposition of the genitive.
void case_preposition(const Match& m, std::string& out) {
  const std::optional<std::string_view> case_name = lookup(PREPOSITION_CASE, lower_text(m[2]));
  const std::optional<std::uint64_t> n = parse_digits(m[3]);
  if (!case_name || !n || (m.matched(4) && *case_name != "gen")) {
    out += m.str();
  } else if (m.matched(4)) {
    governed_unit(m, *n, out);
  } else {
    append_governed(m, number_to_words_case(*n, case_index(*case_name)), out);
  }
}

// "у 5 містах" -> "у п'яти містах", "на 2 серверах" -> "на двох серверах".
void oblique(const Match& m, std::string& out) {
  const std::string_view* case_name = readers::COUNTED_OBLIQUE().find(lower_text(m[4]));
  const std::optional<std::uint64_t> n = parse_digits(m[3]);
  if (case_name == nullptr || !n) {
    out += m.str();
    return;
  }
  append_governed(m, number_to_words_case(*n, case_index(*case_name)), m[4], out);
}

// ------------------------------------------- normalize_ordinal_triggers steps

// Group 1, the ordinal, a space and the noun as written.
void append_ordinal_before(const Match& m, std::uint64_t n, std::string_view form, std::string& out) {
  out += m[1];
  out += ordinal_words(n, form);
  out += ' ';
  out += m[3];
}

// "5 класу" -> "п'ятого класу"; "0 класу" stays.
void genitive_class(const Match& m, std::string& out) {
  const std::uint64_t n = parse_u64(m[2]);
  if (n == 0) {
    out += m.str();
    return;
  }
  append_ordinal_before(m, n, "gen", out);
}

// "5 клас" -> "п'ятий клас", "2 група" -> "друга група".
void ordinal_trigger(const Match& m, std::string& out) {
  const std::optional<std::string_view> form = lookup(TRIGGERS, lower_text(m[3]));
  if (!form) {
    out += m.str();
    return;
  }
  append_ordinal_before(m, parse_u64(m[2]), *form, out);
}

// ------------------------------------------------ normalize_compounds step

// The number fused as the first part of a compound: "25" -> "двадцятип'яти".
void append_compound_prefix(std::uint64_t n, std::string& out) {
  const std::string cardinal = number_to_words(n);
  std::string_view words = cardinal;
  while (!words.empty()) {
    const std::size_t space = words.find(' ');
    const std::string_view word = words.substr(0, space);
    if (std::optional<std::string_view> prefix = compound_prefix_form(word)) {
      out += *prefix;
    } else {
      out += case_form(word, CASE_GEN).value_or(word);
    }
    words = space == std::string_view::npos ? std::string_view() : words.substr(space + 1);
  }
}

// The leading Ukrainian letters and apostrophes of a text.
std::string_view leading_letters(std::string_view text) {
  std::size_t end = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = next_cp(text, i);
    if (!is_ukrainian_letter(c) && c != U'\'') break;
    end = i;
  }
  return text.substr(0, end);
}

// Whether the last word of `words` ends in `ending` and is longer than it.
bool last_word_ends_in(std::string_view words, std::string_view ending) {
  return words.size() > ending.size() && words.ends_with(ending) &&
         words[words.size() - ending.size() - 1] != ' ';
}

std::optional<std::string> cardinal_with_ending(std::uint64_t n, std::string_view ending) {
  std::string nominative = number_to_words(n);
  if (last_word_ends_in(nominative, ending)) return nominative;
  for (int case_index : {CASE_GEN, CASE_DAT, CASE_INS, CASE_LOC}) {
    std::string words = number_to_words_case(n, case_index);
    if (last_word_ends_in(words, ending)) return words;
  }
  return std::nullopt;
}

std::optional<std::string> ordinal_with_ending(std::uint64_t n, std::string_view ending) {
  for (std::string_view form : ORDINAL_FORMS) {
    std::string words = ordinal_words(n, form);
    if (last_word_ends_in(words, ending)) return words;
  }
  return std::nullopt;
}

// A case ending written after the hyphen in the Russian manner: "5-ти" is
// п'яти, "2-ма" двома, "5-ть" п'ять, "0-вий" нульовий, "1000000-ний"
// мільйонний. A two-letter ending is tried as a cardinal first (7-ми: семи),
// a longer one as an ordinal first (1-ого: першого). Nothing when no form of
// the number ends in it, or for an ending of one letter.
std::optional<std::string> case_suffixed_number(std::uint64_t n, std::string_view ending) {
  static constexpr std::size_t TWO_LETTERS = 4;  // two Cyrillic letters in UTF-8
  if (ending.size() < TWO_LETTERS || ending.find('\'') != std::string_view::npos) {
    return std::nullopt;
  }
  if (ending.size() == TWO_LETTERS) {
    if (auto words = cardinal_with_ending(n, ending)) return words;
    return ordinal_with_ending(n, ending);
  }
  if (auto words = ordinal_with_ending(n, ending)) return words;
  return cardinal_with_ending(n, ending);
}

// "25-річний" -> "двадцятип'ятирічний".
void numeric_compound(const Match& m, std::string& out) {
  const std::optional<std::uint64_t> n = parse_digits(m[2]);
  if (!n) {
    out += m.str();
    return;
  }
  const std::string_view rest = m[3];
  const std::string_view ending = leading_letters(rest);
  out += m[1];
  if (std::optional<std::string> words = case_suffixed_number(*n, ending)) {
    out += *words;
    out += rest.substr(ending.size());
  } else {
    append_compound_prefix(*n, out);
    out += rest;
  }
}

}  // namespace

std::string normalize_counted_noun_context(std::string_view text) {
  const std::string out = sub(text, COUNTED_PONAD_RE(), counted_after_ponad);
  return sub(out, COUNTED_GENITIVE_RE(), counted_after_genitive_preposition);
}

std::string normalize_case_context(std::string_view text) {
  std::string out = sub(text, PONAD_QUANTITY(), ponad_quantity);
  out = sub(out, QUANTIFIED_GENITIVE(), quantified_genitive);
  out = sub(out, COMPARATIVE_GENITIVE(), comparative_genitive);
  out = sub(out, INSTRUMENTAL(), instrumental);
  out = sub(out, BEFORE_LOCATIVE_ADJECTIVE(), before_locative_adjective);
  out = sub(out, CASE_PREP_RE(), case_preposition);
  return sub(out, OBLIQUE(), oblique);
}

std::string normalize_counted_nouns(std::string_view text) {
  return sub_ctx(text, COUNTED_NOUNS_RE(), counted_noun_phrase);
}

std::string normalize_ordinal_triggers(std::string_view text) {
  const std::string out = sub(text, GENITIVE_CLASS(), genitive_class);
  return sub(out, ORDINAL_TRIGGER(), ordinal_trigger);
}

std::string normalize_compounds(std::string_view text) {
  return sub(text, NUMERIC_COMPOUND(), numeric_compound);
}

}  // namespace kestrin
