#pragma once

// Word tables that change the grammatical form of numerals and ordinal
// adjectives, the Latin-to-Cyrillic transliteration table and the names of the
// Ukrainian letters, with the small functions built on them.
//
// Every table is constant data (rows in a fixed order, no key twice); lookups
// compare whole keys byte for byte and go through a map built once on first
// use. A key that is missing leaves the word as it is.

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

struct WordPair {
  std::string_view key;
  std::string_view value;
};

// Case index of the oblique numeral forms: the column of CASE_FORMS.
inline constexpr int CASE_GEN = 0;
inline constexpr int CASE_DAT = 1;
inline constexpr int CASE_INS = 2;
inline constexpr int CASE_LOC = 3;  // prepositional

struct CaseFormsRow {
  std::string_view word;                   // nominative
  std::array<std::string_view, 4> forms;   // gen, dat, ins, loc
};

// Numeral words with their genitive, dative, instrumental and locative forms
// (одне declines as один).
inline constexpr CaseFormsRow CASE_FORMS[] = {
    {"нуль", {"нуля", "нулю", "нулем", "нулі"}},
    {"один", {"одного", "одному", "одним", "одному"}},
    {"одна", {"однієї", "одній", "однією", "одній"}},
    {"одне", {"одного", "одному", "одним", "одному"}},
    {"два", {"двох", "двом", "двома", "двох"}},
    {"дві", {"двох", "двом", "двома", "двох"}},
    {"три", {"трьох", "трьом", "трьома", "трьох"}},
    {"чотири", {"чотирьох", "чотирьом", "чотирма", "чотирьох"}},
    {"п'ять", {"п'яти", "п'яти", "п'ятьма", "п'яти"}},
    {"шість", {"шести", "шести", "шістьма", "шести"}},
    {"сім", {"семи", "семи", "сьома", "семи"}},
    {"вісім", {"восьми", "восьми", "вісьмома", "восьми"}},
    {"дев'ять", {"дев'яти", "дев'яти", "дев'ятьма", "дев'яти"}},
    {"десять", {"десяти", "десяти", "десятьма", "десяти"}},
    {"одинадцять", {"одинадцяти", "одинадцяти", "одинадцятьма", "одинадцяти"}},
    {"дванадцять", {"дванадцяти", "дванадцяти", "дванадцятьма", "дванадцяти"}},
    {"тринадцять", {"тринадцяти", "тринадцяти", "тринадцятьма", "тринадцяти"}},
    {"чотирнадцять", {"чотирнадцяти", "чотирнадцяти", "чотирнадцятьма", "чотирнадцяти"}},
    {"п'ятнадцять", {"п'ятнадцяти", "п'ятнадцяти", "п'ятнадцятьма", "п'ятнадцяти"}},
    {"шістнадцять", {"шістнадцяти", "шістнадцяти", "шістнадцятьма", "шістнадцяти"}},
    {"сімнадцять", {"сімнадцяти", "сімнадцяти", "сімнадцятьма", "сімнадцяти"}},
    {"вісімнадцять", {"вісімнадцяти", "вісімнадцяти", "вісімнадцятьма", "вісімнадцяти"}},
    {"дев'ятнадцять", {"дев'ятнадцяти", "дев'ятнадцяти", "дев'ятнадцятьма", "дев'ятнадцяти"}},
    {"двадцять", {"двадцяти", "двадцяти", "двадцятьма", "двадцяти"}},
    {"тридцять", {"тридцяти", "тридцяти", "тридцятьма", "тридцяти"}},
    {"сорок", {"сорока", "сорока", "сорока", "сорока"}},
    {"п'ятдесят", {"п'ятдесяти", "п'ятдесяти", "п'ятдесятьма", "п'ятдесяти"}},
    {"шістдесят", {"шістдесяти", "шістдесяти", "шістдесятьма", "шістдесяти"}},
    {"сімдесят", {"сімдесяти", "сімдесяти", "сімдесятьма", "сімдесяти"}},
    {"вісімдесят", {"вісімдесяти", "вісімдесяти", "вісімдесятьма", "вісімдесяти"}},
    {"дев'яносто", {"дев'яноста", "дев'яноста", "дев'яноста", "дев'яноста"}},
    {"сто", {"ста", "ста", "ста", "ста"}},
    {"двісті", {"двохсот", "двомстам", "двомастами", "двохстах"}},
    {"триста", {"трьохсот", "трьомстам", "трьомастами", "трьохстах"}},
    {"чотириста", {"чотирьохсот", "чотирьомстам", "чотирмастами", "чотирьохстах"}},
    {"п'ятсот", {"п'ятисот", "п'ятистам", "п'ятьмастами", "п'ятистах"}},
    {"шістсот", {"шестисот", "шестистам", "шістьмастами", "шестистах"}},
    {"сімсот", {"семисот", "семистам", "сьомастами", "семистах"}},
    {"вісімсот", {"восьмисот", "восьмистам", "вісьмомастами", "восьмистах"}},
    {"дев'ятсот", {"дев'ятисот", "дев'ятистам", "дев'ятьмастами", "дев'ятистах"}},
    {"тисяча", {"тисячі", "тисячі", "тисячею", "тисячі"}},
    {"тисячі", {"тисяч", "тисячам", "тисячами", "тисячах"}},
    {"тисяч", {"тисяч", "тисячам", "тисячами", "тисячах"}},
    {"мільйон", {"мільйона", "мільйону", "мільйоном", "мільйоні"}},
    {"мільйони", {"мільйонів", "мільйонам", "мільйонами", "мільйонах"}},
    {"мільйонів", {"мільйонів", "мільйонам", "мільйонами", "мільйонах"}},
    {"мільярд", {"мільярда", "мільярду", "мільярдом", "мільярді"}},
    {"мільярди", {"мільярдів", "мільярдам", "мільярдами", "мільярдах"}},
    {"трильйон", {"трильйона", "трильйону", "трильйоном", "трильйоні"}},
    {"трильйони", {"трильйонів", "трильйонам", "трильйонами", "трильйонах"}},
    {"трильйонів", {"трильйонів", "трильйонам", "трильйонами", "трильйонах"}},
    {"квадрильйон", {"квадрильйона", "квадрильйону", "квадрильйоном", "квадрильйоні"}},
    {"квадрильйони", {"квадрильйонів", "квадрильйонам", "квадрильйонами", "квадрильйонах"}},
    {"квадрильйонів", {"квадрильйонів", "квадрильйонам", "квадрильйонами", "квадрильйонах"}},
    {"мільярдів", {"мільярдів", "мільярдам", "мільярдами", "мільярдах"}},
};
static_assert(std::size(CASE_FORMS) == 55);

