// The normalization chain: protection, the passes in their fixed order behind
// their gates, the spacing fix and the restore of the protected text.

#include "kestrin/pipeline.hpp"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "kestrin/candidates.hpp"
#include "kestrin/gates.hpp"
#include "kestrin/lexicon.hpp"
#include "kestrin/patterns.hpp"
#include "kestrin/re.hpp"
#include "kestrin/text.hpp"

namespace kestrin {

namespace {

constexpr std::string_view VULGAR_FRACTIONS = "½⅓⅔¼¾⅕⅖⅗⅘⅙⅚⅐⅛⅜⅝⅞⅑⅒";
constexpr std::string_view SLASH_AND_VULGAR_FRACTIONS = "/½⅓⅔¼¾⅕⅖⅗⅘⅙⅚⅐⅛⅜⅝⅞⅑⅒";

// --- the protection phase on a text of many lines ---------------------------------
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

constexpr std::size_t npos = std::string_view::npos;

struct Stretch {
  std::size_t start, end;  // whole lines: end is at a line break or the end of the text
};

bool is_digit_at(std::string_view w, std::size_t i) { return i < w.size() && w[i] >= '0' && w[i] <= '9'; }


std::size_t line_start(std::string_view w, std::size_t pos) {
  return pos == 0 ? 0 : w.rfind('\n', pos - 1) + 1;  // npos + 1 is 0
}

std::size_t line_end(std::string_view w, std::size_t pos) {
  const std::size_t end = w.find('\n', pos);
  return end == npos ? w.size() : end;
}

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
           bytes.find(c) != npos;
  }
};

// The stretches around the keys of `shape`, each grown over the line breaks
// a match may hold and back over at least `shape.lookback` bytes before its
// first key's line; stretches that meet become one.
std::vector<Stretch> stretches_of(std::string_view w, const LineShape& shape) {
  NextByteOf next(w, shape.keys);
  const auto next_key = [&](std::size_t from) {
    for (std::size_t at = next(from); at != npos; at = next(at + 1)) {
      if (shape.fits(w, at)) return at;
    }
    return npos;
  };
  std::vector<Stretch> out;
  for (std::size_t key = next_key(0); key != npos;) {
    std::size_t start = line_start(w, key), end = line_end(w, key);
    const std::size_t reach = start > shape.lookback ? start - shape.lookback : 0;
    while (start > reach || (start > 0 && shape.joins(w, start - 1))) start = line_start(w, start - 1);
    while (end < w.size() && shape.joins(w, end)) end = line_end(w, end + 1);
    if (!out.empty() && start <= out.back().end + 1) {
      out.back().end = std::max(out.back().end, end);
    } else {
      out.push_back({start, end});
    }
    if (end >= w.size()) break;
    key = next_key(end + 1);
  }
  return out;
}

