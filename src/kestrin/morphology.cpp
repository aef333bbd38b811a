/*
 * Builds lookup maps over the constant Ukrainian numeral, ordinal, transliteration and letter-name
 * tables from the header, each once on first use, and keeps each map in a function-local static.
 * build_map throws InternalError if a table repeats a key, so a bad table fails on its first
 * lookup, not at startup. Most lookups return views into table data or into the input word.
 * inflect_ordinal builds a new string from the stem and an ending, and letter_names decodes UTF-8
 * with next_code_point before naming each character.
 */
#include "kestrin/morphology.hpp"

#include <string>
#include <unordered_map>

#include "kestrin/internal_error.hpp"

namespace kestrin {
namespace {

using WordMap = std::unordered_map<std::string_view, std::string_view>;

template <class Row, std::size_t N, class Key, class Value>
auto build_map(const Row (&rows)[N], std::string_view table, Key key, Value value) {
  // The key and value types come from the lambdas' return types. For CASE_FORMS the value is a
  // pointer to a row's forms array, which stays valid because the rows are static constexpr data.
  std::unordered_map<decltype(key(rows[0])), decltype(value(rows[0]))> map;
  map.reserve(N);
  for (const Row& row : rows) {
    // emplace reports false when the key is already present, so any repeated key in a table aborts
    // the build.
    if (!map.emplace(key(row), value(row)).second) {
      throw InternalError("duplicate key in morphology table " + std::string(table));
    }
  }
  return map;
}

template <std::size_t N>
WordMap build_word_map(const WordPair (&rows)[N], std::string_view table) {
  return build_map(
      rows, table, [](const WordPair& r) { return r.key; },
      [](const WordPair& r) { return r.value; });
}

std::optional<std::string_view> find(const WordMap& map, std::string_view key) {
  auto it = map.find(key);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

const WordMap& ending_map() {
  static const WordMap map = build_word_map(ENDINGS, "ENDINGS");
  return map;
}

const WordMap& soft_ending_map() {
  static const WordMap map = build_word_map(SOFT_ENDINGS, "SOFT_ENDINGS");
  return map;
}

// Decodes the UTF-8 character at text[i] and advances i past it; a byte that
// starts no valid character reads as U+FFFD and is skipped alone.
char32_t next_code_point(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  // The sequence length comes from the lead byte's high bits, e.g. 0xD0 >> 5 == 0x6 gives 2.
  // Continuation bytes (0x80..0xBF) and bytes from 0xF8 up give 0.
  std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                       : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || i + length > text.size()) {
    ++i;
    return U'\uFFFD';
  }
  // The mask keeps the lead's payload bits: 0x1F for 2 bytes, 0x0F for 3, 0x07 for 4. For D0 90, c
  // = 0x10, then (0x10 << 6) | 0x10 = 0x410.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      // Only the lead byte is consumed, so decoding resumes at the byte that broke the sequence.
      ++i;
      return U'\uFFFD';
    }
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  i += length;
  return c;
}

}  // namespace

std::optional<std::string_view> case_form(std::string_view word, int case_index) {
  static const auto map = build_map(
      CASE_FORMS, "CASE_FORMS", [](const CaseFormsRow& r) { return r.word; },
      [](const CaseFormsRow& r) { return &r.forms; });
  // Rejects out-of-range indices before they reach the std::array subscript, which does no bounds
  // check.
  if (case_index < 0 || case_index > 3) return std::nullopt;
  auto it = map.find(word);
  if (it == map.end()) return std::nullopt;
  return (*it->second)[static_cast<std::size_t>(case_index)];
}

std::optional<std::string_view> cardinal_to_ordinal(std::string_view word) {
  static const WordMap map = build_word_map(CARDINAL_TO_ORDINAL, "CARDINAL_TO_ORDINAL");
  return find(map, word);
}

std::optional<std::string_view> compound_prefix_form(std::string_view word) {
  static const WordMap map = build_word_map(COMPOUND_PREFIX_FORMS, "COMPOUND_PREFIX_FORMS");
  return find(map, word);
}

std::optional<std::string_view> transliteration(std::string_view latin) {
  static const WordMap map = build_word_map(TRANSLITERATION, "TRANSLITERATION");
  return find(map, latin);
}

std::string_view feminine_word(std::string_view word) {
  if (word == "один") return "одна";
  if (word == "два") return "дві";
  return word;
}

std::string_view neuter_word(std::string_view word) {
  return word == "один" ? std::string_view("одне") : word;
}

void feminine_last(std::vector<std::string>& words) {
  // An empty vector is left unchanged.
  if (!words.empty()) words.back() = std::string(feminine_word(words.back()));
}

void neuter_last(std::vector<std::string>& words) {
  if (!words.empty()) words.back() = std::string(neuter_word(words.back()));
}

std::string inflect_ordinal(std::string_view stem, std::string_view form) {
  const std::optional<std::string_view> hard = find(ending_map(), form);
  if (!hard) return std::string(stem);  // "nom_m" and every unknown key
  std::string_view base = stem;
  std::string_view ending = *hard;
  if (stem.size() >= 4 && stem.ends_with("ій")) {
    base.remove_suffix(std::string_view("ій").size());
    // Soft forms missing from SOFT_ENDINGS fall back to the hard ending, e.g. третій with nom_pl
    // becomes трет + і = треті, while gen gives третього.
    ending = find(soft_ending_map(), form).value_or(*hard);
  } else if (stem.size() >= 4 && stem.ends_with("ий")) {
    base.remove_suffix(std::string_view("ий").size());
  }
  std::string out;
  out.reserve(base.size() + ending.size());
  out.append(base).append(ending);
  return out;
}

std::optional<std::string_view> pronunciation(char32_t c) {
  static const auto map = build_map(
      LETTER_NAMES, "LETTER_NAMES", [](const LetterName& r) { return r.letter; },
      [](const LetterName& r) { return r.name; });
  auto it = map.find(c);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> letter_names(std::string_view text) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < text.size();) {
    // next_code_point always advances i, so the loop ends even on invalid bytes. Lower-case
    // letters have no entry and are dropped.
    if (auto name = pronunciation(next_code_point(text, i))) names.emplace_back(*name);
  }
  return names;
}

}  // namespace kestrin
