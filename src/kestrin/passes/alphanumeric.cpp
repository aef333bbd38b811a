// Words that mix scripts: homoglyph repair.
//
// A word typed with Latin and Cyrillic look-alike letters mixed is rewritten
// in the script most of its letters already use.

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "kestrin/passes.hpp"
#include "kestrin/text.hpp"

namespace kestrin {

namespace {

// Latin letters and their Cyrillic twins; read left to right it is the map
// from Latin to Cyrillic, right to left its inverse.
constexpr std::array<std::pair<char32_t, char32_t>, 20> LATIN_TO_CYRILLIC{{
    {U'a', U'а'}, {U'e', U'е'}, {U'i', U'і'}, {U'o', U'о'}, {U'p', U'р'},
    {U'c', U'с'}, {U'x', U'х'}, {U'y', U'у'}, {U'A', U'А'}, {U'B', U'В'},
    {U'C', U'С'}, {U'E', U'Е'}, {U'H', U'Н'}, {U'I', U'І'}, {U'K', U'К'},
    {U'M', U'М'}, {U'O', U'О'}, {U'P', U'Р'}, {U'T', U'Т'}, {U'X', U'Х'},
}};

enum class Script { latin, cyrillic };

// The twin of a letter of script `from` in the other script, or 0.
char32_t twin(char32_t c, Script from) {
  for (const auto& [latin, cyrillic] : LATIN_TO_CYRILLIC) {
    if (from == Script::latin && c == latin) return cyrillic;
    if (from == Script::cyrillic && c == cyrillic) return latin;
  }
  return 0;
}

bool is_ascii_letter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }

bool is_hyphen(char32_t c) { return c == U'-' || c == U'–'; }

// Appends one part of a word (no hyphens inside) rewritten in the script of
// most of its letters; a part in one script, or one holding a letter without
// a twin, is appended as written.
void append_repaired_part(std::string& out, std::string_view part) {
  std::size_t latin = 0, cyrillic = 0;
  for (std::size_t i = 0; i < part.size();) {
    const char32_t c = next_cp(part, i);
    latin += is_ascii_letter(c);
    cyrillic += is_ukrainian_letter(c);
  }
  if (latin == 0 || cyrillic == 0) {
    out += part;
    return;
  }
  const Script convert = cyrillic >= latin ? Script::latin : Script::cyrillic;
  const std::size_t mark = out.size();
  for (std::size_t i = 0; i < part.size();) {
    const std::size_t start = i;
    const char32_t c = next_cp(part, i);
    const bool foreign = convert == Script::latin ? is_ascii_letter(c) : is_ukrainian_letter(c);
    if (!foreign) {
      out += part.substr(start, i - start);
    } else if (const char32_t t = twin(c, convert); t != 0) {
      append_cp(out, t);
    } else {
      out.resize(mark);
      out += part;
      return;
    }
  }
}

// Each hyphenated part of a word is repaired on its own, so a Latin acronym
// joined to a Cyrillic word ("IT-компанія") keeps its script.
void append_repaired_word(std::string& out, std::string_view word) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < word.size();) {
    const std::size_t at = i;
    if (is_hyphen(next_cp(word, i))) {
      append_repaired_part(out, word.substr(start, at - start));
      out += word.substr(at, i - at);
      start = i;
    }
  }
  append_repaired_part(out, word.substr(start));
}

}  // namespace

std::string normalize_homoglyphs(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  for (const WordSpan& span : uncertain_word_spans(text)) {
    out += text.substr(copied, span.start - copied);
    append_repaired_word(out, text.substr(span.start, span.end - span.start));
    copied = span.end;
  }
  out += text.substr(copied);
  return out;
}

}  // namespace kestrin
