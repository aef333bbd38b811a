// The words right before a noun written as an abbreviation or an acronym,
// as the record of its context reads them (number_context.hpp): the word
// right before it (a preposition, an adjective of its name, a verb), the
// words before that one (a word of motion, the subject of a verb), and the
// item a comma or a conjunction right before it joins it to.

#include <algorithm>
#include <string>

#include "kestrin/agreement/number_context.hpp"
#include "kestrin/dictionary.hpp"
#include "kestrin/text.hpp"

namespace kestrin {
using namespace agreement;
namespace {

// Where a word starts and ends in a text.
struct Written {
  std::size_t start;
  std::size_t end;
};

// The run of letters, apostrophes and hyphens that ends `text` at `end`,
// spaces and tabs after it passed over (start and end equal where another
// character stands there).
Written written_word_at(std::string_view text, std::size_t end) {
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return {skip_back_while(text, end, [](char32_t c) { return is_word_char(c) || c == U'-'; }), end};
}

// The text before the comma or the coordinating conjunction that ends
// `before` (NumberContext::earlier_item).
std::optional<std::string_view> item_before_coordination(std::string_view before) {
  const std::string_view trimmed = before.substr(0, skip_back_while(before, before.size(), white_space));
  if (trimmed.ends_with(",")) return trimmed.substr(0, trimmed.size() - 1);
  const Written word = written_word_at(trimmed, trimmed.size());
  if (word.start == word.end) return std::nullopt;
  const std::string lower = lower_text(trimmed.substr(word.start));
  const std::string_view head = trimmed.substr(0, skip_back_while(trimmed, word.start, white_space));
  if (lower == "також") {
    const Written a = written_word_at(head, head.size());
    if (lower_text(head.substr(a.start, a.end - a.start)) == "а") {
      return head.substr(0, skip_back_while(head, a.start, white_space));
    }
  }
  if (is_coordinating(lower)) return head.ends_with(",") ? head.substr(0, head.size() - 1) : head;
  return std::nullopt;
}

}  // namespace

std::span<const std::string_view> NumberContext::written_words(std::size_t count) const {
  std::size_t end = written_.empty() ? before_.size() : static_cast<std::size_t>(written_.back().data() - before_.data());
  while (written_.size() < count && !all_written_) {
    const Written word = written_word_at(before_, end);
    if (word.start == word.end) {
      all_written_ = true;
      break;
    }
    written_.push_back(before_.substr(word.start, word.end - word.start));
    end = word.start;
  }
  return std::span<const std::string_view>(written_).first(std::min(count, written_.size()));
}

std::string_view NumberContext::written_word() const {
  const std::span<const std::string_view> words = written_words(1);
  return words.empty() ? std::string_view() : words[0];
}

bool NumberContext::direction() const {
  if (direction_) return *direction_;
  // The four words before that word, the nearest first: a word of motion
  // before a verb of another kind.
  direction_ = false;
  const std::span<const std::string_view> words = written_words(5);
  for (std::size_t k = 1; k < words.size(); ++k) {
    const std::string lower = lower_text(words[k]);
    if (motion_word(lower)) {
      direction_ = true;
      break;
    }
    if (is_verb_form(lower)) break;
  }
  return *direction_;
}

std::optional<std::string_view> NumberContext::earlier_item() const { return item_before_coordination(before_); }

}  // namespace kestrin
