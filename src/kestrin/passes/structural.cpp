// Input clean-up: one repertoire of characters before any reading pass runs.
//
// normalize_unicode folds composed letters, apostrophe look-alikes, dashes,
// the minus sign, fullwidth signs and quotation marks in one scan over the
// code points; normalize_typography maps exotic spaces, drops emphasis
// markers and backquotes, and closes up spacing with four patterns.

#include <string>
#include <string_view>

#include "kestrin/passes.hpp"
#include "kestrin/re.hpp"
#include "kestrin/text.hpp"

namespace kestrin {

namespace {

// ---------------------------------------------------------------- patterns

const re::Pattern& SPACE_BEFORE_PUNCTUATION() {
  static const re::Pattern p = re::compile(R"([ \t]+(\.(?=\d|[.,;:!?]|$)|[,;:!?]))");
  return p;
}

const re::Pattern& SPACED_UNIT_SLASH() {
  static const re::Pattern p = re::compile(
      "(км|м|см³|см3|кбіт|Кбіт|мбіт|Мбіт|гбіт|Гбіт)[ \\t]*/[ \\t]*(год|с(?:²|2)?|c(?:²|2)?)(?![A-Za-z])");
  return p;
}

const re::Pattern& SPACED_ASCII_SLASH() {
  static const re::Pattern p = re::compile(R"(([A-Za-z])[ \t]*/[ \t]*([A-Za-z]))");
  return p;
}

const re::Pattern& SPACED_CYRILLIC_DIMENSION() {
  static const re::Pattern p = re::compile(R"((\d)\s+(?:х|Х)\s+(\d))");
  return p;
}

// ------------------------------------------------------- character classes

// A code point that could not be decoded; no class holds it.
constexpr char32_t NONE = 0xFFFFFFFF;

struct Decoded {
  char32_t cp;
  std::size_t size;
};

// The code point at byte `pos`; a malformed byte decodes as NONE of size 1.
Decoded decode_at(std::string_view s, std::size_t pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b = byte(pos);
  if (b < 0x80) return {b, 1};
  const std::size_t size = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
  if (size == 0 || pos + size > s.size()) return {NONE, 1};
  char32_t cp = b & (0x7F >> size);
  for (std::size_t i = 1; i < size; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) return {NONE, 1};
    cp = (cp << 6) | (byte(pos + i) & 0x3F);
  }
  return {cp, size};
}

void append_cp(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool is_ascii_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

bool is_letter(char32_t c) {
  return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0x0410 && c <= 0x044F) ||
         c == U'Є' || c == U'є' || c == U'І' || c == U'і' || c == U'Ї' || c == U'ї' || c == U'Ґ' ||
         c == U'ґ';
}

bool is_word_char(char32_t c) { return is_letter(c) || is_ascii_digit(c); }

bool is_quotation_mark(char32_t c) {
  switch (c) {
    case U'"': case U'«': case U'»': case U'“': case U'”': case U'„': case U'‟': case U'‹': case U'›':
      return true;
    default:
      return false;
  }
}

bool is_apostrophe_lookalike(char32_t c) {
  return c == U'´' || c == U'ʼ' || c == U'‘' || c == U'‛';
}

// The composed letter for a base letter and the combining mark after it, or NONE.
char32_t composed(char32_t base, char32_t mark) {
  if (mark == 0x0308) return base == U'І' ? U'Ї' : base == U'і' ? U'ї' : NONE;
  if (mark == 0x0306) return base == U'И' ? U'Й' : base == U'и' ? U'й' : NONE;
  return NONE;
}

// The code points around position j of the input: three before it, one after.
struct Around {
  char32_t back3 = NONE, back2 = NONE, prev = NONE, next = NONE;
};

// A minus sign kept as U+2212: "10−5" at the start of a number, where the
// scientific-notation readings expect it.
bool is_power_of_ten_minus(const Around& a) {
  return a.back2 == U'1' && a.prev == U'0' && !is_ascii_digit(a.back3) && is_ascii_digit(a.next);
}

void write_quotation_mark(std::string& out, char32_t mark, std::string_view as_written, QuoteStyle style,
                          const Around& a) {
  switch (style) {
    case QuoteStyle::keep:
      out += as_written;
      return;
    case QuoteStyle::guillemets: {
      const bool opening = mark == U'“' || mark == U'„' || mark == U'‟' || mark == U'‹' || mark == U'«';
      out += opening ? "«" : "»";
      return;
    }
    case QuoteStyle::straight:
      out += '"';
      return;
    case QuoteStyle::strip:
      if (is_word_char(a.prev) && is_word_char(a.next) && (out.empty() || out.back() != ' ')) out += ' ';
      return;
  }
}

// Removes every run of exactly two `marker` characters. With '*', a pair
// between two ASCII digits is an exponent ("2**10") and stays.
std::string strip_exact_pair(std::string_view text, char marker) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != marker) {
      out += text[i++];
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] == marker) ++end;
    const bool pair = end - i == 2;
    const bool exponent = marker == '*' && i > 0 && end < text.size() &&
                          is_ascii_digit(static_cast<unsigned char>(text[i - 1])) &&
                          is_ascii_digit(static_cast<unsigned char>(text[end]));
    if (!pair || exponent) out.append(text.substr(i, end - i));
    i = end;
  }
  return out;
}

