#include "kestrin/year_words.hpp"

#include <optional>

#include "kestrin/internal_error.hpp"
#include "kestrin/lexicon.hpp"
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

const lexicon::YearWord* year_word(std::string_view written) {
  for (const lexicon::YearWord& word : lexicon::YEAR_WORDS()) {
    if (word.written == written) return &word;
  }
  return nullptr;
}

bool is_written_singular_year_noun(std::string_view word) {
  const lexicon::YearWord* found = year_word(word);
  return found && !found->plural && !found->written.ends_with('.');
}

std::string_view year_noun(Case c, bool plural) {
  static const WordForms& forms = [] () -> const WordForms& {
    const WordForms* found = readers::ABBREVIATION_FORMS().find("рік");
    if (!found) throw InternalError("abbreviation forms: no row for рік");
    return *found;
  }();
  return (plural ? forms.plural : forms.singular)[static_cast<std::size_t>(c)];
}

std::optional<Case> written_year_case(std::string_view noun) {
  const lexicon::YearWord* found = year_word(noun);
  return found ? found->shown : std::nullopt;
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
