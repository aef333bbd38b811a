// Abbreviations: the abbreviations of addresses ("вул.", "м.", "обл.") and
// of document divisions ("ст.", "ч.", "рис.") in the case the words around
// them ask for, common written abbreviations expanded from the built-in
// table, vowel-less capital runs spelled letter by letter, and Latin text
// transliterated to Cyrillic. The address and section passes are one
// pattern each; the others are hand-written scans over code points.

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kestrin/agreement.hpp"
#include "kestrin/dictionary.hpp"
#include "kestrin/internal_error.hpp"
#include "kestrin/lexicon.hpp"
#include "kestrin/morphology.hpp"
#include "kestrin/numbers.hpp"
#include "kestrin/passes.hpp"
#include "kestrin/patterns.hpp"
#include "kestrin/re.hpp"
#include "kestrin/readers.hpp"
#include "kestrin/sentence_stop.hpp"
#include "kestrin/text.hpp"
#include "kestrin/validation.hpp"

namespace kestrin {

namespace {

// ------------------------------------------------------- shared predicates

bool is_upper_cyrillic(char32_t c) {
  return (c >= 0x0410 && c <= 0x042F) || c == U'Є' || c == U'І' || c == U'Ї' || c == U'Ґ';
}



// The two-byte sequences of the characters of two bytes that `holds` is true
// of, by their two bytes.
template <class Holds>
std::bitset<65536> two_byte_pairs(Holds holds) {
  std::bitset<65536> out;
  for (char32_t c = 0x80; c < 0x800; ++c) {
    if (holds(c)) out[(0xC0 | c >> 6) << 8 | (0x80 | (c & 0x3F))] = true;
  }
  return out;
}

// The two-byte sequences of the upper-case Ukrainian letters (D0 84, 86, 87
// for Є, І, Ї, D0 90-AF for А-Я, D2 90 for Ґ), by their two bytes.
const std::bitset<65536>& CAPITAL_PAIRS() {
  static const std::bitset<65536> pairs = two_byte_pairs(is_upper_cyrillic);
  return pairs;
}

// 0x80 in each byte of `x` that is zero, 0 in the others.
constexpr std::uint64_t zero_bytes(std::uint64_t x) {
  constexpr std::uint64_t LOW7 = 0x7F7F7F7F7F7F7F7Fu;
  return ~(((x & LOW7) + LOW7) | x | LOW7);
}

constexpr std::uint64_t EACH_BYTE = 0x0101010101010101u;

// The first byte at or after `pos` that starts an upper-case Ukrainian
// letter; the end of the text when none does. A lead byte always starts a
// character. Eight bytes at a time: a byte is a candidate when it is D2 and
// the next 90, or it is D0 and the next is below B0 in its last six bits
// (every capital; the small letters а-п are D0 B0-BF); each candidate is
// then looked up in CAPITAL_PAIRS.
std::size_t next_capital(std::string_view text, std::size_t pos) {
  const std::bitset<65536>& pairs = CAPITAL_PAIRS();
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  for (; pos + 9 <= text.size(); pos += 8) {
    std::uint64_t leads, seconds;  // the bytes from pos, and from pos + 1
    std::memcpy(&leads, t + pos, 8);
    std::memcpy(&seconds, t + pos + 1, 8);
    std::uint64_t candidates = (zero_bytes(leads ^ (0xD0 * EACH_BYTE)) &
                                ~zero_bytes((seconds & (0x30 * EACH_BYTE)) ^ (0x30 * EACH_BYTE))) |
                               (zero_bytes(leads ^ (0xD2 * EACH_BYTE)) & zero_bytes(seconds ^ (0x90 * EACH_BYTE)));
    while (candidates != 0) {  // the first in the text first
      constexpr bool LITTLE = std::endian::native == std::endian::little;
      const int bit = LITTLE ? std::countr_zero(candidates) : 63 - std::countl_zero(candidates);
      const std::size_t at = pos + static_cast<std::size_t>(LITTLE ? bit / 8 : 7 - bit / 8);
      if (pairs[t[at] << 8 | t[at + 1]]) return at;
      candidates &= ~(std::uint64_t{0x80} << (bit & ~7));
    }
  }
  for (; pos + 1 < text.size(); ++pos) {
    if (pairs[t[pos] << 8 | t[pos + 1]]) return pos;
  }
  return text.size();
}

// A hash of four bytes into 4096 buckets.
constexpr std::uint32_t bucket(std::uint32_t bytes) { return (bytes * 0x9E3779B1u) >> 20; }

// Whether a Cyrillic letter of two bytes may begin a word at `pos`: its lead
// byte D0 or D1 stands there, and no letter А-я (D0 90-BF, D1 80-8F) right
// before it. Another letter before it (Є, ґ, a Latin one) is left for the
// caller to rule out.
bool may_begin_word(const unsigned char* t, std::size_t pos) {
  if ((t[pos] & 0xFE) != 0xD0) return false;
  if (pos < 2) return true;
  const unsigned lead = t[pos - 2], last = t[pos - 1];
  return !((lead == 0xD0 && last >= 0x90 && last <= 0xBF) || (lead == 0xD1 && last >= 0x80 && last <= 0x8F));
}

// The places where a word may begin whose bytes from `offset` on open with
// one of a few texts, each four bytes long at least (a weekday form, an
// acronym, the stem after a section noun's first letter). Eight places at a
// time: may_begin_word of each at once, from the two bytes before it; the
// places it leaves are few (the starts of words), and their four bytes are
// tested in a bitset of hashes, the list of prefixes searched only on a hit.
class WordStarts {
 public:
  WordStarts(const std::vector<std::string_view>& texts, std::size_t offset) : offset_(offset) {
    for (std::string_view text : texts) {
      if (text.size() < 4) throw InternalError("word starts: a text shorter than four bytes: " + std::string(text));
      if (offset == 0 && (static_cast<unsigned char>(text[0]) & 0xFE) != 0xD0)
        throw InternalError("word starts: a text that opens with no Cyrillic letter: " + std::string(text));
      std::uint32_t bytes = 0;
      std::memcpy(&bytes, text.data(), 4);
      buckets_[bucket(bytes)] = true;
      if (std::find(prefixes_.begin(), prefixes_.end(), bytes) == prefixes_.end()) prefixes_.push_back(bytes);
    }
  }
  // The first place at or after `pos`; text.size() when there is none.
  std::size_t next(std::string_view text, std::size_t pos) const {
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    for (; pos < 2 && pos < text.size(); ++pos)
      if (may_begin_word(t, pos) && holds(text, pos + offset_)) return pos;
    for (; pos + 8 <= text.size(); pos += 8) {
      std::uint64_t bytes, lasts, leads;  // the bytes from pos, pos - 1 and pos - 2
      std::memcpy(&bytes, t + pos, 8);
      std::uint64_t starts = zero_bytes((bytes & (0xFE * EACH_BYTE)) ^ (0xD0 * EACH_BYTE));
      if (starts == 0) continue;
      std::memcpy(&lasts, t + pos - 1, 8);
      std::memcpy(&leads, t + pos - 2, 8);
      constexpr std::uint64_t HIGH = 0x80 * EACH_BYTE;  // the top bit of each byte holds the answer
      const std::uint64_t follows = lasts & ~(lasts << 1) & HIGH;                    // 80-BF: bits 7 and 6 are 1 0
      const std::uint64_t upper = ((lasts | (lasts << 1)) << 2) & HIGH;              // bit 5 or 4 set: not 80-8F
      const std::uint64_t cyrillic = zero_bytes((leads & (0xFE * EACH_BYTE)) ^ (0xD0 * EACH_BYTE));  // D0, D1
      const std::uint64_t second_block = (leads << 7) & HIGH;                        // D1
      // А-я: D0 and 90-BF, or D1 and 80-8F
      starts &= ~(follows & cyrillic & (second_block ^ upper));
      while (starts != 0) {  // the first in the text first
        constexpr bool LITTLE = std::endian::native == std::endian::little;
        const int bit = LITTLE ? std::countr_zero(starts) : 63 - std::countl_zero(starts);
        const std::size_t at = pos + static_cast<std::size_t>(LITTLE ? bit / 8 : 7 - bit / 8);
        if (holds(text, at + offset_)) return at;
        starts &= ~(std::uint64_t{0x80} << (bit & ~7));
      }
    }
    for (; pos < text.size(); ++pos)
      if (may_begin_word(t, pos) && holds(text, pos + offset_)) return pos;
    return text.size();
  }

 private:
  // Whether the four bytes from `at` open one of the texts.
  bool holds(std::string_view text, std::size_t at) const {
    if (at + 4 > text.size()) return false;
    std::uint32_t here = 0;
    std::memcpy(&here, text.data() + at, 4);
    return buckets_[bucket(here)] && std::find(prefixes_.begin(), prefixes_.end(), here) != prefixes_.end();
  }

  std::size_t offset_;
  std::bitset<4096> buckets_;
  std::vector<std::uint32_t> prefixes_;
};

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
constexpr std::array<std::string_view, 17> PHRASE_ENDING{
    "до н. е.", "і т. д.", "й т. д.", "і т. ін.", "і т. п.", "та ін.", "і ін.", "н. е.", "рр.",     "грн.",
    "коп.",     "пн. ш.",  "пд. ш.",   "сх. д.",  "зх. д.", "і наст.", "та наст.",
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
  char32_t next;         // its first character after `first` that is no space, lower-cased; 0 when
                         // there is none or `first` is 0
  bool spaced;           // spaces may stand before `next` in the text: a space or a full stop
                         // follows `first` in the key
  bool needs_free_left;  // it begins with a word character
  bool ends_in_word_char;
};

const std::vector<AbbreviationKey>& ABBREVIATION_KEYS() {
  static const std::vector<AbbreviationKey> keys = [] {
    std::vector<AbbreviationKey> out;
    for (const auto& row : lexicon::ABBREVIATIONS()) {
      const std::string_view key = row.first;
      if (key.empty()) throw InternalError("abbreviation table: a row with an empty key");
      std::size_t at = 0;
      const char32_t first = next_cp(key, at);
      const bool matches_first = first != U' ' && first != U'.';
      const bool spaced = at < key.size() && (key[at] == ' ' || key[at] == '.');
      while (at < key.size() && key[at] == ' ') ++at;
      const char32_t next = matches_first && at < key.size() ? lower_cp(next_cp(key, at)) : 0;
      out.push_back({key, matches_first ? lower_cp(first) : 0, next, spaced, is_abbreviation_word_char(first),
                     is_abbreviation_word_char(cp_before(key, key.size()))});
    }
    return out;
  }();
  return keys;
}

// The keys worth trying at a character, in table order: those whose first
// letter it is (lower-cased), and those that begin with a space or a full
// stop; no other key can match there. The lists of the characters below
// U+0500 (ASCII and Cyrillic) are found by a direct index.
class KeysByFirst {
 public:
  explicit KeysByFirst(const std::vector<AbbreviationKey>& keys) : lists_(1) {
    for (const AbbreviationKey& key : keys) {
      if (key.first == 0 || index_of(key.first) != 0) continue;
      lists_.emplace_back();
      if (key.first < LOW) {
        low_[key.first] = static_cast<std::uint16_t>(lists_.size() - 1);
      } else {
        high_.emplace_back(key.first, lists_.size() - 1);
      }
    }
    for (const AbbreviationKey& key : keys) {
      for (std::size_t i = 0; i < lists_.size(); ++i) {
        if (key.first == 0 || (i != 0 && index_of(key.first) == i)) lists_[i].push_back(&key);
      }
    }
  }
  const std::vector<const AbbreviationKey*>& at(char32_t first) const { return lists_[index_of(first)]; }

 private:
  static constexpr char32_t LOW = 0x0500;
  std::size_t index_of(char32_t c) const {
    if (c < LOW) return low_[c];
    for (const auto& [first, index] : high_)
      if (first == c) return index;
    return 0;
  }
  // lists_[0]: the keys that begin with a space or a full stop
  std::vector<std::vector<const AbbreviationKey*>> lists_;
  std::array<std::uint16_t, LOW> low_{};
  std::vector<std::pair<char32_t, std::size_t>> high_;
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

// Where a key can start: only a character whose lower case is the first of
// a key (known by its first byte, ASCII, or its first two bytes). When no key
// begins with a space or a full stop, no key starts inside a word either: a
// key that begins with a word character needs a free left side, and the
// others begin with a character that is no word character.
class KeyStarts {
 public:
  explicit KeyStarts(const std::vector<AbbreviationKey>& keys) {
    std::vector<char32_t> firsts;
    for (const AbbreviationKey& key : keys) {
      if (key.first == 0) word_starts_only_ = false;
      firsts.push_back(key.first);
    }
    const auto mark = [&](char32_t c) {
      std::string bytes;
      append_cp(bytes, c);
      const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
      if (bytes.size() == 1) {
        single_[b[0]] = true;
      } else {
        pair_[b[0] << 8 | b[1]] = true;
      }
    };
    for (char32_t f : firsts) mark(f);
    // lower_cp folds only characters of the Basic Multilingual Plane; the
    // firsts as a bitset spare a search of the list for each of them
    std::bitset<0x10000> is_first;
    for (char32_t f : firsts)
      if (f < 0x10000) is_first[f] = true;
    for (char32_t c = 1; c < 0x10000; ++c) {
      if (c >= 0xD800 && c <= 0xDFFF) continue;
      const char32_t lower = lower_cp(c);
      if (lower < 0x10000 && is_first[lower]) mark(c);
    }
  }
  // No position inside a word is worth trying.
  bool word_starts_only() const { return word_starts_only_; }
  // Whether a key may start at text[pos] (always, unless word_starts_only()).
  bool may_start(std::string_view text, std::size_t pos) const {
    if (!word_starts_only_) return true;
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    return single_[t[pos]] || (pos + 1 < text.size() && pair_[t[pos] << 8 | t[pos + 1]]);
  }

