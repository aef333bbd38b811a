// Abbreviations: common written abbreviations expanded from the built-in
// table, vowel-less capital runs spelled letter by letter, and Latin text
// transliterated to Cyrillic. Hand-written scans over code points; no
// patterns.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kestrin/internal_error.hpp"
#include "kestrin/lexicon.hpp"
#include "kestrin/morphology.hpp"
#include "kestrin/passes.hpp"
#include "kestrin/sentence_stop.hpp"
#include "kestrin/text.hpp"

namespace kestrin {

namespace {

// ------------------------------------------------------- shared predicates

bool is_upper_cyrillic(char32_t c) {
  return (c >= 0x0410 && c <= 0x042F) || c == U'Є' || c == U'І' || c == U'Ї' || c == U'Ґ';
}



// The code point that starts at byte `pos` (pos < text.size()).
char32_t cp_at(std::string_view text, std::size_t pos) { return next_cp(text, pos); }

// The code point that ends at byte `end` (end > 0).
char32_t cp_before(std::string_view text, std::size_t end) {
  std::size_t start = end - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  return cp_at(text, start);
}

// ------------------------------------------------ normalize_abbreviations

// Letters, apostrophes and ASCII digits: an abbreviation must not be glued
// to one of these.
bool is_abbreviation_word_char(char32_t c) {
  return is_ukrainian_letter(c) || c == U'\'' || c == U'’' || (c >= U'A' && c <= U'Z') ||
         (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9');
}

// Abbreviations that close a phrase ("і т. д.", "грн."): their full stop is
// also the sentence's when a capitalised word or the end of the text follows.
constexpr std::array<std::string_view, 13> PHRASE_ENDING{
    "до н. е.", "і т. д.", "і т. ін.", "і т. п.", "та ін.", "н. е.", "рр.",
    "грн.",     "коп.",    "пн. ш.",  "пд. ш.",  "сх. д.", "зх. д.",
};

bool is_phrase_ending(std::string_view key) {
  for (std::string_view k : PHRASE_ENDING)
    if (k == key) return true;
  return false;
}

std::size_t skip_spaces(std::string_view text, std::size_t pos) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  return pos;
}

// The end of `key` matched at `pos`, or nothing. A space of the key matches
// any run of U+0020 spaces; a full stop may have spaces before it, and after
// it when the key goes on; letters match ignoring case.
std::optional<std::size_t> match_key(std::string_view text, std::size_t pos, std::string_view key) {
  for (std::size_t k = 0; k < key.size();) {
    const char32_t kc = next_cp(key, k);
    if (kc == U' ') {
      pos = skip_spaces(text, pos);
      continue;
    }
    if (kc == U'.') {
      pos = skip_spaces(text, pos);
      if (pos >= text.size() || text[pos] != '.') return std::nullopt;
      ++pos;
      if (k < key.size()) pos = skip_spaces(text, pos);
      continue;
    }
    if (pos >= text.size()) return std::nullopt;
    if (lower_cp(next_cp(text, pos)) != lower_cp(kc)) return std::nullopt;
  }
  return pos;
}

// One row of the abbreviation table with what the scan tests before
// matching it.
struct AbbreviationKey {
  std::string_view key;
  char32_t first;        // its first letter, lower-cased; 0 when it may match nothing (a space, a full stop)
  bool needs_free_left;  // it begins with a word character
  bool ends_in_word_char;
};

const std::vector<AbbreviationKey>& ABBREVIATION_KEYS() {
  static const std::vector<AbbreviationKey> keys = [] {
    std::vector<AbbreviationKey> out;
    for (const auto& row : lexicon::ABBREVIATIONS()) {
      const std::string_view key = row.first;
      if (key.empty()) throw InternalError("abbreviation table: a row with an empty key");
      const char32_t first = cp_at(key, 0);
      out.push_back({key, first == U' ' || first == U'.' ? 0 : lower_cp(first), is_abbreviation_word_char(first),
                     is_abbreviation_word_char(cp_before(key, key.size()))});
    }
    return out;
  }();
  return keys;
}

// The keys worth trying at a character, in table order: those whose first
// letter it is (lower-cased), and those that begin with a space or a full
// stop; no other key can match there.
class KeysByFirst {
 public:
  explicit KeysByFirst(const std::vector<AbbreviationKey>& keys) {
    for (const AbbreviationKey& key : keys) {
      if (key.first != 0) by_first_.try_emplace(key.first);
    }
    for (const AbbreviationKey& key : keys) {
      if (key.first == 0) any_.push_back(&key);
      for (auto& [first, list] : by_first_) {
        if (key.first == 0 || key.first == first) list.push_back(&key);
      }
    }
  }
  const std::vector<const AbbreviationKey*>& at(char32_t first) const {
    const auto found = by_first_.find(first);
    return found == by_first_.end() ? any_ : found->second;
  }

