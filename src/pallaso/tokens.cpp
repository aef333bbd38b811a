#include "pallaso/tokens.hpp"

#include <array>
#include <cstdint>
#include <span>

#include "pallaso/abbrev.hpp"

namespace pallaso {

namespace {

constexpr std::size_t NONE = static_cast<std::size_t>(-1);
constexpr std::size_t LONGEST_KEY = 32;  // bytes; no abbreviation key is longer

enum Kind : std::uint8_t { UKRAINIAN = 0, ASCII_WORD = 1, DIGITS = 2, SYMBOL = 3, OTHER_ITEM = 4 };

struct Atom {
  std::string_view text;
  std::size_t start;
  std::size_t end;
  Kind kind;
};

constexpr std::u32string_view SYMBOLS =
    U"\\/!#$%&*+,.:;<=>?@^_`|~№…‑–—−-«“‘»”’\"„'()[]{}";
constexpr std::u32string_view WEB_STOP = U"<>\"«»“”()[]{}";
constexpr std::u32string_view TRAILING_PUNCT = U".,:;!?";
constexpr std::array<std::string_view, 6> JOINERS = {"‑", "–", "—", "−", "-", "_"};
constexpr std::array<std::string_view, 4> DIGIT_SEPARATORS = {".", ",", "/", "\\"};

bool in(std::u32string_view set, char32_t c) { return set.find(c) != std::u32string_view::npos; }

bool is_ukrainian_letter(char32_t c) {
  return is_plain_letter(c) && !(c < 0x80);
}
bool is_ascii_letter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_inner_apostrophe(char32_t c) { return c == '\'' || c == '`' || c == 0x02BC || c == U'’'; }

// Phase one: the atoms of the text, in order.
class Atomizer {
 public:
  Atomizer(std::string_view text, const std::vector<Cp>& cps) : text_(text), cps_(cps) {}

  std::vector<Atom> run() {
    std::vector<Atom> atoms;
    atoms.reserve(cps_.size() / 2 + 1);
    for (std::size_t i = 0; i < cps_.size();) {
      if (is_space(cps_[i].ch)) {
        ++i;
        continue;
      }
      Kind kind = OTHER_ITEM;
      const std::size_t e = atom_end(i, kind);
      atoms.push_back({text_.substr(cps_[i].start, cps_[e - 1].end - cps_[i].start), cps_[i].start,
                       cps_[e - 1].end, kind});
      i = e;
    }
    return atoms;
  }

 private:
  // End (code-point index) of the atom starting at i; sets its kind.
  std::size_t atom_end(std::size_t i, Kind& kind) {
    const char32_t c = cps_[i].ch;
    kind = OTHER_ITEM;
    if (c == U'№') {
      if (const std::size_t e = number_sign_end(i); e != NONE) return e;
    }
    const std::string_view rest = text_.substr(cps_[i].start);
    if (rest.starts_with("http://") || rest.starts_with("https://")) return web_address_end(i);
    if (c == '@' || c == '#') {
      const std::size_t e = extend(i + 1, [](char32_t ch) {
        return is_plain_letter(ch) || is_digit(ch) || ch == '_' || ch == '-';
      });
      if (e > i + 1) return e;
    }
    if ((is_plain_letter(c) || is_digit(c)) && i >= no_email_before_) {
      if (const std::size_t e = email_end(i); e != NONE) return e;
    }
    if (is_ukrainian_letter(c)) {
      kind = UKRAINIAN;
      return ukrainian_word_end(i);
    }
    if (is_ascii_letter(c)) {
      kind = ASCII_WORD;
      return extend(i, is_ascii_letter);
    }
    if (is_digit(c)) {
      kind = DIGITS;
      return extend(i, is_digit);
    }
    kind = in(SYMBOLS, c) ? SYMBOL : OTHER_ITEM;
    return i + 1;
  }

  template <class Pred>
  std::size_t extend(std::size_t k, Pred member) const {
    while (k < cps_.size() && member(cps_[k].ch)) ++k;
    return k;
  }

  // End of "№12", "№ -5/3"'s kin: the sign, an optional "-" and a number of letters, digits, "-", "/".
  std::size_t number_sign_end(std::size_t i) const {
    std::size_t k = i + 1;
    if (k < cps_.size() && cps_[k].ch == '-') ++k;
    const std::size_t e = extend(k, [](char32_t ch) {
      return is_plain_letter(ch) || is_digit(ch) || ch == '-' || ch == '/';
    });
    return e > k ? e : NONE;
  }

  // Drops trailing ".,:;!?" from cps[i, e); never goes below i.
  std::size_t trim_trailing(std::size_t i, std::size_t e) const {
    while (e > i && in(TRAILING_PUNCT, cps_[e - 1].ch)) --e;
    return e;
  }

  std::size_t web_address_end(std::size_t i) const {
    const std::size_t e = extend(i, [](char32_t ch) { return !is_space(ch) && !in(WEB_STOP, ch); });
    return trim_trailing(i, e);
  }

