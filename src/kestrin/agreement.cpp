#include "kestrin/agreement.hpp"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "kestrin/dictionary.hpp"
#include "kestrin/embedded_lexicon.hpp"
#include "kestrin/internal_error.hpp"
#include "kestrin/morphology.hpp"
#include "kestrin/numbers.hpp"
#include "kestrin/text.hpp"

namespace kestrin {
namespace {

constexpr std::string_view GOVERNING_HEADER = "word\tcases\talone\tcue";
constexpr std::string_view NOUN_FORMS_HEADER = "form\treadings";

Case required_case(std::string_view name, std::string_view table) {
  std::optional<Case> c = parse_case(name);
  if (!c) throw InternalError("unknown case " + std::string(name) + " in " + std::string(table));
  return *c;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const std::size_t at = text.find(separator);
    if (at != 0) out.push_back(text.substr(0, at));
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
  return out;
}

// --- governing.tsv ----------------------------------------------------------

struct GoverningRow {
  Governor governor;
  bool transparent = false;
  bool inert = false;  // governs nothing: an exception to an ending row
  bool apposition = false;  // a noun that names a measure: an amount after it is that measure (маса 1,5 кг)
};

struct GoverningTable {
  std::unordered_map<std::string_view, GoverningRow> words;    // whole words, lower case
  std::vector<std::pair<std::string_view, GoverningRow>> endings;
};

Cue parse_cue(std::string_view field) {
  if (field == "-") return Cue::none;
  if (field == "span") return Cue::span;
  if (field == "distributive") return Cue::distributive;
  if (field == "possession") return Cue::possession;
  if (field == "verb") return Cue::verb;
  if (field == "frame") return Cue::frame;
  if (field == "comparison") return Cue::comparison;
  throw InternalError("unknown cue " + std::string(field) + " in governing");
}

const GoverningTable& governing() {
  static const GoverningTable table = [] {
    GoverningTable out;
    for (const lexicon::Row& row : lexicon::rows(embedded_table("governing"), GOVERNING_HEADER)) {
      GoverningRow entry;
      if (row[1] == "-") {
        entry.transparent = true;
      } else if (row[1] == "none") {
        entry.inert = true;
      } else if (row[1] == "apposition") {
        entry.inert = entry.apposition = true;
      } else {
        for (std::string_view name : split(row[1], ' ')) {
          if (entry.governor.size == entry.governor.cases.size()) {
            throw InternalError("too many cases in governing");
          }
          entry.governor.cases[entry.governor.size++] = required_case(name, "governing");
        }
      }
      if (row[2] != "-") entry.governor.alone = required_case(row[2], "governing");
      // A noun of price frames an amount like any other (вартість ста кубів
      // газу) but takes money right after it as the price itself.
      entry.governor.price = row[3] == "price";
      entry.governor.cue = entry.governor.price ? Cue::frame : parse_cue(row[3]);
      if (row[0].size() > 1 && row[0].front() == '-') {
        out.endings.emplace_back(row[0].substr(1), entry);
      } else if (!out.words.emplace(row[0], entry).second) {
        throw InternalError("duplicate key in governing: " + std::string(row[0]));
      }
    }
    return out;
  }();
  return table;
}

// --- noun_forms.tsv ---------------------------------------------------------

struct NounForms {
  std::unordered_map<std::string_view, NounGuess> words;
  std::unordered_map<std::string_view, NounGuess> endings;  // "" is any other last letter
  std::size_t longest_ending = 0;
};

NounReading parse_reading(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) throw InternalError("bad reading in noun_forms");
  NounReading reading;
  std::string_view head = text.substr(0, colon);
  if (head.size() > 2 && head[1] == '.') {
    reading.gender = lexicon::read_gender(head.substr(0, 1));
    head.remove_prefix(2);
  }
  if (head != "sg" && head != "pl") throw InternalError("bad number in noun_forms");
  reading.plural = head == "pl";
  for (std::string_view name : split(text.substr(colon + 1), ',')) {
    reading.cases |= case_bit(required_case(name, "noun_forms"));
  }
  return reading;
}

const NounForms& noun_forms() {
  static const NounForms table = [] {
    NounForms out;
    for (const lexicon::Row& row : lexicon::rows(embedded_table("noun_forms"), NOUN_FORMS_HEADER)) {
      NounGuess guess;
      for (std::string_view reading : split(row[1], ' ')) guess.add(parse_reading(reading));
      const bool ending = row[0].front() == '-';
      auto& map = ending ? out.endings : out.words;
      const std::string_view key = ending ? row[0].substr(1) : row[0];
      if (!map.emplace(key, guess).second) {
        throw InternalError("duplicate key in noun_forms: " + std::string(row[0]));
      }
      if (ending) out.longest_ending = std::max(out.longest_ending, key.size());
    }
    return out;
  }();
  return table;
}

// The start of the last character of a non-empty UTF-8 text.
std::size_t last_char_start(std::string_view text) {
  std::size_t at = text.size() - 1;
  while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}

// The start of the run of characters that ends at `end` and that `holds` is
// true of (`end` itself when none is).
template <class Holds>
std::size_t skip_back_while(std::string_view text, std::size_t end, Holds holds) {
  while (end > 0) {
    const std::size_t at = last_char_start(text.substr(0, end));
    std::size_t i = at;
    if (!holds(next_cp(text, i))) break;
    end = at;
  }
  return end;
}

// The readings by the longest ending of noun_forms.tsv that leaves a stem of
// at least one character.
NounGuess guess_by_ending(std::string_view word) {
  const NounForms& forms = noun_forms();
  std::size_t cut = word.size();
  std::optional<NounGuess> best;
  while (cut > 0) {
    cut = last_char_start(word.substr(0, cut));
    if (cut == 0 || word.size() - cut > forms.longest_ending) break;
    auto it = forms.endings.find(word.substr(cut));
    if (it != forms.endings.end()) best = it->second;
  }
  if (best) return *best;
  auto any = forms.endings.find("");
  return any == forms.endings.end() ? NounGuess{} : any->second;
}

// Adjective (and participle) endings: a word ending so is not the noun.
struct AdjectiveEnding {
  std::string_view ending;
  NounReading reading;
  NounReading second;  // a second reading, or none (no cases)
};

constexpr CaseSet bits(std::initializer_list<Case> cases) {
  CaseSet out = 0;
  for (Case c : cases) out |= case_bit(c);
  return out;
}

constexpr AdjectiveEnding ADJECTIVE_ENDINGS[] = {
    {"ими", {Gender::masculine, true, bits({Case::ins})}, {}},
    {"іми", {Gender::masculine, true, bits({Case::ins})}, {}},
    {"ього", {Gender::masculine, false, bits({Case::gen, Case::acc})}, {}},
    {"ого", {Gender::masculine, false, bits({Case::gen, Case::acc})}, {}},
    {"ьому", {Gender::masculine, false, bits({Case::dat, Case::loc})}, {}},
    {"ому", {Gender::masculine, false, bits({Case::dat, Case::loc})}, {}},
    {"ьої", {Gender::feminine, false, bits({Case::gen})}, {}},
    {"ої", {Gender::feminine, false, bits({Case::gen})}, {}},
    {"их", {Gender::masculine, true, bits({Case::gen, Case::loc, Case::acc})}, {}},
    {"ий", {Gender::masculine, false, bits({Case::nom, Case::acc})}, {}},
};

// Letters in a word, counting each character once.
std::size_t letter_count(std::string_view word) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < word.size();) {
    next_cp(word, i);
    ++count;
  }
  return count;
}

const AdjectiveEnding* adjective_ending(std::string_view lower) {
  if (letter_count(lower) < 5) return nullptr;
  for (const AdjectiveEnding& row : ADJECTIVE_ENDINGS) {
    if (lower.ends_with(row.ending)) return &row;
  }
  return nullptr;
}

// A character of a word: a Ukrainian letter or an apostrophe. It and
// white_space are objects rather than functions, so that the scans that take
// them (skip_while, skip_back_while) test each character in line.
constexpr auto is_word_char = [](char32_t c) { return is_ukrainian_letter(c) || c == U'\'' || c == U'\u2019'; };
constexpr auto white_space = [](char32_t c) { return is_white_space(c); };

// The Ukrainian word at text[at] (letters, apostrophes, inner hyphens).
std::string_view word_at(std::string_view text, std::size_t at) {
  std::size_t end = at;
  for (std::size_t i = at; i < text.size();) {
    const std::size_t start = i;
    const char32_t c = next_cp(text, i);
    if (is_word_char(c)) {
      end = i;
    } else if (c == U'-' && end == start && end > at && i < text.size()) {
      std::size_t j = i;
      if (!is_word_char(next_cp(text, j))) break;
    } else {
      break;
    }
  }
  return text.substr(at, end - at);
}

std::size_t skip_spaces(std::string_view text, std::size_t at) { return skip_while(text, at, white_space); }

// The unit keys of more than one word ("ст. л.", "мм рт. ст."), the
// longest first.
const std::vector<const Unit*>& SPACED_UNITS() {
  static const std::vector<const Unit*> units = [] {
    std::vector<const Unit*> out;
    for (const Unit& unit : lexicon::UNITS()) {
      if (unit.key.find(' ') != std::string_view::npos) out.push_back(&unit);
    }
    std::ranges::stable_sort(out, [](const Unit* a, const Unit* b) { return a->key.size() > b->key.size(); });
    return out;
  }();
  return units;
}

// A unit abbreviation at text[at]: the longest key of the unit table that
// ends at white space or punctuation; its end offset, or 0.
std::size_t unit_at(std::string_view text, std::size_t at, Gender& gender) {
  for (const Unit* unit : SPACED_UNITS()) {
    if (!text.substr(at).starts_with(unit->key)) continue;
    std::size_t after = at + unit->key.size();
    if (after < text.size() && is_word_char(next_cp(text, after))) continue;
    gender = unit->gender;
    return at + unit->key.size();
  }
  const std::size_t end = skip_while(text, at, [](char32_t c) { return !is_white_space(c); });
  std::string_view token = text.substr(at, end - at);
  while (!token.empty()) {
    if (const Unit* unit = readers::MEASUREMENTS().find(token)) {
      gender = unit->gender;
      return at + token.size();
    }
    const char last = token.back();
    if (last != '.' && last != ',' && last != ';' && last != ':' && last != '!' && last != '?' &&
        last != ')' && last != '"') {
      break;
    }
    token.remove_suffix(1);
  }
  return 0;
}

NounGuess unit_guess(Gender gender) {
  NounGuess guess;
  guess.unit = true;
  guess.add({gender, false, ALL_CASES});
  guess.add({gender, true, ALL_CASES});
  return guess;
}

// The noun readings that agree with the adjectives before the noun; all of
// them when none does.
NounGuess narrowed(const NounGuess& noun, const NounGuess& adjectives) {
  if (adjectives.empty()) return noun;
  NounGuess out;
  out.listed = noun.listed;
  for (const NounReading& reading : noun) {
    CaseSet shared = 0;
    for (const NounReading& adjective : adjectives) {
      if (adjective.plural != reading.plural) continue;
      if (!reading.plural && adjective.gender == Gender::feminine &&
          reading.gender != Gender::feminine) {
        continue;
      }
      shared |= adjective.cases & reading.cases;
    }
    if (shared != 0) out.add({reading.gender, reading.plural, shared});
  }
  return out.empty() ? noun : out;
}

// The gender of a counted noun whose nominative singular this form is an
// inflection of (місті -> місто, сторінці -> сторінка), when the ending
// leaves the gender open.
std::optional<Gender> lemma_gender(std::string_view lower, const NounGuess& guess) {
  bool masculine = false, feminine = false, neuter = false;
  for (const NounReading& reading : guess) {
    if (reading.plural) continue;
    masculine |= reading.gender == Gender::masculine;
    feminine |= reading.gender == Gender::feminine;
    neuter |= reading.gender == Gender::neuter;
  }
  if (masculine + feminine + neuter < 2) return std::nullopt;
  static constexpr std::string_view ENDINGS[] = {"ою", "ею", "єю", "ом", "ем", "і", "ї", "у",
                                                 "ю", "а", "я", "и"};
  static constexpr std::string_view LEMMA_ENDINGS[] = {"", "а", "я", "о", "е", "ь", "й"};
  static constexpr std::pair<std::string_view, std::string_view> ALTERNATIONS[] = {
      {"ц", "к"}, {"з", "г"}, {"с", "х"}};
  std::string lemma;  // one buffer for every lemma tried
  const auto lemma_of = [&](std::string_view stem, std::string_view alternation) -> std::optional<Gender> {
    for (std::string_view lemma_ending : LEMMA_ENDINGS) {
      lemma.assign(stem).append(alternation).append(lemma_ending);
      const CountedNoun* noun = readers::COUNTED_NOUNS().find(lemma);
      if (noun != nullptr && noun->one == lemma) return noun->gender;
    }
    return std::nullopt;
  };
  for (std::string_view ending : ENDINGS) {
    if (lower.size() <= ending.size() + 2 || !lower.ends_with(ending)) continue;
    const std::string_view stem = lower.substr(0, lower.size() - ending.size());
    if (const std::optional<Gender> gender = lemma_of(stem, "")) return gender;
    for (const auto& [from, to] : ALTERNATIONS) {
      if (!stem.ends_with(from)) continue;
      if (const std::optional<Gender> gender = lemma_of(stem.substr(0, stem.size() - from.size()), to)) return gender;
    }
  }
  return std::nullopt;
}

