#include "kestrin/dictionary.hpp"

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "kestrin/embedded_lexicon.hpp"
#include "kestrin/internal_error.hpp"
#include "kestrin/text.hpp"

namespace kestrin {
namespace {

// The letters of the table, each written as one byte: its index here plus one
// (tools/build_dictionary.py writes the same string into the table's header).
constexpr std::u32string_view ALPHABET = U"'-абвгґдеєжзиіїйклмнопрстуфхцчшщьюя";
constexpr std::uint32_t VERSION = 2;
constexpr std::size_t LONGEST_WORD = 64;  // in letters; no entry comes near it
// The longest tail a lemma has after its root, in letters; the reader
// refuses a table with a longer one.
constexpr std::size_t LONGEST_TAIL = 32;
// The characters below this one are coded by a table; every letter of the
// alphabet in either case, the modifier apostrophe and the stress mark are.
constexpr char32_t CODED_BELOW = 0x500;
// The table's byte for the stress mark, which is skipped.
constexpr char SKIP = 0x7F;

std::uint32_t load32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t load16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// String i of a section of strings: its u32 offsets, then their bytes.
std::string_view string_at(const unsigned char* start, const unsigned char* bytes, std::uint32_t i) {
  const std::uint32_t from = load32(start + 4 * i);
  return {reinterpret_cast<const char*>(bytes) + from, load32(start + 4 * (i + 1)) - from};
}

// The tails of the endings (each ending, each end of one, and the empty
// tail), each with its ending's index, or -1 for a tail that is not an
// ending of its own: a form's endings are found from its last letter back,
// and the search stops at the first tail no ending has. The tails are kept
// in an open-addressed table under a hash read from the last byte back, so
// the hash of a tail one letter longer is one step from the shorter one's
// (a std::unordered_map would hash each tail whole again).
class Tails {
 public:
  static constexpr std::uint64_t EMPTY = 0xCBF29CE484222325ULL;  // the hash of the empty tail
  // The hash of `byte` followed by a tail whose hash is `hash`.
  static std::uint64_t extend(std::uint64_t hash, char byte) {
    return (hash ^ static_cast<unsigned char>(byte)) * 0x100000001B3ULL;
  }

  explicit Tails(std::size_t most) {
    std::size_t size = 16;
    while (size < 2 * most) size *= 2;
    slots_.resize(size);
    mask_ = size - 1;
  }

  // The slot of `tail` (hash `hash`): its own, or the empty one where it
  // would go.
  const std::int32_t* find(std::string_view tail, std::uint64_t hash) const {
    const Slot& slot = slots_[at(tail, hash)];
    return slot.used ? &slot.ending : nullptr;
  }
  // Adds a tail with -1 where it is missing; sets its ending where `ending`
  // is one.
  void add(std::string_view tail, std::int32_t ending) {
    std::uint64_t hash = EMPTY;
    for (std::size_t i = tail.size(); i-- > 0;) hash = extend(hash, tail[i]);
    Slot& slot = slots_[at(tail, hash)];
    if (!slot.used) slot = {hash, tail, -1, true};
    if (ending >= 0) slot.ending = ending;
  }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    std::string_view tail;
    std::int32_t ending = -1;
    bool used = false;
  };
  std::size_t at(std::string_view tail, std::uint64_t hash) const {
    std::size_t i = hash & mask_;
    while (slots_[i].used && (slots_[i].hash != hash || slots_[i].tail != tail)) i = (i + 1) & mask_;
    return i;
  }
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
};

// The sections of the table (their layout: write_table in the tool), found once.
struct Table {
  const unsigned char* readings = nullptr;   // u16 each
  const unsigned char* set_start = nullptr;  // u32, sets + 1
  const unsigned char* set_items = nullptr;  // u16 reading indexes
  const unsigned char* end_start = nullptr;  // u32, endings + 1
  const unsigned char* end_bytes = nullptr;
  const unsigned char* par_start = nullptr;  // u32, paradigms + 1
  const unsigned char* par_items = nullptr;  // (u16 ending, u16 set) pairs
  const unsigned char* tail_start = nullptr;  // u32, tails + 1
  const unsigned char* tail_bytes = nullptr;
  const unsigned char* tset_start = nullptr;  // u32, tail sets + 1
  const unsigned char* tset_items = nullptr;  // u16 tail indexes
  const unsigned char* lem_start = nullptr;   // u32, paradigms + 1
  const unsigned char* lem_bytes = nullptr;   // each paradigm's tail sets and its items' choice of them
  const unsigned char* blk_start = nullptr;  // u32, blocks + 1
  const unsigned char* root_bytes = nullptr;
  std::uint32_t endings = 0;
  std::uint32_t blocks = 0;
  Tails tails{0};
  // The first eight bytes of each block's first root, as a number that
  // orders as the bytes do (letters are never 0, and a shorter root is padded
  // with zeros): the block is found by comparing numbers.
  std::vector<std::uint64_t> head_prefixes;
  // The table's byte for each character below CODED_BELOW (letter_code):
  // one look in place of a search of the alphabet per letter.
  std::array<char, CODED_BELOW> codes{};

