#include "pallaso/abbrev.hpp"

#include <array>

namespace pallaso {

namespace {

constexpr std::array<std::string_view, 12> LEADING_PAIR_KEYS = {
    "т е", "т к", "т н", "и о", "к н", "к п", "п н", "к т", "л д", "і т", "ст ст", "а с"};

constexpr std::array<std::string_view, 17> PAIR_KEYS = {
    "т п", "т д",  "у е",   "н э",   "p m",   "a m",        "с г",   "р х",  "с ш",
    "з д", "л с",  "ч т",   "ед ч",  "мн ч",  "повел накл", "жен р", "муж р"};

constexpr std::array<std::string_view, 143> LEADING_KEYS = {
    "ст",     "укр",    "англ",  "нім",    "фр",      "італ",   "грец",    "лат",    "mr",
    "mrs",    "ms",     "dr",    "vs",     "св",      "проф",   "акад",    "доц",    "канд",
    "д-р",    "ред",    "гр",    "ім",     "тов",     "п",      "пп",      "ч",      "чч",
    "гл",     "абз",    "пт",    "no",     "просп",   "пр",     "вул",     "ш",      "м",
    "смт",    "с",      "обл",   "р-н",    "корп",    "пер",    "пл",      "буд",    "кв",
    "оф",     "каб",    "літ",   "р",      "а",       "оз",     "г",       "напр",   "дод",
    "юр",     "фіз",    "тел",   "тобто",  "див",     "розд",   "табл",    "мал",    "рис",
    "пор",    "упоряд", "мкр",   "наб",    "пров",    "шос",    "бул",     "деп",    "пост",
    "наказ",  "підп",   "арк",   "вип",    "стор",    "ухв",    "ріш",     "провадж", "спр",
    "поз",    "позов",  "відп",  "заявн",  "оск",     "адмін",  "крим",    "цив",    "госп",
    "док",    "прим",   "перекл", "вид",   "т",       "тт",     "зб",      "зош",    "журн",
    "газ",    "асист",  "викл",  "зав",    "лаб",     "інж",    "н",       "чл.-кор", "м-н",
    "ж/м",    "в/ч",    "остр",  "річ",    "станц",   "залізн", "бл",      "прибл",  "зокр",
    "порівн", "підрозд", "тр",   "скаржн", "кк",      "кпк",    "цк",      "цпк",    "гк",
    "гпк",    "кас",    "купап", "кзпп",   "пку",     "мку",    "зку",     "ску",    "вс",
    "вп",     "кцс",    "кгс",   "ккс",    "оаск",    "v",      "єрдр",    "ecli"};

constexpr std::array<std::string_view, 56> TRAILING_KEYS = {
    "тис", "млн", "млрд", "грн",  "коп", "проц", "га",  "кг",   "г",    "т",   "куб", "кв",
    "км",  "м",   "см",   "мм",   "л",   "год",  "хв",  "сек",  "ст",   "р",   "рр",  "с",
    "к",   "руб", "крб",  "co",   "corp", "inc", "ed",  "al",   "мон",  "моз", "мвс", "сбу",
    "нбу", "дпс", "дбр",  "набу", "назк", "ова", "ода", "рда",  "кмда", "мкм", "нм",  "квт",
    "мвт", "шт",  "од",   "екз",  "вс",  "оаск", "єрдр", "ecli"};

constexpr std::array<std::string_view, 2> INITIAL_KEYS = {"дж", "ed"};

constexpr std::array<std::string_view, 6> OTHER_KEYS = {"скор", "рис",  "винят",
                                                        "прим", "заст", "жарт"};

// Every slot of a list is filled: a short list would leave empty keys behind.
template <std::size_t N>
constexpr bool all_filled(const std::array<std::string_view, N>& list) {
  for (std::string_view key : list) {
    if (key.empty()) return false;
  }
  return true;
}
static_assert(all_filled(LEADING_PAIR_KEYS) && all_filled(PAIR_KEYS) && all_filled(LEADING_KEYS) &&
              all_filled(TRAILING_KEYS) && all_filled(INITIAL_KEYS) && all_filled(OTHER_KEYS));

template <class... Lists>
AbbrevSet make_set(const Lists&... lists) {
  AbbrevSet set;
  (set.insert(lists.begin(), lists.end()), ...);
  return set;
}

}  // namespace

const AbbrevSet& LEADING_PAIRS() {
  static const AbbrevSet set = make_set(LEADING_PAIR_KEYS);
  return set;
}

const AbbrevSet& PAIRS() {
  static const AbbrevSet set = make_set(PAIR_KEYS, LEADING_PAIR_KEYS);
  return set;
}

const AbbrevSet& LEADING() {
  static const AbbrevSet set = make_set(LEADING_KEYS);
  return set;
}

const AbbrevSet& TRAILING() {
  static const AbbrevSet set = make_set(TRAILING_KEYS);
  return set;
}

const AbbrevSet& INITIALS() {
  static const AbbrevSet set = make_set(INITIAL_KEYS);
  return set;
}

const AbbrevSet& OTHER() {
  static const AbbrevSet set = make_set(OTHER_KEYS);
  return set;
}

bool is_known(std::string_view key) {
  return TRAILING().contains(key) || LEADING().contains(key) || OTHER().contains(key);
}

}  // namespace pallaso
