#include "kestrin/numbers.hpp"
#include "kestrin/text.hpp"

#include <algorithm>
#include <limits>

#include "kestrin/morphology.hpp"

namespace kestrin {
namespace {

constexpr std::array<std::string_view, 10> UNITS = {
    "", "один", "два", "три", "чотири", "п'ять", "шість", "сім", "вісім", "дев'ять"};
constexpr std::array<std::string_view, 10> TEENS = {
    "десять",      "одинадцять",   "дванадцять",  "тринадцять",   "чотирнадцять",
    "п'ятнадцять", "шістнадцять", "сімнадцять", "вісімнадцять", "дев'ятнадцять"};
constexpr std::array<std::string_view, 10> TENS = {
    "",         "десять",    "двадцять",   "тридцять",   "сорок",
    "п'ятдесят", "шістдесят", "сімдесят", "вісімдесят", "дев'яносто"};
constexpr std::array<std::string_view, 10> HUNDREDS = {
    "",       "сто",     "двісті",  "триста",  "чотириста",
    "п'ятсот", "шістсот", "сімсот", "вісімсот", "дев'ятсот"};

constexpr std::string_view MINUS = "мінус ";
constexpr std::string_view PLUS = "плюс ";

// The words of a spelled number as views of constant tables: the largest
// reading (twenty digit words, or six groups of up to four words) fits.
class Words {
 public:
  Words() {}  // the views are left unset: only the first size() are ever read
  void push(std::string_view word) { words_[size_++] = word; }
  std::size_t size() const { return size_; }
  std::string_view& back() { return words_[size_ - 1]; }
  void pop() { --size_; }
  std::string_view* begin() { return words_.data(); }
  std::string_view* end() { return words_.data() + size_; }
  const std::string_view* begin() const { return words_.data(); }
  const std::string_view* end() const { return words_.data() + size_; }

 private:
  union {
    std::array<std::string_view, 24> words_;
  };
  std::size_t size_ = 0;
};

void append_under_thousand(Words& words, unsigned n) {
  if (n >= 100) {
    words.push(HUNDREDS[n / 100]);
    n %= 100;
  }
  if (n >= 20) {
    words.push(TENS[n / 10]);
    n %= 10;
  }
  if (n >= 10) {
    words.push(TEENS[n - 10]);
  } else if (n > 0) {
    words.push(UNITS[n]);
  }
}

void append_digits(Words& words, std::uint64_t n) {
  std::array<unsigned char, 20> digits{};
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<unsigned char>(n % 10);
    n /= 10;
  } while (n > 0);
  while (count > 0) words.push(DIGIT_WORDS[digits[--count]]);
}

// Every scale counts groups of three digits, the largest first.
constexpr bool scales_are_thousands() {
  std::uint64_t divisor = 1;
  for (std::size_t s = NUMBER_SCALES.size(); s-- > 0;) {
    divisor *= 1000;
    if (NUMBER_SCALES[s].divisor != divisor) return false;
  }
  return true;
}
static_assert(scales_are_thousands());

Words cardinal(std::uint64_t n) {
  Words words;
  if (n == 0) {
    words.push(DIGIT_WORDS[0]);
    return words;
  }
  if (n > MAX_SPELLED_NUMBER) {
    append_digits(words, n);
    return words;
  }
  // The groups of three digits, lowest first (divisions by a constant, which
  // compile to multiplications); NUMBER_SCALES[s] counts groups[SCALES - s].
  constexpr std::size_t SCALES = NUMBER_SCALES.size();
  std::array<unsigned, SCALES + 1> groups{};
  for (unsigned& group : groups) {
    group = static_cast<unsigned>(n % 1000);
    n /= 1000;
  }
  for (std::size_t s = 0; s < SCALES; ++s) {
    const NumberScale& scale = NUMBER_SCALES[s];
    const unsigned group = groups[SCALES - s];
    if (group == 0) continue;
    append_under_thousand(words, group);
    if (scale.feminine) {
      words.back() = feminine_word(words.back());
      if (group == 1) words.pop();  // "тисяча", not "одна тисяча"
    }
    words.push(plural_form(group, scale.one, scale.few, scale.many));
  }
  append_under_thousand(words, groups[0]);
  return words;
}

Words gendered_cardinal(std::uint64_t n, char gender) {
  Words words = cardinal(n);
  if (gender == 'f') words.back() = feminine_word(words.back());
  if (gender == 'n') words.back() = neuter_word(words.back());
  return words;
}

// The forms of every word a cardinal is spelled with, looked up once: its four
// case forms and its ordinal in each of the sixteen forms. A word outside the
// set is looked up in the morphology tables at each use, with the same result.
struct SpelledWord {
  std::string_view word;
  std::array<std::string_view, 4> cases;
  std::array<std::string, ORDINAL_FORMS.size()> ordinals;
};

class SpelledWords {
 public:
  SpelledWords() {
    for (std::string_view word : DIGIT_WORDS) add(word);
    for (const auto* table : {&UNITS, &TEENS, &TENS, &HUNDREDS}) {
      for (std::string_view word : *table) {
        if (word.empty()) continue;
        add(word);
        add(feminine_word(word));
        add(neuter_word(word));
      }
    }
    for (const NumberScale& scale : NUMBER_SCALES) {
      add(scale.one);
      add(scale.few);
      add(scale.many);
    }
  }