  std::string_view ending(std::uint32_t i) const { return string_at(end_start, end_bytes, i); }
  std::string_view tail(std::uint32_t i) const { return string_at(tail_start, tail_bytes, i); }
};

std::size_t padded(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

// The first eight bytes of a key as a number that orders as the bytes do.
std::uint64_t prefix_number(std::string_view key) {
  std::uint64_t number = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    number = number << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0U);
  }
  return number;
}

// The first root of block b (written whole: it shares nothing with a block before).
std::string_view block_head(const Table& t, std::uint32_t b) {
  const unsigned char* p = t.root_bytes + load32(t.blk_start + 4 * b);
  return {reinterpret_cast<const char*>(p + 2), p[1]};
}

void index_tails(Table& t) {
  std::size_t most = 1;
  for (std::uint32_t i = 0; i < t.endings; ++i) most += t.ending(i).size();
  t.tails = Tails(most);
  t.tails.add(std::string_view(), -1);
  for (std::uint32_t i = 0; i < t.endings; ++i) {
    const std::string_view ending = t.ending(i);
    for (std::size_t cut = 0; cut < ending.size(); ++cut) t.tails.add(ending.substr(cut), -1);
  }
  for (std::uint32_t i = 0; i < t.endings; ++i) t.tails.add(t.ending(i), static_cast<std::int32_t>(i));
}

// The table's byte for each character below CODED_BELOW, from the alphabet.
void index_codes(Table& t) {
  for (char32_t c = 0; c < CODED_BELOW; ++c) {
    const std::size_t at = ALPHABET.find(lower_cp(c));
    t.codes[c] = at == std::u32string_view::npos ? 0 : static_cast<char>(at + 1);
  }
  t.codes[U'\''] = t.codes[U'\u02BC'] = 1;
  t.codes[U'\u0301'] = SKIP;
}

void index_heads(Table& t) {
  t.head_prefixes.reserve(t.blocks);
  for (std::uint32_t b = 0; b < t.blocks; ++b) t.head_prefixes.push_back(prefix_number(block_head(t, b)));
}