bool has_vowel(std::string_view lower) {
  for (std::size_t i = 0; i < lower.size();) {
    switch (next_cp(lower, i)) {
      case U'а': case U'е': case U'є': case U'и': case U'і': case U'ї': case U'о': case U'у':
      case U'ю': case U'я':
        return true;
      default: break;
    }
  }
  return false;
}

// The upper-case of a Ukrainian word (other characters unchanged).
std::string upper_text(std::string_view word) {
  std::string out;
  for (std::size_t i = 0; i < word.size();) {
    const char32_t c = next_cp(word, i);
    const char32_t upper = upper_letter(c);
    append_cp(out, upper != 0 ? upper : c);
  }
  return out;
}

// The full stop at text[at - 1] ends an abbreviation rather than a sentence:
// a small letter or a digit follows it.
bool continues_after_stop(std::string_view text, std::size_t at) {
  at = skip_spaces(text, at);
  if (at >= text.size()) return false;
  std::size_t i = at;
  const char32_t c = next_cp(text, i);
  return (c >= U'0' && c <= U'9') || (is_ukrainian_letter(c) && c == lower_cp(c));
}

// тис, млн, млрд, трлн (MULTIPLIER_WORDS, a full stop allowed): a
// multiplier, read with the number by its own pass.
bool is_multiplier(std::string_view lower) {
  if (lower.ends_with('.')) lower.remove_suffix(1);
  return lower == "тис" || lower == "млн" || lower == "млрд" || lower == "трлн";
}

// A verb form by its ending alone (закінчив, називається): only endings no
// counted noun has.
bool is_verb_ending(std::string_view lower) {
  static constexpr std::string_view ENDINGS[] = {"ив", "ав", "ув", "яв", "ся", "сь",
                                                 "ено", "ано", "яно", "ито"};
  if (letter_count(lower) < 5) return false;
  for (std::string_view ending : ENDINGS) {
    if (lower.ends_with(ending)) return true;
  }
  return false;
}

// Conjunctions, particles and governing words: no noun follows the number.
bool is_function_word(std::string_view lower) {
  static constexpr std::string_view WORDS[] = {"і", "й", "та", "а", "або", "чи", "але", "ніж",
                                               "як", "що", "це", "не", "ні", "вже", "ще", "ж",
                                               "же", "би", "б", "бо", "то"};
  for (std::string_view word : WORDS) {
    if (word == lower) return true;
  }
  const auto it = governing().words.find(lower);
  return it != governing().words.end() && !it->second.inert;
}

// --- the dictionary ---------------------------------------------------------

// The dictionary's readings of the words one walk over a text asks about,
// each word looked up once: a walk asks several questions of the same word.
// The words are views into a text that outlives the memo; a word written
// in another letter case is looked up again (the readings are the same).
class ReadingsMemo {
 public:
  WordReadings of(std::string_view word) {
    for (std::size_t i = 0; i < size_; ++i) {
      if (words_[i] == word) return readings_[i];
    }
    const WordReadings found = dictionary_readings(word);
    if (size_ < CAPACITY) {
      words_[size_] = word;
      readings_[size_++] = found;
    }
    return found;
  }

 private:
  static constexpr std::size_t CAPACITY = 8;
  std::array<std::string_view, CAPACITY> words_;
  std::array<WordReadings, CAPACITY> readings_;
  std::size_t size_ = 0;
};

// The dictionary's noun readings of a word, those of the gender that reads
// more of the form's uses first: паски is the plural and the genitive of
// паска, only the plural of пасок, so the feminine comes first.
NounGuess dictionary_noun(const WordReadings& readings) {
  std::array<int, 3> uses{};
  std::array<WordReading, WordReadings::CAPACITY> nouns{};
  std::size_t count = 0;
  for (const WordReading& r : readings) {
    if (r.pos != PartOfSpeech::noun) continue;
    ++uses[static_cast<std::size_t>(r.gender)];
    nouns[count++] = r;
  }
  std::stable_sort(nouns.begin(), nouns.begin() + count, [&](const WordReading& a, const WordReading& b) {
    return uses[static_cast<std::size_t>(a.gender)] > uses[static_cast<std::size_t>(b.gender)];
  });
  NounGuess out;
  for (std::size_t i = 0; i < count; ++i) out.add({nouns[i].gender, nouns[i].plural, nouns[i].cases});
  return out;
}

// Whether an adjective reading and a noun reading share a number, a gender
// (in the singular) and a case.
bool agree(const NounGuess& adjective, const NounGuess& noun) {
  for (const NounReading& a : adjective) {
    for (const NounReading& n : noun) {
      if (a.plural == n.plural && (a.plural || a.gender == n.gender) && (a.cases & n.cases)) return true;
    }
  }
  return false;
}

// The readings of a word that agrees with the noun after it as an adjective
// (or a participle, or a pronoun declined like one): the dictionary's, when
// it knows the word as such (нові, великі, куплених) and as no noun, or as a
// noun too but `following` is a noun it agrees with (сирі картоплини: сирі is
// also a form of сир); for a word the dictionary lacks, the ending's.
// Nothing for any other word.
std::optional<NounGuess> adjective_guess(std::string_view lower, const WordReadings& known,
                                         std::string_view following, ReadingsMemo& memo) {
  NounGuess out;
  if (!known.empty()) {
    for (const WordReading& r : known) {
      if (r.pos == PartOfSpeech::adjective) out.add({r.gender, r.plural, r.cases});
    }
    if (out.empty()) return std::nullopt;
    if (known.has(PartOfSpeech::noun) &&
        (following.empty() || !agree(out, dictionary_noun(memo.of(following))))) {
      return std::nullopt;
    }
    return out;
  }
  const AdjectiveEnding* adjective = adjective_ending(lower);
  if (adjective == nullptr) return std::nullopt;
  out.add(adjective->reading);
  if (adjective->second.cases != 0) out.add(adjective->second);
  return out;
}

// A verb form after a number (У 1910 закінчив, 1 називається): no noun
// follows. The dictionary tells a word it knows (a verb form and nothing
// else); for another word, only endings no counted noun has.
bool is_verb_after(std::string_view lower, const WordReadings& known) {
  if (known.empty()) return is_verb_ending(lower);
  return is_verb_form(known) && !known.has(PartOfSpeech::noun) && !known.has(PartOfSpeech::adjective);
}

// A governing word that the dictionary knows only as a noun, with a
// nominative that is not masculine (коло, поза): right after a count it is
// that noun, whose gender the count takes (71 коло: сімдесят одне); під and
// перед stay prepositions (під час).
bool is_counted_homonym(const WordReadings& known) {
  if (known.empty() || !std::all_of(known.begin(), known.end(), [](const WordReading& r) {
        return r.pos == PartOfSpeech::noun;
      })) {
    return false;
  }
  return std::any_of(known.begin(), known.end(), [](const WordReading& r) {
    return r.gender != Gender::masculine && (r.cases & case_bit(Case::nom));
  });
}

bool is_dash_at(std::string_view text, std::size_t at) {
  return text.substr(at).starts_with("-") || text.substr(at).starts_with("\u2013") ||
         text.substr(at).starts_with("\u2014") || text.substr(at).starts_with("\u2212");
}


bool is_plain_round_scale(std::uint64_t n) { return n >= 1000 && n % 1000 == 0; }

}  // namespace

bool starts_span(std::string_view after) {
  const std::size_t at = skip_spaces(after, 0);
  if (is_dash_at(after, at)) return true;
  if (at == 0) return false;
  const std::string word = lower_text(word_at(after, at));
  return word == "до" || word == "по";
}

namespace {

// guess_noun with the lower case of `word` made already; the dictionary is
// not asked with `by_dictionary` false, nor where `readings` holds its
// readings of the word already.
NounGuess guess_noun(std::string_view word, const std::string& lower, bool by_dictionary = true,
                     const WordReadings* readings = nullptr) {
  if (word.empty()) return {};
  for (std::size_t i = 0; i < word.size();) {
    if (!is_word_char(next_cp(word, i)) && word[i - 1] != '-') return {};
  }
  const NounForms& forms = noun_forms();
  if (auto it = forms.words.find(lower); it != forms.words.end()) {
    NounGuess listed = it->second;
    listed.listed = true;
    return listed;
  }
  NounGuess guess = guess_by_ending(lower);
  if (const CountedNoun* noun = readers::COUNTED_NOUNS().find(lower)) {
    NounGuess known;
    for (const NounReading& reading : guess) {
      if (reading.plural) {
        known.add({noun->gender, true, reading.cases});
      } else if (reading.gender == noun->gender) {
        known.add(reading);
      }
    }
    if (lower == noun->one) {
      // The accusative is the nominative but for a feminine in -а/-я
      // (відповідь, but година: годину).
      CaseSet cases = case_bit(Case::nom);
      if (noun->gender != Gender::feminine || !(lower.ends_with("а") || lower.ends_with("я"))) {
        cases |= case_bit(Case::acc);
      }
      known.add({noun->gender, false, cases});
    }
    if (lower == noun->few) known.add({noun->gender, true, bits({Case::nom, Case::acc})});
    if (lower == noun->many) known.add({noun->gender, true, case_bit(Case::gen)});
    known.listed = true;
    return known;
  }
  if (const std::string_view* oblique = readers::COUNTED_OBLIQUE().find(lower)) {
    NounGuess known;
    known.add({Gender::masculine, true, case_bit(*oblique == "instr" ? Case::ins : Case::loc)});
    return known;
  }
  // The dictionary reads what the tables do not list; an ending reads only
  // what it lacks.
  if (by_dictionary) {
    const NounGuess found = dictionary_noun(readings != nullptr ? *readings : dictionary_readings(lower));
    if (!found.empty()) return found;
  }
  if (std::optional<Gender> gender = lemma_gender(lower, guess)) {
    NounGuess known;
    for (const NounReading& reading : guess) {
      if (reading.plural || reading.gender == *gender) {
        known.add({*gender, reading.plural, reading.cases});
      }
    }
    if (!known.empty()) return known;
  }
  return guess;
}

}  // namespace

NounGuess guess_noun(std::string_view word) { return guess_noun(word, lower_text(word)); }

NounPhrase noun_after(std::string_view whole_after) {
  const std::string_view after = first_part(whole_after);
  NounPhrase phrase;
  std::size_t at = skip_spaces(after, 0);
  if (at == 0 && !after.empty() && !after.starts_with("(")) {
    // A unit may follow the number without a space; a word may not.
    Gender gender = Gender::masculine;
    if (std::size_t end = unit_at(after, 0, gender); end > 0) {
      phrase.guess = unit_guess(gender);
      phrase.noun_end = end;
    }
    return phrase;
  }
  if (after.substr(at).starts_with("(")) {
    const std::size_t close = after.find(')', at);
    if (close == std::string_view::npos) return phrase;
    at = skip_spaces(after, close + 1);
    phrase.remark = true;
  }
  Gender gender = Gender::masculine;
  if (std::size_t end = unit_at(after, at, gender); end > 0) {
    phrase.guess = unit_guess(gender);
    phrase.noun_start = at;
    phrase.noun_end = end;
    return phrase;
  }
  if (at < after.size()) {
    std::size_t i = at;
    const char32_t c = next_cp(after, i);
    if (!is_ukrainian_letter(c) && c != U',' && c != U'.' && c != U';' && c != U':' &&
        c != U'!' && c != U'?' && c != U')' && c != U'»' && c != U'"' && c != U'-' &&
        c != U'\u2013' && c != U'\u2014' && c != U'\u2026') {
      phrase.foreign = true;
      return phrase;
    }
  }
  NounGuess adjectives;
  bool skipped_abbreviation = false;
  ReadingsMemo memo;  // a word after an adjective or an adverb was looked up as `following`
  for (int words = 0; words < 4; ++words) {
    const std::string_view word = word_at(after, at);
    if (word.empty()) break;
    const std::string lower = lower_text(word);
    const std::size_t next = skip_spaces(after, at + word.size());
    const WordReadings known = memo.of(word);
    if (is_function_word(lower) && !(words == 0 && is_counted_homonym(known))) break;
    if (words == 0) {
      std::size_t i = 0;
      const char32_t first = next_cp(word, i);
      if (first != lower_cp(first)) {
        // An acronym (ГДК) reads like a unit; a capitalised word is a name or
        // starts a sentence.
        if (lower_text(word) != word && upper_text(word) == word && letter_count(word) > 1) break;
        phrase.name = true;
      }
    }
    const bool full_stop = after.substr(at + word.size()).starts_with(".");
    if ((full_stop && (letter_count(word) <= 2 || continues_after_stop(after, at + word.size() + 1))) ||
        !has_vowel(lower) || is_multiplier(lower)) {
      // One short abbreviation before a full word is read through (2 ч.
      // ложками); any other is the noun itself, and no table reads it.
      const std::size_t following = full_stop ? skip_spaces(after, at + word.size() + 1) : next;
      const std::string_view next_word = word_at(after, following);
      if (full_stop && !skipped_abbreviation && letter_count(word) <= 2 &&
          following > at + word.size() + 1 && !next_word.empty() &&
          !after.substr(following + next_word.size()).starts_with(".") &&
          has_vowel(lower_text(next_word))) {
        skipped_abbreviation = true;
        at = following;
        continue;
      }
      phrase.abbreviation = true;
      return phrase;
    }
    if (is_verb_after(lower, known)) break;
    const std::string_view following = next > at + word.size() ? word_at(after, next) : std::string_view();
    if (std::optional<NounGuess> here = adjective_guess(lower, known, following, memo)) {
      adjectives = adjectives.empty() ? *here : narrowed(*here, adjectives);
      at = next;
      continue;
    }
    // An adverb before an adjective: "гранично допустимих".
    if (lower.ends_with("о") && !following.empty()) {
      const std::string adjective = lower_text(following);
      const std::size_t beyond = skip_spaces(after, next + following.size());
      if (adjective_guess(adjective, memo.of(following),
                          beyond > next + following.size() ? word_at(after, beyond) : std::string_view(), memo)) {
        at = next;
        continue;
      }
    }
    // A unit before a slash (50 нмоль/л) is written in one form whatever its
    // case: its declension in the dictionary does not apply.
    const bool rate = after.substr(at + word.size()).starts_with("/");
    const NounGuess noun = guess_noun(word, lower, !rate, &known);
    // A noun the tables and the dictionary lack is read by its ending only:
    // adjectives that disagree with that reading tell its gender and case
    // instead (1 юридична особа-суб'єкт: одна).
    const bool by_ending = !noun.listed && (rate || !known.has(PartOfSpeech::noun));
    phrase.guess = by_ending && !adjectives.empty() && !agree(adjectives, noun) ? adjectives
                                                                                : narrowed(noun, adjectives);
    phrase.noun_start = at;
    phrase.noun_end = at + word.size();
    phrase.noun_readings = known;
    for (const NounReading& reading : phrase.guess) {
      if (phrase.guess.listed && reading.plural && (reading.cases & case_bit(Case::gen)) &&
          (reading.cases & case_bit(Case::acc))) {
        phrase.animate = true;
      }
    }
    return phrase;
  }
  phrase.guess = adjectives;
  phrase.animate = !adjectives.empty();
  phrase.noun_start = phrase.noun_end = at;
  return phrase;
}

