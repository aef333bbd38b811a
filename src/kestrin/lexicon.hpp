#pragma once

// The built-in lexicon: the TSV tables compiled into the binary
// (data/lexicon/*.tsv), parsed on first use into typed records, and the
// lookup maps built on them. Every text field of a record is a view into the
// embedded table text, which lives as long as the process.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kestrin {

// Grammatical gender of a unit or counted noun.
enum class Gender : std::uint8_t { masculine = 0, feminine = 1, neuter = 2 };

struct Currency {
  std::string_view code;
  std::string_view symbol;   // may be empty
  std::string_view word_re;  // pattern fragment for the word after an amount; may be empty
  std::string_view main_one, main_few, main_many;
  bool main_fem = false;
  std::string_view sub_one, sub_few, sub_many;
  bool sub_fem = false;
  bool trailing_symbol = false;  // "<digits> <symbol>" is recognised too
  std::uint32_t minor_digits = 0;
};

struct Unit {
  std::string_view key;
  std::string_view one, few, many;
  std::string_view decimal;  // the form after a number with a decimal mark
  Gender gender = Gender::masculine;
};

struct CountedNoun {
  std::string_view key;
  std::string_view one, few, many;
  Gender gender = Gender::masculine;
};

// The case forms of a word or phrase that an abbreviation or an acronym
// stands for. Forms are indexed by case: nominative, genitive, dative,
// accusative, instrumental, locative.
struct WordForms {
  std::string_view word;  // nominative singular (nominative plural for a plural-only word)
  Gender gender = Gender::masculine;
  bool plural_only = false;
  std::array<std::string_view, 6> singular;
  std::array<std::string_view, 6> plural;
};

// A word around an acronym that decides its reading, or an acronym whose
// reading depends on its context (data/lexicon/acronym_context.tsv).
struct AcronymCue {
  std::string_view word;   // the start of every form of a word, or an acronym
  std::string_view roles;  // role names separated by spaces
  std::string_view cues;   // word starts separated by spaces; "-" for none
};

struct FinanceUnit {
  std::string_view code;
  std::string_view one, few, many;
  std::string_view decimal;
  bool feminine = false;
};

// An IANA time zone a clock time may name, and what is said after the time.
struct TimeZone {
  std::string_view zone;    // lower case: "europe/kyiv"
  std::string_view phrase;  // "за київським часом"
};

namespace lexicon {

using Row = std::vector<std::string_view>;
// First and second column of a two-column table.
using Pair = std::pair<std::string_view, std::string_view>;

// Expected headers (column names joined by TAB).
inline constexpr std::string_view CURRENCIES_HEADER =
    "code\tsymbol\tword_re\tmain_one\tmain_few\tmain_many\tmain_fem\tsub_one\tsub_few\tsub_many\tsub_fem\t"
    "trailing_symbol\tminor_digits";
inline constexpr std::string_view ABBREVIATIONS_HEADER = "key\texpansion";
inline constexpr std::string_view COUNTED_NOUNS_HEADER = "key\tone\tfew\tmany\tgender";
inline constexpr std::string_view ENGLISH_WORDS_HEADER = "latin\tcyrillic";
inline constexpr std::string_view FINANCE_UNITS_HEADER = "code\tone\tfew\tmany\tdecimal\tfeminine";
inline constexpr std::string_view COUNTED_OBLIQUE_HEADER = "key\tgrammatical_case";
inline constexpr std::string_view UNITS_HEADER = "key\tone\tfew\tmany\tdecimal\tgender";
inline constexpr std::string_view BRANDS_HEADER = "latin\tcyrillic";
inline constexpr std::string_view ACRONYMS_HEADER = "acronym\texpansion";
inline constexpr std::string_view LOWERCASE_ACRONYMS_HEADER = "acronym";
inline constexpr std::string_view ACRONYM_CONTEXT_HEADER = "word\troles\tcues";
inline constexpr std::string_view ABBREVIATION_FORMS_HEADER =
    "word\tgender\tgen\tdat\tacc\tins\tloc\tpl_nom\tpl_gen\tpl_dat\tpl_acc\tpl_ins\tpl_loc";
inline constexpr std::string_view TIME_ZONES_HEADER = "zone\tphrase";

// The rows of a table text below its header, fields as written. Empty lines
// and lines starting with '#' are skipped; a CR before the LF is dropped.
// Throws InternalError when there is no header, the header differs or a row
// has another number of fields.
std::vector<Row> rows(std::string_view text, std::string_view header);
std::vector<Pair> pairs(const std::vector<Row>& rows);

// Field readers: exactly "f" is feminine, "n" neuter, anything else masculine;
// a flag is set only by the exact text "1"; minor digits are a decimal number
// with an optional leading '+' (anything else throws InternalError).
Gender read_gender(std::string_view field);
bool read_flag(std::string_view field);
std::uint32_t read_minor_digits(std::string_view field);

// Whole-table parsers over any text (the statics below use the embedded one).
std::vector<Currency> parse_currencies(std::string_view text);
std::vector<Unit> parse_units(std::string_view text);
std::vector<CountedNoun> parse_counted_nouns(std::string_view text);
std::vector<FinanceUnit> parse_finance_units(std::string_view text);
std::vector<Pair> parse_pairs(std::string_view text, std::string_view header);
std::vector<AcronymCue> parse_acronym_context(std::string_view text);
// The first column of a one-column table.
std::vector<std::string_view> parse_words(std::string_view text, std::string_view header);
std::vector<WordForms> parse_abbreviation_forms(std::string_view text);
std::vector<TimeZone> parse_time_zones(std::string_view text);

// The built-in tables in table order, each built once on first use.
// CURRENCIES and ABBREVIATIONS: earlier rows win where patterns overlap.
const std::vector<Currency>& CURRENCIES();
const std::vector<Pair>& ABBREVIATIONS();
const std::vector<CountedNoun>& COUNTED_NOUNS();
const std::vector<Pair>& ENGLISH_WORDS();
const std::vector<FinanceUnit>& FINANCE_UNITS();
const std::vector<Pair>& COUNTED_OBLIQUE();
const std::vector<Unit>& UNITS();
const std::vector<Pair>& BRANDS();
const std::vector<Pair>& ACRONYMS();
const std::vector<WordForms>& ABBREVIATION_FORMS();
const std::vector<std::string_view>& LOWERCASE_ACRONYMS();
const std::vector<AcronymCue>& ACRONYM_CONTEXT();
const std::vector<TimeZone>& TIME_ZONES();

}  // namespace lexicon