Table read_table() {
  const std::string_view bytes = embedded_dictionary();
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t at = 0;
  const auto take = [&](std::size_t n) {
    if (n > bytes.size() - at) throw InternalError("the dictionary table is cut short");
    const unsigned char* p = data + at;
    at += padded(n);
    return p;
  };
  if (bytes.size() < 44 || bytes.substr(0, 4) != "UKWD" || load32(data + 4) != VERSION) {
    throw InternalError("the dictionary table is not of this version");
  }
  take(8);
  const unsigned char* counts = take(8 * 4);
  const std::uint32_t readings = load32(counts), sets = load32(counts + 4), endings = load32(counts + 8),
                      paradigms = load32(counts + 12), blocks = load32(counts + 16), tails = load32(counts + 24),
                      tail_sets = load32(counts + 28);
  const std::uint32_t alphabet_size = load32(take(4));
  std::string alphabet;
  for (char32_t c : ALPHABET) append_cp(alphabet, c);
  if (std::string_view(reinterpret_cast<const char*>(take(alphabet_size)), alphabet_size) != alphabet) {
    throw InternalError("the dictionary table is written in another alphabet");
  }
  Table t;
  t.endings = endings;
  t.blocks = blocks;
  t.readings = take(2 * std::size_t{readings});
  t.set_start = take(4 * (std::size_t{sets} + 1));
  t.set_items = take(2 * std::size_t{load32(t.set_start + 4 * sets)});
  t.end_start = take(4 * (std::size_t{endings} + 1));
  t.end_bytes = take(load32(t.end_start + 4 * endings));
  t.par_start = take(4 * (std::size_t{paradigms} + 1));
  t.par_items = take(4 * std::size_t{load32(t.par_start + 4 * paradigms)});
  t.tail_start = take(4 * (std::size_t{tails} + 1));
  t.tail_bytes = take(load32(t.tail_start + 4 * tails));
  t.tset_start = take(4 * (std::size_t{tail_sets} + 1));
  t.tset_items = take(2 * std::size_t{load32(t.tset_start + 4 * tail_sets)});
  t.lem_start = take(4 * (std::size_t{paradigms} + 1));
  t.lem_bytes = take(load32(t.lem_start + 4 * paradigms));
  t.blk_start = take(4 * (std::size_t{blocks} + 1));
  t.root_bytes = take(load32(t.blk_start + 4 * blocks));
  for (std::uint32_t i = 0; i < tails; ++i) {
    if (t.tail(i).size() > LONGEST_TAIL) throw InternalError("the dictionary table has a lemma tail too long");
  }
  index_tails(t);
  index_heads(t);
  index_codes(t);
  return t;
}

const Table& table() {
  static const Table t = read_table();
  return t;
}

// The table's byte for a character of a word (letters in either case, the
// apostrophes, the hyphen; 0 for a character no entry has, SKIP for the
// stress mark), read from the table's codes.
char letter_code(const Table& t, char32_t c) {
  if (c < CODED_BELOW) return t.codes[c];
  return c == U'\u2019' ? 1 : 0;
}

// A word in the table's letters; empty when a character is not one of them
// or the word is longer than any entry.
struct Encoded {
  std::array<char, LONGEST_WORD> bytes{};
  std::size_t size = 0;
  std::string_view view() const { return {bytes.data(), size}; }
};

Encoded encoded(const Table& t, std::string_view word) {
  Encoded out;
  for (std::size_t i = 0; i < word.size();) {
    const char code = letter_code(t, next_cp(word, i));
    if (code == SKIP) continue;
    if (code == 0 || out.size == LONGEST_WORD) return {};
    out.bytes[out.size++] = code;
  }
  return out;
}

std::uint32_t varint(const unsigned char*& p) {
  std::uint32_t value = 0;
  for (unsigned shift = 0;; shift += 7) {
    const unsigned char byte = *p++;
    value |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return value;
  }
}

// The paradigm of a root, or -1 when the table has no such root; `prefix`
// is prefix_number(root).
std::int64_t paradigm_of(const Table& t, std::string_view root, std::uint64_t prefix) {
  // The last block whose first root is not after `root`.
  std::uint32_t low = 0, high = t.blocks;
  while (high - low > 1) {
    const std::uint32_t mid = low + (high - low) / 2;
    const std::uint64_t head = t.head_prefixes[mid];
    if (head < prefix || (head == prefix && block_head(t, mid) <= root)) low = mid; else high = mid;
  }
  if (t.blocks == 0) return -1;
  const unsigned char* p = t.root_bytes + load32(t.blk_start + 4 * low);
  const unsigned char* end = t.root_bytes + load32(t.blk_start + 4 * (low + 1));
  // Each root is written as the count of first bytes it shares with the one
  // before and its other bytes. `matched` is how many first bytes the root
  // before (which sorts before `root`) shares with `root`: a root that shares
  // fewer with it sorts after `root`, one that shares more sorts before it,
  // and only a root that shares as many is compared, from there on; no root
  // is spelled out whole.
  std::size_t matched = 0;
  while (p < end) {
    const std::size_t shared = p[0], rest = p[1];
    const unsigned char* bytes = p + 2;
    p += 2 + rest;
    const std::uint32_t paradigm = varint(p);
    if (shared < matched) break;
    if (shared > matched) continue;
    std::size_t same = 0;
    while (same < rest && shared + same < root.size() &&
           bytes[same] == static_cast<unsigned char>(root[shared + same])) {
      ++same;
    }
    matched = shared + same;
    if (same == rest) {
      if (matched == root.size()) return paradigm;
      continue;  // a beginning of `root`: it sorts before it
    }
    if (matched == root.size() || bytes[same] > static_cast<unsigned char>(root[matched])) break;
  }
  return -1;
}