bool is_hex_digit_byte(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool digit_on_both_sides(std::string_view w, std::size_t at) {
  return at > 0 && is_digit_at(w, at - 1) && is_digit_at(w, at + 1);
}

// The shape of each step run on stretches, read from its pattern: the key
// every match holds, and where white space inside one may be a line break.

// ".:" before a digit (step 1).
constexpr LineShape CITATIONS{
    .keys = ":", .fits = [](std::string_view w, std::size_t at) { return at > 0 && w[at - 1] == '.' && is_digit_at(w, at + 1); }};
// "]:" (step 6); a line break that opens a match is put back as it was.
constexpr LineShape REFERENCES{
    .keys = "]", .fits = [](std::string_view w, std::size_t at) { return at + 1 < w.size() && w[at + 1] == ':'; }};
// A digit before 'e' or 'E' (step 7).
constexpr LineShape EXPONENTS{
    .keys = "eE", .fits = [](std::string_view w, std::size_t at) { return at > 0 && is_digit_at(w, at - 1); }};
// "ISBN" in any case (step 8); the label, "-10" or "-13", ':', '#' or '№'
// (E2 84 96) before white space.
constexpr LineShape ISBNS{
    .keys = "iI", .fits = [](std::string_view w, std::size_t at) { return starts_with_caseless(w, at, "isbn"); },
    .crosses = true, .alnum = true, .bytes = ":#\x96"};
// The label of a digest in any case (step 9).
constexpr LineShape HASHES{
    .keys = "sSbBmM",
    .fits = [](std::string_view w, std::size_t at) {
      return starts_with_caseless(w, at, "sha") || starts_with_caseless(w, at, "blake2") ||
             starts_with_caseless(w, at, "md5");
    },
    .crosses = true, .alnum = true, .bytes = ":="};
// 'P' in any case before a digit or a 'T' (step 10).
constexpr LineShape DURATIONS{
    .keys = "pP", .fits = [](std::string_view w, std::size_t at) {
      return is_digit_at(w, at + 1) || (at + 1 < w.size() && (w[at + 1] == 'T' || w[at + 1] == 't'));
    }};
// A digit on either side of ':': every clock time (step 12).
constexpr LineShape CLOCKS{.keys = ":", .fits = digit_on_both_sides};
// A clock time again (steps 13, 15, 23); a digit or a zone label before white space.
constexpr LineShape ZONED_CLOCKS{.keys = ":", .fits = digit_on_both_sides, .crosses = true, .alnum = true};
// "UTC" or "GMT" in any case (step 14).
constexpr LineShape ZONE_LABELS{
    .keys = "uUgG",
    .fits = [](std::string_view w, std::size_t at) {
      return starts_with_caseless(w, at, "utc") || starts_with_caseless(w, at, "gmt");
    },
    .crosses = true, .alnum = true};
// A digit on either side of '.' (step 16).
constexpr LineShape QUADS{.keys = ".", .fits = digit_on_both_sides};
// "]:" before a digit (step 17).
constexpr LineShape PORTS{
    .keys = "]", .fits = [](std::string_view w, std::size_t at) {
      return at + 1 < w.size() && w[at + 1] == ':' && is_digit_at(w, at + 2);
    }};
// A hexadecimal digit or ':' before '/' and a digit after it (step 18).
constexpr LineShape PREFIXES{
    .keys = "/", .fits = [](std::string_view w, std::size_t at) {
      return at > 0 && (is_hex_digit_byte(w[at - 1]) || w[at - 1] == ':') && is_digit_at(w, at + 1);
    }};
// "geo" in any case (step 19).
constexpr LineShape GEO{
    .keys = "gG", .fits = [](std::string_view w, std::size_t at) { return starts_with_caseless(w, at, "geo"); },
    .crosses = true, .alnum = true, .bytes = ":,;"};
// "lat" in any case or "широта" (its second byte is 0x88) (step 20); the
// labels end in 't', 'e' or 'а' (D0 B0).
constexpr LineShape LATITUDES{
    .keys = "lL\x88",
    .fits = [](std::string_view w, std::size_t at) {
      return starts_with_caseless(w, at, "lat") || (at > 0 && w.substr(at - 1).starts_with("широта"));
    },
    .crosses = true, .alnum = true, .bytes = ":=,;\xB0"};
// '°' (C2 B0) (step 21); '°', '′' (E2 80 B2), '″' (E2 80 B3), an apostrophe
// or a quote before white space.
constexpr LineShape DEGREES{
    .keys = "\xC2", .fits = [](std::string_view w, std::size_t at) { return at + 1 < w.size() && w[at + 1] == '\xB0'; },
    .crosses = true, .alnum = true, .bytes = "\xB0\xB2\xB3'\""};
// A digit on either side of '.', '/' or '-' (step 22). The step reads up to
// LABEL_WINDOW (96) bytes before a date for the label of a classification
// code, across line breaks too: its stretches reach back further than that.
constexpr LineShape LOCAL_DATES{.keys = "./-", .fits = digit_on_both_sides, .lookback = 128};
// Four digits before '-': every ISO date, week and ordinal date (step 22).
constexpr LineShape ISO_YEARS{
    .keys = "-", .fits = [](std::string_view w, std::size_t at) {
      return at >= 4 && is_digit_at(w, at - 1) && is_digit_at(w, at - 2) && is_digit_at(w, at - 3) &&
             is_digit_at(w, at - 4);
    }};

}  // namespace