namespace {

// A listed verb whose count comes first as its object (коштує, становить),
// among the last words of a clause that ends `before`: no further back than
// a comma or a sentence mark, and at most eight words.
std::optional<Governor> object_verb_before(std::string_view before) {
  const GoverningTable& table = governing();
  std::size_t end = before.size();
  for (int count = 0; count < 8 && end > 0;) {
    const std::size_t at = last_char_start(before.substr(0, end));
    std::size_t i = at;
    const char32_t c = next_cp(before, i);
    if (c == U',' || c == U'.' || c == U';' || c == U':' || c == U'!' || c == U'?') break;
    if (!is_word_char(c)) {
      end = at;
      continue;
    }
    const std::size_t start = skip_back_while(before, end, is_word_char);
    const std::string word = lower_text(before.substr(start, end - start));
    end = start;
    ++count;
    // Only the listed verbs: an ending (місто, вино) may be a noun's.
    const auto it = table.words.find(word);
    if (it != table.words.end() && it->second.governor.cue == Cue::verb &&
        it->second.governor.size > 0 && it->second.governor.cases[0] == Case::acc) {
      return it->second.governor;
    }
  }
  return std::nullopt;
}

// The words a cardinal is spelled with, in every case: a spelled amount
// that an earlier pass has read already.
bool is_cardinal_word(std::string_view lower) {
  static const std::unordered_map<std::string_view, bool> words = [] {
    std::unordered_map<std::string_view, bool> out;
    for (const CaseFormsRow& row : CASE_FORMS) {
      out.emplace(row.word, true);
      for (std::string_view form : row.forms) out.emplace(form, true);
    }
    for (std::string_view word : {"одну", "одне", "тисячу", "дві"}) out.emplace(word, true);
    return out;
  }();
  return words.contains(lower);
}

// A token of an amount: digits (5, 4,1%, 2200), a scale abbreviation
// (тис.) or a cardinal word (двох, тисяч).
bool is_amount_token(std::string_view token) {
  for (char c : token) {
    if (is_ascii_digit(c)) return true;
  }
  std::string lower = lower_text(token);
  if (lower.ends_with('.')) lower.pop_back();
  return is_multiplier(lower) || is_cardinal_word(lower);
}

// A year word after a year (у 2020 році, 2019 року, 2020 р.).
bool is_year_word(std::string_view lower) {
  return lower == "році" || lower == "року" || lower == "рік" || lower == "роком" || lower == "р." ||
         lower == "рр.";
}

// A month's name in the genitive (24 квітня): the number before it is a day.
bool is_month_genitive(std::string_view lower) {
  static constexpr std::string_view MONTHS[] = {"січня", "лютого",   "березня", "квітня",  "травня",  "червня",
                                                "липня", "серпня",   "вересня", "жовтня",  "листопада", "грудня"};
  return std::find(std::begin(MONTHS), std::end(MONTHS), lower) != std::end(MONTHS);
}

// A word of an ordinal spelled in an oblique or nominative form (двадцятому,
// першого): the last word of a year read already.
bool is_ordinal_word(std::string_view lower) {
  for (std::string_view ending : {"ому", "ого", "ий", "ій", "им", "ім", "ої", "ій"}) {
    if (lower.ends_with(ending)) return true;
  }
  return false;
}

// A token that ends a clause for the look back of coordination: a comma
// after it (not the decimal comma of 1,5), a sentence mark, a bracket or a
// lone dash.
bool ends_clause(std::string_view token) {
  if (token == "-" || token == "\u2013" || token == "\u2014") return true;
  if (token.find_first_of("();:!?") != std::string_view::npos || token.ends_with(',')) return true;
  // a full stop ends a sentence, not an abbreviation (тис., р., грн.)
  return token.ends_with('.') && letter_count(token) > 5;
}

// "до 2200 для чоловіків і": where the amount starts that the conjunction
// ending `before` at `conjunction` joins the next one to. Years are passed
// over ("з 5% у 2020 році та"), and so is a short phrase between (для
// чоловіків). Nothing when no amount stands in the same clause within a few
// words.
std::optional<std::size_t> coordinated_amount(std::string_view before, std::size_t conjunction) {
  std::size_t end = conjunction;
  bool year = false;  // a year word was passed: the amount before it is the year
  for (int words = 0; words < 6;) {
    end = skip_back_while(before, end, white_space);
    if (end == 0) return std::nullopt;
    const std::size_t start = skip_back_while(before, end, [](char32_t c) { return !is_white_space(c); });
    const std::string_view token = before.substr(start, end - start);
    const std::string lower = lower_text(token);
    if (is_year_word(lower) || is_month_genitive(lower)) {
      year = true;  // the number before is a year or a day of a date
    } else if (ends_clause(token)) {
      return std::nullopt;
    } else if (is_amount_token(token)) {
      // The whole run of the amount's tokens: 3 тис. 486, двох тисяч двохсот.
      std::size_t run = start;
      for (;;) {
        const std::size_t space = skip_back_while(before, run, white_space);
        const std::size_t previous = skip_back_while(before, space, [](char32_t c) { return !is_white_space(c); });
        if (space == run || previous == space || !is_amount_token(before.substr(previous, space - previous))) break;
        run = previous;
      }
      if (!year) return run;
      year = false;
      end = run;
      ++words;
      continue;
    } else if (!(year && is_ordinal_word(lower))) {
      ++words;
    }
    end = start;
  }
  return std::nullopt;
}

// "візьміть 1 літр молока, 100 г дріжджів, ": where the amount of the item
// before the comma that ends `before` starts: the item's first number
// written in digits (not a year). The next amount is one more item of the
// same list. Nothing when no comma ends `before` or the item holds no amount.
std::optional<std::size_t> listed_amount(std::string_view before) {
  std::size_t end = skip_back_while(before, before.size(), white_space);
  if (end == 0 || before[end - 1] != ',') return std::nullopt;
  --end;
  std::optional<std::size_t> amount;  // the start of the item's first number
  for (int tokens = 0; tokens < 10; ++tokens) {
    end = skip_back_while(before, end, white_space);
    if (end == 0) break;
    const std::size_t start = skip_back_while(before, end, [](char32_t c) { return !is_white_space(c); });
    const std::string_view token = before.substr(start, end - start);
    if (ends_clause(token)) break;
    if (is_ascii_digit(token.front())) amount = start;
    end = start;
  }
  if (!amount) return std::nullopt;
  // "до 2020 року, ": a year is no amount of a list
  const std::string_view item = before.substr(*amount);
  std::size_t digits = 0;
  while (digits < item.size() && is_ascii_digit(item[digits])) ++digits;
  if (digits == 4 && is_year_word(lower_text(word_at(item, skip_spaces(item, digits))))) return std::nullopt;
  return *amount;
}

// Whether the governor of an amount is the "до" or "по" that closes a span
// after a number (від 0 до 200%): the span's end is no count that a later
// one may be joined to (від 0 до 200% і 30 моделей).
bool closes_span(std::string_view before, const Governor& governor) {
  const std::string_view word = before.substr(governor.start);
  if (!starts_span(" " + std::string(word))) return false;
  const std::size_t end = skip_back_while(before, governor.start, white_space);
  const std::size_t start = skip_back_while(before, end, [](char32_t c) { return !is_white_space(c); });
  return start < end && is_amount_token(before.substr(start, end - start));
}

// The rows a verb form the dictionary knows takes when no ending row of a
// verb matches it (пробіг, складе): its count is an object, or for a
// reflexive verb its subject.
const GoverningRow& dictionary_verb_row(const std::string& word) {
  static const GoverningRow object = [] {
    GoverningRow row;
    row.governor.cases = {Case::acc, Case::nom, Case::ins, Case::dat};
    row.governor.size = 4;
    row.governor.cue = Cue::verb;
    return row;
  }();
  static const GoverningRow subject = [] {
    GoverningRow row = object;
    row.governor.cases = {Case::nom, Case::acc, Case::ins, Case::dat};
    return row;
  }();
  return word.ends_with("ся") || word.ends_with("сь") ? subject : object;
}

// The longest ending row of governing.tsv a word ends in, or nothing. The
// dictionary decides whether a word is a verb form: a verb's ending row
// holds only for a verb form (висоти, тіла, цінність are nouns), and a verb
// form no verb ending matches takes a verb's rows all the same. A word the
// dictionary lacks is judged by its ending alone.
const GoverningRow* ending_row(const GoverningTable& table, const std::string& word, const WordReadings& readings) {
  const bool known = !readings.empty();
  // An adverbial participle (програвши) governs an object as its verb does.
  const bool adverbial = readings.any([](const WordReading& r) {
    return r.pos == PartOfSpeech::verb && r.verb == VerbForm::adverbial;
  });
  const bool verb = known && (is_verb_form(readings) || adverbial);
  // A word that is a noun as well (війни, фестивалю) is a verb only where
  // a verb's ending row says so too.
  const bool noun = readings.has(PartOfSpeech::noun);
  const GoverningRow* found = nullptr;
  std::size_t longest = 0;
  for (const auto& [ending, row] : table.endings) {
    if (known && (row.governor.cue == Cue::verb) != verb) continue;
    // A noun's ending row holds only for a noun (останні is no verbal noun).
    if (known && row.governor.cue == Cue::frame && !noun) continue;
    // A verbal noun is long (виділення, заняття; not стаття, знання); a
    // verb form needs only a stem (є, була, має).
    const std::size_t stem = row.governor.cue == Cue::verb || row.inert ? 0 : 4;
    if (ending.size() > longest && word.ends_with(ending) && letter_count(word) >= letter_count(ending) + stem) {
      found = &row;
      longest = ending.size();
    }
  }
  if (found == nullptr && verb && !noun) return &dictionary_verb_row(word);
  return found;
}

// Whether a word can be a noun that heads a genitive attribute: a noun in
// the nominative, accusative or genitive (цінність, учасників), not an
// adjective (потрібні, дані), an adverb (вночі) or a noun in the
// instrumental (строком). A word the dictionary lacks is judged by its
// ending: not a plural adjective's (-і, -ї) or an instrumental's.
bool head_noun(const std::string& word, const WordReadings& readings) {
  if (readings.empty()) {
    for (std::string_view ending : {"і", "ї", "ом", "ем", "ою", "ею", "єю"}) {
      if (word.ends_with(ending)) return false;
    }
    return true;
  }
  bool noun = false;
  for (const WordReading& reading : readings) {
    if (reading.pos == PartOfSpeech::adjective || reading.pos == PartOfSpeech::other) return false;
    noun |= reading.pos == PartOfSpeech::noun &&
            (reading.cases & (case_bit(Case::nom) | case_bit(Case::acc) | case_bit(Case::gen))) != 0;
  }
  return noun;
}

// Whether the dictionary knows a word as a plural noun in an oblique case
// (особам, дітей, пацієнтів).
bool oblique_plural_noun(const WordReadings& readings) {
  constexpr CaseSet OBLIQUE = case_bit(Case::gen) | case_bit(Case::dat) | case_bit(Case::ins) | case_bit(Case::loc);
  return readings.any([&](const WordReading& r) {
    return r.pos == PartOfSpeech::noun && r.plural && (r.cases & OBLIQUE) && !(r.cases & case_bit(Case::nom));
  });
}

// Whether the dictionary knows a word only as a noun in the dative (or a
// case that shares its form, the locative or the genitive: переможцю,
// команді, норвежцю): no subject or object, but an indirect object a verb's
// count looks past.
bool indirect_object(const WordReadings& readings) {
  constexpr CaseSet OTHER = case_bit(Case::nom) | case_bit(Case::acc) | case_bit(Case::ins);
  return readings.all([&](const WordReading& r) {
    return r.pos == PartOfSpeech::noun && (r.cases & case_bit(Case::dat)) && !(r.cases & OTHER);
  });
}

// Whether the word at `at` of `text` begins with a capital letter.
bool capitalised(std::string_view text, std::size_t at) {
  const char32_t initial = next_cp(text, at);
  return initial != lower_cp(initial);
}

// Whether the word at `at` of `text` is capitalised with no sentence's end
// before it: a name, not a sentence's first word.
bool name_inside(std::string_view text, std::size_t at) {
  if (!capitalised(text, at)) return false;
  const std::size_t end = skip_back_while(text, at, white_space);
  return end > 0 && text[end - 1] != '.' && text[end - 1] != '!' && text[end - 1] != '?';
}

// Whether the dictionary knows a word only as a noun in the accusative, not
// the nominative (субсидію, вакцину): a verb's object.
bool object_noun(const WordReadings& readings) {
  return readings.all([](const WordReading& r) {
    return r.pos == PartOfSpeech::noun && (r.cases & case_bit(Case::acc)) && !(r.cases & case_bit(Case::nom));
  });
}

// Whether the dictionary knows a word as a noun that may stand in the
// accusative (м'ясо, суп).
bool accusative_noun(const WordReadings& readings) {
  return readings.any([](const WordReading& r) {
    return r.pos == PartOfSpeech::noun && (r.cases & case_bit(Case::acc));
  });
}

// Whether the dictionary knows a word as an imperative (запікайте, варіть).
bool imperative(const WordReadings& readings) {
  return readings.any([](const WordReading& r) {
    return r.pos == PartOfSpeech::verb && r.verb == VerbForm::imperative;
  });
}

// Whether the word at `at` of `text` follows a unit (у 1 кг яблук): it is
// the thing measured, no head of the amount after it (a noun a count counts
// may be one: учасників однієї восьмої фіналу).
bool measured_before(std::string_view text, std::size_t at) {
  const std::size_t end = skip_back_while(text, at, white_space);
  const std::size_t start = skip_back_while(text, end, [](char32_t c) { return !is_white_space(c); });
  std::string_view token = text.substr(start, end - start);
  if (token.ends_with('.')) token.remove_suffix(1);
  return !token.empty() && readers::MEASUREMENTS().find(token) != nullptr;
}

// Whether the dictionary knows a word as a noun only.
bool only_noun(const WordReadings& readings) {
  return readings.all([](const WordReading& r) { return r.pos == PartOfSpeech::noun; });
}

// Whether the dictionary knows a word as a masculine noun of a person in the
// singular, not in the dative: one whose accusative is its genitive
// (пацієнта, чоловіка), or a nominative whose genitive is such a form
// (чоловік: чоловіка).
bool singular_person_noun(const std::string& word, const WordReadings& readings) {
  const auto animate = [](const WordReadings& form) {
    return form.any([](const WordReading& r) {
      return r.pos == PartOfSpeech::noun && !r.plural && r.gender == Gender::masculine &&
             (r.cases & case_bit(Case::gen)) && (r.cases & case_bit(Case::acc));
    });
  };
  // як, та: short words are mostly of other kinds the dictionary lacks.
  if (letter_count(word) < 4 || is_function_word(word) || !only_noun(readings)) return false;
  if (animate(readings)) return true;
  const bool nominative = readings.any([](const WordReading& r) {
    return r.pos == PartOfSpeech::noun && !r.plural && r.gender == Gender::masculine && (r.cases & case_bit(Case::nom));
  });
  return nominative && (animate(dictionary_readings(word + "а")) || animate(dictionary_readings(word + "я")));
}

// What stands right before a number, transparent words looked through.
enum class Preceding : std::uint8_t { nothing, conjunction, word };

struct LookBefore {
  std::optional<Governor> governor;
  Preceding preceding = Preceding::nothing;
  bool in_phrase = false;  // the word before is the noun of a preposition's phrase (для тіста)
  bool apposition = false;  // the word before names a measure (маса 1,5 кг)
  bool head = false;        // the word before can be a noun that heads an attribute (цінність, учасників)
  bool adjective = false;   // an adjective in -их stood before with nothing governing beyond it (дані всіх)
  bool persons = false;     // the word before is a plural noun in an oblique case (особам, дітей) or a person (пацієнта)
};

LookBefore look_before(std::string_view before, bool amount);

// Whether `before` ends with a dash set apart by spaces (a left-out verb).
bool ends_with_dash(std::string_view before) {
  const std::size_t end = skip_back_while(before, before.size(), white_space);
  if (end == before.size()) return false;
  const std::string_view head = before.substr(0, end);
  for (std::string_view dash : {"\u2014", "\u2013", "-"}) {
    if (head.ends_with(dash)) {
      const std::size_t at = head.size() - dash.size();
      return at > 0 && is_white_space(static_cast<unsigned char>(head[at - 1]));
    }
  }
  return false;
}

// Whether only white space stands between `at` and the start of the text or
// the comma, semicolon, colon or full stop before it: the word at `at` opens
// its clause.
bool opens_clause(std::string_view text, std::size_t at) {
  const std::size_t end = skip_back_while(text, at, white_space);
  return end == 0 || std::string_view(",;:.!?").find(text[end - 1]) != std::string_view::npos;
}

// The governing words of the nearest earlier amount in the same sentence
// (up to twenty tokens back): an amount whose words were left out shares
// them. An amount after a noun that opens the clause of `before`, or after a
// noun of price, counts in the subject a dash then predicates of (Вартість 2
// квитків — 900 грн, середня ціна 1 га — 30 тис. грн): it has no part in it. Nothing when no such amount has any.
LookBefore parallel_amount(std::string_view before) {
  std::size_t end = before.size();
  bool capital_after = false;  // the token after this one opens with a capital
  for (int tokens = 0; tokens < 20; ++tokens) {
    end = skip_back_while(before, end, white_space);
    if (end == 0) break;
    const std::size_t start = skip_back_while(before, end, [](char32_t c) { return !is_white_space(c); });
    const std::string_view token = before.substr(start, end - start);
    // A full stop ends the sentence after a long word, or before a capital
    // after an abbreviation (12 км. Площа — 350 км²).
    if (token.find_first_of("!?") != std::string_view::npos ||
        (token.ends_with('.') && (letter_count(token) > 5 || capital_after))) {
      break;
    }
    std::size_t at = start;
    const char32_t initial = next_cp(before, at);
    capital_after = initial != lower_cp(initial);
    // A year is no amount (у 2021 — 3 тис.).
    const bool year = token.size() == 4 && (token.starts_with("1") || token.starts_with("20")) &&
                      std::all_of(token.begin(), token.end(), [](char c) { return is_ascii_digit(c); });
    if (is_ascii_digit(token.front()) && !year) {
      LookBefore earlier = look_before(before.substr(0, start), true);
      if (earlier.governor && earlier.governor->cue == Cue::frame &&
          (earlier.governor->price || opens_clause(before, earlier.governor->start))) {
        return {};
      }
      return earlier;
    }
    end = start;
  }
  return {};
}

// The governing words before a number. Where the case of an amount is asked
// (`amount`), the words before an amount it is joined to by a conjunction or
// listed after govern it too (до 2200 для чоловіків і 1800), and a verb
// before phrases of a preposition and its noun still has it as its object
// (Влийте до крихти ½ склянки); a label after a noun (статті 7), or a noun
// after a conjunction (Фонду та ТОВ), is never looked at so.
LookBefore look_before(std::string_view before, bool amount) {
  const GoverningTable& table = governing();
  // The words at the end of `before`, last first, each with its start; only
  // white space may stand between two of them and after the last.
  struct Word {
    std::size_t start;
    std::string lower;
    std::optional<WordReadings> readings;  // the dictionary's, once asked (known)
  };
  // Up to twelve words, read as far back as the lookup needs them: most
  // texts are decided by the last word. The room for all is made at once, so
  // that a reference to a word read stays valid as more are read.
  constexpr std::size_t MAX_WORDS = 12;
  std::vector<Word> words;
  words.reserve(MAX_WORDS);
  std::size_t end = before.size();
  // "<8 міс", "> 5 %": the signs say менше and більше, which govern the genitive.
  std::size_t sign = end;
  while (sign > 0 && (before[sign - 1] == ' ' || before[sign - 1] == '\t')) --sign;
  if (sign > 0 && (before[sign - 1] == '<' || before[sign - 1] == '>')) {
    const auto it = table.words.find(before[sign - 1] == '<' ? "менше" : "більше");
    if (it != table.words.end()) {
      Governor governor = it->second.governor;
      governor.start = sign - 1;
      return {governor, Preceding::word};
    }
  }
  bool all_read = false;
  const auto read_words = [&](std::size_t count) {
    while (!all_read && words.size() < std::min(count, MAX_WORDS)) {
      const std::size_t space_start = skip_back_while(before, end, white_space);
      std::size_t start = space_start;
      if (space_start != end && space_start != 0)
        start = skip_back_while(before, space_start, [](char32_t c) { return is_word_char(c) || c == U'-'; });
      if (start == space_start) {
        all_read = true;
        break;
      }
      words.push_back({start, lower_text(before.substr(start, space_start - start)), std::nullopt});
      end = start;
    }
  };
  // The dictionary's readings of words[k]: the walk asks several questions
  // of the same word, and the dictionary is asked once.
  const auto known = [&](std::size_t k) -> const WordReadings& {
    if (!words[k].readings) words[k].readings = dictionary_readings(words[k].lower);
    return *words[k].readings;
  };
  // The row of words[k]: its own, else its ending's.
  const auto row_of = [&](std::size_t k) -> const GoverningRow* {
    if (auto it = table.words.find(words[k].lower); it != table.words.end()) return &it->second;
    return ending_row(table, words[k].lower, known(k));
  };
  // The governor of the row found at words[at]. A verb whose object stands
  // before it (Субсидію отримують 1,2 млн домогосподарств) has the count
  // after it as its subject: the nominative first.
  const auto verb_at = [&](Governor governor, std::size_t at) {
    governor.start = words[at].start;
    read_words(at + 4);
    // No preposition's noun, a word of its own between or not (за добу
    // виявили, допомога на одну дитину становить).
    const auto preposition = [&](std::size_t k) {
      if (k >= words.size()) return false;
      const auto it = table.words.find(words[k].lower);
      return it != table.words.end() && it->second.governor.cue != Cue::verb && !it->second.transparent &&
             !it->second.inert;
    };
    if (governor.cue == Cue::verb && at + 1 < words.size() && object_noun(known(at + 1)) &&
        !preposition(at + 2) && !preposition(at + 3)) {
      const auto nominative = std::find(governor.cases.begin(), governor.cases.begin() + governor.size, Case::nom);
      if (nominative != governor.cases.begin() + governor.size) std::rotate(governor.cases.begin(), nominative, nominative + 1);
    }
    return governor;
  };
  std::size_t first = 0;  // words[first] is the last word not yet looked through
  bool adjective = false;  // an adjective in -их was looked through
  std::string phrase;
  for (read_words(3); first < words.size(); read_words(first + 3)) {
    const GoverningRow* found = nullptr;
    std::size_t length = 0;
    for (std::size_t n = std::min<std::size_t>(3, words.size() - first); n > 0 && !found; --n) {
      phrase.clear();
      for (std::size_t k = first + n; k-- > first;) {
        if (!phrase.empty()) phrase += ' ';
        phrase += words[k].lower;
      }
      if (auto it = table.words.find(phrase); it != table.words.end()) {
        found = &it->second;
        length = n;
      }
    }
    if (found == nullptr && (found = ending_row(table, words[first].lower, known(first))) != nullptr) {
      length = 1;
      // A capitalised word inside a sentence is a name (на Прикарпатті), no
      // verbal noun.
      if (found->governor.cue == Cue::frame && name_inside(before, words[first].start)) found = nullptr;
    }
    const std::string& word = words[first].lower;
    // An adjective or pronoun in -их agrees with the count after it (протягом
    // перших 9 кіл, замість колишніх 2 Мбіт/с, дані всіх 6,5 мільйона): the
    // word before it decides.
    if (found == nullptr && (word.ends_with("их") || word.ends_with("іх")) && letter_count(word) >= 4 &&
        word != "яких" && word != "таких") {
      ++first;
      adjective = true;
      continue;
    }
    if (found == nullptr || found->inert) {
      const bool conjunction = word == "і" || word == "й" || word == "та" || word == "а" ||
                               word == "або" || word == "чи";
      // "до 2200 для чоловіків і 1800": counts joined by a conjunction share
      // the case the word before the first one governs.
      if (conjunction && word != "а" && amount) {
        if (const std::optional<std::size_t> other = coordinated_amount(before, words[first].start)) {
          const std::string_view head = before.substr(0, *other);
          LookBefore joined = look_before(head, true);
          // "більше 80% шкіл і 30% закладів": a compared amount and another;
          // "близько 8 унцій або 240 мілілітрів": one amount told two ways.
          const bool another = joined.governor && joined.governor->cue == Cue::comparison && word != "або" &&
                               word != "чи";
          if (joined.governor && !another && !closes_span(head, *joined.governor)) return joined;
        }
      }
      // "займати 2/3 обсягу, а сироп 1/3": a clause of "а" and its noun
      // left out the verb; the amount takes the case of the earlier one.
      if (!conjunction && amount) {
        read_words(first + 2);
        if (words.size() > first + 1 && words[first + 1].lower == "а" &&
            skip_back_while(before, words[first + 1].start, white_space) > 0 &&
            before[skip_back_while(before, words[first + 1].start, white_space) - 1] == ',') {
          if (LookBefore parallel = parallel_amount(before.substr(0, words[first + 1].start)); parallel.governor) {
            return parallel;
          }
        }
      }
      bool in_phrase = false;
      if (!conjunction && amount) {
        // "Влийте до крихти ½ склянки", "втратила на війні … ще 1440": a
        // verb before phrases of a preposition and its noun still has the
        // count as its object.
        for (std::size_t k = first; k < MAX_WORDS;) {
          read_words(k + 3);
          if (k >= words.size()) break;
          const std::string& here = words[k].lower;
          const GoverningRow* row = row_of(k);
          if (row != nullptr && !row->inert && !row->transparent && row->governor.cue == Cue::verb) {
            return {verb_at(row->governor, k), Preceding::word};
          }
          // The noun (and an adjective before it) of a preposition's phrase;
          // the preposition may be two words (згідно з).
          const auto preposition_at = [&](std::size_t at) -> std::size_t {
            if (at + 1 < words.size()) {
              const auto it = table.words.find(words[at + 1].lower + " " + words[at].lower);
              if (it != table.words.end() && !it->second.transparent && !it->second.inert &&
                  it->second.governor.cue != Cue::verb)
                return 2;
            }
            const GoverningRow* next = row_of(at);
            return next != nullptr && !next->inert && !next->transparent && next->governor.cue != Cue::verb &&
                           next->governor.cue != Cue::frame
                       ? 1
                       : 0;
          };
          // "Запікайте м'ясо 1,5 години": after an imperative and its object
          // the amount (a length of time, a measure) is the imperative's too.
          if (k == first && k + 1 < words.size() && accusative_noun(known(k)) && imperative(known(k + 1))) {
            const GoverningRow* verb = row_of(k + 1);
            if (verb != nullptr && verb->governor.cue == Cue::verb) return {verb_at(verb->governor, k + 1), Preceding::word};
          }
          // A dative noun no preposition heads (програвши переможцю) is an
          // indirect object: the verb before it still has the count.
          // So is an acronym right after a verb (повернула МВФ 1,2 млрд).
          const auto acronym_after_verb = [&](std::size_t at) {
            const std::size_t start = words[at].start;
            const std::string_view written = before.substr(start, words[at].lower.size());
            if (letter_count(written) < 2 || lower_text(written) == written) return false;
            for (std::size_t i = 0; i < written.size();) {
              const char32_t c = next_cp(written, i);
              if (c != upper_letter(lower_cp(c))) return false;
            }
            read_words(at + 2);
            return at + 1 < words.size() && is_verb_form(known(at + 1));
          };
          const bool adverbial = here == "і" || here == "й" || here == "та" || (row != nullptr && row->transparent) ||
                                 ((here.ends_with("ими") || here.ends_with("ами")) && letter_count(here) > 5) ||
                                 (indirect_object(known(k)) && (k + 1 >= words.size() || preposition_at(k + 1) == 0)) ||
                                 acronym_after_verb(k);
          if (adverbial) {
            ++k;
            continue;
          }
          std::size_t preposition = k + 1, preposition_words = 0;
          for (; preposition < k + 3 && preposition < words.size(); ++preposition) {
            read_words(preposition + 2);
            if ((preposition_words = preposition_at(preposition)) > 0) break;
          }
          if (preposition_words == 0) break;
          in_phrase = in_phrase || k == first;
          k = preposition + preposition_words;
        }
      }
      // A noun after another (служби зайнятості, мешканців країни) is that
      // noun's attribute, not the head of one.
      read_words(first + 2);
      const bool attribute = words.size() > first + 1 && only_noun(known(first + 1));
      // A capitalised word inside a sentence names (Жовті Води): no head of
      // an attribute; a sentence's first word may be one (Матч однієї
      // восьмої фіналу).
      const bool capital = name_inside(before, words[first].start);
      return {std::nullopt,
              conjunction ? Preceding::conjunction : Preceding::word,
              in_phrase,
              found != nullptr && found->apposition,
              head_noun(word, known(first)) && !attribute && !capital && !measured_before(before, words[first].start),
              adjective,
              oblique_plural_noun(known(first)) || singular_person_noun(word, known(first))};
    }
    if (!found->transparent) return {verb_at(found->governor, first + length - 1), Preceding::word};
    first += length;
  }
  // "візьміть 1 літр молока, 100 г дріжджів, 1,2 кг цукру": an amount that
  // follows a comma in a list of amounts is one more object of the verb
  // before the list's first.
  if (words.empty() && amount) {
    if (const std::optional<std::size_t> item = listed_amount(before)) {
      LookBefore listed = look_before(before.substr(0, *item), true);
      if (listed.governor && listed.governor->cue == Cue::verb) return listed;
    }
    // "у межах 34—96 ГДК, цинку та марганцю — 10—91 ГДК", "склало 1,9 %, у
    // 2015 — 1,7 %": a dash stands for the words an earlier amount had; this
    // one takes its case. Only a noun that frames an amount (у межах) or a
    // verb is left out so; a preposition's amount after a dash is a
    // predicate of its own (Ширина — до 12 км. Площа — 350 км²).
    if (ends_with_dash(before)) {
      if (LookBefore parallel = parallel_amount(before);
          parallel.governor && (parallel.governor->cue == Cue::frame || parallel.governor->cue == Cue::verb)) {
        return parallel;
      }
    }
  }
  // "коштує у 10 разів більше, майже 1000 євро": a quantity word after a
  // comma opens an apposition to the amount before it, the object of the
  // clause's verb of cost or amount.
  if (!words.empty()) {
    std::size_t at = words.back().start;
    while (at > 0 && (before[at - 1] == ' ' || before[at - 1] == '\t')) --at;
    if (at > 0 && before[at - 1] == ',') {
      if (std::optional<Governor> verb = object_verb_before(before.substr(0, at - 1))) {
        return {verb, Preceding::word};
      }
    }
  }
  LookBefore none;
  none.adjective = adjective;
  return none;
}

}  // namespace

