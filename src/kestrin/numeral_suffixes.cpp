// The table of suffixes written after a numeral and the choice of the form
// each stands for.

#include "kestrin/numeral_suffixes.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kestrin/morphology.hpp"
#include "kestrin/numbers.hpp"
#include "kestrin/text.hpp"

namespace kestrin {

namespace {

// ------------------------------------------------------------- features
//
// What a word form can be: one bit per case (N G D A I L) and slot
// (masculine, neuter, feminine singular, plural).

using Features = std::uint32_t;

constexpr int case_of(char c) {
  switch (c) {
    case 'N': return 0;
    case 'G': return 1;
    case 'D': return 2;
    case 'A': return 3;
    case 'I': return 4;
    default: return 5;  // 'L'
  }
}

constexpr Features slot_bits(int kase, char slot) {
  switch (slot) {
    case 'm': return Features{1} << (kase * 4);
    case 'n': return Features{1} << (kase * 4 + 1);
    case 'f': return Features{1} << (kase * 4 + 2);
    case 'p': return Features{1} << (kase * 4 + 3);
    default: return Features{0xF} << (kase * 4);  // '*': every slot
  }
}

// "Nm Am Gp" -> the bits of those case-slot pairs.
constexpr Features F(std::string_view spec) {
  Features out = 0;
  for (std::size_t i = 0; i + 1 < spec.size(); i += 3) out |= slot_bits(case_of(spec[i]), spec[i + 1]);
  return out;
}

// Every slot of the cases named: "GL" -> genitive and locative, any gender.
constexpr Features cases(std::string_view names) {
  Features out = 0;
  for (char c : names) out |= slot_bits(case_of(c), '*');
  return out;
}

// ------------------------------------------------------------- the table

struct FormInfo {
  std::string_view form;  // an ordinal form key, or "card_gen" / "card_ins"
  Features features;
};

constexpr FormInfo FORMS[] = {
    {"nom_m", F("Nm Am")},       {"nom_n", F("Nn An")},        {"nom_f", F("Nf")},
    {"nom_pl", F("Np Ap")},      {"gen", F("Gm Gn Am")},       {"prep", F("Dm Dn Lm Ln")},
    {"gen_f", F("Gf")},          {"acc_f", F("Af")},           {"ins", F("Im In Dp")},
    {"ins_f", F("If")},          {"loc_f", F("Df Lf")},        {"pl", F("Gp Lp Ap")},
    {"ins_pl", F("Ip")},         {"card_gen", cases("GDL")},   {"card_ins", cases("I")},
};

Features features_of(std::string_view form) {
  for (const FormInfo& info : FORMS) {
    if (info.form == form) return info.features;
  }
  return 0;
}

bool is_cardinal(std::string_view form) { return form.starts_with("card_"); }

struct Candidate {
  std::string_view form;
  bool must_end;  // taken only when the spoken form ends in the suffix
};

struct SuffixRow {
  std::string_view suffix;
  std::array<Candidate, 2> candidates;  // in order of preference; empty form = none
};

// Every suffix a Ukrainian writer puts after a numeral, with the forms it can
// stand for. A cardinal reading ("2-х" двох, "5-ти" п'яти, "2-ма" двома) is
// offered only where the cardinal's form really ends in the suffix.
constexpr SuffixRow SUFFIXES[] = {
    {"й", {{{"nom_m", false}, {"loc_f", false}}}},
    {"ий", {{{"nom_m", false}, {}}}},
    {"ій", {{{"loc_f", false}, {"nom_m", false}}}},
    {"го", {{{"gen", false}, {}}}},
    {"ого", {{{"gen", false}, {}}}},
    {"ього", {{{"gen", false}, {}}}},
    {"му", {{{"prep", false}, {"acc_f", true}}}},
    {"ому", {{{"prep", false}, {}}}},
    {"ьому", {{{"prep", false}, {}}}},
    {"м", {{{"ins", false}, {"prep", false}}}},
    {"им", {{{"ins", false}, {}}}},
    {"ім", {{{"ins", false}, {}}}},
    {"ї", {{{"gen_f", false}, {}}}},
    {"ої", {{{"gen_f", false}, {}}}},
    {"ьої", {{{"gen_f", false}, {}}}},
    {"ю", {{{"acc_f", true}, {"ins_f", true}}}},
    {"ою", {{{"ins_f", false}, {}}}},
    {"ьою", {{{"ins_f", false}, {}}}},
    {"у", {{{"acc_f", false}, {}}}},
    {"шу", {{{"acc_f", false}, {}}}},
    {"гу", {{{"acc_f", false}, {}}}},
    {"ту", {{{"acc_f", false}, {}}}},
    {"тю", {{{"acc_f", false}, {}}}},
    {"а", {{{"nom_f", false}, {}}}},
    {"я", {{{"nom_f", false}, {}}}},
    {"ша", {{{"nom_f", false}, {}}}},
    {"га", {{{"nom_f", false}, {}}}},
    {"тя", {{{"nom_f", false}, {}}}},
    {"та", {{{"nom_f", false}, {}}}},
    {"ва", {{{"nom_f", false}, {}}}},
    {"на", {{{"nom_f", false}, {}}}},
    {"ма", {{{"card_ins", true}, {"nom_f", true}}}},
    {"е", {{{"nom_n", false}, {}}}},
    {"є", {{{"nom_n", false}, {}}}},
    {"ше", {{{"nom_n", false}, {}}}},
    {"ге", {{{"nom_n", false}, {}}}},
    {"те", {{{"nom_n", false}, {}}}},
    {"тє", {{{"nom_n", false}, {}}}},
    {"ме", {{{"nom_n", false}, {}}}},
    {"ве", {{{"nom_n", false}, {}}}},
    {"не", {{{"nom_n", false}, {}}}},
    {"і", {{{"nom_pl", false}, {}}}},
    {"ші", {{{"nom_pl", false}, {}}}},
    {"гі", {{{"nom_pl", false}, {}}}},
    {"ті", {{{"nom_pl", false}, {}}}},
    {"мі", {{{"nom_pl", false}, {}}}},
    {"ві", {{{"nom_pl", false}, {}}}},
    {"ні", {{{"nom_pl", false}, {}}}},
    {"х", {{{"card_gen", true}, {"pl", false}}}},
    {"их", {{{"pl", false}, {}}}},
    {"іх", {{{"pl", false}, {}}}},
    {"ми", {{{"card_gen", true}, {"ins_pl", false}}}},
    {"ими", {{{"ins_pl", false}, {}}}},
    {"іми", {{{"ins_pl", false}, {}}}},
    {"ти", {{{"card_gen", true}, {}}}},
    {"ох", {{{"card_gen", true}, {}}}},
    {"ьох", {{{"card_gen", true}, {}}}},
};

const SuffixRow* find_suffix(std::string_view suffix) {
  for (const SuffixRow& row : SUFFIXES) {
    if (row.suffix == suffix) return &row;
  }
  return nullptr;
}

// ------------------------------------------------ the words around a number
//
// The cases a preposition before the number governs, and what the word after
// it can be, told from its ending.

struct Governing {
  std::string_view word;
  std::string_view cases;
};

constexpr Governing GOVERNING[] = {
    {"у", "AL"},       {"в", "AL"},        {"уві", "AL"},      {"на", "AL"},
    {"о", "L"},        {"об", "L"},        {"при", "L"},       {"по", "ADL"},
    {"з", "GI"},       {"із", "GI"},       {"зі", "GI"},       {"за", "AIG"},
    {"до", "G"},       {"від", "G"},       {"після", "G"},     {"для", "G"},
    {"без", "G"},      {"біля", "G"},      {"близько", "G"},   {"протягом", "G"},
    {"впродовж", "G"}, {"упродовж", "G"},  {"серед", "G"},     {"щодо", "G"},
    {"крім", "G"},     {"окрім", "G"},     {"замість", "G"},   {"навколо", "G"},
    {"наприкінці", "G"}, {"напередодні", "G"}, {"про", "A"},   {"через", "A"},
    {"крізь", "A"},    {"понад", "A"},     {"під", "IA"},      {"над", "I"},
    {"перед", "I"},    {"між", "I"},       {"поміж", "I"},     {"поза", "I"},
    {"завдяки", "D"},  {"всупереч", "D"},  {"назустріч", "D"},
};

Features governed_features(std::string_view word) {
  for (const Governing& g : GOVERNING) {
    if (g.word == word) return cases(g.cases);
  }
  return 0;
}

struct Ending {
  std::string_view ending;
  Features features;
};

// Endings of nouns and adjectives, longest first within each group of the
// same last letter; the first that fits decides.
constexpr Ending ENDINGS_TABLE[] = {
    {"ьому", F("Dm Dn Lm Ln")}, {"ому", F("Dm Dn Lm Ln")}, {"ього", F("Gm Gn Am")},
    {"ого", F("Gm Gn Am")},     {"ими", F("Ip")},          {"іми", F("Ip")},
    {"ами", F("Ip")},           {"ями", F("Ip")},          {"ові", F("Dm Lm")},
    {"еві", F("Dm Lm")},        {"єві", F("Dm Lm")},       {"их", F("Gp Lp Ap")},
    {"іх", F("Gp Lp Ap")},      {"ах", F("Lp")},           {"ях", F("Lp")},
    {"ої", F("Gf")},            {"ою", F("If")},           {"ею", F("If")},
    {"єю", F("If")},            {"ий", F("Nm Am")},        {"ій", F("Df Lf Nm Am")},
    {"им", F("Im In Dp")},      {"ім", F("Im In Dp")},     {"ам", F("Dp")},
    {"ям", F("Dp")},            {"ів", F("Gp Ap")},        {"їв", F("Gp Ap")},
    {"ом", F("Im In")},         {"ем", F("Im In")},        {"єм", F("Im In")},
    {"і", F("Gf Df Lf Lm Ln Np Ap")}, {"ї", F("Gf Df Lf Np Ap")},
    {"у", F("Af Gm Dm Lm Dn")}, {"ю", F("Af Gm Dm Lm Dn")},
    {"а", F("Nf Gm Gn Np An Ap")}, {"я", F("Nf Gm Gn Nn An Np Ap")},
    {"о", F("Nn An")},          {"е", F("Nn An")},         {"є", F("Nn An")},
    {"и", F("Gf Np Ap")},
};

// Endings that mark an adjective: the noun comes after it.
constexpr std::string_view ADJECTIVE_ENDINGS[] = {"ому", "ого", "ими", "их", "ої", "ою",
                                                  "ий",  "ій",  "ім",  "им"};

// School years, where "2-х" names the year (учні 2-х класів: других), not
// a count.
constexpr std::string_view SEQUENCE_STEMS[] = {"клас", "курс"};

Features word_features(std::string_view word) {
  if (word.empty()) return 0;
  for (const Ending& e : ENDINGS_TABLE) {
    if (word.size() > e.ending.size() && word.ends_with(e.ending)) return e.features;
  }
  return F("Nm Am Gp Ap");  // a consonant, -й or -ь
}

bool looks_adjectival(std::string_view word) {
  return std::ranges::any_of(ADJECTIVE_ENDINGS, [&](std::string_view e) {
    return word.size() > e.size() + 2 && word.ends_with(e);
  });
}

bool is_sequence_noun(std::string_view word) {
  return std::ranges::any_of(SEQUENCE_STEMS, [&](std::string_view s) { return word.starts_with(s); });
}

// The next word of `text` after white space, lower-cased; `rest` moves past it.
std::string next_word(std::string_view& rest) {
  std::size_t i = 0;
  while (i < rest.size()) {
    std::size_t j = i;
    if (!is_white_space(next_cp(rest, j))) break;
    i = j;
  }
  std::size_t end = i;
  for (std::size_t j = i; j < rest.size();) {
    const char32_t c = next_cp(rest, j);
    if (!is_ukrainian_letter(c) && c != U'\'' && c != U'’') break;
    end = j;
  }
  std::string word = lower_text(rest.substr(i, end - i));
  rest = rest.substr(end);
  return word;
}

// What the words after the number can be: the noun, or an adjective and the
// noun after it taken together.
struct After {
  Features features = 0;
  bool sequence = false;
};

After read_after(std::string_view text) {
  After out;
  std::string_view rest = text;
  const std::string first = next_word(rest);
  if (first.empty()) return out;
  out.features = word_features(first);
  out.sequence = is_sequence_noun(first);
  if (looks_adjectival(first)) {
    const std::string second = next_word(rest);
    const Features both = out.features & word_features(second);
    if (!second.empty() && both != 0) out.features = both;
    out.sequence = out.sequence || is_sequence_noun(second);
  }
  return out;
}

// --------------------------------------------------------------- spelling

std::string spell(std::uint64_t n, std::string_view form) {
  if (form == "card_gen") return number_to_words_case(n, CASE_GEN);
  if (form == "card_ins") return number_to_words_case(n, CASE_INS);
  return ordinal_words(n, form);
}

}  // namespace

const std::string& NUMERAL_SUFFIX_ALT() {
  static const std::string alt = [] {
    std::vector<std::string_view> suffixes;
    for (const SuffixRow& row : SUFFIXES) suffixes.push_back(row.suffix);
    std::ranges::stable_sort(suffixes, [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
    std::string out;
    for (std::string_view s : suffixes) {
      if (!out.empty()) out += '|';
      out += s;
    }
    return out;
  }();
  return alt;
}

bool is_numeral_suffix(std::string_view suffix) { return find_suffix(suffix) != nullptr; }

std::optional<std::string> read_suffixed_numeral(std::uint64_t n, std::string_view suffix,
                                                 std::string_view text_before,
                                                 std::string_view text_after) {
  const SuffixRow* row = find_suffix(suffix);
  if (row == nullptr) return std::nullopt;
  const After after = read_after(text_after);
  const Features governed = governed_features(preceding_word(text_before));

  struct Reading {
    std::string words;
    Features features;
  };
  std::vector<Reading> readings;
  for (const Candidate& c : row->candidates) {
    if (c.form.empty()) continue;
    if (after.sequence && is_cardinal(c.form)) continue;
    std::string words = spell(n, c.form);
    if (c.must_end && !words.ends_with(suffix)) continue;
    readings.push_back({std::move(words), features_of(c.form)});
  }
  if (readings.empty()) return std::nullopt;
  for (Features wanted : {after.features & governed, after.features, governed}) {
    if (wanted == 0) continue;
    for (const Reading& r : readings) {
      if ((r.features & wanted) != 0) return r.words;
    }
  }
  return readings.front().words;
}

}  // namespace kestrin