  // The entry of `word`, or nothing for a word outside the set.
  const SpelledWord* find(std::string_view word) const {
    for (std::size_t slot = hash(word);; slot = (slot + 1) % SLOTS) {
      const std::int16_t index = slots_[slot];
      if (index < 0) return nullptr;
      const SpelledWord& entry = entries_[static_cast<std::size_t>(index)];
      // A cardinal's words are views of the very strings the set was built
      // from, so the same address answers without comparing the bytes.
      if (entry.word.size() == word.size() && (entry.word.data() == word.data() || entry.word == word)) {
        return &entry;
      }
    }
  }

 private:
  static constexpr std::size_t SLOTS = 256;

  // Length and the first and last bytes: the words of the set differ there.
  static std::size_t hash(std::string_view word) {
    const std::size_t size = word.size();
    if (size == 0) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(word[i]); };
    const std::size_t mixed = size * 131 + byte(0) * 31 + byte(size / 2) * 7 + byte(size - 1) +
                              byte(size >= 2 ? size - 2 : 0) * 17;
    return mixed % SLOTS;
  }

  void add(std::string_view word) {
    if (find(word) != nullptr) return;
    SpelledWord entry{word, {}, {}};
    for (int c = 0; c < 4; ++c) {
      entry.cases[static_cast<std::size_t>(c)] = case_form(word, c).value_or(word);
    }
    const std::string_view stem = cardinal_to_ordinal(word).value_or(word);
    for (std::size_t f = 0; f < ORDINAL_FORMS.size(); ++f) {
      entry.ordinals[f] = inflect_ordinal(stem, ORDINAL_FORMS[f]);
    }
    std::size_t slot = hash(word);
    while (slots_[slot] >= 0) slot = (slot + 1) % SLOTS;
    slots_[slot] = static_cast<std::int16_t>(entries_.size());
    entries_.push_back(std::move(entry));
  }

  std::vector<SpelledWord> entries_;
  std::array<std::int16_t, SLOTS> slots_ = filled_slots();

  static constexpr std::array<std::int16_t, SLOTS> filled_slots() {
    std::array<std::int16_t, SLOTS> slots{};
    slots.fill(-1);
    return slots;
  }
};

const SpelledWords& spelled_words() {
  static const SpelledWords words;
  return words;
}

std::string_view cased(const SpelledWords& spelled, std::string_view word, int case_index) {
  if (case_index >= 0 && case_index < 4) {
    if (const SpelledWord* entry = spelled.find(word)) return entry->cases[static_cast<std::size_t>(case_index)];
  }
  return case_form(word, case_index).value_or(word);
}

void to_case(Words& words, int case_index) {
  const SpelledWords& spelled = spelled_words();
  for (std::string_view& word : words) word = cased(spelled, word, case_index);
}

