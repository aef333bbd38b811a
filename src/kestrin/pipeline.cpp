// The normalization chain: protection, the passes in their fixed order behind
// their gates, the spacing fix and the restore of the protected text.

#include "kestrin/pipeline.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "kestrin/lexicon.hpp"
#include "kestrin/patterns.hpp"
#include "kestrin/re.hpp"
#include "kestrin/text.hpp"

namespace kestrin {

namespace {

// --- gates: cheap tests on the working text as it stands ---------------------

bool has(std::string_view w, std::string_view x) { return contains(w, x); }
bool any(std::string_view w, std::string_view set) { return contains_any(w, set); }

bool has_digit(std::string_view w) {  // DIG
  return std::any_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; });
}
bool has_latin(std::string_view w) {  // LAT
  return std::any_of(w.begin(), w.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}
bool has_roman(std::string_view w) {  // ROMAN: capital Roman digit letters
  return w.find_first_of("MDCLXVI") != std::string_view::npos;
}
bool has_multiplier(std::string_view w) {  // MULT
  return has(w, "тис") || has(w, "млн") || has(w, "млрд") || has(w, "трлн");
}
// A Roman numeral typed in the Cyrillic look-alikes: Х or І anywhere (a
// single І after "Розділ" or a name is a numeral), or С and М before a
// century word.
bool has_cyrillic_roman_pair(std::string_view w) {
  return has(w, "Х") || has(w, "І") || has(w, "ст.") || has(w, "столі") || has(w, "сторіч");
}

constexpr std::string_view VULGAR_FRACTIONS = "½⅓⅔¼¾⅕⅖⅗⅘⅙⅚⅐⅛⅜⅝⅞⅑⅒";
constexpr std::string_view SLASH_AND_VULGAR_FRACTIONS = "/½⅓⅔¼¾⅕⅖⅗⅘⅙⅚⅐⅛⅜⅝⅞⅑⅒";

bool may_hold_web(std::string_view w) {  // step 36
  if (any(w, "@#") || (has_latin(w) && has(w, "."))) return true;
  for (std::string_view marker : {"http://", "https://", "ftp://", "www.", ".com", ".ua", ".org",
                                  ".net", ".info", ".io", ".edu", ".gov", ".укр"}) {
    if (has(w, marker)) return true;
  }
  return false;
}

// A number right before a temperature unit: "5 °C", "5C", "5 К", "5 градусів".
KESTRIN_REGEX(TEMPERATURE_CANDIDATE,
              compile(R"(\d\s*(?:[°℃℉\x{212A}KCcСFfК]|[Кк]ельвін|КЕЛЬВІН|[Гг]рад|ГРАД))"))

// A unit with no number before it that the measurement pass reads: one
// written with '/', '·' or a superscript power, or any unit after a spelled
// multiplier ("тисяч км").
bool may_hold_bare_unit(std::string_view w) {
  if (any(w, "/·²³")) return true;
  for (std::string_view stem : {"тисяч", "мільйон", "мільярд", "трильйон"}) {
    if (has(w, stem)) return true;
  }
  return false;
}

bool may_hold_medical(std::string_view w) {  // step 53
  // a slash (concentrations, pressures), the number sign, a frequency, a temperature
  return any(w, "/№") || has(w, "раз") || has(w, "р.") || is_match(w, TEMPERATURE_CANDIDATE());
}

// Whether the text ends with an ASCII digit or a Cyrillic letter (a two-byte
// character led by 0xD0-0xD2).
bool ends_with_letter_or_digit(std::string_view w) {
  const unsigned char last = static_cast<unsigned char>(w.back());
  if (last >= '0' && last <= '9') return true;
  if (w.size() < 2 || last < 0x80 || last > 0xBF) return false;
  const unsigned char lead = static_cast<unsigned char>(w[w.size() - 2]);
  return lead >= 0xD0 && lead <= 0xD2;
}

// "о 5-й", "об 11й": the hour of step 59 read without a colon.
bool has_hour_after_o(std::string_view w) {
  for (std::size_t at = w.find(' '); at != std::string_view::npos; at = w.find(' ', at + 1)) {
    if (at + 1 >= w.size() || w[at + 1] < '0' || w[at + 1] > '9') continue;
    std::string_view head = w.substr(0, at);
    if (head.ends_with("б")) head.remove_suffix(std::string_view("б").size());
    if (!head.ends_with("о") && !head.ends_with("О")) continue;
    head.remove_suffix(std::string_view("о").size());
    if (head.empty() || !ends_with_letter_or_digit(head)) return true;
  }
  return false;
}

// "з 13.10", "об 11.30": an hour of one or two digits after a space, a full
// stop and two digits; the dotted clock times of step 59.
bool has_dotted_hour(std::string_view w) {
  for (std::size_t at = w.find('.'); at != std::string_view::npos; at = w.find('.', at + 1)) {
    if (at == 0 || at + 2 >= w.size()) continue;
    if (w[at + 1] < '0' || w[at + 1] > '5' || w[at + 2] < '0' || w[at + 2] > '9') continue;
    std::size_t start = at;
    while (start > 0 && w[start - 1] >= '0' && w[start - 1] <= '9') --start;
    if (at - start >= 1 && at - start <= 2 && start > 0 && w[start - 1] == ' ') return true;
  }
  return false;
}

bool may_hold_section(std::string_view w) {  // step 58: an abbreviation, or a section written out
  if (has(w, ".")) return true;
  for (std::string_view stem : {"тат", "астин", "ункт", "бзац", "озділ", "лав"}) {
    if (has(w, stem)) return true;
  }
  return false;
}

// --- currency and finance pre-checks ------------------------------------------

// The currency symbols as written.
const AnyOf& CURRENCY_SYMBOLS() {
  static const AnyOf symbols = [] {
    std::vector<std::string> out;
    for (const Currency& c : lexicon::CURRENCIES()) {
      if (!c.symbol.empty()) out.emplace_back(c.symbol);
    }
    return AnyOf(std::move(out));
  }();
  return symbols;
}

// The currency stems (the start of every currency word the passes read) and
// every currency code, lower-cased.
const AnyOf& LOWER_CURRENCY_WORDS() {
  static const AnyOf words = [] {
    std::vector<std::string> out{"грн", "грив", "долар", "євро", "фунт", "злот", "франк", "єн", "юан",
                                 "крон", "лір", "руп", "рубл", "вон", "реал", "ранд"};
    for (const Currency& c : lexicon::CURRENCIES()) {
      out.push_back(lower_text(c.code));
      // a sign with letters is read in any letter case ("Zł")
      if (has_latin(c.symbol)) out.push_back(lower_text(c.symbol));
    }
    return AnyOf(std::move(out));
  }();
  return words;
}

// The finance-unit codes, lower-cased once, in table order.
const std::vector<std::string>& LOWER_FINANCE_CODES() {
  static const std::vector<std::string> codes = [] {
    std::vector<std::string> out;
    for (const FinanceUnit& f : lexicon::FINANCE_UNITS()) out.push_back(lower_text(f.code));
    return out;
  }();
  return codes;
}

// The amount of GROUPED_CURRENCY alone: where it matches nowhere, the whole
// pattern cannot match, and its search is far cheaper. In the whole pattern
// the amount follows a currency token or white space, never a digit, '.' or
// ',', so the search alone starts nowhere else: a run of groups is read once,
// not once from each of its digits.
constexpr std::string_view GROUPED_AMOUNT =
    R"([1-9]\d{0,2}(?:(?:,\d{3})+\.\d{1,4}|(?:\.\d{3})+,\d{1,4}))";
KESTRIN_REGEX(GROUPED_AMOUNT_ALONE, compile(R"((?<![\d.,]))" + std::string(GROUPED_AMOUNT)))
KESTRIN_REGEX(GROUPED_CURRENCY, compile_i(CURRENCY_TOKEN_ALT() + R"(\s*)" +
                                          std::string(GROUPED_AMOUNT)))
// What step 42 reads: a grouped amount after its currency token, with the
// sign before the token; no digit may follow the amount.
KESTRIN_REGEX(GROUPED_CURRENCY_AMOUNT,
              compile_i(R"((?:[+-]\s*)?)" + CURRENCY_TOKEN_ALT() + R"(\s*)" +
                        std::string(GROUPED_AMOUNT) + R"((?!\d))"))

bool is_word_byte(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// An occurrence of `code` with no ASCII letter, digit or '_' right before or after it.
bool has_bounded(std::string_view text, std::string_view code) {
  for (std::size_t at = text.find(code); at != std::string_view::npos;
       at = text.find(code, at + code.size())) {
    std::size_t end = at + code.size();
    if ((at == 0 || !is_word_byte(text[at - 1])) && (end == text.size() || !is_word_byte(text[end])))
      return true;
  }
  return false;
}

}  // namespace

// The symbols, the stems and the codes of the currency table; which of them
// is found first does not change the answer.
bool has_currency_candidate(std::string_view text) {
  return CURRENCY_SYMBOLS().in(text) || LOWER_CURRENCY_WORDS().in(lower_text(text));
}

bool has_finance_code(std::string_view text) {
  if (has(text, "₿")) return true;
  const std::string lower = lower_text(text);
  const auto& codes = LOWER_FINANCE_CODES();
  return std::any_of(codes.begin(), codes.end(),
                     [&](const std::string& code) { return has_bounded(lower, code); });
}

bool has_grouped_currency(std::string_view text) {
  return is_match(text, GROUPED_AMOUNT_ALONE()) && is_match(text, GROUPED_CURRENCY());
}

namespace {
std::string normalize_line(std::string_view line, const NormalizeOptions& o, const PassTable& p);
}  // namespace

std::string normalize_with(std::string_view text, const NormalizeOptions& o, const PassTable& p) {
  Protected hidden;
  std::string w = hidden.hide_token_starts(text);

  // protection phase
  if (p.open_every_gate || has(w, ".:")) w = p.strip_wikipedia_page_citations(w);    // 1
  w = p.protect_tex_formulas(w, hidden);                                             // 2
  w = p.protect_ipa_transcriptions(w, hidden);                                       // 3
  w = p.protect_opaque(w, hidden);                                                   // 4
  w = p.protect_link_targets(w, hidden);                                             // 5
  w = p.protect_markdown_references(w, hidden);                                      // 6
  w = p.protect_malformed_scientific(w, hidden);                                     // 7
  w = p.protect_invalid_isbns(w, hidden);                                            // 8
  w = p.protect_invalid_labelled_hashes(w, hidden);                                  // 9
  w = p.protect_invalid_iso_durations(w, hidden);                                    // 10
  if (p.open_every_gate || has(w, ":")) w = p.normalize_biblical_references(w);      // 11
  w = p.protect_invalid_clocks(w, hidden);                                           // 12
  w = p.protect_invalid_zoned_clocks(w, hidden);                                     // 13
  w = p.protect_invalid_standalone_timezones(w, hidden);                             // 14
  w = p.protect_invalid_bare_zoned_clocks(w, hidden);                                // 15
  w = p.protect_invalid_ipv4(w, hidden);                                             // 16
  w = p.protect_invalid_bracketed_ipv6_ports(w, hidden);                             // 17
  w = p.protect_invalid_ipv6_prefixes(w, hidden);                                    // 18
  w = p.protect_invalid_geo(w, hidden);                                              // 19
  w = p.protect_invalid_labelled_coordinates(w, hidden);                             // 20
  w = p.protect_invalid_dms_coordinates(w, hidden);                                  // 21
  if (o.validate_dates) {                                                            // 22
    w = p.protect_invalid_local_dates(w, o.numeric_date_order, hidden);
    w = p.protect_invalid_iso_dates(w, hidden);
    w = p.protect_invalid_iso_weeks(w, hidden);
    w = p.protect_invalid_iso_ordinals(w, hidden);
  }
  w = p.protect_unknown_iana_zones(w, hidden);                                       // 23
  if (o.currency_symbol_policy == CurrencySymbolPolicy::PreserveAmbiguous)
    w = p.protect_currency_symbols(w, hidden);                                       // 24
  if (o.numeric_date_order == NumericDateOrder::PreserveAmbiguous)
    w = p.protect_ambiguous_numeric_dates(w, hidden);                                // 25

  // A line break is a hard boundary: past the protection phase (whose markup,
  // a fenced code block say, may span lines and is kept as written) each line
  // is read on its own, so no reading runs across a line break, every line
  // break is kept, and a line reads the same whatever the other lines hold.
  std::size_t end = w.find('\n');
  if (end != std::string::npos) {
    std::string lines;
    lines.reserve(w.size() + w.size() / 4);
    for (std::size_t start = 0;; start = end + 1, end = w.find('\n', start)) {
      lines += normalize_line(std::string_view(w).substr(start, end - start), o, p);
      if (end == std::string::npos) break;
      lines += '\n';
    }
    return restore_protected(lines, hidden);
  }
  return restore_protected(normalize_line(w, o, p), hidden);                         // 79
}

namespace {

// The passes on one line, after the protection phase.
std::string normalize_line(std::string_view line, const NormalizeOptions& o, const PassTable& p) {
  std::string w(line);
  // A gate only saves time: with open_every_gate every one of them opens.
  const auto gate = [&p](bool open) { return open || p.open_every_gate; };

  // clean-up and early passes
  w = p.normalize_unicode(w, o.quote_style);                                         // 26
  w = p.normalize_typography(w);                                                     // 27
  if (o.input_tolerance == InputTolerance::Asr)
    w = p.canonicalize_asr(w, true, o.asr_vocabulary);                               // 28
  w = p.replace_greek_phrases(w);                                                    // 29
  if (gate(has(w, "$") || has(w, "¥"))) w = p.normalize_regional_currency_aliases(w);  // 30
  if (gate(has(w, "=="))) w = p.strip_mediawiki_heading_markup(w);                   // 31
  if (o.normalize_network_addresses && gate(any(w, ".:-"))) w = p.normalize_ip_addresses(w);  // 32
  if (gate(has_digit(w))) w = p.normalize_page_ranges(w, o.range_style);             // 33
  if (o.normalize_english_words && gate(has_digit(w) && has_latin(w)))
    w = p.normalize_video_resolutions(w);                                            // 34
  if (o.repair_homoglyphs && gate(has_latin(w))) w = p.normalize_homoglyphs(w);      // 35
  if (gate(may_hold_web(w))) w = p.normalize_web(w);                                 // 36
  if (gate(has(w, "кв.") || has(w, "квартал") || has_roman(w))) w = p.normalize_quarters(w);  // 37
  if (gate(has(w, ".") || has(w, "смт") || has(w, "р-н"))) w = p.normalize_addresses(w);  // 38
  w = p.normalize_abbreviations(w);                                                  // 39
  if (gate(has_finance_code(w))) w = p.normalize_finance(w, false);                  // 40

  if (!gate(has_digit(w))) {                                                         // 41
    // The passes of the numeric block that read text without digits, in
    // the block's order: a SWIFT code, a section with a Roman number, the
    // Roman numerals, a unit with no number.
    if (gate(has_latin(w))) w = p.normalize_identifiers(w);
    if (gate(may_hold_section(w))) w = p.normalize_sections(w);
    if (gate(has_roman(w) || has_cyrillic_roman_pair(w))) w = p.normalize_ordinals(w);
    if (gate(may_hold_bare_unit(w))) w = p.normalize_measurements(w);
  } else {
    // numeric block
    if (gate(has_grouped_currency(w))) {                                             // 42
      // Only the grouped amounts are read this early, before the number
      // groups; every other amount waits for its context at step 69.
      w = sub(w, GROUPED_CURRENCY_AMOUNT(),
              [&p](const Match& m) { return p.normalize_currency(m.str()); });
    }
    w = p.normalize_number_groups(w, o.parse_thousand_separators);                   // 43
    w = p.normalize_identifiers(w);                                                  // 44
    w = p.normalize_cyrillic_alphanumeric(w);                                        // 45
    w = p.normalize_text_with_phone_numbers(w, o.phone_style);                       // 46
    w = p.normalize_scientific(w, o.range_style);                                    // 47
    w = p.normalize_dates(w, o.date_style, o.validate_dates, o.range_style,
                          o.numeric_date_order);                                     // 48
    w = p.normalize_section_ranges(w, o.range_style);                                // 49
    w = p.normalize_ranges(w, o.range_style);                                        // 50
    w = p.normalize_discourse_dates(w);                                              // 51
    w = p.normalize_coordinates(w);                                                  // 52
    if (gate(may_hold_medical(w))) w = p.normalize_medical(w);                       // 53
    // A currency token beside a scale abbreviation goes behind it, and the
    // governed scale readings and the fractions come before the case passes,
    // which would take the number alone ("понад 5 млн", "до 5 тис. грн",
    // "до 3/4 населення").
    if (gate(has_currency_candidate(w))) w = p.normalize_symbol_currency(w);         // 65
    if (gate(has_multiplier(w))) w = p.normalize_multipliers(w, true);               // 56
    if (gate(any(w, SLASH_AND_VULGAR_FRACTIONS))) w = p.normalize_fractions(w);      // 64
    w = p.normalize_counted_noun_context(w);                                         // 54
    if (gate(any(w, "%‰"))) w = p.normalize_percent(w);                             // 55
    w = p.normalize_case_context(w);                                                 // 57
    if (gate(may_hold_section(w))) w = p.normalize_sections(w);                      // 58
    if (gate(has(w, ":") || has_hour_after_o(w) || has_dotted_hour(w)))
      w = p.normalize_time(w, o.colon_style);                                        // 59
    w = p.normalize_counted_nouns(w);                                                // 60
    w = p.normalize_ordinal_triggers(w);                                             // 61
    if (gate(any(w, "-–—"))) w = p.normalize_compounds(w);                           // 62
    w = p.normalize_ordinals(w);                                                     // 63
    if (gate(has_multiplier(w))) w = p.normalize_multipliers(w, false);              // 66
    w = p.normalize_measurements(w);                                                 // 67
  }

  // both paths
  if (gate(!has_digit(w) && any(w, VULGAR_FRACTIONS))) w = p.normalize_fractions(w); // 68
  if (gate(has_digit(w) && has_currency_candidate(w))) {                             // 69
    w = p.normalize_currency(w);
    w = p.normalize_overprecise_currency_decimals(w);
  }
  w = p.normalize_finance(w, true);                                                  // 70
  if (o.expand_known_acronyms) w = p.normalize_known_acronyms(w);                    // 71
  if (o.spell_unknown_acronyms) w = p.expand_abbreviations(w);                       // 72
  if (o.symbol_style == SymbolStyle::Expand) {                                       // 73
    if (gate(has(w, "+") && has_digit(w))) w = p.normalize_math(w);
    if (gate(has_symbol_candidate(w))) w = p.normalize_symbols(w);
  }
  if (gate(has_digit(w))) {                                                          // 74
    if (gate(has(w, "."))) w = p.normalize_versions(w);
    if (gate(has(w, ",") || has(w, "."))) w = p.normalize_decimals(w);
    w = p.normalize_text_with_phone_numbers(w, o.phone_style);
    if (gate(any(w, "-−–—"))) w = p.normalize_negatives(w);
    w = p.normalize_text_with_numbers(w);
  }
  if (gate(has_latin(w) && has_digit(w))) w = p.normalize_technical_alphanumeric(w); // 75
  if (o.normalize_english_words && gate(has_latin(w)))
    w = p.normalize_english(w, o.vocabulary, o.input_tolerance == InputTolerance::Asr);  // 76
  if (o.transliterate_latin) w = p.transliterate_to_cyrillic(w);                     // 77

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
