// What stands right next to a number: the word or the mark right before it
// and the one after, as the readers of dates and years ask about them, and
// the word of size before a count of a book's pages. Each is a look at one
// word or one character (the book's pages: a few words of the sentence),
// made on its first question.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kestrin/agreement/number_context.hpp"
#include "kestrin/agreement/word_facts.hpp"
#include "kestrin/candidates.hpp"
#include "kestrin/embedded_lexicon.hpp"
#include "kestrin/internal_error.hpp"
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

// data/lexicon/page_cues.tsv: the words of size a book's page count follows,
// with the case they ask of it, and the starts of the words that name a book
// or a text.
struct PageCues {
  std::vector<std::pair<std::string_view, Case>> sizes;
  std::vector<std::string_view> books;
};

const PageCues& PAGE_CUES() {
  static const PageCues cues = [] {
    PageCues out;
    for (const lexicon::Row& row : lexicon::rows(embedded_table("page_cues"), "word\trole")) {
      if (row[1] == "object") {
        out.sizes.emplace_back(row[0], Case::acc);
      } else if (row[1] == "apposition") {
        out.sizes.emplace_back(row[0], Case::nom);
      } else if (row[1] == "book") {
        out.books.push_back(row[0]);
      } else {
        throw InternalError("page_cues: unknown role " + std::string(row[1]));
      }
    }
    return out;
  }();
  return cues;
}

// The case of a count of a book's pages that `before` ends at: a word of
// size right before it and, at most twelve words further back in its
// sentence, a word that names a book ("Підручник для 7 класу має 224 с.").
// Nothing for any other count.
std::optional<Case> book_size_before(std::string_view before) {
  static constexpr int MOST_WORDS = 12;
  const PageCues& cues = PAGE_CUES();
  std::optional<Case> size;
  std::size_t end = before.size();
  for (int words = 0; words <= MOST_WORDS; ++words) {
    while (end > 0 && is_pattern_space(before[end - 1])) --end;
    std::size_t start = end;
    while (start > 0 && !is_pattern_space(before[start - 1])) --start;
    if (start == end) return std::nullopt;
    std::string word = lower_text(before.substr(start, end - start));
    // a sentence ends after a full stop, "!" or "?"
    if (words > 0 && (word.ends_with('.') || word.ends_with('!') || word.ends_with('?'))) return std::nullopt;
    while (!word.empty() && std::string_view(",;:()\"«»").find(word.back()) != std::string_view::npos) word.pop_back();
    if (words == 0) {
      const auto found = std::ranges::find(cues.sizes, word, &std::pair<std::string_view, Case>::first);
      if (found == cues.sizes.end()) return std::nullopt;
      size = found->second;
    } else if (std::ranges::any_of(cues.books, [&](std::string_view stem) { return word.starts_with(stem); })) {
      return size;
    }
    end = start;
  }
  return std::nullopt;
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

std::optional<Case> NumberContext::book_size() const {
  if (!book_size_) book_size_ = book_size_before(before_);
  return *book_size_;
}

}  // namespace kestrin