 private:
  bool word_starts_only_ = true;
  std::array<bool, 256> single_{};
  std::bitset<65536> pair_;
};

const KeyStarts& ABBREVIATION_KEY_STARTS() {
  static const KeyStarts starts(ABBREVIATION_KEYS());
  return starts;
}

// Every key holds a mark that the text must hold as written ('.', '-',
// '/', '('): an ASCII byte that is neither a space nor a word character. A
// key matched at `p` has its first mark at some q >= p, and text[p, q) holds
// its bytes before that mark (letters match only letters of as many bytes)
// and spaces. So a key can start only where at most `before` bytes other
// than spaces stand up to the next mark of the text.
class KeyAnchors {
 public:
  explicit KeyAnchors(const std::vector<AbbreviationKey>& keys) {
    for (const AbbreviationKey& key : keys) {
      std::size_t bytes = 0, at = 0;
      for (; at < key.key.size(); ++at) {
        const auto b = static_cast<unsigned char>(key.key[at]);
        if (b < 0x80 && b != ' ' && !is_abbreviation_word_char(b)) break;
        if (b != ' ') ++bytes;
      }
      if (at == key.key.size()) {
        usable_ = false;  // a key without a mark
        return;
      }
      if (!marks_[static_cast<unsigned char>(key.key[at])]) mark_list_.push_back(key.key[at]);
      marks_[static_cast<unsigned char>(key.key[at])] = true;
      before_ = std::max(before_, bytes);
    }
  }
  // The marks of a text, found from a position on: one memchr for each mark
  // byte, its answer kept until the scan passes it (far cheaper than a look
  // at every byte).
  class Finder {
   public:
    Finder(std::string_view text, const std::vector<char>& marks) : text_(text) {
      for (char m : marks) next_.emplace_back(m, found(m, 0));
    }
    // The first mark at or after `pos`, or text.size().
    std::size_t from(std::size_t pos) {
      std::size_t first = text_.size();
      for (auto& [m, at] : next_) {
        if (at < pos) at = found(m, pos);
        first = std::min(first, at);
      }
      return first;
    }

   private:
    std::size_t found(char m, std::size_t pos) const { return std::min(text_.find(m, pos), text_.size()); }
    std::string_view text_;
    std::vector<std::pair<char, std::size_t>> next_;
  };
  Finder finder(std::string_view text) const { return Finder(text, mark_list_); }

  // The first position from `pos` where a key may start; text.size() when
  // none may. The next mark from `pos` is kept in `mark` (text.size() when
  // there is none) for the caller to ask again once past it.
  std::size_t first_start(std::string_view text, std::size_t pos, std::size_t& mark, Finder& marks) const {
    if (!usable_) {
      mark = text.size();
      return pos;
    }
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    mark = marks.from(pos);
    if (mark == text.size()) return text.size();
    std::size_t start = mark, bytes = 0;
    while (start > pos && (t[start - 1] == ' ' || bytes++ < before_)) --start;
    return start;
  }