// Cardinal word -> nominative masculine singular ordinal.
inline constexpr WordPair CARDINAL_TO_ORDINAL[] = {
    {"нуль", "нульовий"},          {"один", "перший"},
    {"одна", "перший"},            {"два", "другий"},
    {"дві", "другий"},             {"три", "третій"},
    {"чотири", "четвертий"},       {"п'ять", "п'ятий"},
    {"шість", "шостий"},           {"сім", "сьомий"},
    {"вісім", "восьмий"},          {"дев'ять", "дев'ятий"},
    {"десять", "десятий"},         {"одинадцять", "одинадцятий"},
    {"дванадцять", "дванадцятий"}, {"тринадцять", "тринадцятий"},
    {"чотирнадцять", "чотирнадцятий"}, {"п'ятнадцять", "п'ятнадцятий"},
    {"шістнадцять", "шістнадцятий"},   {"сімнадцять", "сімнадцятий"},
    {"вісімнадцять", "вісімнадцятий"}, {"дев'ятнадцять", "дев'ятнадцятий"},
    {"двадцять", "двадцятий"},     {"тридцять", "тридцятий"},
    {"сорок", "сороковий"},        {"п'ятдесят", "п'ятдесятий"},
    {"шістдесят", "шістдесятий"},  {"сімдесят", "сімдесятий"},
    {"вісімдесят", "вісімдесятий"}, {"дев'яносто", "дев'яностий"},
    {"сто", "сотий"},              {"двісті", "двохсотий"},
    {"триста", "трьохсотий"},      {"чотириста", "чотирьохсотий"},
    {"п'ятсот", "п'ятисотий"},     {"шістсот", "шестисотий"},
    {"сімсот", "семисотий"},       {"вісімсот", "восьмисотий"},
    {"дев'ятсот", "дев'ятисотий"}, {"тисяча", "тисячний"},
    {"тисячі", "тисячний"},        {"тисяч", "тисячний"},
};
static_assert(std::size(CARDINAL_TO_ORDINAL) == 42);