std::optional<Governor> governor_before(std::string_view before) {
  return look_before(before, false).governor;
}

std::optional<Governor> amount_governor(std::string_view before) { return look_before(before, true).governor; }

bool governs_range(const Governor& governor) {
  return governor.size > 0 && governor.cue != Cue::verb && governor.cue != Cue::frame;
}

namespace {

// The words of `before` from its end back, last first, up to `limit` of
// them, none across a mark that ends a sentence or a clause (. ! ? ; :).
std::vector<std::string> words_back(std::string_view before, std::size_t limit) {
  std::vector<std::string> out;
  std::size_t end = before.size();
  while (end > 0 && out.size() < limit) {
    const std::size_t at = last_char_start(before.substr(0, end));
    std::size_t i = at;
    const char32_t c = next_cp(before, i);
    if (c == U'.' || c == U'!' || c == U'?' || c == U';' || c == U':') break;
    if (!is_word_char(c)) {
      end = at;
      continue;
    }
    const std::size_t start = skip_back_while(before, end, is_word_char);
    out.push_back(lower_text(before.substr(start, end - start)));
    end = start;
  }
  return out;
}

// An instrumental noun or adjective by its ending (днем, датою, терміном),
// not an adverb that ends so.
bool instrumental_ending(std::string_view lower) {
  static constexpr std::string_view ADVERBS[] = {"разом", "часом", "цілком", "загалом", "кругом",
                                                 "бігом", "причому", "притому", "потому"};
  if (letter_count(lower) < 4 || std::ranges::find(ADVERBS, lower) != std::end(ADVERBS)) return false;
  for (std::string_view ending : {"ем", "ом", "єм", "ою", "ею", "єю"}) {
    if (lower.ends_with(ending)) return true;
  }
  return false;
}

// A word that governs the instrumental (з, за, під, над, перед ...): a noun
// after it is no predicate.
bool governs_instrumental(std::string_view lower) {
  const auto it = governing().words.find(lower);
  if (it == governing().words.end() || it->second.governor.cue == Cue::verb) return false;
  const Governor& g = it->second.governor;
  return std::find(g.cases.begin(), g.cases.begin() + g.size, Case::ins) != g.cases.begin() + g.size;
}

}  // namespace