namespace {
std::string normalize_line(std::string_view line, const NormalizeOptions& o, const PassTable& p,
                           const Holdings* known = nullptr);

// --- a long line, a stretch of sentences at a time ---------------------------
//
// The passes read a few words, or a sentence, around each match; on a long
// line they would still run over the whole of it, every gate open. A long
// line is read instead in stretches of whole sentences, cut only where one
// sentence plainly ends and the next begins: a full word of five or more
// small letters, a full stop (or '!', '?'), one space and a capitalised word.
// No reading runs across such a place, so the line reads as it would whole.

// Stretches are at least this long: a paragraph's worth.
constexpr std::size_t STRETCH = 2048;

bool is_small_letter(char32_t c) { return is_ukrainian_letter(c) && lower_cp(c) == c; }
bool is_capital_letter(char32_t c) { return is_ukrainian_letter(c) && lower_cp(c) != c; }

// Whether a sentence plainly ends at the mark w[stop] and the next begins
// two bytes after it.
bool plain_sentence_end(std::string_view w, std::size_t stop) {
  if (stop + 3 >= w.size() || w[stop + 1] != ' ') return false;
  std::size_t next = stop + 2;
  if (!is_capital_letter(next_cp(w, next)) || next >= w.size() || !is_small_letter(next_cp(w, next))) return false;
  std::size_t start = stop, letters = 0;
  while (start > 0) {
    std::size_t at = start - 1;
    while (at > 0 && (static_cast<unsigned char>(w[at]) & 0xC0) == 0x80) --at;
    std::size_t i = at;
    if (!is_small_letter(next_cp(w, i))) break;
    start = at;
    ++letters;
  }
  return letters >= 5 && start > 0 && w[start - 1] == ' ';
}

// The line read a stretch at a time; a short line, or one with no plain
// sentence end far enough in, is read whole.
// `known`: what has been read of the line, if anything.
std::string normalize_long_line(std::string_view line, const NormalizeOptions& o, const PassTable& p,
                                const Holdings* known = nullptr) {
  if (line.size() < 2 * STRETCH || p.whole_lines) return normalize_line(line, o, p, known);
  std::string out;
  std::size_t start = 0;
  const auto read = [&](std::string_view stretch) {
    std::string next = normalize_line(stretch, o, p);
    if (!out.empty() && !next.empty()) out += ' ';
    out += next;
  };
  for (std::size_t stop = line.find_first_of(".!?", STRETCH); stop != npos && line.size() - stop > STRETCH;
       stop = line.find_first_of(".!?", stop + 1)) {
    if (!plain_sentence_end(line, stop)) continue;
    read(line.substr(start, stop + 1 - start));
    start = stop + 2;  // past the space
    stop = start + STRETCH - 1;
    if (stop >= line.size()) break;
  }
  if (start == 0) return normalize_line(line, o, p, known);
  read(line.substr(start));
  return out;
}
}  // namespace

