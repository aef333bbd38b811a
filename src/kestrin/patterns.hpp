#pragma once

// Pattern pieces shared by many passes: fragments that recur verbatim, the
// alternations of lexicon keys (built once on first use from the tables,
// longest key first, so that "кВт·год" is tried before "кВт" and "мм" before
// "м"), and the compiled patterns that several passes apply.
//
// Every lazy static below is built once on first use, thread-safe, and read
// only afterwards; a build that throws InternalError is retried (and fails
// again) on the next use.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "kestrin/re.hpp"

namespace kestrin {

// --- fragments ------------------------------------------------------------------

// Class body of the Ukrainian letters (Ё and ё are not among them).
inline constexpr std::string_view UKRAINIAN_LETTERS = "А-Яа-яЄєІіЇїҐґ";
inline constexpr std::string_view UKRAINIAN_LOWERCASE = "а-яіїєґ";
// The word ends here: no letter follows, nor an apostrophe that runs on into
// one ("5 м'яса" holds no metre).
inline constexpr std::string_view NO_LETTER_AFTER = "(?![A-Za-zА-Яа-яЄєІіЇїҐґ]|['’ʼ][A-Za-zА-Яа-яЄєІіЇїҐґ])";
inline constexpr std::string_view NO_CYRILLIC_AFTER = "(?![А-Яа-яЄєІіЇїҐґ])";
// Group 1: the start of the text, one separating character (a colon only
// after no digit: the minutes of "13:00" start no number), or a dash and
// white space; the replacement puts it back in front of its text.
inline constexpr std::string_view LEFT_CONTEXT = R"((^|[\s(\[{;,.!?=]|(?<!\d):|(?:[-–—]\s+)))";
inline constexpr std::string_view SIGNED_NUMBER = R"((?:\+|-|−|–|—)?(?:\d+(?:[.,]\d+)?|[.,]\d+))";
inline constexpr std::string_view RANGE_DASH = "(?:-|−|‐|‑|‒|–|—|…)";
inline constexpr std::string_view NUMBER_END = R"((?![\d:/+\-−–—])(?![.,]\d))";

// A fragment built on first use from a lexicon table; it stands wherever a
// fragment written out is taken, as the std::string_view of its text.
struct TableFragment {
  const std::string& (*build)();
  operator std::string_view() const { return build(); }
};

// The abbreviations of the scale words (scale_words.tsv), a full stop
// allowed: "(?:тис|млн|млрд|трлн)\.?".
const std::string& multiplier_words();
inline constexpr TableFragment MULTIPLIER_WORDS{multiplier_words};

// Month names in the genitive and their abbreviations, lower case, then the
// capitalised genitives (months.tsv, January first): "січня|січ\.|…|Грудня".
const std::string& month_genitive_alt();
inline constexpr TableFragment MONTH_GENITIVE_ALT{month_genitive_alt};
// Every lower-case month stem with its nominative, genitive and locative
// endings (or none): "(?:січ(?:ень|ня|ні)?|…)".
const std::string& month_forms_alt();
inline constexpr TableFragment MONTH_FORMS_ALT{month_forms_alt};
inline constexpr std::string_view SCRIPTURE_BOOK_ALT =
    "(?:Ісая|Єзекіїл|Буття|Вихід|Левит|Числа|Повторення Закону|Псалми|Матвій|Марко|Лука|Іван)";

// --- identifiers and durations: one description per shape ---------------------------
// The candidates protection and the uncertainty report check and the patterns
// the identifier and date passes read are all built of these; each pattern
// adds its own groups, boundaries and, where a reading wants a narrower
// shape, quantifiers.

// Between a label and its value: white space, an optional ':', '№' or '#',
// white space.
inline constexpr std::string_view LABEL_SEPARATOR = R"(\s*[:№#]?\s*)";
// Between a digest's or a UUID's label and its value: white space, an
// optional ':' or '=', white space.
inline constexpr std::string_view ASSIGNMENT_SEPARATOR = R"(\s*[:=]?\s*)";
inline constexpr std::string_view HEX_DIGIT = "[0-9A-Fa-f]";
inline constexpr std::string_view ISBN_LABEL = "ISBN(?:-1[03])?";
// An optional 978 or 979, then nine to thirteen digits or X, a space or a
// hyphen allowed between any two.
inline constexpr std::string_view ISBN_BODY = R"((?:97[89][ -]?)?[0-9Xx](?:[ -]?[0-9Xx]){8,12})";
// The algorithms whose digest length valid_hash_length knows.
inline constexpr std::string_view HASH_LABEL = R"((?:SHA-?(?:1|224|256|384|512)|SHA3-?(?:256|512)|BLAKE2[bs]|MD5))";
// What every ISBN_LABEL and every HASH_LABEL begins with, in lower case: the
// keys the gates, the line stretches and the identifier steps look for, in
// any case, before a pattern is tried.
inline constexpr std::string_view ISBN_KEY = "isbn";
inline constexpr std::array<std::string_view, 3> HASH_KEYS{"sha", "blake2", "md5"};
inline constexpr std::string_view ISSN_LABEL = "ISSN(?:-L)?";
// An ISSN's halves, a space or a hyphen allowed between them: four digits,
// then three and a check digit or X.
inline constexpr std::string_view ISSN_FIRST_HALF = R"(\d{4})";
inline constexpr std::string_view ISSN_SECOND_HALF = R"(\d{3}[\dXx])";
// Seventeen letters or digits, no I, O or Q.
inline constexpr std::string_view VIN_BODY = "[A-HJ-NPR-Z0-9]{17}";
// Hex digits in groups of 8, 4, 4, 4 and 12 joined by hyphens.
inline constexpr std::string_view UUID_BODY = "[0-9A-Fa-f]{8}(?:-[0-9A-Fa-f]{4}){3}-[0-9A-Fa-f]{12}";
// An IBAN's parts: the country's two letters, two check digits (a space or a
// hyphen allowed before them), then 11 to 30 letters or digits, a space or a
// hyphen allowed before each.
inline constexpr std::string_view IBAN_COUNTRY = "[A-Z]{2}";
inline constexpr std::string_view IBAN_CHECK = R"(\d{2})";
inline constexpr std::string_view IBAN_ACCOUNT = "(?:[ -]?[A-Z0-9]){11,30}";
// The words that name a payment card before its number, and the number: 12
// to 19 digits, a space or a hyphen allowed between any two.
inline constexpr std::string_view CARD_LABEL = R"((?:номер\s+картки|картка|картку|картки|карта|карту))";
inline constexpr std::string_view CARD_NUMBER = R"(\d(?:[ -]?\d){11,18})";
// An ISO 8601 duration, "P1Y2M10DT2H30M": P, then a count of years, months,
// weeks and days, then T and a count of hours, minutes and seconds, each
// count a whole or decimal number and each optional. Groups: 1 to 7 the
// counts, in that order.
const std::string& ISO_DURATION_BODY();

// --- alternations of lexicon keys ------------------------------------------------

// An alternation of the items, longest (in bytes) first, equal lengths in the
// given order, each escaped with escape_alternation; no enclosing group. Items
// that open with the same character other than an ASCII letter are written
// behind it once ("к(?:Вт|м|г)"), which matches exactly as the flat list. An
// empty sequence gives "".
std::string regex_alternation(std::vector<std::string_view> items);

// Every unit key.
const std::string& UNIT_ALT();
// Every counted-noun form (283 alternatives).
const std::string& COUNTED_NOUN_ALT();
// Every currency code, in table order (all are three bytes).
const std::string& CURRENCY_CODE_ALT();
// "(?:" + "грн", every currency code and non-empty symbol + ")".
const std::string& CURRENCY_TOKEN_ALT();
// Every finance ticker.
const std::string& TICKER_ALT();
// Every finance ticker, then every currency code (some appear twice).
const std::string& RECOGNIZED_TICKER_ALT();
// Every known acronym.
const std::string& ACRONYM_ALT();
// Every instrumental or locative plural of a counted noun.
const std::string& COUNTED_OBLIQUE_ALT();
// The unit keys without a space, '-', '/' or '·'.
const std::string& ATOMIC_UNIT_ALT();
// Every scale abbreviation ("тис", "млн", ...), in table order, without its
// full stop; no abbreviation of scale_words.tsv opens a later one.
const std::string& SCALE_ABBREVIATION_ALT();
// The same abbreviations as a list, for the scans that gate those patterns.
const std::vector<std::string_view>& SCALE_ABBREVIATIONS();
// Every form of ordinal_triggers.tsv, the longest first by bytes (stable):
// a form that opens a longer one (клас, класом) is tried after it.
const std::string& ORDINAL_TRIGGER_ALT();
// Every stem of match_words.tsv, in table order, its first letter in either
// case: "[Пп]еремог|[Зз]долал|…" (a stem that opens with no lower-case letter
// throws InternalError).
const std::string& MATCH_WORD_ALT();

// --- shared compiled patterns ------------------------------------------------------

// Groups: 1 the character before the number (empty at the start); 2 the
// number with an optional ASCII sign; 3 the unit key; 4 an optional full
// stop after the unit.
const Regex& MEASUREMENTS_RE();
// Groups: 1 the character before; 2 a count 1..999999 that is no fraction of
// a decimal (the 5 of 2,5); 3 the noun form.
const Regex& COUNTED_NOUNS_RE();
// Groups: 1 the day; 2 the month; 3 the year ("року" or "р." may follow).
const Regex& DATE_SPELLED_RE();
// Groups: 1 the first day; 2 the second day; 3 the month; 4 the year.
const Regex& DATE_DAY_RANGE_RE();
// Groups: 1 the currency token; 2 the amount; 3 the multiplier.
const Regex& SYMBOL_CURRENCY_PREFIX_RE();
// Groups: 1 the amount; 2 the multiplier; 3 the currency token.
const Regex& SYMBOL_CURRENCY_SUFFIX_RE();

// --- candidates that protection and the uncertainty report both check -------------
// Each is one pattern, compiled once for both; the ISO week, ordinal and
// calendar dates are also the patterns the date pass reads.

// Two numbers 1..12 and a year of two or four digits joined by '.', '/' or
// '-' (03/04/2024): either number may be the day. No groups.
const Regex& AMBIGUOUS_NUMERIC_DATE_RE();
// Groups: 1 the character before (empty at the start); 2 a number with an
// exponent letter and maybe its sign but no exponent digits (1e, 2.5E+).
const Regex& MALFORMED_SCIENTIFIC_RE();
// A whole text that is an IEEE 802 amendment name (802.11e).
const Regex& IEEE_REVISION_RE();
// A labelled ISBN. Groups: 1 the number.
const Regex& ISBN_CANDIDATE_RE();
// A labelled digest of any length up to 128. Groups: 1 the algorithm; 2 the digest.
const Regex& LABELLED_HASH_CANDIDATE_RE();
// Groups: 1 the character before; 2 the hours (up to three digits); 3 the
// minutes; 4 the seconds, if any.
const Regex& CLOCK_CANDIDATE_RE();
// A clock time and an IANA zone name. Groups: 1 the clock and the white
// space after it; 2 the zone name.
const Regex& IANA_ZONE_RE();
// Groups: 1 the character before; 2 to 5 the four numbers; 6 the prefix
// length after '/', 7 the port after ':', each if any.
const Regex& IPV4_CANDIDATE_RE();
// A geo URI. Groups: 1 the latitude; 2 the longitude.
const Regex& GEO_URI_CANDIDATE_RE();
// 2024-01-05. Groups: 1 the year; 2 the month; 3 the day.
const Regex& ISO_DATE_RE();
// 2024-W05 or 2024-w05-3. Groups: 1 the year; 2 the week; 3 the weekday, if any.
const Regex& ISO_WEEK_RE();
// 2024-035. Groups: 1 the year; 2 the day of the year.
const Regex& ISO_ORDINAL_DATE_RE();

}  // namespace kestrin