// The item of a paradigm that holds an ending (its index among all the
// paradigms' items), or -1.
std::int64_t item_of(const Table& t, std::uint32_t paradigm, std::uint32_t ending) {
  std::uint32_t low = load32(t.par_start + 4 * paradigm), high = load32(t.par_start + 4 * (paradigm + 1));
  while (low < high) {
    const std::uint32_t mid = low + (high - low) / 2;
    if (load16(t.par_items + 4 * mid) < ending) low = mid + 1; else high = mid;
  }
  if (low < load32(t.par_start + 4 * (paradigm + 1)) && load16(t.par_items + 4 * low) == ending) return low;
  return -1;
}

// The set of lemma tails of a paradigm's item: the paradigm's record names
// the sets its items have, and each item's choice among them takes
// bit_width(count - 1) bits (none when all its items share one set).
std::uint32_t tail_set_of(const Table& t, std::uint32_t paradigm, std::uint32_t item) {
  const unsigned char* record = t.lem_bytes + load32(t.lem_start + 4 * paradigm);
  const unsigned count = record[0];
  const unsigned width = static_cast<unsigned>(std::bit_width(count - 1U));
  unsigned which = 0;
  if (width > 0) {
    const unsigned char* bits = record + 1 + 2 * count;
    const std::size_t bit = std::size_t{item - load32(t.par_start + 4 * paradigm)} * width;
    unsigned word = bits[bit / 8];
    if (bit % 8 + width > 8) word |= static_cast<unsigned>(bits[bit / 8 + 1]) << 8;
    which = (word >> (bit % 8)) & ((1U << width) - 1);
  }
  return load16(record + 1 + 2 * which);
}

// Calls found(table, root, paradigm, item) for each split of a word into a
// root the table has (in the table's letters) and an ending that root's
// paradigm has, from the shortest root: every such split is a way to read
// the word (стали: ста + ли, стал + и).
template <class Found>
void for_each_split(std::string_view word, Found found) {
  const Table& t = table();
  const Encoded encoded_word = encoded(t, word);
  const std::string_view key = encoded_word.view();
  if (key.empty()) return;
  // The number of the key's first eight bytes, cut to a root's length below
  // in place of reading the root's bytes again for each split.
  const std::uint64_t key_prefix = prefix_number(key);
  // The endings the form can end in, from the shortest; the splits are then
  // read from the longest ending.
  std::array<std::int32_t, LONGEST_WORD + 1> ending_at;
  std::size_t first_cut = key.size() + 1;
  std::uint64_t hash = Tails::EMPTY;
  for (std::size_t cut = key.size() + 1; cut-- > 0;) {
    if (cut < key.size()) hash = Tails::extend(hash, key[cut]);
    const std::int32_t* tail = t.tails.find(key.substr(cut), hash);
    if (tail == nullptr) break;
    ending_at[cut] = *tail;
    first_cut = cut;
  }
  for (std::size_t cut = first_cut; cut <= key.size(); ++cut) {
    const std::int32_t ending = ending_at[cut];
    if (ending < 0) continue;
    const std::uint64_t prefix = cut >= 8 ? key_prefix : key_prefix & ~(~std::uint64_t{0} >> 8 * cut);
    const std::int64_t paradigm = paradigm_of(t, key.substr(0, cut), prefix);
    if (paradigm < 0) continue;
    const std::int64_t item = item_of(t, static_cast<std::uint32_t>(paradigm), static_cast<std::uint32_t>(ending));
    if (item < 0) continue;
    found(t, key.substr(0, cut), static_cast<std::uint32_t>(paradigm), static_cast<std::uint32_t>(item));
  }
}