// The position of a form key in ORDINAL_FORMS, or nothing for an unknown key.
std::optional<std::size_t> ordinal_form_index(std::string_view form) {
  // A caller that passes a key of the table itself is answered by its address.
  for (std::size_t f = 0; f < ORDINAL_FORMS.size(); ++f) {
    if (ORDINAL_FORMS[f].data() == form.data() && ORDINAL_FORMS[f].size() == form.size()) return f;
  }
  for (std::size_t f = 0; f < ORDINAL_FORMS.size(); ++f) {
    if (ORDINAL_FORMS[f] == form) return f;
  }
  return std::nullopt;
}

std::size_t joined_size(const Words& words) {
  std::size_t size = words.size();
  for (std::string_view word : words) size += word.size();
  return size;
}

void append_joined(std::string& out, const Words& words) {
  bool first = true;
  for (std::string_view word : words) {
    if (!first) out += ' ';
    out.append(word);
    first = false;
  }
}

std::string join(const Words& words, std::size_t extra = 0) {
  std::string out;
  out.reserve(joined_size(words) + extra);
  append_joined(out, words);
  return out;
}

// The words, a space and `last` (`last` alone without words).
std::string joined_before(const Words& words, std::string_view last) {
  std::string out = join(words, last.size() + 1);
  if (!out.empty()) out += ' ';
  out.append(last);
  return out;
}

std::vector<std::string> to_vector(const Words& words) {
  return std::vector<std::string>(words.begin(), words.end());
}

// The feminine cardinal of n, a space and a noun form.
std::string feminine_count(std::uint64_t n, std::string_view noun) {
  std::string out = join(gendered_cardinal(n, 'f'), noun.size() + 1);
  out += ' ';
  out.append(noun);
  return out;
}


// A leading sign of a signed number: its word and the length of its mark.
struct Sign {
  std::string_view word;
  std::size_t length = 0;
};

Sign leading_sign(std::string_view text) {
  if (text.starts_with('-')) return {MINUS, 1};
  for (std::string_view dash : {"\u2212", "\u2013", "\u2014"}) {
    if (text.starts_with(dash)) return {MINUS, dash.size()};
  }
  if (text.starts_with('+')) return {PLUS, 1};
  return {};
}

// The column of CASE_FORMS of an oblique case; nothing for the nominative
// and the accusative, which a cardinal spells alike but for одна and тисяча.
std::optional<int> case_column(Case c) {
  switch (c) {
    case Case::gen: return CASE_GEN;
    case Case::dat: return CASE_DAT;
    case Case::ins: return CASE_INS;
    case Case::loc: return CASE_LOC;
    default: return std::nullopt;
  }
}

Words cased_cardinal(std::uint64_t n, Case c, char gender) {
  const std::optional<int> column = case_column(c);
  // одного, одному: the neuter declines as the masculine
  Words words = gendered_cardinal(n, column && gender == 'n' ? 'm' : gender);
  if (column) {
    to_case(words, *column);
  } else if (c == Case::acc) {
    for (std::string_view& word : words) {
      if (word == "одна") word = "одну";
      if (word == "тисяча") word = "тисячу";
    }
  }
  return words;
}

// The ordinal form key of a feminine adjective that counts parts (ціла,
// десята, третя) after the count n in case c: singular after one, plural
// after more, the plural nominative and accusative in the genitive (дві
// цілих, три четвертих). After нуль and a round thousand, million ...,
// which are counted as nouns, the genitive plural in every case (нулем
// цілих, тисячею сотих).
std::string_view part_form(std::uint64_t n, Case c) {
  static constexpr std::array<std::string_view, 6> SINGULAR = {"nom_f", "gen_f", "loc_f", "acc_f", "ins_f", "loc_f"};
  static constexpr std::array<std::string_view, 6> PLURAL = {"pl", "pl", "ins", "pl", "ins_pl", "loc_pl"};
  if (n == 0 || n % 1000 == 0) return "pl";
  return (plural_class(n) == PluralClass::one ? SINGULAR : PLURAL)[static_cast<std::size_t>(c)];
}

constexpr std::array<std::uint64_t, MAX_DECIMAL_DIGITS> DECIMAL_DENOMINATORS = {10, 100, 1000, 10000, 100000,
                                                                                1000000};

