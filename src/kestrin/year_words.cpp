#include "kestrin/year_words.hpp"

#include <optional>

#include "kestrin/text.hpp"

namespace kestrin {

Case time_phrase_case(std::string_view before, Case fallback) {
  const std::optional<Governor> governor = governor_before(before);
  if (!governor || governor->size == 0) return fallback;
  return governor->cases[0];
}

std::string_view year_ordinal_form(Case c) {
  switch (c) {
    case Case::gen: return "gen";
    case Case::dat: return "dat";
    case Case::ins: return "ins";
    case Case::loc: return "prep";
    default: return "nom_m";
  }
}

std::string_view year_noun(Case c, bool plural) {
  switch (c) {
    case Case::gen: return plural ? "років" : "року";
    case Case::dat: return plural ? "рокам" : "року";
    case Case::ins: return plural ? "роками" : "роком";
    case Case::loc: return plural ? "роках" : "році";
    default: return plural ? "роки" : "рік";
  }
}

std::optional<Case> written_year_case(std::string_view noun) {
  if (noun == "року" || noun == "років") return Case::gen;
  if (noun == "році" || noun == "роках") return Case::loc;
  if (noun == "роком" || noun == "роками") return Case::ins;
  if (noun == "рокам") return Case::dat;
  return std::nullopt;
}

Case year_range_case(std::string_view before, std::string_view noun) {
  if (std::optional<Case> written = written_year_case(noun)) return *written;
  std::size_t end = before.size();
  while (end > 0 && (before[end - 1] == ' ' || before[end - 1] == '\t')) --end;
  std::size_t at = end;
  while (at > 0 && (static_cast<unsigned char>(before[at - 1]) & 0xC0) == 0x80) --at;
  const bool after_word = at > 0 && is_ukrainian_letter(next_cp(before, --at));
  return time_phrase_case(before, after_word ? Case::gen : Case::nom);
}

}  // namespace kestrin