// Writes the letters of a part of an encoded word in UTF-8 at `out`;
// returns the end of what it wrote (two bytes a letter at most).
char* decoded(std::string_view codes, char* out) {
  for (const char code : codes) {
    const char32_t c = ALPHABET[static_cast<unsigned char>(code) - 1];
    if (c < 0x80) {
      *out++ = static_cast<char>(c);
    } else {
      *out++ = static_cast<char>(0xC0 | c >> 6);
      *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

WordReading unpacked(std::uint16_t packed) {
  WordReading reading;
  reading.cases = static_cast<CaseSet>(packed & 0x3F);
  reading.plural = (packed >> 6) & 1;
  reading.gender = static_cast<Gender>((packed >> 7) & 3);
  reading.verb = static_cast<VerbForm>((packed >> 9) & 7);
  reading.pos = static_cast<PartOfSpeech>((packed >> 12) & 3);
  return reading;
}

}  // namespace

bool WordReadings::has(PartOfSpeech pos) const {
  return std::any_of(begin(), end(), [pos](const WordReading& r) { return r.pos == pos; });
}

void WordReadings::add(const WordReading& reading) {
  for (std::size_t i = 0; i < size_; ++i) {
    WordReading& here = readings_[i];
    if (here.pos == reading.pos && here.verb == reading.verb && here.gender == reading.gender &&
        here.plural == reading.plural) {
      here.cases |= reading.cases;
      return;
    }
  }
  if (size_ < readings_.size()) readings_[size_++] = reading;
}

WordReadings dictionary_readings(std::string_view word) {
  WordReadings out;
  for_each_split(word, [&out](const Table& t, std::string_view, std::uint32_t, std::uint32_t item) {
    const std::uint32_t set = load16(t.par_items + 4 * item + 2);
    for (std::uint32_t i = load32(t.set_start + 4 * set); i < load32(t.set_start + 4 * (set + 1)); ++i) {
      out.add(unpacked(load16(t.readings + 2 * load16(t.set_items + 2 * i))));
    }
  });
  return out;
}

bool WordLemmas::contains(std::string_view lemma) const {
  for (std::size_t i = 0; i < size_; ++i) {
    if ((*this)[i] == lemma) return true;
  }
  return false;
}

void WordLemmas::add(std::string_view lemma) {
  if (contains(lemma) || size_ == CAPACITY || lemma.size() > text_.size() - starts_[size_]) return;
  std::copy(lemma.begin(), lemma.end(), text_.begin() + starts_[size_]);
  starts_[size_ + 1] = static_cast<std::uint16_t>(starts_[size_] + lemma.size());
  ++size_;
}

WordLemmas dictionary_lemmas(std::string_view word) {
  WordLemmas out;
  for_each_split(word, [&out](const Table& t, std::string_view root, std::uint32_t paradigm, std::uint32_t item) {
    const std::uint32_t set = tail_set_of(t, paradigm, item);
    // The root is the word's own first letters; each lemma is the root and a tail.
    std::array<char, 2 * (LONGEST_WORD + LONGEST_TAIL)> lemma;
    char* const root_end = decoded(root, lemma.data());
    for (std::uint32_t i = load32(t.tset_start + 4 * set); i < load32(t.tset_start + 4 * (set + 1)); ++i) {
      const char* const lemma_end = decoded(t.tail(load16(t.tset_items + 2 * i)), root_end);
      out.add({lemma.data(), static_cast<std::size_t>(lemma_end - lemma.data())});
    }
  });
  return out;
}

bool is_verb_form(std::string_view word) { return is_verb_form(dictionary_readings(word)); }

bool is_verb_form(const WordReadings& readings) {
  for (const WordReading& reading : readings) {
    if (reading.pos == PartOfSpeech::verb && reading.verb != VerbForm::participle &&
        reading.verb != VerbForm::adverbial) {
      return true;
    }
  }
  return false;
}

bool is_compound_rest(std::string_view word, bool plural_nominative) {
  const CaseSet nominative = case_bit(Case::nom) | case_bit(Case::acc);
  return dictionary_readings(word).all([&](const WordReading& r) {
    return r.pos == PartOfSpeech::adjective && r.verb == VerbForm::none &&
           (!r.plural || (plural_nominative && (r.cases & ~nominative) == 0));
  });
}

}  // namespace kestrin