std::string normalize_with(std::string_view text, const NormalizeOptions& o, const PassTable& p) {
  // The input is checked once; what the steps make of valid text stays valid.
  const ValidInput valid(text);
  Protected hidden;
  std::string w = hidden.hide_token_starts(text);
  Holdings h(w);
  const auto step = [&](std::string&& next) { h.take(w, std::move(next)); };
  // A gate only saves time: with open_every_gate every one of them opens.
  // The gates of the protection steps ask for what every match of their
  // patterns holds (a digit, a colon, the letters of a label).
  const auto gate = [&p](bool open) { return open || p.open_every_gate; };
  // A text of many lines: the steps whose matches stay on one line run on the
  // stretches around their keys (see stretches_of). With every gate open
  // they run on the whole text, as every step does on a single line.
  const bool by_stretches = !p.open_every_gate && w.find('\n') != npos && is_valid_utf8(w);
  // `open` is the step's gate. On stretches the keys stand in for it: with
  // no key there is no stretch and no call, and a stretch where the gate
  // would have stayed shut holds no match, so the step leaves it as it is.
  const auto on_lines = [&](const LineShape& shape, auto&& open, auto&& run) {
    if (!by_stretches) {
      if (gate(open())) step(run(std::string_view(w)));
      return;
    }
    const std::string_view whole(w);
    std::string out;
    std::size_t copied = 0;
    bool changed = false;
    for (const Stretch& s : stretches_of(whole, shape)) {
      const std::string_view piece = whole.substr(s.start, s.end - s.start);
      std::string next = run(piece);
      if (!changed) {
        if (next == piece) continue;  // the text up to here stays as it is
        changed = true;
        out.reserve(w.size() + 64);
      }
      out.append(whole, copied, s.start - copied);
      out += next;
      copied = s.end;
    }
    if (!changed) return;
    out.append(whole, copied);
    step(std::move(out));
  };

  // protection phase
  using V = std::string_view;
  on_lines(CITATIONS, [&] { return h.has(".:"); },                                   // 1
           [&](V s) { return p.strip_wikipedia_page_citations(s); });
  if (gate(h.has("{"))) step(p.protect_tex_formulas(w, hidden));                     // 2
  if (gate(h.has("["))) step(p.protect_ipa_transcriptions(w, hidden));               // 3
  if (gate(h.any_byte("<`~&"))) step(p.protect_opaque(w, hidden));                   // 4
  if (gate(h.has("]("))) step(p.protect_link_targets(w, hidden));                    // 5
  on_lines(REFERENCES, [&] { return h.has("]:"); },                                  // 6
           [&](V s) { return p.protect_markdown_references(s, hidden); });
  const auto dig = [&] { return h.digit(); };
  on_lines(EXPONENTS, [&] { return dig() && h.any_byte("eE"); },                     // 7
           [&](V s) { return p.protect_malformed_scientific(s, hidden); });
  on_lines(ISBNS, [&] { return dig() && h.letters("isbn"); },                        // 8
           [&](V s) { return p.protect_invalid_isbns(s, hidden); });
  on_lines(HASHES, [&] { return h.letters("sha") || h.letters("blake") || h.letters("md"); },  // 9
           [&](V s) { return p.protect_invalid_labelled_hashes(s, hidden); });
  on_lines(DURATIONS, [&] { return dig() && h.letters("p"); },                       // 10
           [&](V s) { return p.protect_invalid_iso_durations(s, hidden); });
  if (gate(h.has(":"))) step(p.normalize_biblical_references(w));                    // 11
  const auto clock = [&] { return dig() && h.has(":"); };
  const auto zone_label = [&] { return h.letters("utc") || h.letters("gmt"); };
  on_lines(CLOCKS, [&] { return clock(); },                                          // 12
           [&](V s) { return p.protect_invalid_clocks(s, hidden); });
  on_lines(ZONED_CLOCKS, [&] { return clock() && zone_label(); },                    // 13
           [&](V s) { return p.protect_invalid_zoned_clocks(s, hidden); });
  on_lines(ZONE_LABELS, [&] { return dig() && zone_label(); },                       // 14
           [&](V s) { return p.protect_invalid_standalone_timezones(s, hidden); });
  on_lines(ZONED_CLOCKS, [&] { return clock() && h.any_byte("+-"); },                // 15
           [&](V s) { return p.protect_invalid_bare_zoned_clocks(s, hidden); });
  on_lines(QUADS, [&] { return dig() && h.has("."); },                               // 16
           [&](V s) { return p.protect_invalid_ipv4(s, hidden); });
  on_lines(PORTS, [&] { return clock() && h.has("[") && h.has("]"); },               // 17
           [&](V s) { return p.protect_invalid_bracketed_ipv6_ports(s, hidden); });
  on_lines(PREFIXES, [&] { return clock() && h.has("/"); },                          // 18
           [&](V s) { return p.protect_invalid_ipv6_prefixes(s, hidden); });
  on_lines(GEO, [&] { return clock() && h.letters("geo"); },                         // 19
           [&](V s) { return p.protect_invalid_geo(s, hidden); });
  on_lines(LATITUDES, [&] { return dig() && h.any_byte(":="); },                     // 20
           [&](V s) { return p.protect_invalid_labelled_coordinates(s, hidden); });
  on_lines(DEGREES, [&] { return dig() && h.latin() && h.has("°"); },                // 21
           [&](V s) { return p.protect_invalid_dms_coordinates(s, hidden); });
  if (o.validate_dates) {                                                            // 22
    on_lines(LOCAL_DATES, [&] { return dig() && h.any_byte("./-"); },
             [&](V s) { return p.protect_invalid_local_dates(s, o.numeric_date_order, hidden); });
    on_lines(ISO_YEARS, [&] { return dig() && h.has("-"); },
             [&](V s) { return p.protect_invalid_iso_dates(s, hidden); });
    on_lines(ISO_YEARS, [&] { return dig() && h.has("-") && h.letters("w"); },
             [&](V s) { return p.protect_invalid_iso_weeks(s, hidden); });
    on_lines(ISO_YEARS, [&] { return dig() && h.has("-"); },
             [&](V s) { return p.protect_invalid_iso_ordinals(s, hidden); });
  }
  on_lines(ZONED_CLOCKS, [&] { return clock() && h.has("/"); },                      // 23
           [&](V s) { return p.protect_unknown_iana_zones(s, hidden); });
  if (o.currency_symbol_policy == CurrencySymbolPolicy::PreserveAmbiguous)
    step(p.protect_currency_symbols(w, hidden));                                     // 24
  if (o.numeric_date_order == NumericDateOrder::PreserveAmbiguous && gate(dig() && h.any_byte("./-")))
    step(p.protect_ambiguous_numeric_dates(w, hidden));                              // 25

  // A line break is a hard boundary: past the protection phase (whose markup,
  // a fenced code block say, may span lines and is kept as written) each line
  // is read on its own, so no reading runs across a line break, every line
  // break is kept, and a line reads the same whatever the other lines hold.
  std::size_t end = w.find('\n');
  if (end != std::string::npos) {
    std::string lines;
    lines.reserve(w.size() + w.size() / 4);
    for (std::size_t start = 0;; start = end + 1, end = w.find('\n', start)) {
      lines += normalize_long_line(std::string_view(w).substr(start, end - start), o, p);
      if (end == std::string::npos) break;
      lines += '\n';
    }
    if (hidden.size() == 0) return lines;
    return restore_protected(lines, hidden);
  }
  std::string line = normalize_long_line(w, o, p, &h);  // the counts of the text carry over
  if (hidden.size() == 0) return line;  // nothing to put back
  return restore_protected(line, hidden);                                            // 79
}