 private:
  std::unordered_map<char32_t, std::vector<const AbbreviationKey*>> by_first_;
  std::vector<const AbbreviationKey*> any_;
};

const KeysByFirst& ABBREVIATION_KEYS_BY_FIRST() {
  static const KeysByFirst keys(ABBREVIATION_KEYS());
  return keys;
}

bool free_left(std::string_view text, std::size_t start) {
  return start == 0 || !is_abbreviation_word_char(cp_before(text, start));
}

// The right side is free at the end of the text, after a key that ends in a
// non-word character (a full stop), or before a non-word character.
bool free_right(std::string_view text, std::size_t end, const AbbreviationKey& key) {
  return end == text.size() || !key.ends_in_word_char || !is_abbreviation_word_char(cp_at(text, end));
}

struct Expansion {
  std::size_t end;
  std::string_view key;
  std::string_view words;
};

// The first row of the table that stands at `pos` as a whole word.
std::optional<Expansion> abbreviation_at(std::string_view text, std::size_t pos) {
  const auto& candidates = ABBREVIATION_KEYS_BY_FIRST().at(lower_cp(cp_at(text, pos)));
  if (candidates.empty()) return std::nullopt;
  const bool left_free = free_left(text, pos);
  for (const AbbreviationKey* candidate : candidates) {
    const AbbreviationKey& key = *candidate;
    if (key.needs_free_left && !left_free) continue;
    const std::optional<std::size_t> end = match_key(text, pos, key.key);
    if (!end || !free_right(text, *end, key)) continue;
    const std::string_view written = text.substr(pos, *end - pos);
    if (const std::string_view* words = readers::ABBREVIATIONS().find(compact_spaces_lower(written)))
      return Expansion{*end, key.key, *words};
  }
  return std::nullopt;
}

// ---------------------------------------------------- expand_abbreviations

bool is_vowel(char32_t c) {
  static constexpr std::u32string_view VOWELS = U"АЕЄИІЇОУЮЯ";
  return VOWELS.find(c) != std::u32string_view::npos;
}

// The names of the letters of a run of capitals, one space between them.
void append_letter_names(std::string& out, std::string_view run) {
  bool first = true;
  for (const std::string& name : letter_names(run)) {
    if (!first) out += ' ';
    out += name;
    first = false;
  }
}

// The end of the run of upper-case Cyrillic letters at `pos`, with the
// number of its letters and whether one of them is a vowel.
struct CapitalRun {
  std::size_t end;
  std::size_t letters = 0;
  bool vowel = false;
};

CapitalRun capital_run(std::string_view text, std::size_t pos) {
  CapitalRun run{pos};
  while (run.end < text.size()) {
    std::size_t after = run.end;
    const char32_t c = next_cp(text, after);
    if (!is_upper_cyrillic(c)) break;
    ++run.letters;
    run.vowel = run.vowel || is_vowel(c);
    run.end = after;
  }
  return run;
}

// ----------------------------------------------- transliterate_to_cyrillic

struct DiacriticGroup {
  std::string_view letters;
  std::string_view value;
};

constexpr std::array<DiacriticGroup, 11> DIACRITIC_GROUPS{{
    {"áàâãåāăąÁÀÂÃÅĀĂĄ", "а"},
    {"äÄéèêëēėęÉÈÊËĒĖĘ", "е"},
    {"íìîïīÍÌÎÏĪ", "і"},
    {"óòôõöōÓÒÔÕÖŌ", "о"},
    {"úùûūÚÙÛŪ", "у"},
    {"üÜ", "ю"},
    {"çÇ", "с"},
    {"ñÑ", "нь"},
    {"ß", "сс"},
    {"łŁ", "л"},
    {"ýÿÝŸ", "и"},
}};

// Accented Latin letters all lie in U+00C0 to U+017F.
constexpr char32_t DIACRITICS_FIRST = 0x00C0;
constexpr char32_t DIACRITICS_LAST = 0x017F;

using DiacriticTable = std::array<std::string_view, DIACRITICS_LAST - DIACRITICS_FIRST + 1>;

// LATIN_DIACRITICS: accented Latin letter to its Cyrillic reading, indexed
// from U+00C0; an empty entry is a letter without a reading.
const DiacriticTable& LATIN_DIACRITICS() {
  static const DiacriticTable table = [] {
    DiacriticTable t{};
    for (const DiacriticGroup& group : DIACRITIC_GROUPS) {
      for (std::size_t i = 0; i < group.letters.size();) {
        const char32_t c = next_cp(group.letters, i);
        if (c < DIACRITICS_FIRST || c > DIACRITICS_LAST || !t[c - DIACRITICS_FIRST].empty())
          throw InternalError("accented letter table: misplaced letter in group " + std::string(group.letters));
        t[c - DIACRITICS_FIRST] = group.value;
      }
    }
    return t;
  }();
  return table;
}


// Appends the reading of the longest key (three, two or one letters) at
// `pos`, an ASCII letter, and returns its length in bytes. A window holds
// ASCII letters only, so it never passes the end or splits a character.
std::size_t append_transliterated(std::string& out, std::string_view text, std::size_t pos) {
  std::size_t letters = 1;
  while (letters < 3 && pos + letters < text.size() && is_ascii_letter(text[pos + letters])) ++letters;
  char window[3];
  for (std::size_t i = 0; i < letters; ++i)
    window[i] = static_cast<char>(lower_cp(static_cast<unsigned char>(text[pos + i])));
  for (std::size_t size = letters; size > 0; --size) {
    if (const std::optional<std::string_view> value = transliteration({window, size})) {
      out += *value;
      return size;
    }
  }
  throw InternalError("transliteration table: no entry for the letter " + std::string(1, text[pos]));
}

}  // namespace

std::string normalize_abbreviations(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::optional<Expansion> found = abbreviation_at(text, pos);
    if (!found) {
      const std::size_t start = pos;
      next_cp(text, pos);
      out += text.substr(start, pos - start);
      continue;
    }
    out += is_upper_cyrillic(cp_at(text, pos)) ? capitalize_first_letter(found->words) : std::string(found->words);
    const std::size_t start = pos;
    pos = found->end;
    const bool ends_with_stop = found->key.back() == '.';
    if (ends_with_stop && (pos == text.size() || (is_phrase_ending(found->key) &&
                                                  full_stop_ends_sentence(text, start, pos))))
      out += '.';
  }
  return out;
}

std::string expand_abbreviations(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    CapitalRun run = capital_run(text, pos);
    if (run.letters == 0) next_cp(text, run.end);  // not a capital: copied as written
    const std::string_view written = text.substr(pos, run.end - pos);
    if (run.letters < 2 || run.vowel) {
      out += written;
    } else {
      append_letter_names(out, written);
    }
    pos = run.end;
  }
  return out;
}

std::string transliterate_to_cyrillic(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (is_ascii_letter(text[pos])) {
      pos += append_transliterated(out, text, pos);
      continue;
    }
    const std::size_t start = pos;
    const char32_t c = next_cp(text, pos);
    const bool accented = c >= DIACRITICS_FIRST && c <= DIACRITICS_LAST;
    const std::string_view value = accented ? LATIN_DIACRITICS()[c - DIACRITICS_FIRST] : std::string_view();
    out += value.empty() ? text.substr(start, pos - start) : value;
  }
  return out;
}

}  // namespace kestrin