// "<whole> ціла/цілих і <fraction> <denominator>" in case c: двох цілих і
// п'яти десятих, одну цілу і одну десяту.
std::string decimal_phrase(std::uint64_t whole, std::uint64_t fraction, std::size_t digits, Case c) {
  const Words whole_words = cased_cardinal(whole, c, 'f');
  const Words fraction_words = cased_cardinal(fraction, c, 'f');
  std::string out;
  out.reserve(joined_size(whole_words) + joined_size(fraction_words) + 64);
  append_joined(out, whole_words);
  out += ' ';
  out += inflect_ordinal("цілий", part_form(whole, c));
  out += " і ";
  append_joined(out, fraction_words);
  out += ' ';
  out += ordinal_words(DECIMAL_DENOMINATORS[digits - 1], part_form(fraction, c));
  return out;
}

}  // namespace

std::optional<std::uint64_t> parse_digits(std::string_view text) {
  if (text.empty()) return std::nullopt;
  constexpr std::uint64_t MAX = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t value = 0;
  for (char c : text) {
    if (!is_ascii_digit(c)) return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::string number_to_words(std::uint64_t n) { return join(cardinal(n)); }

std::vector<std::string> under_thousand(std::uint16_t n) {
  Words words;
  append_under_thousand(words, n % 1000);
  return to_vector(words);
}

std::string number_words_for_gender(std::uint64_t n, char gender) {
  return join(gendered_cardinal(n, gender));
}

std::string number_digits_or_words(std::string_view text) {
  if (std::optional<std::uint64_t> value = parse_digits(text)) return number_to_words(*value);
  return number_to_words_digit_by_digit(text);
}

std::string number_to_words_digit_by_digit(std::string_view text) {
  constexpr std::size_t LONGEST_DIGIT_WORD = std::string_view("дев'ять").size();
  const auto digits = static_cast<std::size_t>(std::count_if(text.begin(), text.end(), is_ascii_digit));
  std::string out;
  out.reserve(digits * (LONGEST_DIGIT_WORD + 1));
  for (char c : text) {
    if (!is_ascii_digit(c)) continue;
    if (!out.empty()) out += ' ';
    out.append(DIGIT_WORDS[static_cast<std::size_t>(c - '0')]);
  }
  return out;
}

std::string number_to_words_case(std::uint64_t n, int case_index) {
  Words words = cardinal(n);
  to_case(words, case_index);
  return join(words);
}

std::vector<std::string> number_words_for_case(std::uint64_t n, std::string_view case_name,
                                               char gender) {
  Words words = gendered_cardinal(n, gender);
  if (case_name == "gen") to_case(words, CASE_GEN);
  return to_vector(words);
}

namespace {

// The one-word ordinal stem of a round count of a scale: the count's words
// fused in the genitive ("одно" for one, "сто" as it is) before the scale's
// stem: тисячний, двохтисячний, двадцятиоднотисячний, стотисячний.
std::string fused_scale_ordinal(unsigned count, const NumberScale& scale) {
  std::string stem;
  if (count > 1) {
    Words words;
    append_under_thousand(words, count);
    for (std::string_view word : words) {
      if (word == "один") {
        stem.append("одно");
      } else if (word == "сто") {
        stem.append(word);
      } else {
        stem.append(case_form(word, CASE_GEN).value_or(word));
      }
    }
  }
  stem.append(scale.ordinal);
  return stem;
}

}  // namespace

std::string ordinal_words(std::uint64_t n, std::string_view form) {
  Words words;
  std::string ordinal;
  if (n % 1000 == 0 && n != 0 && n <= MAX_SPELLED_NUMBER) {
    // A round number ends in a scale word, and its ordinal is one word.
    const auto lowest = std::find_if(NUMBER_SCALES.rbegin(), NUMBER_SCALES.rend(),
                                     [n](const NumberScale& s) { return (n / s.divisor) % 1000 != 0; });
    const auto count = static_cast<unsigned>((n / lowest->divisor) % 1000);
    const std::uint64_t higher = n - count * lowest->divisor;
    if (higher != 0) words = cardinal(higher);
    ordinal = inflect_ordinal(fused_scale_ordinal(count, *lowest), form);
  } else {
    words = cardinal(n);
    const std::string_view last = words.back();
    words.pop();
    const std::optional<std::size_t> form_index = ordinal_form_index(form);
    if (const SpelledWord* entry = form_index ? spelled_words().find(last) : nullptr) {
      return joined_before(words, entry->ordinals[*form_index]);
    }
    ordinal = inflect_ordinal(cardinal_to_ordinal(last).value_or(last), form);
  }
  return joined_before(words, ordinal);
}

std::optional<std::string> decimal_words(std::string_view integer_part, std::string_view fraction_part,
                                         Case c) {
  if (fraction_part.empty() || fraction_part.size() > MAX_DECIMAL_DIGITS) return std::nullopt;
  const std::optional<std::uint64_t> whole = parse_digits(integer_part);
  const std::optional<std::uint64_t> fraction = parse_digits(fraction_part);
  if (!whole || !fraction) return std::nullopt;
  return decimal_phrase(*whole, *fraction, fraction_part.size(), c);
}

std::optional<std::string> decimal_to_words(std::string_view integer_part,
                                            std::string_view fraction_part) {
  return decimal_words(integer_part, fraction_part, Case::nom);
}

std::string decimal_to_words_or_digits(std::string_view integer_part,
                                       std::string_view fraction_part) {
  if (std::optional<std::string> words = decimal_to_words(integer_part, fraction_part)) {
    return std::move(*words);
  }
  std::string out = number_digits_or_words(integer_part.empty() ? "0" : integer_part);
  out.append(" кома ");
  out.append(number_to_words_digit_by_digit(fraction_part));
  return out;
}

std::optional<std::string> signed_number_words(std::string_view text, std::string_view case_name,
                                               char gender) {
  return signed_number_words(text, case_name == "gen" ? Case::gen : Case::nom, gender);
}

std::optional<std::string> signed_number_words(std::string_view text, Case c, char gender) {
  const Sign sign = leading_sign(text);
  const std::string_view rest = text.substr(sign.length);
  const std::size_t separator = rest.find_first_of(",.");
  std::optional<std::string> reading;
  if (separator == std::string_view::npos) {
    if (std::optional<std::uint64_t> value = parse_digits(rest)) reading = join(cased_cardinal(*value, c, gender));
  } else {
    // "-,5": a decimal with no whole part reads as nought and the fraction
    const std::string_view whole = rest.substr(0, separator);
    reading = decimal_words(whole.empty() && c != Case::nom ? "0" : whole, rest.substr(separator + 1), c);
  }
  if (!reading) return std::nullopt;
  reading->insert(0, sign.word);
  return reading;
}

std::string say_fraction(std::uint64_t numerator, std::uint64_t denominator) {
  return fraction_words(numerator, denominator, Case::nom);
}

std::string fraction_words(std::uint64_t numerator, std::uint64_t denominator, Case c) {
  return joined_before(cased_cardinal(numerator, c, 'f'), ordinal_words(denominator, part_form(numerator, c)));
}

std::string mixed_fraction_words(std::uint64_t whole, std::uint64_t numerator, std::uint64_t denominator, Case c) {
  std::string out = joined_before(cased_cardinal(whole, c, 'f'), inflect_ordinal("цілий", part_form(whole, c)));
  out += " і ";
  out += fraction_words(numerator, denominator, c);
  return out;
}

std::string cardinal_words(std::uint64_t n, Case c, char gender) { return join(cased_cardinal(n, c, gender)); }

std::string hours_words(std::uint64_t n) {
  return feminine_count(n, plural_form(n, "година", "години", "годин"));
}

std::string minutes_words(std::uint64_t n, std::string_view one, std::string_view few,
                          std::string_view many) {
  return feminine_count(n, plural_form(n, one, few, many));
}

std::string compound_number_prefix(std::uint64_t n) {
  const std::string cardinal = number_to_words(n);
  std::string out;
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
  return out;
}

}  // namespace kestrin