namespace readers {

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// A read-only hash map looked up by text without allocating; iteration order
// is unspecified.
template <class Key, class Value>
class LookupMap {
 public:
  using Map = std::unordered_map<Key, Value, TextHash, std::equal_to<>>;

  explicit LookupMap(Map map) : map_(std::move(map)) {}

  // The value under exactly this key, or nullptr.
  const Value* find(std::string_view key) const {
    auto it = map_.find(key);
    return it == map_.end() ? nullptr : &it->second;
  }
  std::size_t size() const { return map_.size(); }
  typename Map::const_iterator begin() const { return map_.begin(); }
  typename Map::const_iterator end() const { return map_.end(); }

 private:
  Map map_;
};

// Lookup maps over the lexicon tables, each built once on first use. Keys are
// compared byte for byte; callers fold their text first where needed.
const LookupMap<std::string_view, Unit>& MEASUREMENTS();                // unit key -> Unit
const LookupMap<std::string, std::string_view>& ABBREVIATIONS();        // compact_spaces_lower(key) -> expansion
const LookupMap<std::string_view, CountedNoun>& COUNTED_NOUNS();        // any form -> CountedNoun
const LookupMap<std::string_view, FinanceUnit>& FINANCE_UNITS();        // ticker -> FinanceUnit
const LookupMap<std::string_view, std::string_view>& COUNTED_OBLIQUE(); // form -> "instr" or "prep"
const LookupMap<std::string_view, std::string_view>& ENGLISH_WORDS();   // brands first, then English words
const LookupMap<std::string_view, WordForms>& ABBREVIATION_FORMS();    // nominative -> its forms
const LookupMap<std::string_view, TimeZone>& TIME_ZONES();              // lower-case zone -> TimeZone

// Ukrainian names of the upper-case ASCII letters, A to Z.
inline constexpr std::array<std::string_view, 26> LATIN_LETTERS = {
    "ей", "бі", "сі", "ді", "і", "еф", "джі", "ейч", "ай", "джей", "кей", "ел", "ем",
    "ен", "оу", "пі", "к'ю", "ар", "ес", "ті", "ю", "ві", "дабл ю", "екс", "вай", "зед"};

// The name of an upper-case ASCII letter; nothing for any other character.
constexpr std::optional<std::string_view> latin_letter_name(char32_t letter) {
  if (letter < U'A' || letter > U'Z') return std::nullopt;
  return LATIN_LETTERS[letter - U'A'];
}

}  // namespace readers
}  // namespace kestrin