// Cardinal word -> its combining form as the first part of a compound
// adjective written with a number and a hyphen (два -> дво). нуль has no row.
inline constexpr WordPair COMPOUND_PREFIX_FORMS[] = {
    {"один", "одно"},              {"одна", "одно"},
    {"два", "дво"},                {"дві", "дво"},
    {"три", "три"},                {"чотири", "чотири"},
    {"п'ять", "п'яти"},            {"шість", "шести"},
    {"сім", "семи"},               {"вісім", "восьми"},
    {"дев'ять", "дев'яти"},        {"десять", "десяти"},
    {"одинадцять", "одинадцяти"},  {"дванадцять", "дванадцяти"},
    {"тринадцять", "тринадцяти"},  {"чотирнадцять", "чотирнадцяти"},
    {"п'ятнадцять", "п'ятнадцяти"}, {"шістнадцять", "шістнадцяти"},
    {"сімнадцять", "сімнадцяти"},  {"вісімнадцять", "вісімнадцяти"},
    {"дев'ятнадцять", "дев'ятнадцяти"}, {"двадцять", "двадцяти"},
    {"тридцять", "тридцяти"},      {"сорок", "сорока"},
    {"п'ятдесят", "п'ятдесяти"},   {"шістдесят", "шістдесяти"},
    {"сімдесят", "сімдесяти"},     {"вісімдесят", "вісімдесяти"},
    {"дев'яносто", "дев'яносто"},  {"сто", "сто"},
    {"двісті", "двохсот"},         {"триста", "трьохсот"},
    {"чотириста", "чотирьохсот"},  {"п'ятсот", "п'ятисот"},
    {"шістсот", "шестисот"},       {"сімсот", "семисот"},
    {"вісімсот", "восьмисот"},     {"дев'ятсот", "дев'ятисот"},
    {"тисяча", "тисячо"},          {"тисячі", "тисячо"},
    {"тисяч", "тисячо"},
};
static_assert(std::size(COMPOUND_PREFIX_FORMS) == 41);

// Ending that replaces the nominative masculine ending of an ordinal, by form
// key: ENDINGS for hard stems (-ий) and stems with neither -ий nor -ій,
// SOFT_ENDINGS for soft stems (-ій). "nom_m" is the stem itself.
inline constexpr WordPair ENDINGS[] = {
    {"nom_n", "е"},   {"nom_f", "а"},   {"nom_pl", "і"}, {"gen", "ого"},
    {"dat", "ому"},   {"prep", "ому"},  {"loc", "ому"},  {"pl", "их"},
    {"loc_pl", "их"}, {"acc_f", "у"},   {"gen_f", "ої"}, {"ins", "им"},
    {"ins_f", "ою"},  {"ins_pl", "ими"}, {"loc_f", "ій"},
};
static_assert(std::size(ENDINGS) == 15);

inline constexpr WordPair SOFT_ENDINGS[] = {
    {"nom_n", "є"},   {"nom_f", "я"},    {"gen", "ього"},  {"dat", "ьому"},
    {"prep", "ьому"}, {"loc", "ьому"},   {"pl", "іх"},     {"loc_pl", "іх"},
    {"acc_f", "ю"},   {"gen_f", "ьої"},  {"ins", "ім"},    {"ins_f", "ьою"},
    {"ins_pl", "іми"},
};
static_assert(std::size(SOFT_ENDINGS) == 13);