 private:
  bool usable_ = true;
  std::array<bool, 256> marks_{};
  std::vector<char> mark_list_;
  std::size_t before_ = 0;
};

const KeyAnchors& ABBREVIATION_KEY_ANCHORS() {
  static const KeyAnchors anchors(ABBREVIATION_KEYS());
  return anchors;
}

// is_abbreviation_word_char of every character of one or two bytes (below
// U+0800): the scan tells those in line.
const std::bitset<0x800>& SHORT_WORD_CHARS() {
  static const std::bitset<0x800> chars = [] {
    std::bitset<0x800> out;
    for (char32_t c = 0; c < 0x800; ++c) out[c] = is_abbreviation_word_char(c);
    return out;
  }();
  return chars;
}

// The character at `pos` as the scan steps over it: its size in bytes, as
// next_cp reads it, and whether it is a word character.
struct ScanChar {
  std::size_t size;
  bool word;
};

ScanChar any_scan_char(std::string_view text, std::size_t pos) {
  std::size_t after = pos;
  const char32_t c = next_cp(text, after);
  return {after - pos, is_abbreviation_word_char(c)};
}

inline ScanChar scan_char(std::string_view text, std::size_t pos, const std::bitset<0x800>& short_word_chars) {
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char lead = t[pos];
  if (lead < 0x80) return {1, short_word_chars[lead]};
  if (lead >= 0xC2 && lead <= 0xDF && pos + 1 < text.size() && (t[pos + 1] & 0xC0) == 0x80)
    return {2, short_word_chars[(lead & 0x1Fu) << 6 | (t[pos + 1] & 0x3Fu)]};
  return any_scan_char(text, pos);
}

// The end of the run of word characters at `pos`.
std::size_t word_end(std::string_view text, std::size_t pos, const std::bitset<0x800>& short_word_chars) {
  while (pos < text.size()) {
    const ScanChar c = scan_char(text, pos, short_word_chars);
    if (!c.word) break;
    pos += c.size;
  }
  return pos;
}

struct Expansion {
  std::size_t end;
  std::string_view key;
  std::string_view words;
};

// The first row of the table that stands at `pos` as a whole word.
std::optional<Expansion> abbreviation_at(std::string_view text, std::size_t pos) {
  std::size_t at = pos;
  const auto& candidates = ABBREVIATION_KEYS_BY_FIRST().at(lower_cp(next_cp(text, at)));
  if (candidates.empty()) return std::nullopt;
  // The character right after the first, and the first past the spaces there (read when a key needs it).
  const char32_t second = at < text.size() ? lower_cp(cp_at(text, at)) : 0;
  std::optional<char32_t> past_spaces;
  std::optional<bool> left_free;
  for (const AbbreviationKey* candidate : candidates) {
    const AbbreviationKey& key = *candidate;
    if (key.next != 0) {
      if (key.spaced && !past_spaces) {
        std::size_t visible = skip_spaces(text, at);
        past_spaces = visible < text.size() ? lower_cp(next_cp(text, visible)) : 0;
      }
      if ((key.spaced ? *past_spaces : second) != key.next) continue;
    }
    if (key.needs_free_left && !(left_free ? *left_free : *(left_free = free_left(text, pos)))) continue;
    const std::optional<std::size_t> end = match_key(text, pos, key.key);
    if (!end || !free_right(text, *end, key)) continue;
    const std::string_view written = text.substr(pos, *end - pos);
    if (const std::string_view* words = readers::ABBREVIATIONS().find(compact_spaces_lower(written)))
      return Expansion{*end, key.key, *words};
  }
  return std::nullopt;
}

// ---------------------------------------------------- expand_abbreviations

// The names of the letters of a run, one space between them; a small
// letter is named as its capital.
void append_letter_names(std::string& out, std::string_view run) {
  std::string capitals;
  for (std::size_t i = 0; i < run.size();) {
    const char32_t c = next_cp(run, i);
    const char32_t upper = upper_letter(c);
    append_cp(capitals, upper != 0 ? upper : c);
  }
  bool first = true;
  for (const std::string& name : letter_names(capitals)) {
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

// The two-byte sequences of the upper-case Ukrainian vowels, by their two
// bytes, as CAPITAL_PAIRS.
const std::bitset<65536>& CAPITAL_VOWEL_PAIRS() {
  static const std::bitset<65536> pairs =
      two_byte_pairs([](char32_t c) { return is_upper_cyrillic(c) && is_ukrainian_vowel(c); });
  return pairs;
}

// Every capital is two bytes: their pairs tell the capitals and their vowels
// without decoding a character.
CapitalRun capital_run(std::string_view text, std::size_t pos) {
  const std::bitset<65536>& capitals = CAPITAL_PAIRS();
  const std::bitset<65536>& vowels = CAPITAL_VOWEL_PAIRS();
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  CapitalRun run{pos};
  while (run.end + 1 < text.size()) {
    const unsigned pair = t[run.end] << 8 | t[run.end + 1];
    if (!capitals[pair]) break;
    ++run.letters;
    run.vowel = run.vowel || vowels[pair];
    run.end += 2;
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

namespace {
Case case_before_noun(std::string_view before, Gender gender);

// A capital "М" before a ratio 1:N is a map's scale: "М 1:100 000".
KESTRIN_REGEX(SCALE, compile(R"((^|[^А-Яа-яЄєІіЇїҐґA-Za-z0-9'’])М\s*(?=1\s*:\s*\d))"))

// "вид." is an edition only beside its number: before it ("Вид. 3-тє") or
// after an ordinal ("3-тє вид."); elsewhere it may be the noun вид ending a
// sentence. Groups: 1 the character before and 2 the letter В/в of the
// first form; 3 the ordinal and its spaces of the second.
KESTRIN_REGEX(EDITION, compile(R"((^|[^А-Яа-яЄєІіЇїҐґA-Za-z0-9'’])([Вв])ид\.(?=\s*\d)|)"
                               R"((\d\s*[-–]?\s*[а-яєії]{1,3}\s+)вид\.)"))

// Whether `stem` and a full stop stand in the text, as text.find(stem + ".")
// would tell; looked for from each full stop, far rarer than the letters.
bool has_before_full_stop(std::string_view text, std::string_view stem) {
  for (std::size_t stop = text.find('.', stem.size()); stop != std::string_view::npos;
       stop = text.find('.', stop + 1)) {
    if (text.substr(stop - stem.size(), stem.size()) == stem) return true;
  }
  return false;
}

std::string read_edition(const Match& m) {
  if (m.matched(2)) return std::string(m[1]) + std::string(m[2]) + "идання";
  return std::string(m[3]) + "видання" + std::string(kept_full_stop(m.text(), m.start(), m.end()));
}

// --- weekdays in a schedule ------------------------------------------------------

struct Weekday {
  std::string_view abbreviation;  // lower-cased, as a schedule writes it
  std::string_view genitive;      // з понеділка
  std::string_view accusative;    // по п'ятницю, у неділю
};

// Monday first.
constexpr std::array<Weekday, 7> WEEKDAYS = {{
    {"пн", "понеділка", "понеділок"},
    {"вт", "вівторка", "вівторок"},
    {"ср", "середи", "середу"},
    {"чт", "четверга", "четвер"},
    {"пт", "п'ятниці", "п'ятницю"},
    {"сб", "суботи", "суботу"},
    {"нд", "неділі", "неділю"},
}};

// Every weekday abbreviation as lower case, a capital first letter or all
// capitals, with its full stop if written.
const std::string& WEEKDAY_ALT() {
  static const std::string alt = [] {
    std::string out;
    for (const Weekday& day : WEEKDAYS) {
      const std::string title = capitalize_first_letter(day.abbreviation);
      const std::string upper = title.substr(0, 2) + capitalize_first_letter(day.abbreviation.substr(2));
      for (const std::string& form : {std::string(day.abbreviation), title, upper}) {
        out.append(out.empty() ? "" : "|").append(form);
      }
    }
    return "(?:" + out + R"()\.?)";
  }();
  return alt;
}

constexpr std::string_view NOT_IN_WORD_BEFORE = R"((^|[^А-Яа-яЄєІіЇїҐґA-Za-z0-9'’]))";
constexpr std::string_view NOT_IN_WORD_AFTER = R"((?![А-Яа-яЄєІіЇїҐґA-Za-z0-9]))";

// "Пн–Пт", "ПН-ПТ": a span of days. Groups 1 the character before, 2 and 3
// the days.
KESTRIN_REGEX(WEEKDAY_SPAN, compile(std::string(NOT_IN_WORD_BEFORE) + "(" + WEEKDAY_ALT() + R"()\s*[-–—]\s*()" +
                                    WEEKDAY_ALT() + ")" + std::string(NOT_IN_WORD_AFTER)))
// "Сб: 10:00–15:00", "сб 10-15", "сб, нд – вихідні": days before their
// hours (a clock time or a span of hours) or "вихідний" in a schedule.
// Groups 1 the character before, 2 the days and the commas between them.
KESTRIN_REGEX(WEEKDAY_LIST,
              compile(std::string(NOT_IN_WORD_BEFORE) + "(" + WEEKDAY_ALT() + R"((?:\s*,\s*)" + WEEKDAY_ALT() +
                      ")*)" + std::string(NOT_IN_WORD_AFTER) +
                      R"((?=\s*[:–—-]?\s*(?:\d{1,2}(?:[:.]\d\d|\s*[–—-]\s*\d{1,2}(?!\d))|[Вв]ихідн|ВИХІДН)))"))
KESTRIN_REGEX(WEEKDAY_ONE, compile(WEEKDAY_ALT()))

const Weekday& weekday_of(std::string_view written) {
  const std::string lower = lower_text(written.substr(0, written.find('.')));
  for (const Weekday& day : WEEKDAYS) {
    if (day.abbreviation == lower) return day;
  }
  throw InternalError("weekday table: no day " + lower);
}

// Whether a reading that starts at `at` opens a sentence: only white space
// before it since the start of the line or the end of a sentence.
bool opens_sentence(std::string_view text, std::size_t at) {
  std::size_t i = at;
  while (i > 0 && (text[i - 1] == ' ' || text[i - 1] == '\t')) --i;
  return i == 0 || text[i - 1] == '.' || text[i - 1] == '!' || text[i - 1] == '?';
}

// A reading that keeps the capital of what it stands for at a sentence's start.
std::string capital_as_written(const Match& m, std::size_t group, std::string reading) {
  if (is_upper_cyrillic(cp_at(m.text(), m.start(group))) && opens_sentence(m.text(), m.start(group))) {
    return capitalize_first_letter(reading);
  }
  return reading;
}

// "ПН-ПТ" -> "з понеділка по п'ятницю".
std::string read_weekday_span(const Match& m) {
  const std::string reading = "з " + std::string(weekday_of(m[2]).genitive) + " по " +
                              std::string(weekday_of(m[3]).accusative);
  return std::string(m[1]) + capital_as_written(m, 2, reading);
}

// "сб, нд" -> "у суботу, у неділю".
std::string read_weekday_list(const Match& m) {
  std::string days = sub(m[2], WEEKDAY_ONE(), [](const Match& d) {
    return "у " + std::string(weekday_of(d.str()).accusative);
  });
  return std::string(m[1]) + capital_as_written(m, 2, std::move(days));
}

// Whether a weekday abbreviation stands in the text as a word of its own,
// in any of its forms: what the two patterns need. Every form is two
// Cyrillic letters, four bytes.
bool may_hold_weekday(std::string_view text) {
  static const std::vector<std::string> forms = [] {
    std::vector<std::string> out;
    for (const Weekday& day : WEEKDAYS) {
      const std::string title = capitalize_first_letter(day.abbreviation);
      const std::string upper = title.substr(0, 2) + capitalize_first_letter(day.abbreviation.substr(2));
      for (const std::string& form : {std::string(day.abbreviation), title, upper}) {
        if (form.size() != 4) throw InternalError("weekday table: a form not of two letters");
        out.push_back(form);
      }
    }
    return out;
  }();
  // a form stands as a word of its own: no letter before it
  static const WordStarts starts(std::vector<std::string_view>(forms.begin(), forms.end()), 0);
  for (std::size_t at = starts.next(text, 0); at < text.size(); at = starts.next(text, at + 1)) {
    if ((at == 0 || !is_abbreviation_word_char(cp_before(text, at))) &&
        (at + 4 == text.size() || !is_abbreviation_word_char(cp_at(text, at + 4)))) {
      return true;
    }
  }
  return false;
}
}  // namespace

namespace {

// "В. О.", "Т.В.О.": single capital letters, each with its full stop, are a
// person's initials, not the abbreviation "в.о." in capitals.
bool written_as_initials(std::string_view written) {
  std::size_t letters = 0;
  for (std::size_t i = 0; i < written.size();) {
    const char32_t c = next_cp(written, i);
    if (c == U'.' || c == U' ') continue;
    if (!is_upper_cyrillic(c) || i >= written.size() || written[i] != '.') return false;
    ++letters;
  }
  return letters >= 2;
}

// "2 коп.": an abbreviation that is also a unit, after a number, is left for
// the unit readings, which make it agree with the number.
bool unit_after_number(std::string_view text, std::size_t pos, const Expansion& found) {
  std::size_t end = pos;
  while (end > 0 && text[end - 1] == ' ') --end;
  return end > 0 && is_ascii_digit(static_cast<unsigned char>(text[end - 1])) &&
         readers::MEASUREMENTS().find(found.key) != nullptr;
}

}  // namespace

std::string normalize_abbreviations(std::string_view input) {
  std::string scaled;
  // SCALE holds "М" and, in its look-ahead, a colon; "М" is looked for by its
  // second byte, far rarer than the lead byte of every Cyrillic letter.
  if (input.find(':') != std::string_view::npos && contains(input, "М"))
    scaled = sub(input, SCALE(), [](const Match& m) { return std::string(m[1]) + "масштаб "; });
  if (has_before_full_stop(input, "ид"))
    scaled = sub(scaled.empty() ? input : std::string_view(scaled), EDITION(), read_edition);
  if (may_hold_weekday(scaled.empty() ? input : std::string_view(scaled))) {
    scaled = sub(scaled.empty() ? input : std::string_view(scaled), WEEKDAY_SPAN(), read_weekday_span);
    scaled = sub(scaled, WEEKDAY_LIST(), read_weekday_list);
  }
  const std::string_view text = scaled.empty() ? input : std::string_view(scaled);
  std::string out;
  out.reserve(text.size());
  const KeyStarts& starts = ABBREVIATION_KEY_STARTS();
  const std::bitset<0x800>& short_word_chars = SHORT_WORD_CHARS();
  const KeyAnchors& anchors = ABBREVIATION_KEY_ANCHORS();
  std::size_t pos = 0, copied = 0;  // text[copied, pos) waits to be copied as written
  std::size_t mark = 0;             // the next mark of a key from pos, once known
  bool mark_known = false;
  KeyAnchors::Finder marks = anchors.finder(text);
  while (pos < text.size()) {
    if (!mark_known || pos > mark) {
      // Go on from the last space before the first position where a key may
      // start: the scan stops at every space, and no key starts before it.
      const std::size_t start = anchors.first_start(text, pos, mark, marks);
      mark_known = true;
      if (start == text.size()) break;
      const std::size_t space = text.substr(pos, start - pos).rfind(' ');
      if (space != std::string_view::npos) pos += space + 1;
    }
    std::optional<Expansion> found;
    if (starts.may_start(text, pos)) found = abbreviation_at(text, pos);
    if (found && (written_as_initials(text.substr(pos, found->end - pos)) || unit_after_number(text, pos, *found)))
      found.reset();
    if (!found) {
      const ScanChar c = scan_char(text, pos, short_word_chars);
      pos += c.size;
      // inside a word no key can start
      if (starts.word_starts_only() && c.word) pos = word_end(text, pos, short_word_chars);
      continue;
    }
    out += text.substr(copied, pos - copied);
    std::string_view words = found->words;
    if (const WordForms* forms = readers::ABBREVIATION_FORMS().find(words)) {
      // "у табл." -> "у таблиці": a noun in the case the word before asks for.
      const Case c = case_before_noun(text.substr(0, pos), forms->gender);
      words = (forms->plural_only ? forms->plural : forms->singular)[static_cast<std::size_t>(c)];
    }
    out += is_upper_cyrillic(cp_at(text, pos)) ? capitalize_first_letter(words) : std::string(words);
    const std::size_t start = pos;
    pos = copied = found->end;
    const bool ends_with_stop = found->key.back() == '.';
    if (ends_with_stop && (pos == text.size() || (is_phrase_ending(found->key) &&
                                                  full_stop_ends_sentence(text, start, pos))))
      out += '.';
    // "табл.2": the words never run into what was written right after the stop.
    if (ends_with_stop && pos < text.size() && is_abbreviation_word_char(cp_at(text, pos))) out += ' ';
  }
  out += text.substr(copied);
  return out;
}

namespace {

// The first byte at or after `pos` that transliterate_to_cyrillic may
// change: an ASCII letter, or the lead byte of a character from U+00C0 to
// U+017F (C3 to C5); the end of the text when there is none.
std::size_t next_latin(std::string_view text, std::size_t pos) {
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  // Eight bytes at a time while none of them may be one: an ASCII letter is
  // a byte below 0x80 that with bit 5 set lies in 'a'..'z'.
  constexpr std::uint64_t LOW7 = 0x7F * EACH_BYTE, HIGH = 0x80 * EACH_BYTE;
  for (; pos + 8 <= text.size(); pos += 8) {
    std::uint64_t bytes;
    std::memcpy(&bytes, t + pos, 8);
    const std::uint64_t folded = (bytes | (0x20 * EACH_BYTE)) & LOW7;
    const std::uint64_t letters = (folded + (0x80 - 'a') * EACH_BYTE) & ~(folded + (0x80 - 'z' - 1) * EACH_BYTE) & ~bytes & HIGH;
    const std::uint64_t accented = zero_bytes((bytes & (0xFE * EACH_BYTE)) ^ (0xC4 * EACH_BYTE)) | zero_bytes(bytes ^ (0xC3 * EACH_BYTE));
    if ((letters | accented) != 0) break;
  }
  for (; pos < text.size(); ++pos) {
    const unsigned char b = t[pos];
    if (((b | 0x20) >= 'a' && (b | 0x20) <= 'z') || (b >= 0xC3 && b <= 0xC5)) return pos;
  }
  return text.size();
}

// A letter of a word: a Ukrainian letter or an apostrophe.
bool is_word_letter(char32_t c) { return is_ukrainian_letter(c) || c == U'\'' || c == U'’'; }

// The end of the word of Ukrainian letters at `pos`.
std::size_t letters_end(std::string_view text, std::size_t pos) { return skip_while(text, pos, is_ukrainian_letter); }

// How an acronym of capitals with single small letters between them, a
// capital first and last, is said ("КУпАП", "ТзОВ", "КЗпП"); a capitalised
// word ("Мі") or a compound name ("ПриватБанк") is none.
enum class MixedCase : std::uint8_t { none, as_word, spelled };

// One with a vowel and no three consonants in a row is said as a word, as
// written ("КУпАП", "ПрАТ", "НаУКМА", "СНіП"); one with no vowel ("КЗпП"), or
// with a cluster no word holds ("ІнГЗК"), letter by letter.
MixedCase mixed_case_acronym(std::string_view word) {
  std::size_t capitals = 0, small = 0, consonants = 0, at = 0;
  bool last_small = false, vowel = false, cluster = false;
  while (at < word.size()) {
    const char32_t c = next_cp(word, at);
    const bool capital = is_upper_cyrillic(c);
    if (!capital && (last_small || capitals == 0)) return MixedCase::none;  // two small letters in a row, or one first
    capitals += capital;
    small += !capital;
    last_small = !capital;
    const bool is_vowel = is_ukrainian_vowel(c);
    vowel = vowel || is_vowel;
    consonants = is_vowel ? 0 : consonants + 1;
    cluster = cluster || consonants >= 3;
  }
  if (capitals < 2 || small < 1 || last_small) return MixedCase::none;
  return vowel && !cluster ? MixedCase::as_word : MixedCase::spelled;
}

// The acronyms written in small letters that are spelled ("рф"), found
// where no letter stands right before or after them.
std::string spell_lowercase_acronyms(std::string_view text) {
  // every acronym has two letters at least, and no letter stands before it
  static const WordStarts acronyms(lexicon::LOWERCASE_ACRONYMS(), 0);
  std::string out;
  std::size_t copied = 0;
  for (std::size_t at = acronyms.next(text, 0); at < text.size(); at = acronyms.next(text, at + 1)) {
    if (at < copied || (at > 0 && is_word_letter(cp_before(text, at)))) continue;
    const std::size_t end = letters_end(text, at);
    const std::string_view word = text.substr(at, end - at);
    if (std::ranges::find(lexicon::LOWERCASE_ACRONYMS(), word) == lexicon::LOWERCASE_ACRONYMS().end() ||
        (end < text.size() && is_word_letter(cp_at(text, end))))
      continue;
    out += text.substr(copied, at - copied);
    append_letter_names(out, word);
    copied = end;
  }
  if (copied == 0) return std::string(text);
  out += text.substr(copied);
  return out;
}

}  // namespace

// Both scans copy the text between two characters they may change whole.
std::string expand_abbreviations(std::string_view input) {
  const std::string lowercase = spell_lowercase_acronyms(input);
  const std::string_view text(lowercase);
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  for (std::size_t pos = next_capital(text, 0); pos < text.size(); pos = next_capital(text, pos)) {
    if (pos == 0 || !is_word_letter(cp_before(text, pos))) {
      const std::size_t end = letters_end(text, pos);
      const bool word_ends = end == text.size() || !is_word_letter(cp_at(text, end));
      const MixedCase mixed = word_ends ? mixed_case_acronym(text.substr(pos, end - pos)) : MixedCase::none;
      if (mixed == MixedCase::spelled) {
        out += text.substr(copied, pos - copied);
        append_letter_names(out, text.substr(pos, end - pos));
        pos = copied = end;
        continue;
      }
      if (mixed == MixedCase::as_word) {
        pos = end;
        continue;
      }
    }
    const CapitalRun run = capital_run(text, pos);
    if (run.letters >= 2 && !run.vowel) {
      out += text.substr(copied, pos - copied);
      append_letter_names(out, text.substr(pos, run.end - pos));
      copied = run.end;
    }
    pos = run.end;
  }
  out += text.substr(copied);
  return out;
}

std::string transliterate_to_cyrillic(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t next = next_latin(text, pos);
    out += text.substr(pos, next - pos);
    pos = next;
    if (pos == text.size()) break;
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


// ===========================================================================
// Address and section abbreviations
//
// normalize_addresses expands "вул.", "м.", "буд.", "обл.", "р-н" ... around a
// name or a number, normalize_sections "ст.", "ч.", "п.", "рис." ... before a
// number or a Roman numeral. The noun takes the case its context asks for:
// the governing word before it ("на вул." -> "на вулиці", "до ч." -> "до
// частини"), an adjective of the name ("Київської обл." -> "Київської
// області"), the genitive inside a chain of sections ("п. 6 ч. 2 ст. 115" ->
// "пункт шостий частини другої статті сто п'ятнадцятої"). After стаття,
// частина, пункт, підпункт, абзац, розділ and глава the number is an ordinal
// that agrees with the noun; after рисунок, таблиця it stays a cardinal label.
// ===========================================================================

namespace {

struct AbbreviatedNoun {
  std::string_view key;   // the abbreviation without its full stop, lower case
  std::string_view word;  // the nominative it stands for (a row of ABBREVIATION_FORMS)
};

constexpr std::array<AbbreviatedNoun, 22> ADDRESS_NOUNS{{
    {"м", "місто"},       {"с", "село"},         {"смт", "селище міського типу"},
    {"с-ще", "селище"},
    {"сел", "селище"},    {"вул", "вулиця"},     {"просп", "проспект"},
    {"пр", "проспект"},   {"пров", "провулок"},  {"пл", "площа"},
    {"бул", "бульвар"},   {"бульв", "бульвар"},  {"наб", "набережна"},
    {"буд", "будинок"},   {"б", "будинок"},      {"кв", "квартира"},
    {"оф", "офіс"},       {"корп", "корпус"},    {"під", "під'їзд"},
    {"пов", "поверх"},    {"обл", "область"},    {"р-н", "район"},
}};

constexpr std::array<AbbreviatedNoun, 11> SECTION_NOUNS{{
    {"ст", "стаття"},   {"ч", "частина"}, {"пп", "підпункт"},  {"п", "пункт"},     {"абз", "абзац"},
    {"розд", "розділ"}, {"гл", "глава"},  {"табл", "таблиця"}, {"рис", "рисунок"}, {"мал", "малюнок"},
    {"т", "том"},
}};


template <std::size_t N>
std::string_view noun_word(const std::array<AbbreviatedNoun, N>& table, std::string_view key) {
  for (const AbbreviatedNoun& noun : table)
    if (noun.key == key) return noun.word;
  return {};
}

bool takes_ordinal(std::string_view word) {
  for (std::string_view w : ORDINAL_SECTION_NOUNS)
    if (w == word) return true;
  return false;
}

const WordForms* forms_of(std::string_view word) { return readers::ABBREVIATION_FORMS().find(word); }

Gender gender_of(std::string_view word) {
  const WordForms* forms = forms_of(word);
  return forms ? forms->gender : Gender::masculine;
}

// The word in a case; the word itself when the table has no row for it.
std::string_view word_form(std::string_view word, Case c, bool plural = false) {
  const WordForms* forms = forms_of(word);
  if (!forms) return word;
  return (plural || forms->plural_only ? forms->plural : forms->singular)[static_cast<std::size_t>(c)];
}

std::string written_like(std::string_view form, bool capital) {
  return capital ? capitalize_first_letter(form) : std::string(form);
}

// The word that ends `before` after white space, or nothing.
std::string_view last_word(std::string_view before) {
  std::size_t end = before.size();
  while (end > 0 && (before[end - 1] == ' ' || before[end - 1] == '\t')) --end;
  std::size_t start = end;
  while (start > 0) {
    const std::size_t at = [&] {
      std::size_t i = start - 1;
      while (i > 0 && (static_cast<unsigned char>(before[i]) & 0xC0) == 0x80) --i;
      return i;
    }();
    std::size_t next = at;
    const char32_t c = next_cp(before, next);
    if (!is_ukrainian_letter(c) && c != U'\'' && c != U'’' && c != U'-') break;
    start = at;
  }
  return before.substr(start, end - start);
}

// The first character of `after` past white space; 0 at the end.
char32_t next_visible(std::string_view after) {
  for (std::size_t i = 0; i < after.size();) {
    const char32_t c = next_cp(after, i);
    if (!is_white_space(c)) return c;
  }
  return 0;
}

// "м" alone after "кв.": "м", "м.", "м," (no longer word such as "метро").
bool is_square_metre_after(std::string_view after) {
  std::size_t at = 0;
  while (at < after.size() && (after[at] == ' ' || after[at] == '\t')) ++at;
  if (!after.substr(at).starts_with("м")) return false;
  at += std::string_view("м").size();
  if (at == after.size()) return true;
  const char32_t c = next_cp(after, at);
  return !is_abbreviation_word_char(c);
}

bool is_capital_or_digit(char32_t c) { return is_upper_cyrillic(c) || is_ascii_upper(c) || is_ascii_digit(c); }

bool ends_with_number(std::string_view before) {
  std::size_t end = before.size();
  while (end > 0 && (before[end - 1] == ' ' || before[end - 1] == '\t')) --end;
  return end > 0 && is_ascii_digit(static_cast<unsigned char>(before[end - 1]));
}

// "14 куб. м", "5 кв. м": a number and the abbreviation of a power before
// a unit.
bool ends_with_number_and_power(std::string_view before) {
  std::size_t end = before.size();
  while (end > 0 && (before[end - 1] == ' ' || before[end - 1] == '\t')) --end;
  const std::string_view head = before.substr(0, end);
  for (std::string_view power : {"куб.", "кв."}) {
    if (head.ends_with(power)) return ends_with_number(head.substr(0, head.size() - power.size()));
  }
  return false;
}

// A capitalised word (a capital, then a small letter) after white space: a
// new sentence, or a name.
bool capitalised_word_after(std::string_view after) {
  std::size_t i = 0;
  while (i < after.size() && is_white_space(static_cast<unsigned char>(after[i]))) ++i;
  if (i == 0 || i >= after.size() || !is_upper_cyrillic(next_cp(after, i)) || i >= after.size()) return false;
  const char32_t next = next_cp(after, i);
  return is_ukrainian_letter(next) && !is_upper_cyrillic(next);
}

// The abbreviations of an address that a number or a letter follows, never a
// word: before a capitalised word their full stop ends the sentence ("не
// сталося б. Потім").
bool numbered_address_noun(std::string_view key) {
  for (std::string_view numbered : {"буд", "б", "кв", "оф", "корп", "під", "пов"}) {
    if (key == numbered) return true;
  }
  return false;
}

// "08:30 м. Херсон": the number before is a clock time (hours, a colon, two
// digits), which counts no metres.
bool ends_with_clock_time(std::string_view before) {
  std::size_t end = before.size();
  while (end > 0 && (before[end - 1] == ' ' || before[end - 1] == '\t')) --end;
  const auto digit = [&](std::size_t i) { return is_ascii_digit(static_cast<unsigned char>(before[i])); };
  return end >= 4 && digit(end - 1) && digit(end - 2) && before[end - 3] == ':' && digit(end - 4);
}

// --- coordinated nouns: "по вул. Миру та вул. Максютова" ----------------------

std::string_view trim_end(std::string_view text) {
  while (!text.empty() && is_white_space(cp_before(text, text.size()))) {
    std::size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    text = text.substr(0, start);
  }
  return text;
}

// The text before the comma or the conjunction (та, і, й, або, чи, а також)
// that ends `before`; nothing when none ends it.
std::optional<std::string_view> before_coordination(std::string_view before) {
  const std::string_view trimmed = trim_end(before);
  if (trimmed.ends_with(",")) return trimmed.substr(0, trimmed.size() - 1);
  const std::string_view word = last_word(trimmed);
  if (word.empty()) return std::nullopt;
  const std::string lower = lower_text(word);
  std::string_view head = trim_end(trimmed.substr(0, trimmed.size() - word.size()));
  if (lower == "також" && lower_text(last_word(head)) == "а") {
    return trim_end(head.substr(0, head.size() - last_word(head).size()));
  }
  for (std::string_view conjunction : {"та", "і", "й", "або", "чи"}) {
    if (lower == conjunction) return head.ends_with(",") ? head.substr(0, head.size() - 1) : head;
  }
  return std::nullopt;
}

// The last token of `text` (after white space), and the text before it.
std::pair<std::string_view, std::string_view> last_token(std::string_view text) {
  text = trim_end(text);
  std::size_t start = text.size();
  while (start > 0 && !is_white_space(cp_before(text, start))) {
    --start;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  }
  return {text.substr(start), text.substr(0, start)};
}

// A token of a name after an address noun: a capitalised word, an initial,
// a number ("15 Квітня, 31"), each maybe with a comma.
bool is_name_token(std::string_view token) {
  if (token.ends_with(",")) token.remove_suffix(1);
  if (token.empty()) return false;
  const char32_t first = cp_at(token, 0);
  return is_upper_cyrillic(first) || is_ascii_upper(first) || is_ascii_digit(first) || first == U'«' || first == U'"';
}

// The case of a written form of an address noun (площу, вулиці): the one the
// word before it governs where the form can stand in it, else the first.
std::optional<Case> written_address_case(std::string_view token, std::string_view before) {
  const std::string lower = lower_text(token);
  for (const AbbreviatedNoun& noun : ADDRESS_NOUNS) {
    const WordForms* forms = forms_of(noun.word);
    if (forms == nullptr) continue;
    std::optional<Case> found;
    const std::optional<Case> governed = noun_case_after(before);
    for (Case c : {Case::nom, Case::gen, Case::dat, Case::acc, Case::ins, Case::loc}) {
      if (forms->singular[static_cast<std::size_t>(c)] != lower) continue;
      if (!found || governed == c) found = c;
    }
    if (found) return found;
  }
  return std::nullopt;
}

// "по вул. Миру та вул. Максютова", "через вул. А, просп. Б, площу В та
// вул. Г": an address noun after a comma or a conjunction, with no word of
// its own that governs it, takes the case of the address noun that opens the
// item before it (an abbreviation or a full word, then its name); nothing
// when no such item stands there or that noun is governed by nothing either.
std::optional<Case> coordinated_address_case(std::string_view before) {
  for (int items = 0; items < 12; ++items) {
    const std::optional<std::string_view> head = before_coordination(before);
    if (!head) return std::nullopt;
    auto [token, rest] = last_token(*head);
    for (int names = 0; names < 6 && is_name_token(token) && !token.ends_with("."); ++names) {
      std::tie(token, rest) = last_token(rest);
    }
    // initials ("М.") and names written right after the full stop ("вул.Миру")
    while (token.ends_with(".") && is_name_token(token) && !rest.empty()) std::tie(token, rest) = last_token(rest);
    std::string_view abbreviation = token;
    if (const std::size_t stop = abbreviation.find('.'); stop != std::string_view::npos) {
      abbreviation = abbreviation.substr(0, stop);
    }
    // an abbreviation with its full stop, or one written with a hyphen (р-н)
    const bool abbreviated = token.size() > abbreviation.size() || abbreviation.find('-') != std::string_view::npos;
    if (abbreviated && !noun_word(ADDRESS_NOUNS, lower_text(abbreviation)).empty()) {
      if (const std::optional<Case> c = noun_case_after(rest)) return c;
      before = rest;
      continue;
    }
    return written_address_case(token, rest);
  }
  return std::nullopt;
}

// "за ч. 2 ст. 15 та ч. 3 ст. 16": a section abbreviation after a comma or a
// conjunction, with no word of its own that governs it, takes the case of
// the same abbreviation that opens the item before it (its number, the
// sections and numbers after it and a remark in parentheses between).
std::optional<Case> coordinated_section_case(std::string_view before, std::string_view key) {
  for (int items = 0; items < 12; ++items) {
    const std::optional<std::string_view> head = before_coordination(before);
    if (!head) return std::nullopt;
    std::string_view rest = trim_end(*head);
    if (rest.ends_with(")")) {
      const std::size_t open = rest.rfind('(');
      if (open == std::string_view::npos) return std::nullopt;
      rest = trim_end(rest.substr(0, open));
    }
    // back over the chain "ч.4 ст.191": abbreviations and numbers only
    std::optional<std::string_view> earlier;
    for (int tokens = 0; tokens < 8 && !rest.empty(); ++tokens) {
      auto [token, left] = last_token(rest);
      const std::size_t stop = token.find('.');
      const std::string_view letters = token.substr(0, stop);
      const bool number = !token.empty() && is_ascii_digit(cp_at(token, 0));
      if (!number && (stop == std::string_view::npos || noun_word(SECTION_NOUNS, lower_text(letters)).empty())) break;
      rest = left;
      if (!number && lower_text(letters) == key) {
        earlier = left;
        break;
      }
    }
    if (!earlier) return std::nullopt;
    if (const std::optional<Case> c = noun_case_after(*earlier)) return c;
    before = *earlier;
  }
  return std::nullopt;
}

// The case of a noun written as an abbreviation before its name or number:
// the governing word's case; an adjective's oblique ending ("теперішньою
// вул." -> instrumental); the case of the place before it in a list ("в
// с-ще Чутове, с. Пишне" -> locative); else the nominative.
Case case_before_noun(std::string_view before, Gender gender) {
  if (const std::optional<Case> c = noun_case_after(before)) return *c;
  if (const std::optional<Case> c = adjective_case(last_word(before), gender, false)) {
    if (*c != Case::nom && *c != Case::acc) return *c;
  }
  if (const std::optional<Case> c = coordinated_address_case(before)) return *c;
  return Case::nom;
}

// The case of a noun written after the adjective of its name ("Київській
// обл.", "Броварського р-ну"): the adjective's; else as before a name.
Case case_after_name(std::string_view before, Gender gender) {
  const std::string_view adjective = last_word(before);
  if (!adjective.empty()) {
    const std::string_view ahead = before.substr(0, before.rfind(adjective));
    const bool locative = noun_case_after(ahead).value_or(Case::loc) != Case::dat;
    if (const std::optional<Case> c = adjective_case(adjective, gender, false, locative)) return *c;
  }
  return case_before_noun(before, gender);
}

// "р-ну", "р-ні", "р-ном": the district in the case its ending shows.
std::optional<Case> district_case(std::string_view written) {
  if (written.ends_with("ну")) return Case::gen;
  if (written.ends_with("ні")) return Case::loc;
  if (written.ends_with("ном")) return Case::ins;
  return std::nullopt;
}

// "м. Києва": a city named in the genitive is itself in the genitive.
bool names_kyiv_in_genitive(std::string_view after) {
  std::size_t i = 0;
  while (i < after.size() && (after[i] == ' ' || after[i] == '\t')) ++i;
  constexpr std::string_view KYIV = "Києва";
  if (!after.substr(i).starts_with(KYIV)) return false;
  const std::size_t end = i + KYIV.size();
  std::size_t j = end;
  return end == after.size() || !is_ukrainian_letter(next_cp(after, j));
}


}  // namespace

// --- patterns tried at chosen places -----------------------------------------
//
// The address and section patterns open with an alternation of words, and
// single letters among them ("м", "с", "п", "т") stand everywhere, so a
// search of the whole text tries them at nearly every word. Every match
// needs more than its word: a full stop right after it, or a word written out
// and white space after it. The passes find those places with a cheap look at
// the text and try the pattern only there, anchored, on a window that holds
// every character the pattern may read from that place: the matches are the
// ones a search of the whole text finds, in the same order.

namespace {

// One place to try: where a match may start, and the end of its window.
struct Place {
  std::size_t start;
  std::size_t end;
};

// `pattern` made to match only at the start of the text searched; \G keeps
// the toolkit from looking for its leading words there.
Regex anchored_at_start(std::string_view pattern) { return compile(joined({"^\\G(?:", pattern, ")"})); }

// Matches at the start of every text the toolkit searches: a text it would
// refuse (not valid UTF-8) has no match at all.
KESTRIN_REGEX(TEXT_START, compile("^"))

// The text with what `anchored` matches at `places` replaced by what
// replace(match, before, out) appends to `out`, as sub_ctx would replace the
// matches of the pattern over the whole text: `match` is over the whole text,
// `before` the text since the previous match. A place inside an earlier match
// is passed over, as the search of the whole text goes on after a match.
template <class F>
std::string sub_at_places(std::string_view text, const Regex& anchored, std::vector<Place> places, F&& replace) {
  if (places.empty() || !is_match(text, TEXT_START())) return std::string(text);
  // the widest window first where places share a start: it holds the others
  std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
    return a.start != b.start ? a.start < b.start : a.end > b.end;
  });
  std::string out;
  bool found = false;
  std::size_t last = 0;  // the end of the last match
  std::vector<std::size_t> offsets;
  std::size_t tried = std::string_view::npos;  // the start tried last
  for (const Place& place : places) {
    if (place.start < last || place.start == tried) continue;
    tried = place.start;
    each(text.substr(place.start, place.end - place.start), anchored, [&](const Match& in_window) {
      offsets.assign(2 * in_window.size(), Match::unset);
      for (std::size_t i = 0; i < in_window.size(); ++i) {
        if (!in_window.matched(i)) continue;
        offsets[2 * i] = place.start + in_window.start(i);
        offsets[2 * i + 1] = place.start + in_window.end(i);
      }
      const Match m(text, offsets.data(), in_window.size());
      if (!found) out.reserve(text.size());
      found = true;
      const std::string_view before = text.substr(last, m.start() - last);
      out += before;
      replace(m, before, out);
      last = m.end();
    });
  }
  if (!found) return std::string(text);
  out += text.substr(last);
  return out;
}

bool is_space_byte(unsigned char b) { return b == ' ' || (b >= '\t' && b <= '\r'); }

// The first character boundary after `count` characters from `pos`, or the
// end of the text.
std::size_t after_characters(std::string_view text, std::size_t pos, std::size_t count) {
  for (; count > 0 && pos < text.size(); --count) next_cp(text, pos);
  return pos;
}

// The two bytes before `end` as one number (end >= 2).
std::uint32_t two_bytes_before(std::string_view text, std::size_t end) {
  return static_cast<unsigned char>(text[end - 2]) << 8 | static_cast<unsigned char>(text[end - 1]);
}

// The position of the character that ends at `end` (> 0).
std::size_t character_before(std::string_view text, std::size_t end) {
  do --end;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80);
  return end;
}

// Every position of `needle` in the text, found by its byte at `anchor`
// (one rarer than the others).
template <class F>
void each_occurrence(std::string_view text, std::string_view needle, std::size_t anchor, F&& f) {
  for (std::size_t at = text.find(needle[anchor], anchor); at != std::string_view::npos;
       at = text.find(needle[anchor], at + 1)) {
    if (text.substr(at - anchor, needle.size()) == needle) f(at - anchor);
  }
}

}  // namespace

// Group 1: an abbreviation with its full stop, before a letter or a digit;
// group 2: "обл." after the name of a region; group 3: "смт" and "с-ще"
// with no full stop before a name, "р-н" and its case forms.
// Every word of group 1 and 2 is a key of ADDRESS_NOUNS, whose keys before a
// full stop are the places the pass tries it at (address_places).
constexpr std::string_view ADDRESS_PATTERN =
    R"((?:((?:смт|[Пп]росп|[Пп]ров|корп|[Бб]ульв|[Бб]уд|[Вв]ул|[Нн]аб|бул|оф|кв|під|пов|сел|пр|[Пп]л|м|с|б(?!\.п)))\.(?=\s*[A-Za-zА-Яа-яЄєІіЇїҐґ0-9]))"
    R"(|(обл)\.|((?:смт|с-ще)(?=\s+[А-ЯЄІЇҐ])|р-н(?:ом|у|і)?(?![А-Яа-яЄєІіЇїҐґ'’-]))))";
KESTRIN_REGEX(NORMALIZE_ADDRESSES_RE, compile(ADDRESS_PATTERN))
KESTRIN_REGEX(ADDRESS_AT_START, anchored_at_start(ADDRESS_PATTERN))

std::string expand_address_abbreviation(const Match& m) {
  const std::string_view before = last_part(m.text().substr(0, m.start()));
  const std::string_view after = first_part(m.text().substr(m.end()));
  if (!before.empty()) {
    const char32_t c = cp_before(before, before.size());
    if (is_abbreviation_word_char(c) || c == U'/' || c == U'-') return std::string(m.str());
  }
  const std::string_view written = m.matched(1) ? m[1] : m.matched(2) ? m[2] : m[3];
  const bool capital = is_upper_cyrillic(cp_at(written, 0));
  std::string key = lower_text(written);
  std::optional<Case> written_case;
  if (key.starts_with("р-н")) {
    written_case = district_case(key);
    key = "р-н";
  }
  if (key == "м" || key == "с" || key == "корп") {
    if (!is_capital_or_digit(next_visible(after))) return std::string(m.str());
  }
  // After a number "м." is metres, "с." seconds or pages, "кв. м..." square
  // metres, never a city, a village or a flat: the units pass reads them.
  if (ends_with_number(before) && !(key == "м" && ends_with_clock_time(before)) &&
      (key == "м" || key == "с" || (key == "кв" && next_visible(after) == U'м'))) {
    return std::string(m.str());
  }
  if (key == "м" && ends_with_number_and_power(before)) return std::string(m.str());
  if (m.matched(1) && numbered_address_noun(key) && capitalised_word_after(after)) return std::string(m.str());
  if (key == "с" && lower_text(last_part(before, 16)).ends_with("вакуумі ")) return std::string(m.str());
  // "за кв. м", "за кв.м.": square metres with no number before them either.
  if (key == "кв" && is_square_metre_after(after)) return std::string(m.str());
  const std::string_view word = noun_word(ADDRESS_NOUNS, key);
  if (word.empty()) return std::string(m.str());
  const Gender gender = gender_of(word);
  Case c = Case::nom;
  if (written_case) {
    c = *written_case;
  } else if (key == "обл" || key == "р-н") {
    c = case_after_name(before, gender);
  } else {
    c = case_before_noun(before, gender);
    if (c == Case::nom && key == "м" && names_kyiv_in_genitive(after)) c = Case::gen;
  }
  std::string out = written_like(word_form(word, c), capital);
  if (m.matched(2)) out += kept_full_stop(m.text(), m.start(), m.end());
  // "м.Київ": the word never runs into the name written right after the stop.
  if (!after.empty() && is_abbreviation_word_char(cp_at(after, 0))) out += ' ';
  return out;
}

// After a number, "кв. м" is square metres: written as the unit key "м²" for
// the units pass.
KESTRIN_REGEX(SQUARE_METRES,
              compile(R"((\d)(\s*)кв\.\s*м(?:\.(?=\s+[а-яєіїґ]))?(?![A-Za-zА-Яа-яЄєІіЇїҐґ0-9²³]))"))
// "за кв. м", "кв.м. для": square metres without a number, as the unit key;
// a full stop of "м." inside the sentence goes with it.
KESTRIN_REGEX(BARE_SQUARE_METRES,
              compile(R"((?<![A-Za-zА-Яа-яЄєІіЇїҐґ0-9])кв\.\s*м(?:\.(?=\s+[а-яєіїґ]))?(?![A-Za-zА-Яа-яЄєІіЇїҐґ0-9²³]))"))

namespace {

// The written forms of the keys of ADDRESS_NOUNS without a hyphen (each as
// written and with a capital), and the two bytes of their last letters.
struct AddressKeys {
  std::vector<std::string> forms;
  std::bitset<65536> last_letters;
};

const AddressKeys& ADDRESS_KEYS() {
  static const AddressKeys keys = [] {
    AddressKeys out;
    for (const AbbreviatedNoun& noun : ADDRESS_NOUNS) {
      if (noun.key.find('-') != std::string_view::npos) continue;
      for (std::string form : {std::string(noun.key), capitalize_first_letter(noun.key)}) {
        if (form.size() < 2 || (static_cast<unsigned char>(form[form.size() - 2]) & 0xC0) != 0xC0)
          throw InternalError("address nouns: a key that ends in no letter of two bytes");
        out.last_letters[two_bytes_before(form, form.size())] = true;
        out.forms.push_back(std::move(form));
      }
    }
    return out;
  }();
  return keys;
}

// The end of the window of a place whose word ends at `end`: the pattern
// reads on over white space and full stops, and at most three characters
// more ("р-ном" and the one after it).
std::size_t address_window_end(std::string_view text, std::size_t end) {
  while (end < text.size() && (is_space_byte(static_cast<unsigned char>(text[end])) || text[end] == '.')) ++end;
  return after_characters(text, end, 3);
}

// Where the address pattern may match: where a key of an address noun ends
// right before a full stop (inside a word too: the pattern has no boundary
// before it), and where "смт", "с-ще" or "р-н" stands.
std::vector<Place> address_places(std::string_view text) {
  const AddressKeys& keys = ADDRESS_KEYS();
  std::vector<Place> places;
  for (std::size_t stop = text.find('.'); stop != std::string_view::npos; stop = text.find('.', stop + 1)) {
    if (stop < 2 || !keys.last_letters[two_bytes_before(text, stop)]) continue;
    for (const std::string& form : keys.forms) {
      if (form.size() <= stop && text.substr(stop - form.size(), form.size()) == form)
        places.push_back({stop - form.size(), address_window_end(text, stop)});
    }
  }
  const auto add = [&](std::size_t at, std::string_view word) {
    places.push_back({at, address_window_end(text, at + word.size())});
  };
  each_occurrence(text, "смт", 3, [&](std::size_t at) { add(at, "смт"); });  // by the second byte of "м"
  each_occurrence(text, "с-ще", 2, [&](std::size_t at) { add(at, "с-ще"); });
  each_occurrence(text, "р-н", 2, [&](std::size_t at) { add(at, "р-н"); });
  return places;
}

std::string expand_addresses(std::string_view text) {
  return sub_at_places(text, ADDRESS_AT_START(), address_places(text),
                       [](const Match& m, std::string_view, std::string& out) { out += expand_address_abbreviation(m); });
}

}  // namespace

std::string normalize_addresses(std::string_view text) {
  // Both square-metre patterns hold "кв.".
  if (!has_before_full_stop(text, "кв")) return expand_addresses(text);
  std::string out = sub(text, SQUARE_METRES(), [](const Match& m) {
    return std::string(m[1]) + std::string(m[2]) + "м²";
  });
  if (has_before_full_stop(out, "кв")) {
    out = sub(out, BARE_SQUARE_METRES(), [](const Match&) { return std::string_view("м²"); });
  }
  return expand_addresses(out);
}

// ------------------------------------------------------------- sections

namespace {

// Every form of the sections read with an ordinal, singular and plural,
// both letter cases, as one alternation.
const std::string& SECTION_WORD_ALT() {
  static const std::string alt = [] {
    std::vector<std::string> words;
    for (std::string_view noun : ORDINAL_SECTION_NOUNS) {
      const WordForms* forms = forms_of(noun);
      if (!forms) throw InternalError("abbreviation forms: no row for " + std::string(noun));
      for (const auto* row : {&forms->singular, &forms->plural}) {
        for (std::string_view form : *row) {
          words.emplace_back(form);
          words.push_back(capitalize_first_letter(form));
        }
      }
    }
    std::sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
      return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    words.erase(std::unique(words.begin(), words.end()), words.end());
    std::string out;
    for (const std::string& w : words) {
      if (!out.empty()) out += '|';
      out += w;
    }
    return out;
  }();
  return alt;
}

KESTRIN_REGEX(TRAILING_ROMAN, compile(R"(([MDCLXVI]{1,6})\s*$)"))
KESTRIN_REGEX(LIST_NUMBER, compile(R"(\d+)"))

// The value of a Roman numeral written with Latin letters or the Cyrillic
// look-alikes І and Х; nothing when it is no valid numeral.
std::optional<std::uint64_t> roman_number(std::string_view written) {
  std::string latin;
  for (std::size_t i = 0; i < written.size();) {
    const char32_t c = next_cp(written, i);
    if (c == U'І') latin += 'I';
    else if (c == U'Х') latin += 'X';
    else if (c < 0x80) latin += static_cast<char>(c);
    else return std::nullopt;
  }
  if (!valid_roman(latin)) return std::nullopt;
  return roman_to_int(latin);
}

}  // namespace

// Group 1: the character before (nothing at the start); group 2: an
// abbreviation without its full stop; group 3: a section written out in
// full; group 4: an integer or a dotted section number ("14.1", read "чотирнадцять
// крапка один") after it; group 5: more integers of a list after it
// ("статтями 59, 60", "у статтях 111 та 113"); group 6: a Roman numeral
// after it. A number that goes on (a decimal, a range) stays for later
// passes, and the abbreviation alone is expanded.
// Every abbreviation of group 2 is a key of SECTION_NOUNS; group 3 holds
// the forms of ORDINAL_SECTION_NOUNS. section_places tells where to try it.
const std::string& SECTION_PATTERN() {
  static const std::string pattern =
      joined({R"((^|[^А-Яа-яЄєІіЇїҐґA-Za-z'’]))",
              R"((?:([Сс]т|[Чч]|[Пп]п|[Пп]\.\s?[Пп]|[Пп]|[Аа]бз|[Рр]озд|[Гг]л|[Тт]абл|[Рр]ис|[Мм]ал|[Тт])\.\s*|()",
              SECTION_WORD_ALT(), R"()\s+))",
              R"((?:(\d+(?:\.\d+)*)((?:(?:\s*,\s*|\s+(?:і|й|та|або|чи)\s+)\d+(?![.,]?\d))*))",
              R"((?![.,:/]?\d|\s*[-–—]\s*\d)|([MDCLXVIХІ]{1,6})(?![A-Za-zА-Яа-яЄєІіЇїҐґ'’])|(?=\d|[MDCLXVImdclxvi])))"});
  return pattern;
}
KESTRIN_REGEX(NORMALIZE_SECTIONS_RE, compile(SECTION_PATTERN()))
KESTRIN_REGEX(SECTION_AT_START, anchored_at_start(SECTION_PATTERN()))

std::string expand_section_abbreviation(const Match& m, std::string_view before) {
  const std::string_view text_before = m.text().substr(0, m.start(2) == Match::unset ? m.start(3) : m.start(2));
  const bool abbreviated = m.matched(2);
  std::string_view word;
  Case c = Case::nom;
  const std::string_view written = abbreviated ? m[2] : m[3];
  const bool capital = is_upper_cyrillic(cp_at(written, 0));
  if (abbreviated) {
    // "п.п." and "п. п." are "пп."
    std::string key = lower_text(m[2]);
    std::erase_if(key, [](char ch) { return ch == '.' || ch == ' '; });
    if (key == "ст") {
      bool century = false;
      each(before, TRAILING_ROMAN(), [&](const Match& roman) { century = valid_roman(roman[1]); });
      if (century) return std::string(m.str());
    }
    word = noun_word(SECTION_NOUNS, key);
    if (word.empty()) return std::string(m.str());
    // After a number "т." is tonnes; "т." reads as a volume before its number only.
    if (key == "т" && (ends_with_number(text_before) || !m.matched(4))) return std::string(m.str());
    // A section right after another one and its number is that one's
    // genitive: "п. 6 ч. 2 ст. 115".
    const bool chained = before.size() < m.start() &&
                         before.find_first_not_of(" \t0123456789.") == std::string_view::npos;
    const std::optional<Case> coordinated =
        chained || noun_case_after(text_before) ? std::nullopt : coordinated_section_case(text_before, key);
    c = chained ? Case::gen : coordinated ? *coordinated : case_before_noun(text_before, gender_of(word));
  } else {
    const std::optional<SectionWord> section = section_word(m[3], text_before);
    if (!section) return std::string(m.str());
    word = section->noun;
    c = section->grammatical_case;
  }
  std::optional<std::uint64_t> number;
  const bool dotted = m[4].find('.') != std::string_view::npos;
  if (m.matched(4) && !dotted) number = parse_digits(m[4]);
  if (m.matched(6)) number = roman_number(m[6]);
  const bool ordinal = number && *number > 0 && takes_ordinal(word);
  const std::string_view list = m.matched(5) ? m[5] : std::string_view();
  if (!abbreviated && !ordinal && !dotted) return std::string(m.str());
  std::string out(m[1]);
  out += abbreviated ? written_like(word_form(word, c), capital) : std::string(written);
  out += ' ';
  if (ordinal) {
    // every number of a list is a singular ordinal in the noun's case
    const std::string_view form = ordinal_form(c, gender_of(word), false);
    out += ordinal_words(*number, form);
    std::size_t at = 0;
    each(list, LIST_NUMBER(), [&](const Match& item) {
      out.append(list.substr(at, item.start() - at));
      out += ordinal_words(parse_u64(item.str()), form);
      at = item.end();
    });
  } else {
    // the numbers of a list after a label are left to the number readings
    out += dotted ? read_dotted(m[4]) : std::string(m[4]);
    out += list;
    out += m[6];
  }
  return out;
}

namespace {

// A character the section pattern's context group refuses: a letter or an
// apostrophe.
bool is_section_word_char(char32_t c) {
  return is_ukrainian_letter(c) || is_ascii_letter(c) || c == U'\'' || c == U'’';
}

// The start of the run of letters and apostrophes that ends at `end`; npos
// when it holds more than `most` characters.
std::size_t word_start(std::string_view text, std::size_t end, std::size_t most = std::string_view::npos) {
  for (std::size_t letters = 0; end > 0 && is_section_word_char(cp_before(text, end)); ++letters) {
    if (letters == most) return std::string_view::npos;
    end = character_before(text, end);
  }
  return end;
}


// What the section pattern reads after its word: digits, white space, the
// marks of a number, a list or a range, the letters of the conjunctions of a
// list (і, й, та, або, чи), of a Roman numeral and of "п. п.".
bool is_section_tail_char(char32_t c) {
  if (c < 0x80) return is_ascii_digit(c) || is_space_byte(static_cast<unsigned char>(c)) ||
                       std::string_view(".,:/-MDCLXVImdclxvi").find(static_cast<char>(c)) != std::string_view::npos;
  return std::u32string_view(U"–—ійтабочиХІПп").find(c) != std::u32string_view::npos;
}

// The end of the window of a place whose word ends at `end`: the pattern
// reads on over its tail and at most one character past it (two, to spare).
std::size_t section_window_end(std::string_view text, std::size_t end) {
  return after_characters(text, skip_while(text, end, is_section_tail_char), 2);
}

// The parts of the forms of ORDINAL_SECTION_NOUNS that every form of a noun
// holds after its first letter (стат -> "тат"), two Cyrillic letters at
// least, found by their first two.
struct SectionStems {
  std::vector<std::string> stems;
  WordStarts starts;  // of the words whose stem follows a first letter of two bytes
};

const SectionStems& SECTION_STEMS() {
  static const SectionStems stems = [] {
    std::vector<std::string> out;
    for (std::string_view noun : ORDINAL_SECTION_NOUNS) {
      const WordForms* forms = forms_of(noun);
      if (!forms) throw InternalError("abbreviation forms: no row for " + std::string(noun));
      std::string_view common = noun;
      for (const auto* row : {&forms->singular, &forms->plural}) {
        for (std::string_view form : *row) {
          std::size_t n = 0;
          while (n < common.size() && n < form.size() && common[n] == form[n]) ++n;
          while (n > 0 && n < common.size() && (static_cast<unsigned char>(common[n]) & 0xC0) == 0x80) --n;
          common = common.substr(0, n);
        }
      }
      std::size_t first = 0;
      if (!common.empty()) next_cp(common, first);
      const std::string_view stem = common.substr(first);
      if (stem.size() < 4 || first != 2 || (static_cast<unsigned char>(noun[0]) & 0xFE) != 0xD0 ||
          (static_cast<unsigned char>(capitalize_first_letter(noun)[0]) & 0xFE) != 0xD0)
        throw InternalError("section nouns: no Cyrillic first letter and stem of two letters for " + std::string(noun));
      out.emplace_back(stem);
    }
    WordStarts starts(std::vector<std::string_view>(out.begin(), out.end()), 2);
    return SectionStems{std::move(out), std::move(starts)};
  }();
  return stems;
}

// Where the section pattern may match: before each abbreviation of
// SECTION_NOUNS that a full stop follows, and before each word that holds a
// stem of a section noun and white space follows; only where no letter
// stands before it (the pattern's context group), the match starting one
// character earlier.
std::vector<Place> section_places(std::string_view text) {
  std::vector<Place> places;
  const auto add = [&](std::size_t word, std::size_t end) {
    places.push_back({word == 0 ? 0 : character_before(text, word), section_window_end(text, end)});
  };
  for (std::size_t stop = text.find('.'); stop != std::string_view::npos; stop = text.find('.', stop + 1)) {
    // the longest abbreviation has four letters: a longer word is no key
    const std::size_t word = word_start(text, stop, 5);
    if (word == stop || word == std::string_view::npos) continue;
    // the key: the word with its first letter in lower case
    std::size_t first = word;
    std::string key;
    append_cp(key, lower_cp(next_cp(text, first)));
    key += text.substr(first, stop - first);
    if (!noun_word(SECTION_NOUNS, key).empty()) add(word, stop);
  }
  const SectionStems& stems = SECTION_STEMS();
  // A written-out section opens a word with a letter of two bytes, its stem right after it.
  for (std::size_t word = stems.starts.next(text, 0); word < text.size(); word = stems.starts.next(text, word + 1)) {
    if (word > 0 && is_section_word_char(cp_before(text, word))) continue;
    const std::size_t at = word + 2;
    for (const std::string& stem : stems.stems) {
      if (text.substr(at, stem.size()) != stem) continue;
      const std::size_t end = skip_while(text, at, is_section_word_char);
      if (end < text.size() && is_space_byte(static_cast<unsigned char>(text[end]))) add(word, end);
      break;
    }
  }
  return places;
}

}  // namespace

std::string normalize_sections(std::string_view text) {
  return sub_at_places(text, SECTION_AT_START(), section_places(text),
                       [](const Match& m, std::string_view before, std::string& out) {
                         out += expand_section_abbreviation(m, before);
                       });
}


// ------------------------------------------------------------ known acronyms

namespace {

const readers::LookupMap<std::string_view, std::string_view>& ACRONYM_EXPANSIONS() {
  static const readers::LookupMap<std::string_view, std::string_view> map = [] {
    readers::LookupMap<std::string_view, std::string_view>::Map out;
    for (const auto& [acronym, expansion] : lexicon::ACRONYMS()) out.emplace(acronym, expansion);
    return readers::LookupMap<std::string_view, std::string_view>(std::move(out));
  }();
  return map;
}

// An acronym with no Ukrainian letter right before or after it. The letter
// test before it looks back rather than taking the character, so the scan
// can start at the acronym's own first letter.
KESTRIN_REGEX(KNOWN_ACRONYM, compile("(?<![А-Яа-яЄєІіЇїҐґ])((?:" + ACRONYM_ALT() +
                                     ")(?![А-Яа-яЄєІіЇїҐґ]))"))

// The last character of the text that is not white space; 0 when there is
// none.
char32_t last_visible(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0) {
    std::size_t at = end - 1;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    std::size_t next = at;
    const char32_t c = next_cp(text, next);
    if (!is_white_space(c)) return c;
    end = at;
  }
  return 0;
}

// The words right before `end`, last first, at most `count`; a word is a
// run of letters and apostrophes, hyphens joining its parts.
std::vector<std::string_view> words_before(std::string_view text, std::size_t end, std::size_t count) {
  std::vector<std::string_view> words;
  while (words.size() < count && end > 0) {
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    const std::string_view word = last_word(text.substr(0, end));
    if (word.empty()) break;
    words.push_back(word);
    end -= word.size();
  }
  return words;
}

// Short words a full name may hold that its acronym leaves out.
bool is_linking_word(std::string_view word) {
  static constexpr std::string_view WORDS[] = {"з", "із", "зі", "і", "й", "та", "у", "в", "на", "до", "по", "для"};
  const std::string lower = lower_text(word);
  for (std::string_view w : WORDS)
    if (w == lower) return true;
  return false;
}

// "… багатоквартирних будинків (ОСББ)": the acronym in parentheses right
// after the words whose initials it is (linking words left out) only names
// them again; it is read letter by letter.
bool follows_its_full_form(std::string_view text, std::size_t start, std::string_view acronym) {
  const std::size_t letters = letter_names(acronym).size();
  if (start == 0 || text[start - 1] != '(' || letters < 2) return false;
  if (text.size() <= start + acronym.size() || text[start + acronym.size()] != ')') return false;
  std::vector<std::string_view> words = words_before(text, start - 1, 2 * letters);
  std::erase_if(words, is_linking_word);
  if (words.size() < letters) return false;
  std::size_t at = 0;
  for (std::size_t k = letters; k-- > 0;) {
    std::size_t i = 0;
    const char32_t initial = upper_letter(lower_cp(next_cp(words[k], i)));
    if (initial != next_cp(acronym, at)) return false;
  }
  return true;
}

// An ordinal numeral ("тринадцятому", "першого"): it names a year or an
// item left out ("у 2013-му НБУ"), never agrees with a name as an adjective.
bool is_ordinal_word(std::string_view lower) {
  static constexpr std::string_view ENDINGS[] = {"ого", "ому", "ий", "ій", "ої", "ою", "ої", "им", "их", "ими", "у", "а", "е", "і"};
  static constexpr std::string_view STEMS[] = {"перш", "друг", "трет", "четверт", "п'ят", "шост", "сьом", "восьм",
                                               "дев'ят", "десят", "дцят", "сорок", "сот", "тисячн", "мільйонн"};
  for (std::string_view ending : ENDINGS) {
    if (!lower.ends_with(ending)) continue;
    const std::string_view stem = lower.substr(0, lower.size() - ending.size());
    for (std::string_view s : STEMS)
      if (stem.ends_with(s)) return true;
  }
  return false;
}

bool ends_with_any(std::string_view word, std::initializer_list<std::string_view> endings) {
  for (std::string_view e : endings)
    if (word.ends_with(e)) return true;
  return false;
}

// Words that are never the noun a name depends on: conjunctions, pronouns,
// particles, adverbs of time and degree, and the nouns of a time adverbial
// ("12 січня НБУ", "цього року МВФ").
bool is_function_word(std::string_view lower) {
  static constexpr std::string_view WORDS[] = {
      "і",     "й",      "та",     "а",       "але",    "або",    "чи",     "що",     "як",      "це",
      "цей",   "ця",     "ці",     "той",     "ті",     "тих",    "його",   "її",     "їх",      "які",
      "який",  "яка",    "яке",    "якого",   "яких",   "також",  "тому",   "коли",   "де",      "ще",
      "вже",   "лише",   "навіть", "саме",    "тобто",  "зокрема", "ні",    "не",     "так",     "бо",
      "адже",  "хоча",   "ніж",    "аніж",    "проте",  "однак",  "тоді",   "потім",  "зараз",   "нині",
      "сьогодні", "вчора", "ж",   "же",      "б",      "би",     "вона",   "він",    "воно",    "вони",
      "ми",    "ви",     "я",      "ти",      "хто",    "усі",    "всі",    "весь",   "вся",     "все",
      "свої",  "свій",   "своя",   "своє",    "кожен",  "кожна",  "багато", "мало",   "більше",  "менше",
      "тільки", "ось",   "от",     "ніби",    "наче",   "мов",    "немов",  "чому",   "тут",     "там",
      "разом", "щоб",    "якщо",   "хай",     "нехай",  "оскільки", "поки", "доки",   "відтак",  "отже",
      "власне", "переважно", "насамперед", "особливо", "зазвичай", "ніколи", "завжди", "тепер", "аби",
      "щоби",  "ані",    "січня",  "лютого",  "березня", "квітня", "травня", "червня", "липня",  "серпня",
      "вересня", "жовтня", "листопада", "грудня", "року", "тижня", "місяця", "дня", "ранку", "вечора",
      "ночі", "кварталу", "півріччя", "разу",
  };
  for (std::string_view w : WORDS)
    if (w == lower) return true;
  return false;
}

// A noun a name can follow as its possessor ("даними ВООЗ", "Асамблеєю ООН",
// "наказ МОН"), for a word the dictionary does not know: a word of three or
// more letters that no function word, no adjective ending and no ending of a
// verb or an adverb marks otherwise.
bool is_owner_noun(std::string_view word) {
  const std::string lower = lower_text(word);
  std::size_t letters = 0;
  for (std::size_t i = 0; i < lower.size(); ++letters) next_cp(lower, i);
  if (letters < 3 || is_function_word(lower)) return false;
  // another acronym is no noun of its own ("НБУ НБУ")
  bool capitals = true;
  for (std::size_t i = 0; i < word.size() && capitals;) capitals = is_upper_cyrillic(next_cp(word, i));
  if (capitals) return false;
  // nouns that decline as adjectives
  for (std::string_view noun : {"дані", "даних", "даним", "даними", "учені", "учених", "вчені", "вчених"})
    if (lower == noun) return true;
  if (ends_with_any(lower, {"ого", "ому", "ього", "ьому", "ий", "ими", "их", "им", "ська", "цька", "зька", "ське",
                            "цьке", "зьке", "ські", "цькі", "зькі", "нна", "льна", "вна", "чна", "нне", "льне",
                            "вне", "чне"}))
    return false;
  return !ends_with_any(lower, {"ти", "ть", "ться", "ся", "сь", "ла", "ло", "ли", "ав", "ив", "ув", "яв",
                                "но", "то", "ко", "є"});
}

// A past form that shows a gender or the plural ("зафіксував", "закликала",
// "звільнили").
bool is_marked_past(std::string_view lower) {
  return ends_with_any(lower, {"ав", "ив", "ів", "ув", "яв", "їв", "вся", "ла", "лася", "ло", "лося", "ли", "лися"});
}

// A plural verb form ("звільнили", "контролюють").
bool is_plural_verb(std::string_view lower) {
  return ends_with_any(lower, {"ли", "лися", "ють", "ять", "уть", "ються", "яться", "ать"});
}

// A verb right after a name that agrees with its head makes the name its
// subject ("НБУ зафіксував", "ООН закликала", "МОН рекомендувало", "ЗСУ
// звільнили"): a past form of the head's gender or number, or a present one
// of its number.
bool is_agreeing_verb(std::string_view word, Gender gender, bool plural) {
  if (word.empty() || is_upper_cyrillic(cp_at(word, 0))) return false;
  const std::string lower = lower_text(word);
  if (lower == "було") return false;  // the auxiliary of an impersonal form: "було створено"
  if (plural) return is_plural_verb(lower);
  if (ends_with_any(lower, {"є", "ить", "їть", "ється", "иться", "їться"}) || lower == "буде" ||
      lower == "може" || lower == "хоче")
    return true;
  switch (gender) {
    case Gender::masculine:
      return ends_with_any(lower, {"ав", "ив", "ів", "ув", "яв", "їв", "вся"}) && lower.size() > 6;
    case Gender::feminine:
      return ends_with_any(lower, {"ла", "лася"});
    default:
      return ends_with_any(lower, {"ло", "лося"});
  }
}

// A passive participle ("ратифікована", "затверджений", "установлені"):
// the name after it is its agent, in the instrumental.
bool is_passive_participle(std::string_view lower) {
  return ends_with_any(lower, {"аний", "ана", "ане", "ані", "яний", "яна", "яне", "яні", "ений", "ена", "ене",
                               "ені", "єний", "єна", "єне", "єні"}) &&
         lower.size() > 12;  // seven letters or more: no short noun in -ана, -ені
}

bool is_coordinating(std::string_view lower) {
  return lower == "і" || lower == "й" || lower == "та" || lower == "або" || lower == "чи";
}

// The first word of `after` past white space (letters, apostrophes, hyphens).
std::string_view first_word(std::string_view after) {
  std::size_t start = 0;
  while (start < after.size() && (after[start] == ' ' || after[start] == '\t')) ++start;
  std::size_t end = start;
  while (end < after.size()) {
    std::size_t next = end;
    const char32_t c = next_cp(after, next);
    if (!is_ukrainian_letter(c) && c != U'\'' && c != U'’' && c != U'-') break;
    end = next;
  }
  return after.substr(start, end - start);
}

// --- what the words around an acronym say (data/lexicon/acronym_context.tsv)

enum AcronymRole : std::uint8_t {
  DATIVE = 1,      // a verb whose recipient an acronym right after it is
  DIRECTION = 2,   // a verb of motion or sending: у, в, на take the accusative
  GIVING = 4,      // a noun of giving: an acronym of persons after it is the recipient
  ONE = 8,         // a noun of one person's paper or status: an acronym of persons is singular
  PERSONS = 16,    // an acronym naming a class of persons
  DOMAIN = 32,     // an acronym expanded only beside a word of its meaning
};

std::uint8_t role_bits(std::string_view roles) {
  static constexpr std::pair<std::string_view, AcronymRole> NAMES[] = {
      {"dative", DATIVE}, {"direction", DIRECTION}, {"giving", GIVING},
      {"one", ONE},       {"persons", PERSONS},     {"domain", DOMAIN}};
  std::uint8_t bits = 0;
  for (std::size_t start = 0; start < roles.size();) {
    std::size_t end = roles.find(' ', start);
    if (end == std::string_view::npos) end = roles.size();
    const std::string_view name = roles.substr(start, end - start);
    const auto* found = std::ranges::find(NAMES, name, &std::pair<std::string_view, AcronymRole>::first);
    if (found == std::end(NAMES)) throw InternalError("acronym context table: unknown role " + quoted(name));
    bits |= found->second;
    start = end + 1;
  }
  return bits;
}

struct ContextWord {
  std::string_view start;  // lower case: the start of every form
  std::uint8_t roles;
};

// The rows of the table that name words, as starts of word forms.
const std::vector<ContextWord>& CONTEXT_WORDS() {
  static const std::vector<ContextWord> words = [] {
    std::vector<ContextWord> out;
    for (const AcronymCue& cue : lexicon::ACRONYM_CONTEXT()) {
      if (lower_text(cue.word) == cue.word) out.push_back({cue.word, role_bits(cue.roles)});
    }
    return out;
  }();
  return words;
}

// The rows of the table that name acronyms.
const readers::LookupMap<std::string_view, const AcronymCue*>& CONTEXT_ACRONYMS() {
  static const readers::LookupMap<std::string_view, const AcronymCue*> map = [] {
    readers::LookupMap<std::string_view, const AcronymCue*>::Map out;
    for (const AcronymCue& cue : lexicon::ACRONYM_CONTEXT()) {
      if (lower_text(cue.word) != cue.word) out.emplace(cue.word, &cue);
    }
    return readers::LookupMap<std::string_view, const AcronymCue*>(std::move(out));
  }();
  return map;
}

// The roles of a word: of every row whose start it has, those of a verb
// (dative, direction) where the dictionary reads it as a verb form, those
// of a noun (giving, one, and direction: "вступу в НАТО") where it reads it
// as a noun.
std::uint8_t word_roles(std::string_view word) {
  const std::string lower = lower_text(word);
  std::uint8_t found = 0;
  for (const ContextWord& row : CONTEXT_WORDS()) {
    if (lower.starts_with(row.start)) found |= row.roles;
  }
  if (found == 0) return 0;
  std::uint8_t roles = 0;
  if ((found & (DATIVE | DIRECTION)) && is_verb_form(lower)) roles |= found & (DATIVE | DIRECTION);
  if ((found & (GIVING | ONE | DIRECTION)) && dictionary_readings(lower).has(PartOfSpeech::noun))
    roles |= found & (GIVING | ONE | DIRECTION);
  return roles;
}

std::uint8_t acronym_roles(std::string_view acronym) {
  const AcronymCue* const* cue = CONTEXT_ACRONYMS().find(acronym);
  return cue ? role_bits((*cue)->roles) : 0;
}

// An acronym of more than one meaning stands for its lexicon's one only in
// a text that holds a word starting as one of its cues.
bool has_domain_cue(std::string_view acronym, std::string_view text) {
  const AcronymCue* const* cue = CONTEXT_ACRONYMS().find(acronym);
  if (!cue) return true;
  const std::string lower = lower_text(text);
  for (std::size_t start = 0; start < (*cue)->cues.size();) {
    std::size_t end = (*cue)->cues.find(' ', start);
    if (end == std::string_view::npos) end = (*cue)->cues.size();
    const std::string_view stem = (*cue)->cues.substr(start, end - start);
    for (std::size_t at = lower.find(stem); at != std::string::npos; at = lower.find(stem, at + 1)) {
      if (at == 0 || !is_word_letter(cp_before(lower, at))) return true;
    }
    start = end + 1;
  }
  return false;
}

// Whether a word of motion or sending leads to `end` in its clause: the
// nearest verb at most four words back, or a noun of motion before it
// ("вступу України в").
bool direction_before(std::string_view text, std::size_t end) {
  for (std::string_view word : words_before(text, end, 4)) {
    if (word_roles(word) & DIRECTION) return true;
    if (is_verb_form(lower_text(word))) return false;
  }
  return false;
}

// How a word can be read as a noun (its last part after a hyphen:
// "телеграм-канал"): the cases it can stand in, and the numbers of its
// nominative readings. Nothing when the dictionary does not know it as a
// word that declines or conjugates, no cases when it knows it as an
// adjective or a verb only. A noun that declines as an adjective ("даними")
// is a noun, and so is an adjective that cannot agree with the acronym
// after it (`gender`, `plural`): "Слідчі НПУ".
struct NounCases {
  CaseSet cases = 0;
  bool singular_subject = false, plural_subject = false;
};

std::optional<NounCases> noun_cases(std::string_view word, Gender gender, bool plural) {
  const std::size_t hyphen = word.rfind('-');
  const std::string lower = lower_text(hyphen == std::string_view::npos ? word : word.substr(hyphen + 1));
  const WordReadings readings = dictionary_readings(lower);
  if (std::all_of(readings.begin(), readings.end(), [](const WordReading& r) { return r.pos == PartOfSpeech::other; }))
    return std::nullopt;
  bool adjectival = false;
  for (std::string_view noun : {"дані", "даних", "даним", "даними", "учені", "учених", "вчені", "вчених"})
    adjectival = adjectival || lower == noun;
  const bool participle = readings.any([](const WordReading& r) { return r.verb == VerbForm::participle; });
  if (!adjectival && !participle && !readings.has(PartOfSpeech::noun) && readings.has(PartOfSpeech::adjective)) {
    adjectival = std::none_of(readings.begin(), readings.end(), [&](const WordReading& r) {
      return r.pos == PartOfSpeech::adjective && r.plural == plural && (plural || r.gender == gender);
    });
  }
  NounCases out;
  for (const WordReading& r : readings) {
    if (r.pos != PartOfSpeech::noun && !(adjectival && r.pos == PartOfSpeech::adjective)) continue;
    out.cases |= r.cases;
    if (r.cases & case_bit(Case::nom)) (r.plural ? out.plural_subject : out.singular_subject) = true;
  }
  return out;
}

// The cases of the noun or adjective `word` when they are one (an animate
// plural's genitive and accusative count as the genitive): the case an item
// coordinated with it shares.
std::optional<Case> single_case(std::string_view word) {
  CaseSet cases = 0;
  for (const WordReading& r : dictionary_readings(word)) {
    if (r.pos == PartOfSpeech::noun || r.pos == PartOfSpeech::adjective) cases |= r.cases;
  }
  if (cases == (case_bit(Case::gen) | case_bit(Case::acc))) return Case::gen;
  for (Case c : {Case::nom, Case::gen, Case::dat, Case::acc, Case::ins, Case::loc}) {
    if (cases == case_bit(c)) return c;
  }
  return std::nullopt;
}

// The form of the name an acronym stands for: its case and number.
struct AcronymForm {
  Case grammatical_case = Case::nom;
  bool plural = false;
};

struct AcronymHead {
  const WordForms& forms;
  std::uint8_t roles;  // the acronym's own roles (persons)
};

AcronymForm acronym_form(std::string_view before, std::string_view after, const AcronymHead& head);

// "НБУ та ЗСУ", "адміністрацій (ОВА) та ДСНС": the item before the
// conjunction (past an acronym in brackets) decides the case.
std::optional<AcronymForm> coordinated_form(std::string_view ahead, bool plural) {
  std::size_t end = ahead.size();
  while (end > 0 && (ahead[end - 1] == ' ' || ahead[end - 1] == '\t')) --end;
  if (end > 0 && ahead[end - 1] == ')') {
    const std::size_t open = ahead.rfind('(', end - 1);
    if (open != std::string_view::npos) {
      end = open;
      while (end > 0 && (ahead[end - 1] == ' ' || ahead[end - 1] == '\t')) --end;
    }
  }
  std::size_t start = end;
  while (start > 0 && is_upper_cyrillic(cp_before(ahead, start))) {
    std::size_t at = start - 1;
    while (at > 0 && (static_cast<unsigned char>(ahead[at]) & 0xC0) == 0x80) --at;
    start = at;
  }
  const std::string_view other = ahead.substr(start, end - start);
  if (!other.empty()) {
    if (const std::string_view* expansion = ACRONYM_EXPANSIONS().find(other)) {
      if (const WordForms* other_forms = readers::ABBREVIATION_FORMS().find(*expansion)) {
        const AcronymForm form =
            acronym_form(ahead.substr(0, start), ahead.substr(end), {*other_forms, acronym_roles(other)});
        return AcronymForm{form.grammatical_case, plural};
      }
    }
    return std::nullopt;
  }
  if (const std::optional<Case> c = single_case(last_word(ahead.substr(0, end)))) return AcronymForm{*c, plural};
  return std::nullopt;
}

// The case and number of the name an acronym stands for, from the words
// around it:
// - an adjective before it ("Калуської РДА" -> genitive, "у Київській ОВА" ->
//   locative; an ordinal numeral is no such adjective);
// - the governing word before it: "у НБУ" -> locative, but after a verb of
//   motion or sending in the clause "у", "в" take the accusative ("пішов у
//   ЗСУ", "звернутися в ЦНАП"), and "на" takes it always ("кошти на ЗСУ");
//   "з" is "out of" after such a verb (the genitive), else "with" (the
//   instrumental);
// - a verb of giving right before it: the dative ("Передали ЗСУ"); any
//   other verb whose form cannot agree with it: its object, the accusative
//   ("очолив ДСНС");
// - a noun right before it: its possessor, the genitive ("Рішення НБУ", "у
//   повідомленні МВФ"), or the recipient of a noun of giving ("виплати
//   ВПО"), unless a verb after it makes the acronym the subject ("У четвер
//   НБУ встановив");
// - a verb after it that agrees with it: the subject, the nominative;
// - the item it is coordinated with ("НБУ та ЗСУ": the same case);
// else the nominative. An acronym of persons (ВПО) is plural unless a noun
// of one person's paper or a singular adjective names one.
AcronymForm acronym_form(std::string_view before, std::string_view after, const AcronymHead& head) {
  const WordForms& forms = head.forms;
  const std::string_view word = last_word(before);
  const std::string lower = lower_text(word);
  const bool persons = (head.roles & PERSONS) != 0;
  bool plural = forms.plural_only || persons;
  const auto adjective_stem = [&](std::size_t ending) {
    const std::string_view stem = std::string_view(lower).substr(0, lower.size() - ending);
    return stem.ends_with("ськ") || stem.ends_with("цьк") || stem.ends_with("зьк") || stem.ends_with("н");
  };
  const auto is_adjective = [&](bool as_plural) {
    if (as_plural) return lower.ends_with("их") || lower.ends_with("ими") || lower.ends_with("іх");
    if (forms.gender == Gender::feminine) {
      return lower.ends_with("ої") || ((lower.ends_with("ою") || lower.ends_with("ій")) && adjective_stem(4)) ||
             ((lower.ends_with("у") || lower.ends_with("ю")) && adjective_stem(2));
    }
    return lower.ends_with("ого") || lower.ends_with("ього") || lower.ends_with("ому") ||
           lower.ends_with("ьому") || (lower.ends_with("им") && adjective_stem(4));
  };
  const std::string_view ahead = before.substr(0, before.size() - (before.size() - before.rfind(word)));
  // "Кожна ВПО": a singular adjective of the acronym's gender names one person.
  if (persons) {
    const WordReadings readings = dictionary_readings(lower);
    const auto agrees = [&](bool as_plural) {
      return readings.any([&](const WordReading& r) {
        return r.pos == PartOfSpeech::adjective && r.plural == as_plural && (as_plural || r.gender == forms.gender);
      });
    };
    if (agrees(false) && !agrees(true)) plural = false;
  }
  if (!is_ordinal_word(lower)) {
    for (const bool as_plural : {plural, !plural}) {
      if (as_plural != plural && !persons) continue;  // only an acronym of persons has both numbers
      if (!is_adjective(as_plural)) continue;
      const bool locative = noun_case_after(ahead).value_or(Case::loc) != Case::dat;
      if (const std::optional<Case> c = adjective_case(word, forms.gender, as_plural, locative))
        return {*c, as_plural};
    }
  }
  const std::optional<Governor> governor = governor_before(before);
  if (governor && governor->size > 0 && governor->cue != Cue::verb) {
    const Case c = noun_case_after(before).value_or(Case::nom);
    const std::size_t preposition = static_cast<std::size_t>(word.data() - before.data());
    if (c == Case::loc &&
        (lower == "на" || ((lower == "у" || lower == "в") && direction_before(before, preposition))))
      return {Case::acc, plural};
    // "з": out of after a verb of motion ("повернувся з ЗСУ"), else with
    // ("співпраця з МВФ").
    if (lower == "з" || lower == "із" || lower == "зі")
      return {direction_before(before, preposition) ? Case::gen : Case::ins, plural};
    return {c, plural};
  }
  if (word.empty()) return {Case::nom, plural};
  // Only white space, at least one character of it, between the word and the acronym.
  const std::size_t gap = before.size() - (before.rfind(word) + word.size());
  const bool next_to = gap > 0 && before.substr(before.size() - gap).find_first_not_of(" \t") == std::string_view::npos;
  const std::string_view verb_after = first_word(after);
  if (next_to && !is_function_word(lower)) {
    const std::uint8_t roles = word_roles(word);
    // A singular form of a verb of giving or telling that agrees with the
    // acronym has it as its subject, not its recipient, where the form is a
    // past of its gender ("чи сплатило ТОВ") or opens its clause ("Про це
    // повідомляє ДСНС"); a plural one is impersonal ("Передали ЗСУ").
    const auto opens_clause = [&] {
      const std::size_t verb_start = static_cast<std::size_t>(word.data() - before.data());
      for (std::string_view earlier : words_before(before, verb_start, 4)) {
        const std::string earlier_lower = lower_text(earlier);
        if (!is_function_word(earlier_lower) && earlier_lower != "про") return false;
      }
      return true;
    };
    // "Уряд заплатив МВФ": a noun in the nominative right before the verb
    // is its subject already; the acronym after it is the recipient.
    const auto named_subject = [&] {
      const std::size_t verb_start = static_cast<std::size_t>(word.data() - before.data());
      const std::vector<std::string_view> earlier = words_before(before, verb_start, 1);
      if (earlier.empty()) return false;
      const WordReadings readings = dictionary_readings(lower_text(earlier.front()));
      return readings.all([](const WordReading& r) {
               return r.pos == PartOfSpeech::noun;
             }) && readings.any([](const WordReading& r) {
               return !r.plural && (r.cases & case_bit(Case::nom));
             });
    };
    const bool inverted_subject = !plural && !is_plural_verb(lower) && is_agreeing_verb(word, forms.gender, false) &&
                                  (is_marked_past(lower) || opens_clause()) && !named_subject();
    if ((roles & DATIVE) && !inverted_subject) return {Case::dat, plural};
    if (persons && (roles & GIVING)) return {Case::dat, true};
    // A verb right before it has the acronym as its object, in the
    // accusative, unless its form agrees with it as with an inverted subject
    // ("повідомляє ДСНС"): an infinitive, an imperative, an impersonal or
    // adverbial form, a form of another gender or number ("очолив ДСНС",
    // "Секвенувавши ДНК").
    if (const WordReadings readings = dictionary_readings(lower); readings.has(PartOfSpeech::verb)) {
      const bool finite = readings.any([](const WordReading& r) {
        return r.pos == PartOfSpeech::verb && (r.verb == VerbForm::finite || r.verb == VerbForm::past);
      });
      if (!readings.has(PartOfSpeech::noun) && !readings.has(PartOfSpeech::adjective) &&
          !(finite && is_agreeing_verb(word, forms.gender, plural)))
        return {Case::acc, plural};
    }
    const std::optional<NounCases> noun = noun_cases(word, forms.gender, plural);
    if (noun ? noun->cases != 0 : is_owner_noun(word)) {
      if (persons && (roles & ONE)) plural = false;
      if (!is_agreeing_verb(verb_after, forms.gender, plural)) return {Case::gen, plural};
      // A verb after agrees with the acronym: it is the subject where the
      // noun before cannot be one, being in a prepositional phrase ("У
      // четвер НБУ встановив"), of another number than the verb ("У ті роки
      // МОН рекомендувало") or in an oblique case before a past form of the
      // acronym's gender ("За підсумками засідання НБУ зафіксував"); before
      // a present form the noun in an oblique case keeps it as its genitive
      // ("У повідомленні МВФ зазначається").
      const CaseSet direct = case_bit(Case::nom) | case_bit(Case::acc);
      const bool oblique = noun && (noun->cases & direct) == 0;
      const std::optional<Governor> noun_governor = governor_before(ahead);
      const bool prepositional = noun_governor && noun_governor->size > 0 && noun_governor->cue != Cue::verb;
      const std::string verb = lower_text(verb_after);
      if (oblique && !is_marked_past(verb)) return {Case::gen, plural};
      const bool noun_subject = noun && (is_plural_verb(verb) ? noun->plural_subject : noun->singular_subject);
      if (!prepositional && !oblique && noun_subject) return {Case::gen, plural};
      return {Case::nom, plural};
    }
  }
  if (is_agreeing_verb(verb_after, forms.gender, plural)) return {Case::nom, plural};
  if (is_coordinating(lower)) return coordinated_form(ahead, plural).value_or(AcronymForm{Case::nom, plural});
  if (next_to && is_passive_participle(lower)) return {Case::ins, plural};
  return {Case::nom, plural};
}

// The expansion without its last word when the text goes on with that very
// word ("МОН України" -> "міністерства освіти і науки України", not "…
// України України").
std::string_view without_repeated_end(std::string_view words, std::string_view after) {
  const std::size_t space = words.rfind(' ');
  if (space == std::string_view::npos) return words;
  const std::string_view last = words.substr(space + 1);
  return first_word(after) == last ? words.substr(0, space) : words;
}

// "ВООЗ", "НАТО": an acronym that opens with a consonant and a vowel is said
// as a word; one that opens with a vowel or two consonants ("ОСББ", "ОВА")
// letter by letter.
bool said_as_word(std::string_view acronym) {
  std::size_t at = 0;
  const char32_t first = next_cp(acronym, at);
  return at < acronym.size() && !is_ukrainian_vowel(first) && is_ukrainian_vowel(next_cp(acronym, at));
}

// An acronym at the start of a sentence takes a capital.
void expand_acronym(const Match& m, std::string& out) {
  const std::string_view* expansion = ACRONYM_EXPANSIONS().find(m[1]);
  if (!expansion) {
    out.append(m.str());
    return;
  }
  const std::string_view text = m.text();
  const std::string_view before = text.substr(0, m.start());
  const std::string_view after = text.substr(m.end());
  if (follows_its_full_form(text, m.start(), m[1])) {
    if (said_as_word(m[1])) {
      out.append(m[1]);
    } else {
      append_letter_names(out, m[1]);
    }
    return;
  }
  // "ІТ-галузі": the first part of a compound word is no name of its own;
  // and an acronym of several meanings away from a word of its lexicon's
  // one is no such name either. Both are spelled later, or kept as written.
  const std::uint8_t roles = acronym_roles(m[1]);
  const bool compound = after.size() > 1 && after[0] == '-' && is_ukrainian_letter(cp_at(after, 1));
  // The cue is looked for in the neighbourhood of the acronym.
  const std::string_view near =
      text.substr(m.start() - last_part(before).size(), last_part(before).size() + m.str().size() + first_part(after).size());
  if (compound || ((roles & DOMAIN) && !has_domain_cue(m[1], near))) {
    out.append(m.str());
    return;
  }
  std::string_view words = *expansion;
  if (const WordForms* forms = readers::ABBREVIATION_FORMS().find(words)) {
    // The verb after a repeated last word ("МОН України рекомендувало").
    std::string_view rest = after;
    const std::size_t space = words.rfind(' ');
    if (space != std::string_view::npos && first_word(after) == words.substr(space + 1))
      rest = after.substr(after.find(words.substr(space + 1)) + words.size() - space - 1);
    const AcronymForm form = acronym_form(before, rest, {*forms, roles});
    words = (form.plural ? forms->plural : forms->singular)[static_cast<std::size_t>(form.grammatical_case)];
  }
  words = without_repeated_end(words, after);
  const char32_t last = last_visible(before);
  if (last == 0 || last == U'.' || last == U'!' || last == U'?') {
    out.append(capitalize_first_letter(words));
  } else {
    out.append(words);
  }
}

}  // namespace

namespace {

// Whether two upper-case Ukrainian letters stand in a row in the text.
bool has_two_capitals(std::string_view text) {
  const std::bitset<65536>& pairs = CAPITAL_PAIRS();
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t at = next_capital(text, 0); at + 3 < text.size(); at = next_capital(text, at + 2)) {
    if (pairs[t[at + 2] << 8 | t[at + 3]]) return true;
  }
  return false;
}

// Whether every acronym of the table opens with two upper-case Ukrainian
// letters.
bool acronyms_open_with_two_capitals() {
  for (const auto& [acronym, expansion] : lexicon::ACRONYMS()) {
    std::size_t at = 0;
    if (acronym.size() < 4 || !is_upper_cyrillic(next_cp(acronym, at)) || !is_upper_cyrillic(next_cp(acronym, at)))
      return false;
  }
  return true;
}

}  // namespace

std::string normalize_known_acronyms(std::string_view text) {
  // Every match holds one of the acronyms as written: a text without any is
  // left as it is, for the price of one quick scan; before it, a scan for
  // the two capitals in a row that every acronym opens with.
  static const bool two_capitals = acronyms_open_with_two_capitals();
  if (two_capitals && !has_two_capitals(text)) return std::string(text);
  static const AnyOf acronyms = [] {
    std::vector<std::string> keys;
    for (const auto& [acronym, expansion] : lexicon::ACRONYMS()) keys.emplace_back(acronym);
    return AnyOf(std::move(keys));
  }();
  if (!acronyms.in(text)) return std::string(text);
  return sub(text, KNOWN_ACRONYM(), expand_acronym);
}

}  // namespace kestrin
