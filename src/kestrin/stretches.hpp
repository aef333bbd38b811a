#pragma once

// Stretches: the pieces of a text that a step reads on their own instead of
// the whole, each exactly as it reads inside the whole.
// - On a text of many lines, a protection step whose matches stay on one
//   line (save where its shape says they may cross one) runs on the
//   stretches of whole lines around its keys.
// - A long line is read a stretch of whole sentences at a time.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// --- whole lines around the keys of a step --------------------------------------
//
// On a text of many lines nearly every gate of the protection phase opens,
// and a step would search the whole text for the few lines that can hold one
// of its matches. A step whose matches cannot reach across a line break
// (save where `joins` says they may) runs instead on the stretches of whole
// lines around its keys: a key is a place every match holds (a byte and its
// neighbours, read from the step's pattern); a line without one holds no
// match, and the step would leave it as it is. A stretch starts and ends at a
// line break or an end of the text; the patterns read a line break at a
// stretch's edge as they read that end ((^|[^\d]), \b and (?!\d) alike, a
// context character put back as it was), so each stretch reads as it does
// inside the whole text. Valid UTF-8 only: on other text the engine matches
// nothing, in a stretch or in the whole.

struct Stretch {
  std::size_t start, end;  // whole lines: end is at a line break or the end of the text
};

// Where a step's matches lie on the lines of a text.
struct LineShape {
  // Every match holds a key: one of the bytes `keys` (at most 8), at a
  // position `at` where fits(w, at) holds.
  std::string_view keys;
  bool (*fits)(std::string_view w, std::size_t at);
  // A match may run across a line break that comes after white space (\s,
  // a line break too), after an ASCII letter or digit when `alnum`, or after
  // one of `bytes`: the bytes that may stand right before white space inside
  // a match. Otherwise no match holds a line break.
  bool crosses = false;
  bool alnum = false;
  std::string_view bytes = {};
  // Bytes before a key's line that the step reads.
  std::size_t lookback = 0;

  // Whether a match may hold the line break at w[at].
  bool joins(std::string_view w, std::size_t at) const {
    if (!crosses || at == 0) return false;
    const char c = w[at - 1];
    return c == ' ' || (c >= '\t' && c <= '\r') ||
           (alnum && ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) ||
           bytes.find(c) != std::string_view::npos;
  }
};

// The stretches around the keys of `shape`, each grown over the line breaks
// a match may hold and back over at least `shape.lookback` bytes before its
// first key's line; stretches that meet become one.
std::vector<Stretch> stretches_of(std::string_view w, const LineShape& shape);

// `run` on each stretch of `whole` around the keys of `shape`, the text
// between them copied as it stands: the new text, or nothing when no
// stretch changed.
template <class Run>
std::optional<std::string> on_stretches(std::string_view whole, const LineShape& shape, Run&& run) {
  std::string out;
  std::size_t copied = 0;
  bool changed = false;
  for (const Stretch& s : stretches_of(whole, shape)) {
    const std::string_view piece = whole.substr(s.start, s.end - s.start);
    std::string next = run(piece);
    if (!changed) {
      if (next == piece) continue;  // the text up to here stays as it is
      changed = true;
      out.reserve(whole.size() + 64);
    }
    out.append(whole, copied, s.start - copied);
    out += next;
    copied = s.end;
  }
  if (!changed) return std::nullopt;
  out.append(whole, copied);
  return out;
}

// The shape of each protection step run on stretches, read from its
// pattern (each described beside its definition in stretches.cpp).
extern const LineShape CITATIONS;     // step 1
extern const LineShape REFERENCES;    // step 6
extern const LineShape EXPONENTS;     // step 7
extern const LineShape ISBNS;         // step 8
extern const LineShape HASHES;        // step 9
extern const LineShape DURATIONS;     // step 10
extern const LineShape CLOCKS;        // step 12
extern const LineShape ZONED_CLOCKS;  // steps 13, 15, 23
extern const LineShape ZONE_LABELS;   // step 14
extern const LineShape QUADS;         // step 16
extern const LineShape PORTS;         // step 17
extern const LineShape PREFIXES;      // step 18
extern const LineShape GEO;           // step 19
extern const LineShape LATITUDES;     // step 20
extern const LineShape DEGREES;       // step 21
extern const LineShape LOCAL_DATES;   // step 22
extern const LineShape ISO_YEARS;     // step 22

// --- a long line, a stretch of sentences at a time ------------------------------
//
// The passes read a few words, or a sentence, around each match; on a long
// line they would still run over the whole of it, every gate open. A long
// line is read instead in stretches of whole sentences, cut only where one
// sentence plainly ends and the next begins: a full word of five or more
// small letters, a full stop (or '!', '?'), one space and a capitalised word.
// No reading runs across such a place, so the line reads as it would whole.

// The stretches of whole sentences, a paragraph's worth each, that `line` is
// read in, the space between two left out; none when the line is read whole
// (it is short, or has no plain sentence end far enough in).
std::vector<std::string_view> sentence_stretches(std::string_view line);

}  // namespace kestrin