// Lower-case Latin letters, digraphs and one trigraph -> Cyrillic.
inline constexpr WordPair TRANSLITERATION[] = {
    {"a", "а"},  {"b", "б"},  {"c", "к"},  {"d", "д"},   {"e", "е"},  {"f", "ф"},
    {"g", "г"},  {"h", "г"},  {"i", "і"},  {"j", "дж"},  {"k", "к"},  {"l", "л"},
    {"m", "м"},  {"n", "н"},  {"o", "о"},  {"p", "п"},   {"q", "к"},  {"r", "р"},
    {"s", "с"},  {"t", "т"},  {"u", "у"},  {"v", "в"},   {"w", "в"},  {"x", "кс"},
    {"y", "и"},  {"z", "з"},  {"sh", "ш"}, {"ch", "ч"},  {"zh", "ж"}, {"kh", "х"},
    {"ts", "ц"}, {"yu", "ю"}, {"ya", "я"}, {"ye", "є"},  {"yi", "ї"}, {"oo", "у"},
    {"ee", "і"}, {"sch", "щ"},
};
static_assert(std::size(TRANSLITERATION) == 38);

struct LetterName {
  char32_t letter;  // upper-case Ukrainian letter
  std::string_view name;
};

inline constexpr LetterName LETTER_NAMES[] = {
    {U'А', "а"},  {U'Б', "бе"}, {U'В', "ве"}, {U'Г', "ге"},  {U'Ґ', "ґе"}, {U'Д', "де"},
    {U'Е', "е"},  {U'Є', "є"},  {U'Ж', "же"}, {U'З', "зе"},  {U'И', "и"},  {U'І', "і"},
    {U'Ї', "ї"},  {U'Й', "йот"}, {U'К', "ка"}, {U'Л', "ел"}, {U'М', "ем"}, {U'Н', "ен"},
    {U'О', "о"},  {U'П', "пе"}, {U'Р', "ер"}, {U'С', "ес"},  {U'Т', "те"}, {U'У', "у"},
    {U'Ф', "еф"}, {U'Х', "ха"}, {U'Ц', "це"}, {U'Ч', "че"},  {U'Ш', "ша"}, {U'Щ', "ща"},
    {U'Ь', "м'який знак"}, {U'Ю', "ю"}, {U'Я', "я"},
};
static_assert(std::size(LETTER_NAMES) == 33);

// The form of `word` in the given case (CASE_GEN .. CASE_LOC); nothing when
// the word has no row or the index is outside 0..3.
std::optional<std::string_view> case_form(std::string_view word, int case_index);

// The nominative masculine ordinal of a cardinal word.
std::optional<std::string_view> cardinal_to_ordinal(std::string_view word);

// The compound-prefix form of a cardinal word (п'ять -> п'яти).
std::optional<std::string_view> compound_prefix_form(std::string_view word);

// The Cyrillic for a lower-case Latin letter, digraph or "sch".
std::optional<std::string_view> transliteration(std::string_view latin);

// The feminine / neuter of one word: один -> одна, два -> дві; один -> одне.
// Any other word is returned as it is.
std::string_view feminine_word(std::string_view word);
std::string_view neuter_word(std::string_view word);

// Put the last word of a spelled cardinal into the feminine (один -> одна,
// два -> дві) or the neuter (один -> одне). Nothing else changes.
void feminine_last(std::vector<std::string>& words);
void neuter_last(std::vector<std::string>& words);

// The ordinal `stem` (nominative masculine) in the ordinal form `form`
// ("nom_m", "gen", "ins_f", ...). An unknown form reads as "nom_m".
std::string inflect_ordinal(std::string_view stem, std::string_view form);

// The name of an upper-case Ukrainian letter; nothing for any other character.
std::optional<std::string_view> pronunciation(char32_t c);

// The names of the letters of `text` in order; characters without a name are
// skipped.
std::vector<std::string> letter_names(std::string_view text);

}  // namespace kestrin