// Exotic spaces become U+0020, backquotes go, U+2019 becomes the ASCII
// apostrophe. (The emphasis pairs are stripped in between, by the caller.)
std::string map_spaces(std::string_view text) {
  static constexpr std::string_view SPACES[] = {"\u00A0", "\u2009", "\u202F", "\u2060"};
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    bool replaced = false;
    for (std::string_view space : SPACES) {
      if (text.substr(i, space.size()) == space) {
        out += ' ';
        i += space.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

std::string drop_backquotes_and_fold_apostrophe(std::string_view text) {
  static constexpr std::string_view RIGHT_QUOTE = "\u2019";
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '`') {
      ++i;
    } else if (text.substr(i, RIGHT_QUOTE.size()) == RIGHT_QUOTE) {
      out += '\'';
      i += RIGHT_QUOTE.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::string punctuation_mark(const re::Match& m) { return std::string(m[1]); }

std::string closed_unit_slash(const re::Match& m) {
  std::string out(m[1]);
  out += '/';
  std::string_view per = m[2];
  if (!per.empty() && per.front() == 'c') {
    out += "с";  // the Latin c of "м / c" is the Cyrillic letter
    per.remove_prefix(1);
  }
  out += per;
  return out;
}

std::string closed_ascii_slash(const re::Match& m) {
  std::string out(m[1]);
  out += '/';
  out += m[2];
  return out;
}

std::string multiplication_sign(const re::Match& m) {
  std::string out(m[1]);
  out += " × ";
  out += m[2];
  return out;
}

}  // namespace

std::string normalize_unicode(std::string_view text, QuoteStyle quote_style) {
  std::string out;
  out.reserve(text.size());
  Around a;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const Decoded here = decode_at(text, pos);
    const std::string_view as_written = text.substr(pos, here.size);
    const std::size_t next_pos = pos + here.size;
    Decoded next{NONE, 0};
    if (next_pos < text.size()) next = decode_at(text, next_pos);
    a.next = next.cp;
    const char32_t c = here.cp;

    std::size_t consumed = here.size;
    if (const char32_t letter = composed(c, next.cp); letter != NONE) {
      append_cp(out, letter);
      consumed += next.size;
    } else if (c == U'′') {
      out += is_letter(a.prev) && is_letter(a.next) ? std::string_view("'") : as_written;
    } else if (is_apostrophe_lookalike(c)) {
      out += is_word_char(a.prev) && is_word_char(a.next) ? std::string_view("'") : as_written;
    } else if (c == U'‐' || c == U'‑' || c == U'‒') {
      out += "–";
    } else if (c == U'−') {
      out += is_power_of_ten_minus(a) ? as_written : std::string_view("-");
    } else if (c == U'＋') {
      out += '+';
    } else if (c == U'－') {
      out += '-';
    } else if (is_quotation_mark(c)) {
      write_quotation_mark(out, c, as_written, quote_style, a);
    } else {
      out += as_written;
    }

    // Shift the window over the input code points just consumed.
    a.back3 = a.back2;
    a.back2 = a.prev;
    a.prev = c;
    if (consumed > here.size) {
      a.back3 = a.back2;
      a.back2 = a.prev;
      a.prev = next.cp;
    }
    pos += consumed;
  }
  return out;
}

std::string normalize_typography(std::string_view text) {
  std::string out = map_spaces(text);
  if (out.find('*') != std::string::npos) out = strip_exact_pair(out, '*');
  if (out.find('_') != std::string::npos) out = strip_exact_pair(out, '_');
  out = drop_backquotes_and_fold_apostrophe(out);
  out = re::sub(out, SPACE_BEFORE_PUNCTUATION(), punctuation_mark);
  if (out.find('/') != std::string::npos) {
    out = re::sub(out, SPACED_UNIT_SLASH(), closed_unit_slash);
    out = re::sub(out, SPACED_ASCII_SLASH(), closed_ascii_slash);
  }
  out = re::sub(out, SPACED_CYRILLIC_DIMENSION(), multiplication_sign);
  return out;
}

}  // namespace kestrin