  // End of an e-mail address starting at i, or NONE.
  std::size_t email_end(std::size_t i) {
    std::size_t at = NONE;
    bool dot_after_at = false;
    std::size_t k = i;
    for (; k < cps_.size(); ++k) {
      const char32_t ch = cps_[k].ch;
      if (ch == '@') {
        if (k == i || at != NONE) break;
        at = k;
      } else if (is_plain_letter(ch) || is_digit(ch) || ch == '-' || ch == '.' || ch == '_') {
        dot_after_at = dot_after_at || (ch == '.' && at != NONE);
      } else {
        break;
      }
    }
    const std::size_t e = trim_trailing(i, k);
    if (at != NONE && dot_after_at && e > i) return e;
    // Any later start before this point sees the same run and fails the same way.
    no_email_before_ = at != NONE ? at : k;
    return NONE;
  }

  std::size_t ukrainian_word_end(std::size_t i) const {
    std::size_t k = i + 1;
    while (k < cps_.size()) {
      if (is_ukrainian_letter(cps_[k].ch)) {
        ++k;
      } else if (is_inner_apostrophe(cps_[k].ch) && k + 1 < cps_.size() &&
                 is_ukrainian_letter(cps_[k + 1].ch)) {
        k += 2;
      } else {
        break;
      }
    }
    return k;
  }

  std::string_view text_;
  const std::vector<Cp>& cps_;
  std::size_t no_email_before_ = 0;
};

bool is_key(std::string_view word, std::string_view key) {
  return word.size() == key.size() && lower_ascii_ukrainian(word) == key;
}

bool known_unit(std::string_view word) {
  return word.size() <= LONGEST_KEY && is_known(lower_ascii_ukrainian(word));
}

// Phase two: whether atoms[k] joins the token that ends with atoms[k - 1].
class Joiner {
 public:
  Joiner(std::string_view text, std::span<const Atom> atoms) : text_(text), atoms_(atoms) {}

  bool joins(std::size_t token_start, std::size_t k) const {
    const Atom& last = atoms_[k - 1];
    const Atom& atom = atoms_[k];
    return around(k, JOINERS, [](Kind a, Kind b) { return a != SYMBOL && b != SYMBOL; }) ||
           around(k, DIGIT_SEPARATORS, [](Kind a, Kind b) { return a == DIGITS && b == DIGITS; }) ||
           (last.kind == SYMBOL && atom.kind == SYMBOL && symbols_join(token_start, k)) ||
           (last.kind == OTHER_ITEM && (atom.kind <= ASCII_WORD || atom.kind == OTHER_ITEM)) ||
           (last.kind <= ASCII_WORD && atom.kind == OTHER_ITEM) ||
           (last.kind == DIGITS && atom.kind <= ASCII_WORD && known_unit(atom.text)) ||
           (atom.text == "!" && is_key(last.text, "yahoo"));
  }

 private:
  // A joiner or separator between two atoms whose kinds `fits` accepts:
  // either atoms[k - 1] is the mark, or atoms[k] is.
  template <std::size_t N, class Fits>
  bool around(std::size_t k, const std::array<std::string_view, N>& marks, Fits fits) const {
    for (std::string_view mark : marks) {
      if (k >= 2 && atoms_[k - 1].text == mark && fits(atoms_[k - 2].kind, atoms_[k].kind)) return true;
      if (k + 1 < atoms_.size() && atoms_[k].text == mark && fits(atoms_[k - 1].kind, atoms_[k + 1].kind)) {
        return true;
      }
    }
    return false;
  }

  bool symbols_join(std::size_t token_start, std::size_t k) const {
    const Atom& last = atoms_[k - 1];
    const Atom& atom = atoms_[k];
    const std::string_view joined = text_.substr(token_start, atom.end - token_start);
    if (emoticon_length(joined, 0) == joined.size()) return true;
    const std::string_view token = text_.substr(token_start, last.end - token_start);
    if ((token == ":" || token == ";" || token == "=") && atom.text == "-" && k + 1 < atoms_.size() &&
        atoms_[k + 1].start == atom.end && (atoms_[k + 1].text == "(" || atoms_[k + 1].text == ")")) {
      return true;
    }
    if (is_sentence_mark(decode_at(last.text, 0).ch) && is_sentence_mark(decode_at(atom.text, 0).ch)) {
      return true;
    }
    return last.text == atom.text && (atom.text == "*" || atom.text == "-");
  }

  std::string_view text_;
  std::span<const Atom> atoms_;
};

}  // namespace

std::vector<Substring> tokenize(std::string_view text) {
  const std::vector<Cp> cps = codepoints(text);
  const std::vector<Atom> atoms = Atomizer(text, cps).run();
  std::vector<Substring> out;
  if (atoms.empty()) return out;
  const Joiner joiner(text, atoms);
  std::size_t start = atoms[0].start;
  std::size_t end = atoms[0].end;
  for (std::size_t k = 1; k < atoms.size(); ++k) {
    if (atoms[k].start != end || !joiner.joins(start, k)) {
      push_substring(out, text, start, end, false);
      start = atoms[k].start;
    }
    end = atoms[k].end;
  }
  push_substring(out, text, start, end, false);
  return out;
}

}  // namespace pallaso