bool ends_with_copula_of_predicate(std::string_view before) {
  static constexpr std::string_view COPULAS[] = {"буде", "був", "була", "було", "стане", "стало", "став", "стала"};
  const std::vector<std::string> words = words_back(before, 30);
  if (words.empty()) return false;
  if (words[0] == "є") return true;
  if (std::ranges::find(COPULAS, words[0]) == std::end(COPULAS)) return false;
  for (std::size_t k = 1; k < words.size(); ++k) {
    if (!instrumental_ending(words[k])) continue;
    // "з командою", "за кордоном", "з новим терміном": governed, no predicate
    std::size_t next = k + 1;
    while (next < words.size() && (instrumental_ending(words[next]) || words[next].ends_with("им") ||
                                   words[next].ends_with("ім"))) {
      ++next;  // its adjectives
    }
    if (next < words.size() && governs_instrumental(words[next])) continue;
    return true;
  }
  return false;
}

// Whether a masculine singular asked for in the accusative reads as a
// genitive only: a person's, whose accusative is the genitive (на одного
// вчителя).
bool persons_accusative_one(const NounReading& reading, Case c) {
  return c == Case::acc && !reading.plural && reading.gender == Gender::masculine &&
         (reading.cases & case_bit(Case::gen)) && !(reading.cases & case_bit(Case::nom));
}

bool agrees_with_count(const NounReading& reading, std::uint64_t n, Case c) {
  const bool direct = c == Case::nom || c == Case::acc;
  if (is_plain_round_scale(n)) return reading.plural && (reading.cases & case_bit(Case::gen));
  switch (plural_class(n)) {
    case PluralClass::one:
      if (persons_accusative_one(reading, c)) return true;  // на 1 вчителя: a person
      return !reading.plural && (reading.cases & case_bit(c));
    case PluralClass::few:
      if (c == Case::acc && reading.plural && (reading.cases & case_bit(Case::gen)) &&
          (reading.cases & case_bit(Case::acc))) {
        return true;  // про 4 загиблих: persons, the accusative a genitive
      }
      return reading.plural && (reading.cases & case_bit(direct ? Case::nom : c));
    default:
      return reading.plural && (reading.cases & case_bit(direct ? Case::gen : c));
  }
}

namespace {

std::optional<NounReading> agreeing_reading(const NounGuess& guess, std::uint64_t n, Case c) {
  for (const NounReading& reading : guess) {
    if (agrees_with_count(reading, n, c)) return reading;
  }
  return std::nullopt;
}

// Whether the noun after a count is a count of years or months (an age).
bool is_age_noun(std::string_view after, const NounPhrase& phrase) {
  const std::string noun = lower_text(after.substr(phrase.noun_start, phrase.noun_end - phrase.noun_start));
  return noun == "років" || noun == "року" || noun == "місяців" || noun == "місяця";
}

// Whether a verb of reaching (досягати) governs a count of years or months:
// an age.
bool reaches_age(std::string_view before, const Governor& verb, std::string_view after, const NounPhrase& phrase) {
  return lower_text(word_at(before, verb.start)).starts_with("досяг") && is_age_noun(after, phrase);
}

// Whether a reading that agrees with n in the accusative is one of
// persons, whose accusative is the genitive (про 4 загиблих).
bool animate_accusative(const NounReading& reading, std::uint64_t n, Case c) {
  if (plural_class(n) == PluralClass::one && !is_plain_round_scale(n)) return persons_accusative_one(reading, c);
  return c == Case::acc && reading.plural && plural_class(n) == PluralClass::few &&
         (reading.cases & case_bit(Case::gen)) && (reading.cases & case_bit(Case::acc)) &&
         !(reading.cases & case_bit(Case::nom));
}

bool is_times_noun(std::string_view after, const NounPhrase& phrase) {
  const std::string noun = lower_text(after.substr(phrase.noun_start, phrase.noun_end - phrase.noun_start));
  return noun == "раз" || noun == "рази" || noun == "разів";
}

}  // namespace