namespace {

// The passes on one line, after the protection phase.
std::string normalize_line(std::string_view line, const NormalizeOptions& o, const PassTable& p,
                           const Holdings* known) {
  std::string w(line);
  Holdings h = known != nullptr ? Holdings(w, *known) : Holdings(w);
  const auto step = [&](std::string&& next) { h.take(w, std::move(next)); };
  // A gate only saves time: with open_every_gate every one of them opens.
  const auto gate = [&p](bool open) { return open || p.open_every_gate; };
  const auto has = [&](std::string_view x) { return h.has(x); };
  const auto any = [&](std::string_view set) { return h.any(set); };
  const auto has_digit = [&] { return h.digit(); };
  const auto has_latin = [&] { return h.latin(); };
  const auto has_roman = [&] { return h.roman(); };

  // clean-up and early passes
  step(p.normalize_unicode(w, o.quote_style));                                       // 26
  step(p.normalize_typography(w));                                                   // 27
  if (o.input_tolerance == InputTolerance::Asr)
    step(p.canonicalize_asr(w, true, o.asr_vocabulary));                             // 28
  step(p.replace_greek_phrases(w));                                                  // 29
  if (gate(has("$") || has("¥"))) step(p.normalize_regional_currency_aliases(w));    // 30
  if (gate(has("=="))) step(p.strip_mediawiki_heading_markup(w));                    // 31
  if (o.normalize_network_addresses && gate(any(".:-"))) step(p.normalize_ip_addresses(w));  // 32
  if (gate(has_digit())) step(p.normalize_page_ranges(w, o.range_style));            // 33
  if (o.normalize_english_words && gate(has_digit() && (has_latin() || has("×") || has("х"))))
    step(p.normalize_video_resolutions(w));                                          // 34
  if (o.repair_homoglyphs && gate(has_latin())) step(p.normalize_homoglyphs(w));     // 35
  if (gate(may_hold_web(h))) step(p.normalize_web(w, o.normalize_english_words));   // 36
  if (gate(has("кв.") || has("квартал") || has_roman())) step(p.normalize_quarters(w));  // 37
  if (gate(has(".") || has("смт") || has("р-н") || has("с-ще"))) step(p.normalize_addresses(w));  // 38
  step(p.normalize_abbreviations(w));                                                // 39
  if (gate(h.finance())) step(p.normalize_finance(w, false));                        // 40

  if (!gate(has_digit())) {                                                          // 41
    // The passes of the numeric block that read text without digits, in
    // the block's order: a SWIFT code, a vulgar fraction (before the unit it
    // counts: "½ м²"), a section with a Roman number, the Roman numerals, a
    // unit with no number.
    if (gate(has_latin())) step(p.normalize_identifiers(w));
    if (gate(any(VULGAR_FRACTIONS))) step(p.normalize_fractions(w));
    if (gate(may_hold_section(h))) step(p.normalize_sections(w));
    if (gate(has_roman() || has_cyrillic_roman_pair(h))) step(p.normalize_ordinals(w));
    if (gate(may_hold_bare_unit(h))) step(p.normalize_measurements(w));
  } else {
    // numeric block
    if (gate(has(",") && has(".") && has_grouped_currency(w))) {                     // 42
      // Only the grouped amounts are read this early, before the number
      // groups; every other amount waits for its context at step 69.
      step(sub(w, GROUPED_CURRENCY_AMOUNT(),
               [&p](const Match& m) { return p.normalize_currency(m.str()); }));
    }
    step(p.normalize_number_groups(w, o.parse_thousand_separators));                 // 43
    if (gate(any("+-−.…±") || has("інус") || has("люс") || has("ІНУС") || has("ЛЮС")))
      step(p.normalize_signs(w));
    step(p.normalize_identifiers(w));                                                // 44
    step(p.normalize_cyrillic_alphanumeric(w));                                      // 45
    step(p.normalize_text_with_phone_numbers(w, o.phone_style));                     // 46
    step(p.normalize_scientific(w, o.range_style));                                  // 47
    step(p.normalize_dates(w, o.date_style, o.validate_dates, o.range_style,
                           o.numeric_date_order));                                   // 48
    step(p.normalize_section_ranges(w, o.range_style));                              // 49
    step(p.normalize_ranges(w, o.range_style));                                      // 50
    step(p.normalize_discourse_dates(w));                                            // 51
    step(p.normalize_coordinates(w));                                                // 52
    if (gate(may_hold_medical(h, w))) step(p.normalize_medical(w));                  // 53
    // A currency token beside a scale abbreviation goes behind it, and the
    // governed scale readings and the fractions come before the case passes,
    // which would take the number alone ("понад 5 млн", "до 5 тис. грн",
    // "до 3/4 населення").
    if (gate(h.currency())) step(p.normalize_symbol_currency(w));                    // 65
    if (gate(has_multiplier(h))) step(p.normalize_multipliers(w, true));             // 56
    if (gate(any(SLASH_AND_VULGAR_FRACTIONS))) step(p.normalize_fractions(w));       // 64
    step(p.normalize_counted_noun_context(w));                                       // 54
    if (gate(any("%‰"))) step(p.normalize_percent(w));                              // 55
    step(p.normalize_case_context(w));                                               // 57
    if (gate(may_hold_section(h))) step(p.normalize_sections(w));                    // 58
    if (gate(has(":") || has_hour_after_o(w) || has_dotted_hour(w)))
      step(p.normalize_time(w, o.colon_style));                                      // 59
    step(p.normalize_counted_nouns(w));                                              // 60
    step(p.normalize_ordinal_triggers(w));                                           // 61
    if (gate(any("-–—"))) step(p.normalize_compounds(w));                            // 62
    step(p.normalize_ordinals(w));                                                   // 63
    if (gate(has_multiplier(h))) step(p.normalize_multipliers(w, false));            // 66
    step(p.normalize_measurements(w));                                               // 67
  }

  // both paths
  if (gate(!has_digit() && any(VULGAR_FRACTIONS))) step(p.normalize_fractions(w));   // 68
  if (gate(has_digit() && h.currency())) {                                           // 69
    step(p.normalize_currency(w));
    step(p.normalize_overprecise_currency_decimals(w));
  }
  step(p.normalize_finance(w, true));                                                // 70
  if (o.expand_known_acronyms) step(p.normalize_known_acronyms(w));                  // 71
  if (o.spell_unknown_acronyms) step(p.expand_abbreviations(w));                     // 72
  if (o.symbol_style == SymbolStyle::Expand) {                                       // 73
    if (gate(has("+") && has_digit())) step(p.normalize_math(w));
    if (gate(has_symbol_candidate(w))) step(p.normalize_symbols(w));
  }
  if (gate(has_digit())) {                                                           // 74
    if (gate(any(".:"))) step(p.normalize_versions(w));
    if (gate(has(",") || has("."))) step(p.normalize_decimals(w));
    step(p.normalize_text_with_phone_numbers(w, o.phone_style));
    if (gate(any("-−–—+"))) step(p.normalize_negatives(w));
    step(p.normalize_text_with_numbers(w));
  }
  if (gate(has_latin() && has_digit())) step(p.normalize_technical_alphanumeric(w)); // 75
  if (o.normalize_english_words && gate(has_latin()))
    step(p.normalize_english(w, o.vocabulary, o.input_tolerance == InputTolerance::Asr));  // 76
  if (o.transliterate_latin) step(p.transliterate_to_cyrillic(w));                   // 77

  // finish
  return p.normalize_output_spacing(w);                                              // 78
}

}  // namespace

std::string normalize(std::string_view text) { return normalize_with(text, NormalizeOptions{}); }

std::string normalize_preset(std::string_view text, Preset preset) {
  return normalize_with(text, NormalizeOptions::preset(preset));
}

const PassTable& real_passes() {
#define KESTRIN_REAL_PASS(name) .name = name,
  static const PassTable table{KESTRIN_PASS_STEPS(KESTRIN_REAL_PASS)};
#undef KESTRIN_REAL_PASS
  return table;
}

}  // namespace kestrin
