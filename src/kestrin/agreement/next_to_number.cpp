// What stands right next to a number: the word or the mark right before it
// and the one after, as the readers of dates and years ask about them. Each
// is a look at one word or one character, made on its first question.

#include <string>
#include <string_view>

#include "kestrin/agreement/number_context.hpp"
#include "kestrin/agreement/word_facts.hpp"
#include "kestrin/lexicon.hpp"
#include "kestrin/text.hpp"

namespace kestrin {
namespace {

std::string_view trimmed_end(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Whether `before` ends with a word for a section of a law (п., пп., п.п.,
// пункт, підпункт in any form).
bool after_section_word(std::string_view before) {
  before = trimmed_end(before);
  if (before.ends_with('.')) before.remove_suffix(1);
  std::string word = preceding_word(before);
  std::erase(word, '.');
  return word == "п" || word == "пп" || word.starts_with("пункт") || word.starts_with("підпункт");
}

// The words after which a year may open the subject of its clause
// (function_words.tsv, the use "subject": і, та, а, але, цей ...).
bool subject_word(std::string_view lower) { return function_word(lower, lexicon::FunctionUse::subject); }

bool subject_opening(std::string_view before) {
  before = trimmed_end(before);
  if (before.empty()) return true;
  const unsigned char last = static_cast<unsigned char>(before.back());
  // after a parenthesis or a quote the year may follow its sentence's subject
  if (last < 0x80) return std::string_view(".!?;:,(-").find(static_cast<char>(last)) != std::string_view::npos;
  const std::string word = lower_text(preceding_word(before));
  if (subject_word(word) || word == "—" || word == "–") return true;
  for (std::string_view pronoun : {"який", "котрий", "свій", "мій", "твій", "чий"}) {
    if (word == pronoun) return false;  // the subject of its own clause
  }
  return word.size() > 6 && (word.ends_with("ий") || word.ends_with("ій"));
}

bool between_parentheses(std::string_view before, std::string_view after) {
  while (before.ends_with(' ')) before.remove_suffix(1);
  while (after.starts_with(' ')) after.remove_prefix(1);
  return before.ends_with('(') && after.starts_with(')');
}

bool mark_before(std::string_view before) {
  const std::string_view text = trimmed_end(before);
  if (text.empty()) return true;
  std::size_t at = text.size() - 1;
  while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return !is_ukrainian_letter(next_cp(text, at));
}

}  // namespace

Frame NumberContext::frame() const {
  if (!frame_) frame_ = after_section_word(before_) ? Frame::section : Frame::none;
  return *frame_;
}

bool NumberContext::opens_subject() const {
  if (!opens_subject_) opens_subject_ = subject_opening(before_);
  return *opens_subject_;
}

bool NumberContext::alone_in_parentheses() const {
  if (!parenthesised_) parenthesised_ = between_parentheses(before_, after());
  return *parenthesised_;
}

bool NumberContext::after_mark() const {
  if (!after_mark_) after_mark_ = mark_before(before_);
  return *after_mark_;
}

}  // namespace kestrin