namespace {

bool measured_thing_after(std::string_view after);

// governed_case with the noun phrase of `after` read already.
std::optional<Case> governed_case(const Governor& governor, std::uint64_t n, std::string_view after,
                                  const NounPhrase& phrase) {
  if (governor.cue == Cue::span && starts_span(after)) return Case::gen;
  if (phrase.abbreviation || phrase.foreign) return std::nullopt;
  if (governor.cue == Cue::distributive) {
    return plural_class(n) == PluralClass::one && !is_plain_round_scale(n) ? Case::loc : Case::acc;
  }
  // No noun, or a unit that reads in every case: the case the word asks for
  // alone. After a round thousand a unit is a genitive plural like any noun
  // (на 1 тис. км: на одну тисячу кілометрів).
  if (phrase.guess.unit && is_plain_round_scale(n) && !governor.alone) {
    for (std::size_t i = 0; i < governor.size; ++i) {
      const Case c = governor.cases[i];
      if (governor.size > 1 && (c == Case::loc || c == Case::ins || c == Case::dat)) continue;
      if (governor.cue == Cue::possession && c == Case::gen) continue;
      return c;
    }
    return std::nullopt;
  }
  // "в 100 г сала міститься": a measure of a thing after у/в is a place,
  // the locative.
  if (governor.cue == Cue::possession && phrase.guess.unit && measured_thing_after(after)) return Case::loc;
  if (phrase.guess.empty() || phrase.guess.unit) return governor.alone;
  if (governor.cue == Cue::possession && is_times_noun(after, phrase)) return Case::acc;
  // "у 104 (70,1 %) верифіковані метастази": a count with its share in
  // brackets after у counts persons, whatever follows.
  if (governor.cue == Cue::possession && phrase.remark) {
    return agreeing_reading(phrase.guess, n, Case::loc) ? Case::loc : Case::gen;
  }
  for (std::size_t i = 0; i < governor.size; ++i) {
    const Case c = governor.cases[i];
    if (governor.cue == Cue::possession && c == Case::gen && !phrase.animate &&
        (plural_class(n) == PluralClass::many || is_plain_round_scale(n))) {
      continue;  // у 5 разів, в 50 гривень: the accusative
    }
    // After a round thousand the noun is a genitive plural in every case: it
    // cannot show a locative, instrumental or dative of its own.
    if (is_plain_round_scale(n) && governor.size > 1 &&
        (c == Case::loc || c == Case::ins || c == Case::dat)) {
      continue;
    }
    if (agreeing_reading(phrase.guess, n, c)) return c;
  }
  return std::nullopt;
}

// The gender of the noun a count with none of its own leaves out: that of
// the last count before it in its clause, at most twelve words back, that
// has a noun in the nominative ("1 особа перебуває на апараті, 1 на кисневій
// підтримці": одна). Nothing when the clause has no such count.
std::optional<Gender> elided_noun_gender(std::string_view before) {
  const std::string_view near = last_part(before);
  // The clause starts after the last mark of a sentence's or clause's end.
  std::size_t from = near.size();
  for (; from > 0; --from) {
    const char c = near[from - 1];
    if (c == '.' || c == '!' || c == '?' || c == ';' || c == ':') break;
  }
  const std::string_view clause = near.substr(from);
  static constexpr std::size_t MOST_WORDS = 12;
  const auto words_in = [](std::string_view text) {
    std::size_t count = 0;
    bool in_word = false;
    for (std::size_t i = 0; i < text.size();) {
      const bool letter = is_word_char(next_cp(text, i));
      count += letter && !in_word;
      in_word = letter;
    }
    return count;
  };
  // The words after the count looked at, added up as the walk goes back: a
  // digit ends a word, so the words of each stretch between counts add.
  std::size_t words = 0;
  std::size_t end = clause.size(), counted = clause.size();
  for (std::size_t counts = 0; end > 0 && counts < MOST_WORDS; ++counts) {
    while (end > 0 && !is_ascii_digit(clause[end - 1])) --end;
    std::size_t start = end;
    while (start > 0 && is_ascii_digit(clause[start - 1])) --start;
    if (start == end) break;
    words += words_in(clause.substr(end, counted - end));
    counted = start;
    if (words > MOST_WORDS) break;
    // Part of a decimal or a longer token (21,8; 1.5; А1): no count.
    const bool whole = start == 0 || (clause[start - 1] != ',' && clause[start - 1] != '.' &&
                                      !is_ascii_letter(clause[start - 1]));
    if (whole && end - start <= 6) {
      const NounPhrase phrase = noun_after(clause.substr(end));
      if (!phrase.guess.empty() && !phrase.guess.unit && !phrase.abbreviation && !phrase.foreign && !phrase.name) {
        const std::optional<NounReading> reading =
            agreeing_reading(phrase.guess, parse_u64(clause.substr(start, end - start)), Case::nom);
        return reading ? std::optional<Gender>(reading->gender) : std::nullopt;
      }
    }
    end = start;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Case> governed_case(const Governor& governor, std::uint64_t n, std::string_view after) {
  return governed_case(governor, n, after, noun_after(after));
}

const Unit* unit_named(std::string_view lower) {
  static const std::unordered_map<std::string_view, const Unit*> names = [] {
    std::unordered_map<std::string_view, const Unit*> out;
    for (const Unit& unit : lexicon::UNITS()) {
      for (std::string_view form : {unit.one, unit.few, unit.many, unit.decimal}) {
        if (!form.empty() && form.find(' ') == std::string_view::npos) out.emplace(form, &unit);
      }
    }
    return out;
  }();
  const auto it = names.find(lower);
  return it == names.end() ? nullptr : it->second;
}

namespace {

// The scale words of a spelled amount (тисячі, мільйона): the measure goes
// on after them.
bool is_scale_word(std::string_view lower) {
  for (const NumberScale& scale : NUMBER_SCALES) {
    if (lower.starts_with(scale.one.substr(0, scale.one.size() - 2))) return true;
  }
  return false;
}

// Whether money follows an amount, past a scale word: a currency's symbol,
// code or name in any form (1,5 тис. грн, 40 гривень, 5 $).
bool money_after(std::string_view after) {
  static const std::unordered_map<std::string, bool> names = [] {
    std::unordered_map<std::string, bool> out{{"грн", true}, {"коп", true}};
    for (const Currency& c : lexicon::CURRENCIES()) {
      for (std::string_view form : {c.code, c.symbol, c.main_one, c.main_few, c.main_many}) {
        if (!form.empty()) out.emplace(lower_text(form), true);
      }
    }
    return out;
  }();
  std::size_t at = skip_spaces(after, 0);
  for (int tokens = 0; tokens < 2; ++tokens) {
    const std::size_t end = skip_while(after, at, [](char32_t c) { return !is_white_space(c); });
    std::string token = lower_text(after.substr(at, end - at));
    while (!token.empty() && std::string_view(".,;:!?)").find(token.back()) != std::string_view::npos) token.pop_back();
    if (names.contains(token)) return true;
    if (!is_multiplier(token) && !is_scale_word(token)) return false;
    at = skip_spaces(after, end);
  }
  return false;
}

// Whether `after` (the text right after an amount) holds a measure, a unit
// or a scale word, and then a noun in the genitive: the thing measured (1 г
// білка, 6,5 мільйона клієнтів), or such a noun right away after a decimal or
// a fraction (1/8 фіналу). A name, a sign or a word of no case ends it.
bool measured_thing_after(std::string_view after) {
  std::size_t at = 0;
  Gender gender = Gender::masculine;
  if (const std::size_t end = unit_at(after, skip_spaces(after, 0), gender); end > 0) at = end;
  for (int words = 0; words < 3; ++words) {
    const std::size_t start = skip_spaces(after, at);
    if (start == at) return false;  // a word is apart from what stands before it
    const std::string_view word = word_at(after, start);
    if (word.empty()) return false;
    const std::string lower = lower_text(word);
    if (unit_named(lower) != nullptr || is_scale_word(lower) || is_multiplier(lower)) {
      at = start + word.size();
      if (after.substr(at).starts_with(".")) ++at;
      continue;
    }
    // After a measure a noun is the thing measured, in the genitive (not a
    // new subject: об'єм 1019 м³ концентрація …).
    const NounPhrase phrase = noun_after(after.substr(at));
    if (phrase.guess.empty() || phrase.guess.unit || phrase.name || phrase.abbreviation || phrase.foreign) return false;
    const WordReadings known = dictionary_readings(lower_text(word));
    return known.empty() || std::any_of(known.begin(), known.end(), [](const WordReading& r) {
             return (r.pos == PartOfSpeech::noun || r.pos == PartOfSpeech::adjective) && (r.cases & case_bit(Case::gen));
           });
  }
  return false;
}

// Whether the governing word ends `before`, no word of its own between it
// and the amount.
bool right_before(std::string_view before, const Governor& governor) {
  return skip_spaces(before, governor.start + word_at(before, governor.start).size()) == before.size();
}

}  // namespace

std::optional<Agreement> count_agreement(std::string_view before, std::uint64_t n,
                                         std::string_view after) {
  return count_agreement(before, n, after, noun_after(after));
}

namespace {

// "гранично допустимих концентрацій (ГДК), … 10—91 ГДК": the gender of an
// acronym that the text spelled out before it, the phrase's last word
// before the acronym in brackets (концентрацій: feminine). Nothing for any
// other text after the number.
std::optional<Gender> defined_acronym_gender(std::string_view before, std::string_view after) {
  const std::size_t at = skip_spaces(after, 0);
  const std::size_t end = skip_while(after, at, [](char32_t c) { return upper_letter(lower_cp(c)) == c && is_ukrainian_letter(c); });
  if (end == at || letter_count(after.substr(at, end - at)) < 2) return std::nullopt;
  const std::string bracketed = "(" + std::string(after.substr(at, end - at)) + ")";
  const std::size_t open = before.rfind(bracketed);
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t word_end = skip_back_while(before, open, white_space);
  const std::size_t word_start = skip_back_while(before, word_end, is_word_char);
  std::optional<Gender> gender;
  for (const WordReading& reading : dictionary_readings(before.substr(word_start, word_end - word_start))) {
    if (reading.pos != PartOfSpeech::noun) continue;
    if (gender && *gender != reading.gender) return std::nullopt;
    gender = reading.gender;
  }
  return gender;
}

// "2 із 5 випадків", "1 з 3 країн": a share of a whole; the noun after the
// whole counts both, in the genitive. The whole's count and that noun's
// phrase; nothing where `after` is no such share.
struct Share {
  std::uint64_t whole = 0;
  NounPhrase phrase;
};
std::optional<Share> share_after(std::string_view after) {
  const std::size_t at = skip_spaces(after, 0);
  const std::string_view word = word_at(after, at);
  if (word != "з" && word != "із" && word != "зі") return std::nullopt;
  const std::size_t digits = skip_spaces(after, at + word.size());
  std::size_t end = digits;
  while (end < after.size() && is_ascii_digit(static_cast<unsigned char>(after[end]))) ++end;
  if (end == digits || end - digits > 6 || (end < after.size() && (after[end] == ',' || after[end] == '.') &&
                                            end + 1 < after.size() && is_ascii_digit(after[end + 1]))) {
    return std::nullopt;
  }
  Share share{parse_u64(after.substr(digits, end - digits)), noun_after(after.substr(end))};
  if (share.phrase.guess.empty() || share.phrase.guess.unit || share.phrase.abbreviation || share.phrase.foreign ||
      !agreeing_reading(share.phrase.guess, share.whole, Case::gen)) {
    return std::nullopt;
  }
  return share;
}

// "Ремонт 2 шкіл та": the words before the count that the conjunction
// ending `before` joins the next count to; nothing where no count stands
// before it in its clause.
LookBefore coordinated_look(std::string_view before) {
  const std::size_t end = skip_back_while(before, before.size(), white_space);
  const std::size_t conjunction = skip_back_while(before, end, is_word_char);
  const std::optional<std::size_t> other = coordinated_amount(before, conjunction);
  if (!other) return {};
  return look_before(before.substr(0, *other), false);
}

}  // namespace

std::optional<Agreement> count_agreement(std::string_view before, std::uint64_t n, std::string_view after,
                                         const NounPhrase& phrase) {
  if (phrase.abbreviation || phrase.foreign) return std::nullopt;
  const LookBefore look = look_before(before, true);
  // "1 Розігрійте духовку": a number that opens a line before a capital
  // numbers a list.
  if (phrase.name && !look.governor && look.preceding == Preceding::nothing) return std::nullopt;
  Agreement agreement;
  // "тренування 3 рази на тиждень": a count of times after a noun that frames
  // an amount tells how often, in no case of that noun's.
  const bool frequency = look.governor && look.governor->cue == Cue::frame && is_times_noun(after, phrase);
  // "У 2 із 5 випадків", "для 1 з 3 країн": a share after a governing word
  // takes its case (у/в: the locative of things, the genitive of persons),
  // its gender that of the noun after the whole.
  if (look.governor && look.governor->cue != Cue::verb && phrase.guess.empty() && look.governor->size > 0) {
    if (const std::optional<Share> share = share_after(after)) {
      const Governor& governor = *look.governor;
      const NounReading whole = *agreeing_reading(share->phrase.guess, share->whole, Case::gen);
      // Persons and animals: their genitive plural is their accusative too.
      const bool animate = share->phrase.animate ||
                           (whole.plural && (whole.cases & case_bit(Case::acc)) && (whole.cases & case_bit(Case::gen)));
      agreement.grammatical_case =
          governor.cue == Cue::possession ? (animate ? Case::gen : Case::loc) : governor.cases[0];
      agreement.gender = whole.gender;
      agreement.animate = animate;
      agreement.governed = true;
      return agreement;
    }
  }
  // "ціна 120 грн", "Ціна $5–10": money or a bare number right after a noun
  // of price is the price, in the nominative (ціна одного кілограма counts
  // what is priced).
  if (look.governor && look.governor->price && (phrase.guess.empty() || money_after(after)) &&
      right_before(before, *look.governor)) {
    return std::nullopt;
  }
  if (look.governor && look.governor->cue != Cue::verb && !frequency) {
    std::optional<Case> c = governed_case(*look.governor, n, after, phrase);
    // "щеплення 1771 особі": a noun's genitive is no case of the count where
    // the noun after it shows the dative or the instrumental of its own.
    if (!c && look.governor->cue == Cue::frame && !phrase.guess.unit) {
      for (const Case own : {Case::dat, Case::ins}) {
        if (agreeing_reading(phrase.guess, n, own)) {
          c = own;
          break;
        }
      }
    }
    if (!c) return std::nullopt;
    agreement.grammatical_case = *c;
    agreement.governed = true;
    if (auto reading = agreeing_reading(phrase.guess, n, *c)) {
      agreement.gender = reading->gender;
      agreement.animate = animate_accusative(*reading, n, *c);
    } else if (phrase.guess.empty()) {
      agreement.gender = defined_acronym_gender(before, after).value_or(Gender::masculine);
    }
    return agreement;
  }
  // "особам 12–17 років", "для дітей 3-5 років", "пацієнта 67 років": a
  // count of years after a plural noun of persons in an oblique case, or
  // after a person, is their age, a genitive.
  if (!look.governor && look.persons && is_age_noun(after, phrase)) {
    agreement.grammatical_case = Case::gen;
    agreement.governed = true;
    return agreement;
  }
  // "цінність 1 г білка": a measure after a noun, of a thing named in the
  // genitive after it, is that noun's attribute.
  if (!look.governor && look.preceding == Preceding::word && !look.in_phrase && !look.apposition && look.head &&
      phrase.guess.unit && measured_thing_after(after)) {
    agreement.grammatical_case = Case::gen;
    agreement.gender = phrase.guess.readings[0].gender;
    agreement.governed = true;
    return agreement;
  }
  // "особам, які не досягли 18 років": a count of years after досягати is
  // an age, in the genitive (a quantity after it is an accusative: сягнув
  // одну цілу і п'ять десятих мільярда).
  if (look.governor && look.governor->cue == Cue::verb && reaches_age(before, *look.governor, after, phrase)) {
    agreement.grammatical_case = Case::gen;
    agreement.verb = true;
    return agreement;
  }
  // A verb (or nothing) before the count: the nominative or accusative, or
  // the instrumental or dative a noun shows (доповнено 383 об'єктами). After
  // any other word (a noun: статті 131, пункту 1) the count may name rather
  // than count: only a listed noun or a plain plural ending decides there.
  const bool verb = look.governor && !frequency;
  const bool open = look.governor || look.preceding != Preceding::word;
  static constexpr std::array<Case, 4> OBJECT_OR_SUBJECT = {Case::nom, Case::acc, Case::ins, Case::dat};
  const std::array<Case, 4>& cases = verb ? look.governor->cases : OBJECT_OR_SUBJECT;
  const std::size_t count = verb ? look.governor->size : cases.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Case c = cases[i];
    if (!open && !phrase.guess.listed && (c == Case::nom || c == Case::acc)) continue;
    // After a round thousand the noun is a genitive plural in every case.
    if (is_plain_round_scale(n) && (c == Case::ins || c == Case::dat)) continue;
    if (auto reading = agreeing_reading(phrase.guess, n, c)) {
      if (!open && !phrase.guess.listed && !reading->plural) continue;
      agreement.grammatical_case = c;
      agreement.gender = reading->gender;
      agreement.verb = verb;
      // A verb's object of persons, as the dictionary reads the noun (бачили
      // двох вовків) or a table lists it (затримали трьох громадян); another
      // listed noun or an abbreviation counts no persons (грн).
      agreement.animate = verb && look.governor->cases[0] == Case::acc && !phrase.abbreviation &&
                          (!phrase.guess.listed || phrase.animate) && animate_accusative(*reading, n, c);
      return agreement;
    }
  }
  // "він 1 хвилину": a singular right after a count of one that the
  // dictionary reads in the accusative only gives the count its accusative.
  if (plural_class(n) == PluralClass::one && !is_plain_round_scale(n) && !phrase.guess.unit && !phrase.abbreviation &&
      !phrase.name && !phrase.foreign && !money_after(after) && phrase.noun_start == skip_spaces(after, 0)) {
    const WordReadings& readings = phrase.noun_readings;
    const bool accusative = readings.all([](const WordReading& r) {
      return r.pos == PartOfSpeech::noun && !r.plural && r.cases == case_bit(Case::acc);
    });
    if (accusative) {
      agreement.grammatical_case = Case::acc;
      agreement.gender = readings.begin()->gender;
      agreement.governed = true;
      return agreement;
    }
  }
  // "ремонт 2 шкіл", "затримали 3 порушників": a noun right after a count
  // ending in two, three or four that shows the genitive plural gives the
  // count its genitive where a word governs that case: a noun the count
  // follows (or the count it is joined to by a conjunction follows), a verb
  // whose object is a genitive, or persons (their accusative reads so); the
  // noun stays as written. With nothing that governs it ("Зареєстровано 4
  // заявок") the count keeps the nominative, and the counted-noun pass puts
  // the noun in the form the count asks; a noun no table gives that form of
  // stays as written, and the count agrees with it. (After five and more the
  // genitive plural is the nominative's noun too; after one a noun may be
  // numbered: підпункту першого пункту.)
  if (plural_class(n) == PluralClass::few && !phrase.guess.unit && !phrase.abbreviation && !phrase.name &&
      !phrase.foreign && !money_after(after) && phrase.noun_start == skip_spaces(after, 0)) {
    const bool coordinated = look.preceding == Preceding::conjunction;
    const LookBefore joined = coordinated ? coordinated_look(before) : look;
    const std::string_view noun = after.substr(phrase.noun_start, phrase.noun_end - phrase.noun_start);
    const std::string lower = lower_text(noun);
    const Governor* object_of = joined.governor && joined.governor->cue == Cue::verb ? &*joined.governor : nullptr;
    const bool verb_genitive =
        object_of != nullptr && std::find(object_of->cases.begin(), object_of->cases.begin() + object_of->size,
                                          Case::gen) != object_of->cases.begin() + object_of->size;
    const bool governed =
        (object_of != nullptr && (verb_genitive || phrase.animate)) || (coordinated && joined.governor) ||
        (!joined.governor && joined.preceding == Preceding::word && !joined.in_phrase && (joined.head || joined.persons));
    // "392 тисяч 470": a scale word goes on with the amount; it counts
    // nothing. A counted noun nothing governs is the counted-noun pass's.
    const WordReadings readings = is_scale_word(lower) || (!governed && readers::COUNTED_NOUNS().find(lower) != nullptr)
                                      ? WordReadings{}
                                      : phrase.noun_readings;
    const auto genitive = std::find_if(readings.begin(), readings.end(), [](const WordReading& r) {
      return r.pos == PartOfSpeech::noun && r.plural && (r.cases & case_bit(Case::gen)) && !(r.cases & case_bit(Case::nom));
    });
    if (genitive != readings.end()) {
      agreement.grammatical_case = Case::gen;
      agreement.gender = genitive->gender;
      agreement.governed = true;
      return agreement;
    }
  }
  // A count with no noun after it, in the middle of its sentence, that goes
  // on a list of counts counts the same noun, in the nominative.
  const std::size_t next = after.find_first_not_of(" \t");
  const bool sentence_goes_on = next != std::string_view::npos && after[next] != '.' && after[next] != '!' &&
                                after[next] != '?' && after[next] != '\n';
  const bool open_before = !look.governor ? look.preceding != Preceding::word : look.governor->cue == Cue::verb;
  if (phrase.guess.empty() && open_before && sentence_goes_on) {
    if (const std::optional<Gender> gender = elided_noun_gender(before)) {
      agreement.gender = *gender;
      return agreement;
    }
  }
  return std::nullopt;
}

bool money_follows(std::string_view after) { return money_after(after); }

std::optional<Gender> listed_noun_gender(std::string_view before, std::string_view after) {
  // The last colon with no mark of a sentence's or a clause's end after it,
  // found first: the colon is rare, the dictionary's answer dear.
  std::size_t colon = before.size();
  for (; colon > 0; --colon) {
    const char c = before[colon - 1];
    if (c == ':' || c == '.' || c == '!' || c == '?' || c == ';') break;
  }
  if (colon == 0 || before[--colon] != ':') return std::nullopt;
  const WordReadings next = dictionary_readings(word_at(after, skip_spaces(after, 0)));
  const bool adjective = std::any_of(next.begin(), next.end(), [](const WordReading& r) {
    return r.pos == PartOfSpeech::adjective && r.plural;
  });
  if (!adjective) return std::nullopt;
  const std::size_t end = skip_back_while(before, colon, white_space);
  const std::size_t start = skip_back_while(before, end, is_word_char);
  const WordReadings readings = dictionary_readings(before.substr(start, end - start));
  std::optional<Gender> gender;
  for (const WordReading& r : readings) {
    if (r.pos != PartOfSpeech::noun) continue;
    if (gender && *gender != r.gender) return std::nullopt;
    gender = r.gender;
  }
  return gender;
}

std::optional<std::size_t> past_joined_count(std::string_view after) {
  std::size_t at = skip_spaces(after, 0);
  const std::string conjunction = lower_text(word_at(after, at));
  if (conjunction != "і" && conjunction != "й" && conjunction != "та" && conjunction != "або" && conjunction != "чи") {
    return std::nullopt;
  }
  at = skip_spaces(after, at + conjunction.size());
  const std::size_t digits = skip_while(after, at, [](char32_t c) { return c >= U'0' && c <= U'9'; });
  if (digits > at) return digits;
  const std::string word = lower_text(word_at(after, at));
  if (word != "більше" && word != "менше") return std::nullopt;
  return at + word.size();
}

std::optional<Case> amount_case(std::string_view before, std::string_view after, bool fraction,
                                std::uint64_t lead) {
  const LookBefore look = look_before(before, true);
  if (!look.governor) {
    // "дані всіх 6,5 мільйона": an adjective in -их before the amount shows
    // its genitive.
    if (look.adjective) return Case::gen;
    // Money is a measure itself, never a thing measured (5 травня 1500
    // гривень).
    if (look.preceding == Preceding::word && !look.in_phrase && !look.apposition && look.head &&
        !money_after(after) && measured_thing_after(after)) {
      return Case::gen;
    }
    return std::nullopt;
  }
  const Governor& governor = *look.governor;
  if (governor.size == 0) return std::nullopt;
  if (governor.cue == Cue::verb) {
    if (governor.cases[0] == Case::nom) return std::nullopt;
    return governor.cases[0];
  }
  if (governor.cue == Cue::span && starts_span(after)) return Case::gen;
  if (governor.cue == Cue::distributive) {
    return plural_class(lead) == PluralClass::one && !is_plain_round_scale(lead) ? Case::loc : Case::acc;
  }
  // "Вартість 1,5 тис. грн": money after a noun of price is the price, in
  // the nominative (вартість ста кубів газу counts what is priced).
  // "Вартість 1,5 тис. грн": money after a noun of price is the price, in
  // the nominative (вартість ста кубів газу counts what is priced).
  if (governor.cue == Cue::frame && money_after(after) && right_before(before, governor)) return std::nullopt;
  if (governor.cue == Cue::possession) {
    if (is_times_noun(after, noun_after(after))) return Case::acc;
    return fraction ? Case::loc : Case::acc;
  }
  if (governor.alone) return governor.alone;
  return governor.cases[0];
}

std::optional<RangeAgreement> range_agreement(std::string_view before, std::uint64_t first,
                                              std::uint64_t second, std::string_view after) {
  const std::optional<Agreement> last = count_agreement(before, second, after);
  if (!last) return std::nullopt;
  RangeAgreement out;
  out.first = out.second = last->grammatical_case;
  out.gender = last->gender;
  out.governed = last->governed;
  if (last->governed) {
    const std::optional<Governor> governor = governor_before(before);
    if (governor && governor->cue == Cue::distributive) {
      out.first = governed_case(*governor, first, after).value_or(out.first);
    }
  }
  return out;
}

std::string count_words(std::uint64_t n, Case c, Gender gender) {
  return cardinal_words(n, c, gender == Gender::feminine ? 'f' : gender == Gender::neuter ? 'n' : 'm');
}

std::string count_words(std::uint64_t n, const Agreement& agreement) {
  const bool persons = agreement.animate && agreement.grammatical_case == Case::acc;
  const bool one = plural_class(n) == PluralClass::one && agreement.gender != Gender::feminine;
  // "двадцять одного кандидата": in a compound the accusative of persons
  // shows only on its last word, one.
  if (persons && one && n > 1) {
    return count_words(n - 1, Case::acc, agreement.gender) + " " + count_words(1, Case::gen, agreement.gender);
  }
  return count_words(n, persons && (n == 1 || (n >= 2 && n <= 4)) ? Case::gen : agreement.grammatical_case,
                     agreement.gender);
}

namespace {

// The first word of a phrase and the rest after it (with its space).
std::pair<std::string_view, std::string_view> first_word(std::string_view phrase) {
  const std::size_t space = phrase.find(' ');
  if (space == std::string_view::npos) return {phrase, {}};
  return {phrase.substr(0, space), phrase.substr(space)};
}

// Later words of a unit phrase that never change: a capitalised name
// (Цельсія) or nothing.
bool fixed_tail(std::string_view tail) {
  for (std::size_t i = 0; i < tail.size();) {
    if (tail[i] == ' ') {
      ++i;
      continue;
    }
    const char32_t c = next_cp(tail, i);
    if (c == lower_cp(c)) return false;  // a lower-case word declines
    while (i < tail.size() && tail[i] != ' ') ++i;
  }
  return true;
}

// The form of a phrase of several declining words ("столова ложка",
// "міліметр ртутного стовпа") after the count n in case c, from its forms in
// every case; the nominative plural and the genitive plural as the unit
// table writes them.
std::string phrase_form(const WordForms& forms, std::string_view few, std::string_view many,
                        std::uint64_t n, Case c) {
  const auto index = static_cast<std::size_t>(c);
  if (is_plain_round_scale(n)) return std::string(many);
  switch (plural_class(n)) {
    case PluralClass::one: return std::string(forms.singular[index]);
    case PluralClass::few:
      if (c == Case::nom || c == Case::acc) return std::string(few);
      break;
    default:
      if (c == Case::nom || c == Case::acc) return std::string(many);
      break;
  }
  return std::string(c == Case::gen ? many : forms.plural[index]);
}

}  // namespace

std::optional<std::string> singular_form(std::string_view nominative, Case c) {
  if (c == Case::nom) return std::string(nominative);
  struct Declension {
    std::string_view ending;                  // of the nominative, cut off
    std::array<std::string_view, 6> endings;  // the case endings tried, "|" between two
  };
  // The endings a declension gives each case; the dictionary tells which of
  // them makes a form of the word (гривні, копійки, долара, злотого). A "~"
  // before an ending drops the stem's last letter, which alternates (копійка:
  // копійці).
  static constexpr Declension DECLENSIONS[] = {
      {"ий", {"", "ого", "ому", "ий|ого", "им", "ому|ім"}},
      {"ій", {"", "ього", "ьому", "ій|ього", "ім", "ьому|ім"}},
      {"а", {"", "и|і", "і|~ці|~зі|~сі", "у", "ою|ею", "і|~ці|~зі|~сі"}},
      {"я", {"", "і", "і", "ю", "ею|єю", "і"}},
      {"ь", {"", "я|і", "ю|еві|і", "ь|я", "ем|ю|ею", "і|ю"}},
      {"", {"", "а|у", "у|ові", "|а", "ом|ем", "і|у|ові"}},
  };
  const WordReadings named = dictionary_readings(nominative);
  if (named.empty()) return std::nullopt;
  if (std::all_of(named.begin(), named.end(), [](const WordReading& r) { return r.pos == PartOfSpeech::other; })) {
    return std::string(nominative);  // євро, кіло: no case endings
  }
  for (const Declension& declension : DECLENSIONS) {
    if (!nominative.ends_with(declension.ending)) continue;
    const std::string_view stem = nominative.substr(0, nominative.size() - declension.ending.size());
    std::string_view endings = declension.endings[static_cast<std::size_t>(c)];
    std::string form;
    for (;;) {
      const std::size_t bar = endings.find('|');
      std::string_view ending = endings.substr(0, bar);
      if (ending.starts_with('~')) {
        ending.remove_prefix(1);
        form.assign(stem.substr(0, last_char_start(stem))).append(ending);
      } else {
        form.assign(stem).append(ending);
      }
      for (const WordReading& reading : dictionary_readings(form)) {
        if ((reading.pos == PartOfSpeech::noun || reading.pos == PartOfSpeech::adjective) && !reading.plural &&
            (reading.cases & case_bit(c))) {
          return form;
        }
      }
      if (bar == std::string_view::npos) break;
      endings.remove_prefix(bar + 1);
    }
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> counted_form(std::string_view one, std::string_view few,
                                        std::string_view many, std::string_view genitive_one,
                                        Gender gender, std::uint64_t n, Case c) {
  if (one.find(' ') != std::string_view::npos) {
    if (const WordForms* forms = readers::ABBREVIATION_FORMS().find(one)) return phrase_form(*forms, few, many, n, c);
  }
  if (is_plain_round_scale(n) || (plural_class(n) == PluralClass::many &&
                                  (c == Case::nom || c == Case::acc || c == Case::gen))) {
    return std::string(many);
  }
  if (plural_class(n) == PluralClass::one) {
    // A singular the forms given cannot tell: the dictionary's, for a noun of
    // one word (гривні, долару, копійкою).
    const auto declined = [&]() -> std::optional<std::string> {
      if (one.find(' ') != std::string_view::npos) return std::nullopt;
      return singular_form(one, c);
    };
    switch (c) {
      case Case::nom: return std::string(one);
      case Case::gen:
        if (genitive_one.empty()) return declined();
        return std::string(genitive_one);
      case Case::dat:
      case Case::ins:
      case Case::loc:
        return declined();
      case Case::acc: {
        if (gender != Gender::feminine) return std::string(one);
        auto [word, tail] = first_word(one);
        if (!fixed_tail(tail)) return std::nullopt;
        std::string out(word);
        if (out.ends_with("а")) {
          out.replace(out.size() - 2, 2, "у");
        } else if (out.ends_with("я")) {
          out.replace(out.size() - 2, 2, "ю");
        }
        return out + std::string(tail);
      }
      default: return std::nullopt;
    }
  }
  if (c == Case::nom || c == Case::acc) return std::string(few);
  if (c == Case::gen) return std::string(many);
  auto [word, tail] = first_word(few);
  if (!fixed_tail(tail)) return std::nullopt;
  const bool soft_i = word.ends_with("і") && !word.ends_with("жі") && !word.ends_with("чі") &&
                      !word.ends_with("ші") && !word.ends_with("щі");
  const bool soft = soft_i || word.ends_with("ї");
  if (!soft && !word.ends_with("и") && !word.ends_with("і")) return std::nullopt;
  std::string out(word.substr(0, word.size() - 2));  // и, і and ї are two bytes each
  static constexpr std::array<std::string_view, 6> HARD = {"", "", "ам", "", "ами", "ах"};
  static constexpr std::array<std::string_view, 6> SOFT = {"", "", "ям", "", "ями", "ях"};
  out += (soft ? SOFT : HARD)[static_cast<std::size_t>(c)];
  return out + std::string(tail);
}

std::optional<std::string> count_with_noun(std::uint64_t n, Case c, Gender gender, std::string_view one,
                                           std::string_view few, std::string_view many,
                                           std::string_view genitive_one) {
  std::optional<std::string> noun = counted_form(one, few, many, genitive_one, gender, n, c);
  if (!noun) return std::nullopt;
  return count_words(n, c, gender) + " " + *noun;
}

std::string clock_time_words(std::uint64_t hours, std::uint64_t minutes, std::uint64_t seconds, Case c) {
  static constexpr std::array<std::string_view, 6> HOUR = {"година", "години", "годині",
                                                           "годину", "годиною", "годині"};
  std::string out = ordinal_words(hours, ordinal_form(c, Gender::feminine, false));
  out.append(" ").append(HOUR[static_cast<std::size_t>(c)]);
  const Case part = c == Case::gen ? Case::gen : Case::nom;
  if (minutes != 0) {
    out.append(" ").append(*count_with_noun(minutes, part, Gender::feminine, "хвилина", "хвилини", "хвилин", "хвилини"));
  }
  if (seconds != 0) {
    out.append(" ").append(*count_with_noun(seconds, part, Gender::feminine, "секунда", "секунди", "секунд", "секунди"));
  }
  return out;
}

std::string_view ordinal_form(Case c, Gender gender, bool plural) {
  // Columns: masculine, neuter, feminine, plural.
  static constexpr std::array<std::array<std::string_view, 4>, 6> FORMS = {{
      {"nom_m", "nom_n", "nom_f", "nom_pl"},  // nom
      {"gen", "gen", "gen_f", "pl"},          // gen
      {"dat", "dat", "loc_f", "ins"},         // dat: п'ятому, п'ятій, п'ятим
      {"nom_m", "nom_n", "acc_f", "nom_pl"},  // acc (inanimate)
      {"ins", "ins", "ins_f", "ins_pl"},      // ins
      {"loc", "loc", "loc_f", "loc_pl"},      // loc
  }};
  const std::size_t column = plural ? 3 : gender == Gender::neuter ? 1 : gender == Gender::feminine ? 2 : 0;
  return FORMS[static_cast<std::size_t>(c)][column];
}

std::optional<Case> noun_case_after(std::string_view before) {
  const std::optional<Governor> governor = governor_before(before);
  if (!governor || governor->size == 0) return std::nullopt;
  const auto governs = [&](Case c) {
    for (std::size_t i = 0; i < governor->size; ++i)
      if (governor->cases[i] == c) return true;
    return false;
  };
  // After a verb an abbreviated noun is as often its subject as its object
  // (повідомив т.в.о. начальника): the nominative, which an inanimate object
  // shares (кваліфікують п. 6).
  if (governor->cue == Cue::verb) return Case::nom;
  if (governs(Case::loc)) return Case::loc;
  if (governor->cases[0] == Case::acc && governs(Case::ins)) return Case::ins;
  return governor->cases[0];
}

std::optional<SectionWord> section_word(std::string_view written, std::string_view before) {
  const std::string lower = lower_text(written);
  std::optional<Case> governed;
  bool asked = false;
  for (std::string_view noun : ORDINAL_SECTION_NOUNS) {
    const WordForms* forms = readers::ABBREVIATION_FORMS().find(noun);
    if (forms == nullptr) throw InternalError("abbreviation forms: no row for " + std::string(noun));
    std::optional<SectionWord> found;
    for (const bool plural : {false, true}) {
      const auto& row = plural ? forms->plural : forms->singular;
      for (Case c : {Case::gen, Case::nom, Case::acc, Case::ins, Case::loc, Case::dat}) {
        if (row[static_cast<std::size_t>(c)] != lower) continue;
        if (!asked) {
          governed = noun_case_after(before);
          asked = true;
        }
        if (!found || (governed == c && found->grammatical_case != c)) found = SectionWord{noun, forms->gender, plural, c};
      }
    }
    if (found) return found;
  }
  return std::nullopt;
}

std::optional<Case> adjective_case(std::string_view word, Gender gender, bool plural, bool locative) {
  const std::string lower = lower_text(word);
  const auto ends = [&](std::string_view ending) {
    return lower.size() > ending.size() + 2 && lower.ends_with(ending);
  };
  const Case dat_or_loc = locative ? Case::loc : Case::dat;
  if (plural) {
    if (ends("ими") || ends("іми")) return Case::ins;
    if (ends("их") || ends("іх")) return locative ? Case::loc : Case::gen;
    if (ends("им") || ends("ім")) return Case::dat;
    if (ends("і")) return Case::nom;
    return std::nullopt;
  }
  if (gender == Gender::feminine) {
    if (ends("ої") || ends("ьої")) return Case::gen;
    if (ends("ою") || ends("ьою")) return Case::ins;
    if (ends("ій")) return dat_or_loc;
    if (ends("у") || ends("ю")) return Case::acc;
    if (ends("а") || ends("я")) return Case::nom;
    return std::nullopt;
  }
  if (ends("ого") || ends("ього")) return Case::gen;
  if (ends("ому") || ends("ьому")) return dat_or_loc;
  if (ends("им") || ends("ім")) return Case::ins;
  if (gender == Gender::neuter) {
    if (ends("е") || ends("є")) return Case::nom;
    return std::nullopt;
  }
  if (ends("ий") || ends("ій")) return Case::nom;
  return std::nullopt;
}

}  // namespace kestrin
