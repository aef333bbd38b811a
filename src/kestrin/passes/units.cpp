// The units family: clock times and colon ratios, measurements, and the small
// numeric passes (the plus sign between digits, decimals, the sign of a number,
// over-precise decimals before a currency, and the last reading of every digit
// run still left). Each pass is a fixed chain of rewrite steps; a step is one
// scan with one pattern, and the next step reads its result. Where patterns
// overlap, the order of the steps decides.

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kestrin/agreement.hpp"
#include "kestrin/candidates.hpp"
#include "kestrin/dictionary.hpp"
#include "kestrin/lexicon.hpp"
#include "kestrin/morphology.hpp"
#include "kestrin/numbers.hpp"
#include "kestrin/numeral_suffixes.hpp"
#include "kestrin/options.hpp"
#include "kestrin/passes.hpp"
#include "kestrin/passes/units/units.hpp"
#include "kestrin/patterns.hpp"
#include "kestrin/re.hpp"
#include "kestrin/sentence_stop.hpp"
#include "kestrin/readers.hpp"
#include "kestrin/temperature.hpp"
#include "kestrin/text.hpp"

namespace kestrin {

namespace {

using namespace units;

// --- clock times ----------------------------------------------------------------

namespace clock_time {

KESTRIN_REGEX(VARIABLE_RATIO, compile(R"((^|[^A-Za-z\d:])(\d+)\s*:\s*([A-Za-z])(?![A-Za-z\d]))"))
KESTRIN_REGEX(AM_PM, compile_i(R"((^|[^\d:])(\d{1,2}):([0-5]\d)(?::([0-5]\d))?\s*(a\.?m\.?|p\.?m\.?)(?![A-Za-z]))"))
KESTRIN_REGEX(ZONED, compile_i(R"((^|[^\d:])(\d{1,2}):([0-5]\d)(?::([0-5]\d))?\s*(UTC|GMT)(?:\s*([+-])\s*(\d{1,2})(?::?([0-5]\d))?)?(?![A-Za-z\d]))"))
KESTRIN_REGEX(OFFSET_ZONED, compile(R"((^|[^\d:])(\d{1,2}):([0-5]\d)(?::([0-5]\d))?\s+([+-])(\d{2}):([0-5]\d)(?!\d))"))
KESTRIN_REGEX(IANA_ZONED, compile_i(R"((^|[^\d:])(\d{1,2}):([0-5]\d)(?::([0-5]\d))?\s+([A-Za-z_+-]+/[A-Za-z0-9_+/-]+)(?![A-Za-z0-9_+/-]))"))
// A Latin letter glued before the digits makes them part of a code ("x12:61",
// "B52:10"), which the version step reads whole: the clock and ratio
// patterns start after no such letter.
KESTRIN_REGEX(HMS, compile(R"((^|[^\dA-Za-z:])(\d{1,2}):([0-5]\d):([0-5]\d)(?![\d:]))"))
KESTRIN_REGEX(O_CLOCK, compile(R"((^|[^А-Яа-яЄєІіЇїҐґ\d])((?:О|о)(?:б)?) (\d{1,2})(?:-|–|—)?(?:й|ій|а|ої)(?![А-Яа-яЄєІіЇїҐґ]))"))
KESTRIN_REGEX(DAY_PERIOD, compile_i(R"((^|[^\dA-Za-z:])(\d{1,2}):([0-5]\d)\s+(ранку|дня|вечора|ночі)(?![А-Яа-яЄєІіЇїҐґ\d:]))"))
// The unit a time may have after it: an hour word (a clock time's own
// "годині", or a span of hours and minutes) or a minute word (a span of
// minutes and seconds).
constexpr std::string_view HOUR_WORDS = R"(год\.?|годин(?:а|и|і|у|ою)?)";
constexpr std::string_view MINUTE_WORDS = R"(хв\.?|хвилин[аи]?)";
std::string unit_after(std::initializer_list<std::string_view> words) {
  std::string alternatives;
  for (std::string_view w : words) alternatives.append(alternatives.empty() ? "" : "|").append(w);
  return R"((?:\s*()" + alternatives + R"()(?![А-Яа-яЄєІіЇїҐґ]))?)";
}
// Groups 1 left context, 2 hours, 3 minutes, 4 the unit after them.
KESTRIN_REGEX(HM, compile(R"((^|[^\dA-Za-z:])(\d{1,2}):([0-5]\d)(?![\d:]))" + unit_after({HOUR_WORDS, MINUTE_WORDS})))
// A race or lap time: minutes, seconds and a fraction of a second, the hours
// first where it has three parts ("1:43.665", "+1:08.4", "1:21:33.44").
// Groups 1 left context, 2 sign, 3 hours, 4 minutes, 5 seconds, 6 fraction,
// 7 a minute word after it, said by the reading already.
KESTRIN_REGEX(LAP_TIME, compile(R"((^|[^\dA-Za-z:.,])([+−-]?)(?:(\d{1,2}):)?(\d{1,2}):([0-5]\d)[.,](\d{1,3})(?![\d:]|[.,]\d))" +
                                unit_after({MINUTE_WORDS})))
// A clock time written just before the end of the text, with the comma or
// joining word that adds the next member of a list ("о 17:00 або ", "між
// 10:00 та "). Groups 1 hours, 2 minutes.
KESTRIN_REGEX(LIST_CLOCK_BEFORE,
              compile(R"((?:^|[^\d:])(\d{1,2}):([0-5]\d)(?:\s*,\s*|\s*,?\s+(?:і|й|та|або|чи)\s+)$)"))
// "об 11.30", "з 13.10 до 15.00", "станом на 12.00": after a word that
// governs a clock time a full stop between the hour and two digits of
// minutes marks a clock time, not a decimal. Groups 1 the text before the
// hour from the preposition on, 2 hour, 3 minutes, 4 the hour word after
// them.
KESTRIN_REGEX(DOTTED_CLOCK,
              compile(R"(((?:^|[^А-Яа-яЄєІіЇїҐґ])(?:О|о|Об|об|З|з|Із|із|Від|від|До|до|Після|після|Близько|близько)"
                      R"(|Станом\s+на|станом\s+на|На|на)\s+)(\d{1,2})\.([0-5]\d)(?!\d|[.,]\d))" + unit_after({HOUR_WORDS})))
// The other end of a span of dotted clock times: after the one read
// ("з 13.10 до 15.00": " до 15.00"), and before it ("з 13.10 до ").
KESTRIN_REGEX(DOTTED_SPAN_END, compile(R"(^\s*(?:до|по|-|–|—)\s*(\d{1,2})\.([0-5]\d)(?!\d|[.,]\d))"))
// The other end of a span already read out as a number ("з 2.50 до трьох
// цілих …").
KESTRIN_REGEX(SPAN_WORD_AHEAD,
              compile(R"(^\s*(?:до|по|-|–|—)\s*(?:нул|одн|один|дв|три|трь|чотир|п'ят|шіст|шест|сім|сем|вісім)"
                      R"(|восьм|дев'ят|десят|сорок|дев'яност|сто|ста|тисяч))"))
KESTRIN_REGEX(DOTTED_SPAN_START,
              compile(R"((?:^|[^А-Яа-яЄєІіЇїҐґ])(?:З|з|Із|із|Від|від)\s+(\d{1,2})\.([0-5]\d)\s*(?:до|по|-|–|—)\s*$)"))
KESTRIN_REGEX(RATIO, compile(R"((^|[^\dA-Za-z:])(\d+):(\d+)(?![\d:]))"))
// Scores with a space after the colon: a series of them ("3: 6, 6: 2") or
// one after the word for a score. Group 1 left context, 2 the series.
KESTRIN_REGEX(SPACED_SCORES, compile(R"((^|[^\d:])(\d{1,3}:\s?\d{1,3}(?:\s*,\s*\d{1,3}:\s?\d{1,3})*)(?![\d:]))"))
KESTRIN_REGEX(SCORE_PAIR, compile(R"((\d{1,3}):\s?(\d{1,3}))"))

struct ZoneName {
  std::string_view zone;    // lower-case IANA name
  std::string_view phrase;  // said after the clock time
};

constexpr std::array<ZoneName, 6> ZONE_NAMES = {{
    {"europe/kyiv", "за київським часом"},
    {"europe/london", "за лондонським часом"},
    {"europe/warsaw", "за варшавським часом"},
    {"america/new_york", "за нью-йоркським часом"},
    {"america/los_angeles", "за лос-анджелеським часом"},
    {"asia/tokyo", "за токійським часом"},
}};

std::optional<std::string_view> zone_phrase(std::string_view zone) {
  const std::string lower = lower_text(zone);
  for (const ZoneName& row : ZONE_NAMES) {
    if (row.zone == lower) return row.phrase;
  }
  return std::nullopt;
}

// The spoken time: "опівночі" for 0:00 and 24:00; otherwise, where a case
// is given, the time of day in that case (clock_time_words: "о десятій
// годині", "десята година"), and with none a span of hours, minutes and
// seconds ("дві години тридцять хвилин").
std::string clock_words(uint64_t hours, uint64_t minutes, bool has_seconds, uint64_t seconds,
                        std::optional<Case> governed) {
  const bool seconds_count = has_seconds && seconds != 0;
  if ((hours == 0 || hours == 24) && minutes == 0 && !seconds_count) return "опівночі";
  if (governed) return clock_time_words(hours, minutes, seconds_count ? seconds : 0, *governed);
  std::string out = hours_words(hours);
  if (minutes != 0) out += " " + minutes_words(minutes, "хвилина", "хвилини", "хвилин");
  if (seconds_count) out += " " + minutes_words(seconds, "секунда", "секунди", "секунд");
  return out;
}

// Whether a governing word stands before a time: a preposition, not a
// verb or a noun whose object a count would be ("прибуття 9:28" is a label:
// the time of day in the nominative).
std::optional<Governor> preposition_before(std::string_view before) {
  std::optional<Governor> governor = governor_before(before);
  if (governor && (governor->size == 0 || governor->cue == Cue::verb || governor->cue == Cue::frame)) return std::nullopt;
  return governor;
}

// Prepositions that take a span of time, never a time of day: "за 3:58",
// "через 1:30", "протягом 2:15".
bool before_span_preposition(std::string_view before) {
  const std::string word = preceding_word(before);
  for (std::string_view span : {"за", "через", "протягом", "упродовж", "впродовж", "понад", "без"}) {
    if (word == span) return true;
  }
  return false;
}

// The case a clock time takes from the word before it: о/об the locative,
// з, від, до, після, близько the genitive, на and станом на the accusative,
// перед and між the instrumental (for a time on the full hour); nothing
// after any other word.
std::optional<Case> clock_case(std::string_view before, std::string_view prefix, uint64_t minutes = 0) {
  const std::string text = joined({last_part(before), prefix});
  const std::string word = preceding_word(text);
  if (word == "о" || word == "об") return Case::loc;
  const std::optional<Governor> governor = preposition_before(text);
  if (!governor || before_span_preposition(text)) return std::nullopt;
  const Case c = governor->cases[0];
  if (c == Case::gen || c == Case::acc) return c;
  if (c == Case::ins && minutes == 0) return c;
  return std::nullopt;
}

// The number in group `index` when it took part; 0 otherwise.
uint64_t optional_number(const Match& m, size_t index) {
  return m.matched(index) ? parse_u64(m[index]) : 0;
}

// The case of a clock time that is a later member of a list after one
// governing word ("о 17:00 або 18:00", "між 10:00 та 16:00", "о 9:00, 12:00
// і 15:00"): the case of the first member. `text` is the text before the
// hour.
std::optional<Case> list_clock_case(std::string_view text) {
  for (int member = 0; member < 8; ++member) {
    std::size_t from = text.size() > 48 ? text.size() - 48 : 0;
    while (from > 0 && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) --from;
    std::optional<std::size_t> start;
    uint64_t minutes = 0;
    each(text.substr(from), LIST_CLOCK_BEFORE(), [&](const Match& l) {
      start = from + l.start(1);
      minutes = parse_u64(l[2]);
    });
    if (!start) return std::nullopt;
    text = text.substr(0, *start);
    if (std::optional<Case> c = clock_case(text, "", minutes)) return c;
  }
  return std::nullopt;
}

// --- spans of time: durations and race times --------------------------------------

struct TimeNoun {
  std::string_view one, few, many, genitive_one;
};
constexpr TimeNoun HOUR_NOUN{"година", "години", "годин", "години"};
constexpr TimeNoun MINUTE_NOUN{"хвилина", "хвилини", "хвилин", "хвилини"};
constexpr TimeNoun SECOND_NOUN{"секунда", "секунди", "секунд", "секунди"};

// Words after which a time of two parts is a race result in minutes and
// seconds ("з результатом 3:45", "з часом 17:34").
constexpr std::array<std::string_view, 8> LAP_CUES = {"результат", "результатом", "результату", "рекорд",
                                                      "рекордом", "часом", "відставання", "відставанням"};

bool after_lap_cue(std::string_view before) {
  const std::string word = preceding_word(before);
  return std::find(LAP_CUES.begin(), LAP_CUES.end(), word) != LAP_CUES.end();
}

// A word that says the time lasts: "тривав 2:15", "тривалістю 1:30".
bool after_duration_word(std::string_view before) { return preceding_word(before).starts_with("трива"); }

// The case a span of time takes from the word before it: the genitive or the
// accusative a preposition asks for ("до двох хвилин", "за дві хвилини"),
// the nominative otherwise.
Case span_case(std::string_view before) {
  const std::optional<Governor> governor = governor_before(before);
  if (!governor || governor->size == 0 || governor->cue == Cue::verb) return Case::nom;
  const Case c = governor->cases[0];
  return c == Case::gen || c == Case::acc ? c : Case::nom;
}

// A whole number of hours, minutes or seconds in case c: "сорок одну секунду".
std::string span_part(uint64_t n, Case c, const TimeNoun& noun) {
  return count_with_noun(n, c, Gender::feminine, noun.one, noun.few, noun.many, noun.genitive_one)
      .value_or(minutes_words(n, noun.one, noun.few, noun.many));
}

// Seconds with a fraction in case c: "сорок три цілих і шістсот шістдесят
// п'ять тисячних секунди".
std::optional<std::string> decimal_seconds(std::string_view whole, std::string_view fraction, Case c) {
  std::optional<std::string> words = decimal_words(whole, fraction, c);
  if (!words) return std::nullopt;
  return *words + " секунди";
}

// Two parts of a span, the larger unit first; a part of zero is not said
// unless both are ("дві хвилини", "сорок п'ять секунд").
std::string span_words(uint64_t larger, const TimeNoun& larger_noun, uint64_t smaller, const TimeNoun& smaller_noun,
                       Case c) {
  if (smaller == 0) return span_part(larger, c, larger_noun);
  if (larger == 0) return span_part(smaller, c, smaller_noun);
  return span_part(larger, c, larger_noun) + " " + span_part(smaller, c, smaller_noun);
}

// "1:43.665" -> "одна хвилина сорок три цілих і шістсот шістдесят п'ять
// тисячних секунди", "1:21:33.44" with the hours first; a sign before the
// time is said ("плюс одна хвилина …"), and a word before it that governs a
// case sets the case of the span.
std::string read_lap_time(const Match& m, std::string_view before) {
  const bool with_hours = m.matched(3);
  const uint64_t hours = optional_number(m, 3), minutes = parse_u64(m[4]);
  if (with_hours && minutes > 59) return std::string(m.str());
  const std::string_view sign = m[2];
  const Case c = sign.empty() ? span_case(joined({last_part(before), m[1]})) : Case::nom;
  const std::optional<std::string> seconds = decimal_seconds(m[5], m[6], c);
  if (!seconds) return std::string(m.str());
  std::string out(m[1]);
  if (sign == "+") out += "плюс ";
  else if (!sign.empty()) out += "мінус ";
  if (hours != 0) out += span_part(hours, c, HOUR_NOUN) + " ";
  if (minutes != 0) out += span_part(minutes, c, MINUTE_NOUN) + " ";
  out += *seconds;
  give_back_full_stop(m, out);
  return out;
}

// An offset of at most 14 hours, and 14 only on the full hour.
bool valid_offset(uint64_t hours, uint64_t minutes) {
  return hours < 14 || (hours == 14 && minutes == 0);
}

// ", плюс дві години тридцять хвилин": the offset after a zone phrase.
std::string offset_words(std::string_view sign, uint64_t hours, uint64_t minutes) {
  std::string out(sign == "+" ? "плюс " : "мінус ");
  out += hours_words(hours);
  if (minutes != 0) out += " " + minutes_words(minutes, "хвилина", "хвилини", "хвилин");
  return out;
}

std::string read_variable_ratio(const Match& m) {
  return std::string(m[1]) + number_to_words(parse_u64(m[2])) + " до " +
         spell_identifier_letters(m[3]);
}

struct TwelveHour {
  uint64_t hour;
  std::string_view period;  // appended after the clock words, with its space
};

TwelveHour twelve_hour(uint64_t hour, bool pm) {
  if (hour == 12) return pm ? TwelveHour{12, " дня"} : TwelveHour{0, ""};
  if (pm) return {hour, hour <= 5 ? " дня" : " вечора"};
  return {hour, hour <= 4 ? " ночі" : " ранку"};
}

std::string read_am_pm(const Match& m, std::string_view before) {
  const uint64_t hour = parse_u64(m[2]);
  if (hour == 0 || hour > 12) return std::string(m.str());
  const bool pm = lower_text(m[5]).front() == 'p';
  const TwelveHour spoken = twelve_hour(hour, pm);
  return std::string(m[1]) +
         clock_words(spoken.hour, parse_u64(m[3]), m.matched(4), optional_number(m, 4),
                     clock_case(before, m[1], parse_u64(m[3]))) +
         std::string(spoken.period);
}

std::string read_utc(const Match& m, std::string_view before) {
  const uint64_t hour = parse_u64(m[2]);
  const uint64_t offset_hours = optional_number(m, 7);
  const uint64_t offset_minutes = optional_number(m, 8);
  if (hour > 23 || !valid_offset(offset_hours, offset_minutes)) return std::string(m.str());
  std::string out = std::string(m[1]) +
                    clock_words(hour, parse_u64(m[3]), m.matched(4), optional_number(m, 4),
                                clock_case(before, m[1], parse_u64(m[3]))) +
                    " за всесвітнім координованим часом";
  if (m.matched(6)) out += " " + offset_words(m[6], offset_hours, offset_minutes);
  return out;
}

std::string read_offset_zoned(const Match& m, std::string_view before) {
  const uint64_t hour = parse_u64(m[2]);
  const uint64_t offset_hours = parse_u64(m[6]);
  const uint64_t offset_minutes = parse_u64(m[7]);
  if (hour > 23 || !valid_offset(offset_hours, offset_minutes)) return std::string(m.str());
  return std::string(m[1]) +
         clock_words(hour, parse_u64(m[3]), m.matched(4), optional_number(m, 4),
                                clock_case(before, m[1], parse_u64(m[3]))) +
         " за часовим поясом " + offset_words(m[5], offset_hours, offset_minutes);
}

std::string read_iana_zoned(const Match& m, std::string_view before) {
  const std::optional<std::string_view> phrase = zone_phrase(m[5]);
  const uint64_t hour = parse_u64(m[2]);
  if (!phrase || hour > 23) return std::string(m.str());
  return std::string(m[1]) +
         clock_words(hour, parse_u64(m[3]), m.matched(4), optional_number(m, 4),
                                clock_case(before, m[1], parse_u64(m[3]))) + " " +
         std::string(*phrase);
}

// Whether H.MM with a dot can only be a clock time: a day and a month
// ("з 10.03 до 15.04") are written alike, with a second number of 1 to 12.
bool plainly_clock(uint64_t hour, uint64_t minutes) {
  return hour <= 24 && (minutes == 0 || minutes > 12);
}

// Whether the text after a number holds what a decimal counts: a sign, a
// unit, an abbreviation, or (unless the number is on the full hour) a noun
// in the form a count or a decimal asks for, a genitive plural in -ів, -їв,
// -ей, -ь or a genitive singular in -а, -я, -и, -і, -ї ("гривень",
// "відсотка"), other than a part of the day ("до 19.00 вечора").
bool counts_what_follows(std::string_view after, bool full_hour) {
  const NounPhrase next = noun_after(after);
  if (next.guess.unit || next.guess.listed || next.foreign || next.abbreviation) return true;
  // "на 16.00 зафіксувала": a verb ends like a genitive.
  if (full_hour) return false;
  const std::string_view noun = after.substr(next.noun_start, next.noun_end - next.noun_start);
  for (std::string_view period : {"ранку", "дня", "вечора", "ночі"}) {
    if (noun == period) return false;
  }
  // A word the dictionary knows as no noun ("щодня") counts nothing.
  const WordReadings known = dictionary_readings(lower_text(noun));
  if (!known.empty() && std::none_of(known.begin(), known.end(),
                                     [](const WordReading& r) { return r.pos == PartOfSpeech::noun; }))
    return false;
  // A genitive told by an ending of its own: a bare stem (рух, пройшов) is
  // no cue.
  const bool singular_ending = noun.ends_with("а") || noun.ends_with("я") || noun.ends_with("и") ||
                               noun.ends_with("і") || noun.ends_with("ї");
  const bool plural_ending = noun.ends_with("ів") || noun.ends_with("їв") || noun.ends_with("ей") ||
                             noun.ends_with("ь");
  for (const NounReading& reading : next.guess) {
    if ((reading.cases & case_bit(Case::gen)) && (reading.plural ? plural_ending : singular_ending)) return true;
  }
  return false;
}

// The other end of the span a dotted time is part of: the time after it
// ("з 13.10 до 15.00" at 13.10) or before it (at 15.00).
struct DottedPartner {
  bool found = false;
  bool clock = false;     // plainly a clock time
  std::size_t end = 0;    // where the span ends in the searched text
};

DottedPartner dotted_partner(const Match& m) {
  const std::string_view text = m.text();
  DottedPartner partner{false, false, m.end()};
  each(text.substr(m.end()), DOTTED_SPAN_END(), [&](const Match& e) {
    partner = {true, plainly_clock(parse_u64(e[1]), parse_u64(e[2])), m.end() + e.end()};
  });
  if (partner.found) return partner;
  const std::size_t hour_start = m.start(2);
  std::size_t from = hour_start > 40 ? hour_start - 40 : 0;
  while (from > 0 && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) --from;
  each(text.substr(from, hour_start - from), DOTTED_SPAN_START(), [&](const Match& s) {
    partner.found = true;
    partner.clock = plainly_clock(parse_u64(s[1]), parse_u64(s[2]));
  });
  return partner;
}

// After о/об the locative, after another word the case it governs (з 13.10
// -> з тринадцятої години десяти хвилин). Away from о/об the number stays a
// decimal when a sign, a unit or a noun it counts follows it or its span
// ("з 8.50 до 9.30 грн"), and a pair that could be a day and a month reads
// as a clock time only beside a plain clock time in the same span.
std::string read_dotted_clock(const Match& m, std::string_view before) {
  const uint64_t hour = parse_u64(m[2]);
  const uint64_t minutes = parse_u64(m[3]);
  if (hour > 24 || (hour == 24 && minutes != 0)) return std::string(m.str());
  const std::string word = preceding_word(m[1]);
  if (word == "о" || word == "об") {
    std::string out = std::string(m[1]) + clock_words(hour, minutes, false, 0, Case::loc);
    give_back_full_stop(m, out);
    return out;
  }
  const std::optional<Case> c = clock_case(before, m[1], minutes);
  if (!c) return std::string(m.str());
  // After "на" alone a decimal is as likely ("на 1.50"): the full hour, or
  // an hour of two digits ("на 16.00", "на 06.45").
  if (word == "на" && minutes != 0 && m[2].size() < 2) return std::string(m.str());
  const DottedPartner partner = dotted_partner(m);
  // "з 2.50 до 3.40 %": the other end was read as a quantity already.
  if (!partner.found && is_match(m.text().substr(m.end()), SPAN_WORD_AHEAD())) return std::string(m.str());
  if (counts_what_follows(m.text().substr(partner.end), minutes == 0)) return std::string(m.str());
  if (!plainly_clock(hour, minutes) && !partner.clock) return std::string(m.str());
  std::string out = std::string(m[1]) + clock_words(hour, minutes, false, 0, c);
  give_back_full_stop(m, out);
  return out;
}

std::string read_hms(const Match& m, std::string_view before) {
  const uint64_t hour = parse_u64(m[2]);
  if (hour > 23) return std::string(m.str());
  return std::string(m[1]) + clock_words(hour, parse_u64(m[3]), true, parse_u64(m[4]),
                                         clock_case(before, m[1], parse_u64(m[3])));
}

// "о 5-й" is the hour after о/об: read as "о 5:00" is.
// "о 5-й" -> "о п'ятій": the ordinal alone, as written; "годині" is said only
// where the text has it ("о 5-й годині").
std::string read_o_clock(const Match& m) {
  return std::string(m[1]) + std::string(m[2]) + " " + ordinal_words(parse_u64(m[3]), "loc_f");
}

std::string read_day_period(const Match& m, std::string_view before) {
  const uint64_t hour = parse_u64(m[2]);
  if (hour > 23) return std::string(m.str());
  return std::string(m[1]) +
         clock_words(hour, parse_u64(m[3]), false, 0, clock_case(before, m[1], parse_u64(m[3]))) + " " +
         std::string(m[4]);
}

// H:MM: a time of day in the case the word before it governs ("о десятій
// годині", "з шостої години"), in the case of the first member of a list
// after such a word, and in the nominative where nothing governs it
// ("прибуття 9:28", "(13:00)": "дев'ята година двадцять вісім хвилин").
// A span instead after another governing word ("у десять годин"), after a
// word that says the time lasts ("тривав дві години п'ятнадцять хвилин") or
// with an hour word after it where nothing governs it ("1:30 год"); minutes
// and seconds with a minute word after it ("2:41 хв") or after the words of
// a race result ("з результатом 3:45"). An hour word after a time of day is
// that time's own "годині" and is not said twice.
std::string read_hm(const Match& m, std::string_view before, ColonStyle colon_style) {
  if (colon_style == ColonStyle::Ratio) return std::string(m.str());
  const uint64_t hour = parse_u64(m[2]);
  const uint64_t minutes = parse_u64(m[3]);
  const std::string_view unit = m[4];
  const std::string context = joined({last_part(before), m[1]});
  std::string out(m[1]);
  if (unit.starts_with("хв")) {
    out += span_words(hour, MINUTE_NOUN, minutes, SECOND_NOUN, span_case(context));
    give_back_full_stop(m, out);
    return out;
  }
  if (hour > 24 || (hour == 24 && minutes != 0)) return std::string(m.str());
  std::optional<Case> c = clock_case(before, m[1], minutes);
  if (!c) c = list_clock_case(m.text().substr(0, m.start(2)));
  if (!c && unit.empty() && !after_duration_word(context) && !after_lap_cue(context) && !preposition_before(context)) {
    c = Case::nom;
  }
  if (c) {
    out += clock_words(hour, minutes, false, 0, c);
  } else if (unit.empty() && after_lap_cue(context)) {
    out += span_words(hour, MINUTE_NOUN, minutes, SECOND_NOUN, Case::nom);
  } else {
    out += span_words(hour, HOUR_NOUN, minutes, MINUTE_NOUN, span_case(context));
  }
  if (!unit.empty()) give_back_full_stop(m, out);
  return out;
}

// "A до B": the second number in the genitive.
std::string ratio_words(uint64_t first, uint64_t second) {
  return number_to_words(first) + " до " + number_to_words_case(second, CASE_GEN);
}

// "3: 6, 6: 2, 6: 2" -> "три до шести, шість до двох, шість до двох"; a
// single pair only after "рахунок" (any form). Pairs written without the
// space are left to the clock and ratio steps.
std::string read_spaced_scores(const Match& m, std::string_view before) {
  const std::string_view series = m[2];
  std::size_t pairs = 0;
  bool spaced = false;
  each(series, SCORE_PAIR(), [&](const Match& p) {
    ++pairs;
    spaced = spaced || p.str().find(' ') != std::string_view::npos;
  });
  if (!spaced || (pairs < 2 && !preceding_word(joined({last_part(before), m[1]})).starts_with("рахун"))) {
    return std::string(m.str());
  }
  return std::string(m[1]) + sub(series, SCORE_PAIR(), [](const Match& p) {
           return ratio_words(parse_u64(p[1]), parse_u64(p[2]));
         });
}

std::string read_ratio(const Match& m, ColonStyle colon_style) {
  const std::optional<uint64_t> first = parse_digits(m[2]);
  const std::optional<uint64_t> second = parse_digits(m[3]);
  if (!first || !second) return std::string(m.str());
  if (colon_style == ColonStyle::Clock) {
    if (*first > 23 || *second > 59) return std::string(m.str());
    return std::string(m[1]) + clock_words(*first, *second, false, 0, std::nullopt);
  }
  return std::string(m[1]) + ratio_words(*first, *second);
}

// What the clock patterns need, from one look at the text: a digit, a colon
// and a digit (every pattern with a colon but VARIABLE_RATIO and
// SPACED_SCORES); a digit, a colon, one white space and a digit
// (SPACED_SCORES); a digit, white
// space, a colon, white space and an ASCII letter (VARIABLE_RATIO); "о",
// "О", "об" or "Об", one space and a digit (O_CLOCK); white space after a
// Cyrillic word (every word of DOTTED_CLOCK is one), a run of one or two
// digits, a full stop, 0 to 5 and a digit (DOTTED_CLOCK).
struct ClockShapes {
  bool colon_digits = false;
  bool colon_space_digit = false;
  bool colon_letter = false;
  bool hour_after_o = false;
  bool dotted = false;

  explicit ClockShapes(std::string_view text) {
    const auto digit = [&](std::size_t i) {
      return i < text.size() && is_ascii_digit(static_cast<unsigned char>(text[i]));
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c == ':') {
        if (i > 0 && digit(i - 1) && digit(i + 1)) colon_digits = true;
        if (i > 0 && digit(i - 1) && i + 1 < text.size() && is_pattern_space(text[i + 1]) && digit(i + 2)) {
          colon_space_digit = true;
        }
        std::size_t left = i;
        while (left > 0 && is_pattern_space(text[left - 1])) --left;
        const std::size_t right = skip_pattern_spaces(text, i + 1);
        if (left > 0 && digit(left - 1) && right < text.size() &&
            is_ascii_letter(static_cast<unsigned char>(text[right]))) {
          colon_letter = true;
        }
      } else if (c == ' ' && digit(i + 1)) {
        std::string_view head = text.substr(0, i);
        if (head.ends_with("б")) head.remove_suffix(std::string_view("б").size());
        if (head.ends_with("о") || head.ends_with("О")) hour_after_o = true;
      } else if (c == '.' && i > 0 && digit(i - 1) && i + 2 < text.size() && text[i + 1] >= '0' &&
                 text[i + 1] <= '5' && digit(i + 2)) {
        std::size_t start = i - 1;
        if (start > 0 && digit(start - 1)) --start;
        if (start == 0 || digit(start - 1) || !is_pattern_space(text[start - 1])) continue;
        std::size_t space = start;
        while (space > 0 && is_pattern_space(text[space - 1])) --space;
        if (space > 0 && static_cast<unsigned char>(text[space - 1]) >= 0x80) dotted = true;
      }
    }
  }
};

}  // namespace clock_time

// --- small numeric passes --------------------------------------------------------

KESTRIN_REGEX(MATH_PLUS, compile(R"((\d)\s*\+\s*(?=\d))"))
// Groups: 1 the character before a sign; 2 the sign, glued to the number
// and standing where a sign of normalize_negatives would ("-5,1", "(−0.5",
// "+13.7"); 3 the whole part; 4 every mark with the digits after it (",5",
// or a run such as ",000,000" that is no decimal).
KESTRIN_REGEX(DECIMAL, compile(R"((?:(^|[\s(\[])(-|−|–|—|\+))?\b(\d+)((?:[,.]\d+)+)\b)"))
// Group 2 a plus; without it the sign is a minus.
KESTRIN_REGEX(NEGATIVE, compile(R"((^|[\s(\[])(?:-|−|–|—|(\+))(\d))"))
KESTRIN_REGEX(OVERPRECISE_CURRENCY_DECIMAL,
              compile_i(R"(\b(\d+),(\d{3,})(?=\s*(?:грн|UAH|USD|EUR|GBP|[$€£₴]|долар|євро|фунт)))"))

// A section number opening a line: "10.1 Поза конкурсом", "12.3. У списку"
// (a full stop, a space and a capital after it). Its parts are read with
// "крапка", never as a decimal.
bool section_number(const Match& m) {
  if (m.matched(2) || m[4].front() != '.' || m[3].size() > 3 || m[4].size() > 4) return false;
  const std::string_view text = m.text();
  for (std::size_t i = m.start(); i > 0; --i) {
    const char c = text[i - 1];
    if (c == '\n') break;
    if (c != ' ' && c != '\t') return false;
  }
  std::size_t at = m.end();
  const bool stopped = at < text.size() && text[at] == '.';
  if (stopped) ++at;
  if (at >= text.size() || text[at] != ' ') return false;
  while (at < text.size() && text[at] == ' ') ++at;
  if (at >= text.size()) return false;
  const char32_t next = next_cp(text, at);
  // A capital; or, after the number's own full stop, any letter: no
  // decimal ends a sentence before a small letter ("2.5. проведення").
  return lower_cp(next) != next || (stopped && (is_ukrainian_letter(next) || is_ascii_letter(next)));
}

// ",000,000": every mark followed by exactly three digits.
bool thousands_groups(std::string_view marked) {
  for (std::size_t at = 0; at < marked.size(); at += 4) {
    if (marked.size() - at < 4 || (marked[at] != ',' && marked[at] != '.')) return false;
    for (std::size_t i = at + 1; i < at + 4; ++i) {
      if (!is_ascii_digit(static_cast<unsigned char>(marked[i]))) return false;
    }
  }
  return true;
}

// --- measurements ------------------------------------------------------------------
//
// Quantities written with digits and signs: numbers with measurement units.
//
// normalize_measurements reads tolerances,
// units per a product of units, compound units factor by factor and plain
// numbers with a unit. Each pass is a fixed order of rewrite steps: the order
// decides which reading wins where patterns overlap.

namespace quantities {

constexpr std::size_t npos = std::string_view::npos;

// ================================================================= measurements

// One atomic unit and an optional power mark (², ³, 2 or 3); no group.
const std::string& ATOM_PATTERN_TEXT() {
  static const std::string text = joined({"(?:", ATOMIC_UNIT_ALT(), ")(?:²|³|2|3)?"});
  return text;
}

KESTRIN_REGEX(ATOM_PATTERN, compile(ATOM_PATTERN_TEXT()))

// Groups: 1 the character before; 2 the value; 3 the tolerance; 4 the unit key.
KESTRIN_REGEX(TOLERANCE, compile(joined({R"((^|[^\d.,])()", SIGNED_NUMBER, R"()\s*±\s*()", SIGNED_NUMBER,
                                         R"()\s*()", UNIT_ALT(), ")", NO_LETTER_AFTER})))

// Groups: 1 the character before; 2 the number; 3 the unit before "/";
// 4 and 5 the two units multiplied inside the parentheses.
KESTRIN_REGEX(PER_PRODUCT,
              compile(joined({R"((^|[^\d.,])()", SIGNED_NUMBER, R"()\s*()", ATOM_PATTERN_TEXT(),
                              R"()\s*/\s*\(\s*()", ATOM_PATTERN_TEXT(), R"()\s*(?:·|\*)\s*()",
                              ATOM_PATTERN_TEXT(), R"()\s*\))", NO_LETTER_AFTER})))

// Groups: 1 the character before; 2 the number; 3 two or more atoms joined
// by "·", "*" or "/".
KESTRIN_REGEX(COMPOUND_UNIT,
              compile(joined({R"((^|[^\d.,])([+\-−]?\d+(?:[.,]\d+)?)\s*()", ATOM_PATTERN_TEXT(),
                              R"(\s*(?:·|\*|/)\s*)", ATOM_PATTERN_TEXT(), R"((?:\s*(?:·|\*|/)\s*)",
                              ATOM_PATTERN_TEXT(), R"()*)(?!\s*/))", NO_LETTER_AFTER})))

// The one forms that change after "/" (per hour reads "на годину").
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> ACCUSATIVE_FORMS = {{
    {"миля", "милю"},
    {"тонна", "тонну"},
    {"унція", "унцію"},
    {"година", "годину"},
    {"хвилина", "хвилину"},
    {"секунда", "секунду"},
    {"атмосфера", "атмосферу"},
}};

std::string_view accusative_form(std::string_view one) {
  for (const auto& [nominative, accusative] : ACCUSATIVE_FORMS) {
    if (nominative == one) return accusative;
  }
  return one;
}

struct PoweredUnit {
  const Unit* unit = nullptr;
  std::string_view suffix;  // " у квадраті", " у кубі" or empty
};

// The unit of an atom: the atom itself when it is a key, else the atom
// without its power mark, read as a suffix.
PoweredUnit powered_unit(std::string_view atom) {
  if (const Unit* unit = find_unit(atom)) return {unit, ""};
  std::string_view suffix;
  if (atom.ends_with("²")) {
    atom.remove_suffix(std::string_view("²").size());
    suffix = " у квадраті";
  } else if (atom.ends_with("³")) {
    atom.remove_suffix(std::string_view("³").size());
    suffix = " у кубі";
  } else if (atom.ends_with('2') || atom.ends_with('3')) {
    suffix = atom.ends_with('2') ? " у квадраті" : " у кубі";
    atom.remove_suffix(1);
  } else {
    return {};
  }
  return {find_unit(atom), suffix};
}

// One factor of a compound unit: the first with the number ("п'ять
// метрів"), a later one by its one form ("секунду" after a "/").
std::optional<std::string> factor_words(std::string_view atom, std::string_view number, bool first,
                                        bool accusative) {
  const PoweredUnit factor = powered_unit(atom);
  if (!factor.unit) return std::nullopt;
  std::string out;
  if (first) {
    out = read_measurement_quantity(number, *factor.unit);
  } else {
    out = accusative ? accusative_form(factor.unit->one) : factor.unit->one;
  }
  out += factor.suffix;
  return out;
}

// A rate: a unit (a key, or one atom with its power) per one atom, "на"
// and the accusative of that unit, "за" per second and per minute, as the
// rates of the table read ("кВт·год/міс" -> "кіловат-годин на місяць", "м²/с"
// -> "квадратні метри за секунду"). Nothing for any other compound.
std::optional<std::string> rate_words(std::string_view compound, std::string_view number) {
  const std::size_t slash = compound.find('/');
  if (slash == npos || compound.find('/', slash + 1) != npos) return std::nullopt;
  const std::string_view per = compound.substr(slash + 1);
  if (per.find("·") != npos || per.find('*') != npos) return std::nullopt;
  const PoweredUnit denominator = powered_unit(per);
  if (!denominator.unit) return std::nullopt;
  const std::string_view head = compound.substr(0, slash);
  std::optional<std::string> out;
  if (const Unit* unit = find_unit(head)) {
    out = read_measurement_quantity(number, *unit);
  } else if (head.find("·") == npos && head.find('*') == npos) {
    out = factor_words(head, number, true, false);
  }
  if (!out) return std::nullopt;
  const bool time = denominator.unit->one == "секунда" || denominator.unit->one == "хвилина";
  *out += time ? " за " : " на ";
  *out += accusative_form(denominator.unit->one);
  *out += denominator.suffix;
  return out;
}

// The factors of a compound unit joined by "поділити на" and "помножити
// на"; nothing when a factor is no unit.
std::optional<std::string> compound_unit_words(std::string_view compound, std::string_view number) {
  if (std::optional<std::string> rate = rate_words(compound, number)) return rate;
  std::string out;
  bool first = true, after_slash = false, failed = false;
  std::size_t previous_end = 0;
  each(compound, ATOM_PATTERN(), [&](const Match& atom) {
    if (failed) return;
    const bool slash = compound.substr(previous_end, atom.start() - previous_end).find('/') != npos;
    after_slash = after_slash || slash;
    const std::optional<std::string> words = factor_words(atom.str(), number, first, after_slash);
    if (!words) {
      failed = true;
      return;
    }
    if (!first) out += slash ? " поділити на " : " помножити на ";
    out += *words;
    first = false;
    previous_end = atom.end();
  });
  if (failed || first) return std::nullopt;
  return out;
}

// "п'ять плюс мінус нуль цілих і дві десятих міліметра".
void read_tolerance(const Match& m, std::string& out) {
  const Unit* unit = find_unit(m[4]);
  const std::optional<std::string> value =
      unit ? signed_number_words(m[2], "nom", unit->gender == Gender::feminine ? 'f' : 'm') : std::nullopt;
  if (!value) {
    out += m.str();
    return;
  }
  out += m[1];
  out += *value;
  out += " плюс мінус ";
  out += read_measurement_quantity(m[3], *unit);
}

// "десять ват поділити на метр помножити на кельвін".
void read_per_product(const Match& m, std::string& out) {
  const Unit* numerator = find_unit(m[3]);
  const Unit* first = find_unit(m[4]);
  const Unit* second = find_unit(m[5]);
  if (!numerator || !first || !second) {
    out += m.str();
    return;
  }
  out += m[1];
  out += read_measurement_quantity(m[2], *numerator);
  out += " поділити на ";
  out += first->one;
  out += " помножити на ";
  out += second->one;
}

// A compound that is a key as a whole ("кВт·год"), else factor by factor.
// A full stop after its last atom ("км/год.") is no part of the unit; the
// step gives it back when it ends the sentence.
void read_compound_unit(const Match& m, std::string& out) {
  std::string_view compound = m[3];
  if (compound.ends_with('.') && !find_unit(compound)) compound.remove_suffix(1);
  if (const Unit* unit = find_unit(compound)) {
    out += m[1];
    out += read_measurement_quantity(m[2], *unit);
    return;
  }
  const std::optional<std::string> words = compound_unit_words(compound, m[2]);
  if (!words) {
    out += m.str();
    return;
  }
  out += m[1];
  out += *words;
}

// --- a unit with no number before it -------------------------------------------
//
// Left over once every number has been read: "тисяч км2" after a multiplier,
// "ціна за кВт·год", a bare "м/с2". Only a unit written with symbols no word
// has (a '/', a '·' or a power mark) is read on its own; after a multiplier
// word any unit key is. After "за" or "на" the unit is one unit, in the
// accusative ("за кіловат-годину"); otherwise it takes the genitive plural,
// as after a multiplier ("тисяч квадратних кілометрів").

// Dimensions: numbers joined by × before a unit ("3×3 см", "1,0×1,0×2 м").
// Group 1 the character before, 2 every number but the last with its signs,
// 3 the last number.
KESTRIN_REGEX(DIMENSIONS,
              compile(joined({R"((^|[^\d.,×])((?:\d+(?:[.,]\d+)?\s*×\s*)+)(\d+(?:[.,]\d+)?)(?=\s*(?:)",
                              UNIT_ALT(), ")", NO_LETTER_AFTER, ")"})))
KESTRIN_REGEX(DIMENSION, compile(R"((\d+)(?:[.,](\d+))?)"))
// A size with no unit whose first side is a decimal, the sides glued by ×
// or х, a capital letter after it as written: a calibre ("7,62×54R",
// "9,3х62"). A power of ten after it ("4,5х10^9") is no size. Groups 1 the
// character before, 2 and 3 the first side's whole and fraction, 4 the
// second side, 5 the letter.
KESTRIN_REGEX(DECIMAL_SIZE,
              compile(R"((^|[^\d.,×хxA-Za-zА-Яа-яЄєІіЇїҐґ])(\d+)[.,](\d+)(?:×|х)(\d+)([A-Z]?)(?![\d^A-Za-zА-Яа-яЄєІіЇїҐґ×хx\-−–—/])(?![.,]\d))"))

// Groups: 1 the character before (a slash only right after a word or a
// currency sign: "грн/м2"); 2 the unit key; 3 a full stop after it.
KESTRIN_REGEX(BARE_UNIT,
              compile(joined({R"((^|[^\dA-Za-zА-Яа-яЄєІіЇїҐґ.,/·*]|(?<=[A-Za-zА-Яа-яЄєІіЇїҐґ$€£₴\d.])/)()",
                              UNIT_ALT(), R"()(?![A-Za-zА-Яа-яЄєІіЇїҐґ\d/·*])(\.?))"})))

// What a price or a rate is written in before a slash ("грн/м2" reads
// "гривень за квадратний метр").
constexpr std::array<std::string_view, 15> PER_SLASH_OWNERS = {
    "грн", "гривень", "гривні", "гривня", "коп", "дол", "доларів", "євро",
    "$",   "€",       "₴",      "uah",    "usd", "eur", "сша"};

// The word right before a slash at `slash`: from white space or another slash.
std::string_view word_before_slash(std::string_view text, std::size_t slash) {
  std::size_t start = slash;
  while (start > 0 && text[start - 1] != ' ' && text[start - 1] != '\t' && text[start - 1] != '/')
    --start;
  return text.substr(start, slash - start);
}

// Is the word before a slash at `slash` a currency, or a unit of two or more
// letters (a single letter before a slash writes an abbreviation: к/т, с/г)?
bool per_slash_owner(std::string_view text, std::size_t slash) {
  const std::string_view word = word_before_slash(text, slash);
  const std::string lower = lower_text(word);
  if (std::find(PER_SLASH_OWNERS.begin(), PER_SLASH_OWNERS.end(), lower) != PER_SLASH_OWNERS.end())
    return true;
  std::size_t letters = 0;
  for (std::size_t i = 0; i < word.size();) {
    next_cp(word, i);
    ++letters;
  }
  return letters >= 2 && find_unit(word) != nullptr;
}

constexpr std::array<std::string_view, 4> MULTIPLIER_STEMS = {"тисяч", "мільйон", "мільярд",
                                                              "трильйон"};

// Is the word before a slash at `slash` a count: a number ("4000/мкл") or
// a multiplier ("тис./мкл", "тисяч/мкл")? What it counts is per the unit
// after the slash: "на мікролітр".
bool count_before_slash(std::string_view text, std::size_t slash) {
  std::string_view word = word_before_slash(text, slash);
  if (!word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return is_ascii_digit(c); }))
    return true;
  // a unit or a counted noun already spelled out ("тонн/га", "особи/км2")
  const std::string lower = lower_text(word);
  if (unit_named(lower) != nullptr || readers::COUNTED_NOUNS().find(lower) != nullptr) return true;
  if (word.ends_with('.')) word.remove_suffix(1);
  for (std::string_view stem : {"тис", "млн", "млрд", "трлн"}) {
    if (word == stem) return true;
  }
  return std::any_of(MULTIPLIER_STEMS.begin(), MULTIPLIER_STEMS.end(),
                     [&](std::string_view stem) { return word.starts_with(stem); });
}

bool written_with_symbols(std::string_view key) {
  return key.find_first_of("/") != npos || key.find("·") != npos || key.ends_with("²") ||
         key.ends_with("³") || key.ends_with('2') || key.ends_with('3');
}

// The last word of `before`, lower-cased ("" when a character other than
// white space ends it).
std::string last_word(std::string_view before) {
  std::size_t end = before.size();
  while (end > 0 && (before[end - 1] == ' ' || before[end - 1] == '\t')) --end;
  std::size_t start = end;
  while (start > 0 && before[start - 1] != ' ' && before[start - 1] != '\t') --start;
  return lower_text(before.substr(start, end - start));
}

// A unit key of two or more letters: "кг", "шт.", "кВт-год", not "м" or "г".
bool spelled_with_letters(std::string_view key) {
  std::size_t letters = 0;
  for (std::size_t i = 0; i < key.size();) {
    const char32_t c = next_cp(key, i);
    letters += is_ascii_letter(c) || is_ukrainian_letter(c);
  }
  return letters >= 2;
}

// A road's kilometre post, written before its number: "(км 21 + 767)".
constexpr std::string_view KILOMETRE_POST = "км";

bool number_follows(std::string_view text, std::size_t end) {
  const std::size_t at = skip_pattern_spaces(text, end);
  return at > end && at < text.size() && is_ascii_digit(static_cast<unsigned char>(text[at]));
}

// "40 мікрограмів (мкг)", "Маса (кг)": a unit alone in brackets names the
// unit: in the form of the word before the brackets where that is the same
// unit, else in the genitive plural, as a unit with no number is read. A
// single letter in brackets marks an item of a list ("(а)", "(г)").
bool alone_in_brackets(const Match& m) {
  return m[1] == "(" && m.end() < m.text().size() && m.text()[m.end()] == ')' && spelled_with_letters(m[2]);
}

std::string_view bracketed_unit_form(const Match& m, const Unit& unit) {
  std::string_view before = m.text().substr(0, m.start(1));
  while (!before.empty() && before.back() == ' ') before.remove_suffix(1);
  for (std::string_view form : {unit.one, unit.few, unit.many, unit.decimal}) {
    if (before.ends_with(form) && (before.size() == form.size() || before[before.size() - form.size() - 1] == ' '))
      return form;
  }
  return unit.many;
}

void read_bare_unit(const Match& m, std::string& out) {
  const Unit* unit = find_unit(m[2]);
  if (unit && alone_in_brackets(m)) {
    out += m[1];
    out += bracketed_unit_form(m, *unit);
    return;
  }
  if (unit && m[2] == KILOMETRE_POST && m[3].empty() && number_follows(m.text(), m.end())) {
    // in the case the word before asks for: "на км 35" -> "на кілометрі тридцять п'ять"
    const Case c = noun_case_after(m.text().substr(0, m.start(2))).value_or(Case::nom);
    const WordForms* forms = readers::ABBREVIATION_FORMS().find(unit->one);
    out += m[1];
    out += forms ? forms->singular[static_cast<std::size_t>(c)] : unit->one;
    return;
  }
  if (m[1] == "/") {  // a rate: one unit, "за" (a price) or "на" (a count) and the accusative
    const bool count = unit && count_before_slash(m.text(), m.start(1));
    if (!unit || !(count || per_slash_owner(m.text(), m.start(1)))) {
      out += m.str();
      return;
    }
    out += count ? " на " : " за ";
    out += one_unit_accusative(*unit);
  } else {
    const std::string word = last_word(m.text().substr(0, m.start(2)));
    const bool per = word == "за" || word == "на";
    // a multiplier word that ends its sentence ("36 млн. В Україні") counts nothing after it
    const bool after_multiplier =
        !word.ends_with('.') && std::any_of(MULTIPLIER_STEMS.begin(), MULTIPLIER_STEMS.end(),
                                            [&](std::string_view stem) { return word.starts_with(stem); });
    // a price per unit: "за кг", "за кВт-год" (a key of one letter after "за" is
    // too often something else: "за с. Пишне")
    const bool price_per = word == "за" && spelled_with_letters(m[2]);
    if (!unit || !(after_multiplier || price_per || written_with_symbols(m[2]))) {
      out += m.str();
      return;
    }
    out += m[1];
    if (per) out += one_unit_accusative(*unit);
    else out += unit->many;
  }
  // a unit written with its full stop ("дол.", "кг.") gives back the sentence's
  if (m[2].ends_with('.') || !m[3].empty()) out += kept_full_stop(m.text(), m.start(), m.end());
}

// The unit keys written with symbols only by a final 2 or 3 ("м2", "cm3").
const std::vector<std::string_view>& KEYS_WITH_POWER_DIGIT() {
  static const std::vector<std::string_view> keys = [] {
    std::vector<std::string_view> out;
    for (const Unit& unit : lexicon::UNITS()) {
      const std::string_view key = unit.key;
      if (written_with_symbols(key) && key.find('/') == npos && key.find("·") == npos &&
          !key.ends_with("²") && !key.ends_with("³")) {
        out.push_back(key);
      }
    }
    return out;
  }();
  return keys;
}

// Whether `lower` (small ASCII or Ukrainian letters) stands at text[at], each
// letter small or capital: where lower_text(text) holds it, read without a
// lower-cased copy. lower_text maps each character through lower_cp, which
// keeps its length.
bool starts_with_letters_caseless(std::string_view text, std::size_t at, std::string_view lower) {
  if (at > text.size() || text.size() - at < lower.size()) return false;
  for (std::size_t i = at, k = 0; k < lower.size();) {
    if (lower_cp(next_cp(text, i)) != next_cp(lower, k)) return false;
  }
  return true;
}

// Whether a unit key follows a multiplier stem that ends at `end`, as
// read_bare_unit looks for one: glued to the word or past spaces and tabs.
bool unit_after_stem(std::string_view text, std::size_t end) {
  for (; end < text.size() && text[end] != ' ' && text[end] != '\t'; ++end) {
    if (unit_key_at(text, end)) return true;
  }
  while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) ++end;
  return unit_key_at(text, end);
}

// A price per unit: "за кг".
constexpr std::string_view PER_WORD = "за";

// "за" and each multiplier stem open with two Cyrillic letters of two bytes.
static_assert(std::all_of(MULTIPLIER_STEMS.begin(), MULTIPLIER_STEMS.end(), [](std::string_view stem) {
  return stem.size() >= 4 && static_cast<unsigned char>(stem[0]) >= 0xC0 && static_cast<unsigned char>(stem[2]) >= 0xC0;
}));
static_assert(PER_WORD.size() >= 4 && static_cast<unsigned char>(PER_WORD[0]) >= 0xC0 &&
              static_cast<unsigned char>(PER_WORD[2]) >= 0xC0);

// The second and the fourth byte of a word's first two letters: what tells
// the letters apart once the lead bytes are set aside.
std::uint16_t letter_bytes_at(std::string_view text, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(text[at + 1]) << 8 |
                                    static_cast<unsigned char>(text[at + 3]));
}

// letter_bytes_at of "за" and of each multiplier stem, each letter small or
// capital: a word whose first letters give none of them is none of those
// words in any letter case, and is passed over at once.
const std::bitset<65536>& UNIT_WORD_STARTS() {
  static const std::bitset<65536> starts = [] {
    std::bitset<65536> out;
    std::vector<std::string_view> words(MULTIPLIER_STEMS.begin(), MULTIPLIER_STEMS.end());
    words.push_back(PER_WORD);
    for (std::string_view word : words) {
      std::array<std::string, 2> letters;  // each letter small and capital
      for (std::size_t k = 0, at = 0; k < 2; ++k) {
        const std::size_t start = at;
        const char32_t capital = upper_letter(next_cp(word, at));
        letters[k] = std::string(word.substr(start, at - start));
        if (capital != 0) append_cp(letters[k], capital);
      }
      for (std::size_t one = 0; one < letters[0].size(); one += 2) {
        for (std::size_t two = 0; two < letters[1].size(); two += 2)
          out.set(letter_bytes_at(letters[0].substr(one, 2) + letters[1].substr(two, 2), 0));
      }
    }
    return out;
  }();
  return starts;
}

// Whether the word at `at` may be "за" or open with a multiplier stem.
bool may_open_unit_word(std::string_view text, std::size_t at) {
  return at + 4 <= text.size() && UNIT_WORD_STARTS()[letter_bytes_at(text, at)];
}

// Whether a unit key follows the word that starts at `at` (the text's start,
// or after a space, a tab or '(' when `bracket`), as read_bare_unit reads one:
// alone in brackets ("(кг)"), after "за" past white space ("за кг"), or after
// a word that starts with a multiplier stem in any letter case ("тисяч км",
// not after '(': the last word before a key starts at a space or a tab).
bool unit_after_word_at(std::string_view text, std::size_t at, bool bracket) {
  if (bracket && unit_key_at(text, at)) return true;
  if (!may_open_unit_word(text, at)) return false;
  if (text.substr(at).starts_with(PER_WORD)) {
    const std::size_t key = skip_pattern_spaces(text, at + PER_WORD.size());
    if (key > at + PER_WORD.size() && unit_key_at(text, key)) return true;
  }
  if (bracket) return false;
  return std::any_of(MULTIPLIER_STEMS.begin(), MULTIPLIER_STEMS.end(), [&](std::string_view stem) {
    return starts_with_letters_caseless(text, at, stem) && unit_after_stem(text, at + stem.size());
  });
}

// Whether a key of KEYS_WITH_POWER_DIGIT ("м2") ends at the digit text[at],
// or "км" and white space stand before the run of digits starting at `at`
// (a kilometre post: "км 21").
bool unit_at_digit(std::string_view text, std::size_t at, bool run_start) {
  if (text[at] == '2' || text[at] == '3') {
    const std::string_view head = text.substr(0, at + 1);
    for (std::string_view key : KEYS_WITH_POWER_DIGIT()) {
      if (head.ends_with(key)) return true;
    }
  }
  if (!run_start) return false;
  std::size_t before = at;
  while (before > 0 && is_pattern_space(text[before - 1])) --before;
  return before < at && text.substr(0, before).ends_with(KILOMETRE_POST);
}

// Whether read_bare_unit can change a match: it keeps every one as written
// but a unit after a slash (the text has '/'), a unit written with symbols
// (a key with '/' or '·', or one ending in ², ³, 2 or 3, stands in the text),
// a unit alone in brackets, a kilometre post before its number, a unit after
// a multiplier word and a unit after "за". One pass over the digits and one
// over the word starts, no lower-cased copy: this runs on every line with a
// number.
bool bare_unit_may_change(std::string_view text) {
  if (text.find('/') != npos || text.find("·") != npos || text.find("²") != npos || text.find("³") != npos)
    return true;
  for (std::size_t at = find_ascii_digit(text, 0); at < text.size(); at = find_ascii_digit(text, at + 1)) {
    if (unit_at_digit(text, at, at == 0 || !is_ascii_digit(static_cast<unsigned char>(text[at - 1])))) return true;
  }
  if (unit_after_word_at(text, 0, false)) return true;
  const std::bitset<65536>& starts = UNIT_WORD_STARTS();
  NextByteOf next(text, " \t(");
  for (std::size_t at = next(0); at != npos; at = next(at + 1)) {
    const std::size_t word = at + 1;
    const bool bracket = text[at] == '(';
    // most words: passed over on their first letters, without a call
    if (!bracket && (word + 4 > text.size() || !starts[letter_bytes_at(text, word)])) continue;
    if (unit_after_word_at(text, word, bracket)) return true;
  }
  return false;
}

// "3×3×3 см" -> "три на три на 3 см": a side before another is said by itself
// and × between sides is "на"; the last side is read with its unit.
void read_dimensions(const Match& m, std::string& out) {
  std::string sides;
  bool readable = true;
  each(m[2], DIMENSION(), [&](const Match& side) {
    std::optional<std::string> words =
        side.matched(2) ? decimal_to_words(side[1], side[2]) : std::optional<std::string>();
    if (!side.matched(2)) {
      const std::optional<uint64_t> n = parse_digits(side[1]);
      if (n) words = number_to_words(*n);
    }
    if (!words) readable = false;
    sides += words.value_or("");
    sides += " на ";
  });
  if (!readable) {
    out += m.str();
    return;
  }
  out += m[1];
  out += sides;
  out += m[3];
}

// "7,62×54R" -> "сім цілих і шістдесят дві сотих на п'ятдесят чотири R":
// × between the sides is "на", as between the sides of a measurement.
void read_decimal_size(const Match& m, std::string& out) {
  const std::optional<std::string> first = decimal_to_words(m[2], m[3]);
  const std::optional<std::uint64_t> second = parse_digits(m[4]);
  if (!first || !second) {
    out += m.str();
    return;
  }
  out += m[1];
  out += *first;
  out += " на ";
  out += number_to_words(*second);
  if (!m[5].empty()) {
    out += ' ';
    out += m[5];
  }
}

// A number glued both to a letter before it and to the unit letters after it
// is a piece of a code ("H1N1", "H3N2"), not a quantity.
bool inside_code(const Match& m) {
  if (m.end(2) != m.start(3) || m[1].empty()) return false;
  std::size_t at = 0;
  char32_t before = 0;
  while (at < m[1].size()) before = next_cp(m[1], at);
  return is_ascii_letter(before) || is_ukrainian_letter(before);
}

// "п'ять кілометрів".
void read_measurement(const Match& m, std::string& out) {
  const Unit* unit = find_unit(m[3]);
  if (!unit || code_not_quantity(m[2], m[3], m.end(2) == m.start(3)) || inside_code(m)) {
    out += m.str();
    return;
  }
  out += m[1];
  out += read_measurement_quantity(m[2], *unit);
  // The full stop after a unit is the abbreviation's; it stays only where it
  // also ends the sentence.
  if (!m[4].empty()) out += kept_full_stop(m.text(), m.start(), m.end());
  // A reading never runs into a digit written right after the unit (50°27).
  const std::size_t end = m.end();
  if (end < m.text().size() && is_ascii_digit(static_cast<unsigned char>(m.text()[end]))) out += ' ';
}

}  // namespace quantities

}  // namespace

std::string normalize_time(std::string_view text, ColonStyle colon_style) {
  using namespace clock_time;
  std::string out(text);
  ShapesOf<ClockShapes> shapes(out);
  if (shapes().colon_space_digit) out = sub_ctx(out, SPACED_SCORES(), read_spaced_scores);
  if (shapes().colon_letter) out = sub(out, VARIABLE_RATIO(), read_variable_ratio);
  if (shapes().colon_digits) {
    out = sub_ctx(out, AM_PM(), read_am_pm);
    out = sub_ctx(out, ZONED(), read_utc);
    out = sub_ctx(out, OFFSET_ZONED(), read_offset_zoned);
    out = sub_ctx(out, IANA_ZONED(), read_iana_zoned);
  }
  if (shapes().colon_digits) out = sub_ctx(out, LAP_TIME(), read_lap_time);
  if (shapes().dotted) out = sub_ctx(out, DOTTED_CLOCK(), read_dotted_clock);
  if (shapes().colon_digits) out = sub_ctx(out, HMS(), read_hms);
  if (shapes().hour_after_o) out = sub(out, O_CLOCK(), read_o_clock);
  if (shapes().colon_digits) {
    out = sub_ctx(out, DAY_PERIOD(), read_day_period);
    out = sub_ctx(out, HM(), [colon_style](const Match& m, std::string_view before) {
      return read_hm(m, before, colon_style);
    });
  }
  if (!shapes().colon_digits) return out;
  return sub(out, RATIO(), [colon_style](const Match& m) { return read_ratio(m, colon_style); });
}

std::string normalize_math(std::string_view text) {
  return sub(text, MATH_PLUS(), [](const Match& m) { return std::string(m[1]) + " плюс "; });
}

std::string normalize_decimals(std::string_view text) {
  // A digit, a mark and a digit: the least a DECIMAL holds.
  if (!digit_mark_digit(text, ",.")) return std::string(text);
  return sub(text, DECIMAL(), [](const Match& m, std::string& out) {
    const std::string_view marked = m[4];
    const std::size_t marks = static_cast<std::size_t>(std::count_if(
        marked.begin(), marked.end(), [](char c) { return c == ',' || c == '.'; }));
    if (marks > 1 && !(marked.size() == 4 * marks && thousands_groups(marked))) {
      out += m.str();  // a list or a code (1,2,3): its numbers are read one by one later
      return;
    }
    if (marks == 1 && section_number(m)) {
      out += read_digit_run(m[3]);
      out += " крапка ";
      out += read_digit_run(marked.substr(1));
      return;
    }
    if (m.matched(2)) (out += m[1]) += m[2] == "+" ? "плюс " : "мінус ";
    if (marks == 1) {
      out += decimal_to_words_or_digits(m[3], marked.substr(1));
      return;
    }
    // Groups of three that were not joined as thousands (the option to parse
    // thousands separators is off): each group and each mark as written.
    out += read_digit_run(m[3]);
    for (std::size_t at = 0; at < marked.size(); at += 4) {
      out += marked[at] == ',' ? " кома " : " крапка ";
      out += read_digit_run(marked.substr(at + 1, 3));
    }
  });
}

std::string normalize_negatives(std::string_view text) {
  if (!has_signed_number(text)) return std::string(text);
  return sub(text, NEGATIVE(), [](const Match& m) {
    return joined({m[1], m.matched(2) ? "плюс " : "мінус ", m[3]});
  });
}

namespace {

// Whether a Ukrainian letter ends `before` / starts `after`.
bool letter_ends(std::string_view before) {
  if (before.empty()) return false;
  std::size_t at = before.size() - 1;
  while (at > 0 && (static_cast<unsigned char>(before[at]) & 0xC0) == 0x80) --at;
  return is_ukrainian_letter(next_cp(before, at));
}

bool letter_starts(std::string_view after) {
  std::size_t at = 0;
  return !after.empty() && is_ukrainian_letter(next_cp(after, at));
}

}  // namespace

// A Cyrillic letter touching the digits ("5а", "км2") stays a word of its
// own beside the number's words: "п'ять а", "км два".
// The runs read are those \b\d+\b matches: whole runs of digits with no
// ASCII word character (letter, digit, '_') on either side, found here in
// one pass; like every pattern, nothing is read in malformed UTF-8.
std::string normalize_text_with_numbers(std::string_view text) {
  const auto word_byte = [](char c) { return is_ascii_letter(static_cast<unsigned char>(c)) || c == '_'; };
  std::string out;
  std::size_t copied = 0;  // the end of the last run read
  any_digit_run(text, [&](std::size_t start, std::size_t end) {
    if ((start > 0 && word_byte(text[start - 1])) || (end < text.size() && word_byte(text[end]))) return false;
    if (out.empty() && copied == 0) {
      if (!is_valid_utf8(text)) return true;
      out.reserve(text.size() + text.size() / 2);
    }
    std::string_view before = text.substr(copied, start - copied);
    // "COVID-19", "F-16": the hyphen between a Latin name (a capital, or two
    // letters or more) and its number is not spoken; after one small letter
    // ("n-1") it is a minus.
    const auto latin = [&](std::size_t back) {
      return before.size() > back && is_ascii_letter(static_cast<unsigned char>(before[before.size() - 1 - back]));
    };
    const bool code = before.ends_with('-') && latin(1) &&
                      (latin(2) || is_ascii_upper(static_cast<unsigned char>(before[before.size() - 2])));
    if (code) before.remove_suffix(1);
    out += before;
    // a number glued after a comma in a list ("[21,52]", "Grimm,1990") starts a word of its own
    if (code || letter_ends(before) || (start > 0 && text[start - 1] == ',')) out += ' ';
    out += read_digit_run(text.substr(start, end - start));
    if (letter_starts(text.substr(end))) out += ' ';
    copied = end;
    return false;
  });
  if (copied == 0) return std::string(text);
  out += text.substr(copied);
  return out;
}

std::string normalize_overprecise_currency_decimals(std::string_view text) {
  if (!digit_mark_digit(text, ",")) return std::string(text);
  return sub(text, OVERPRECISE_CURRENCY_DECIMAL(), [](const Match& m) {
    return number_digits_or_words(m[1]) + " кома " + number_to_words_digit_by_digit(m[2]);
  });
}

// ------------------------------------------------------------------------ passes

std::string normalize_measurements(std::string_view input) {
  using namespace quantities;
  std::string text(input);
  // Every step up to the plain measurements reads a number ending in a digit,
  // optional white space and a unit key (an atomic one, which is a key too)
  // with no letter after it: without one none of them can match, and the
  // text stays as it is.
  if (unit_after_number(text)) {
    if (text.find("±") != npos) text = sub(text, TOLERANCE(), read_tolerance);
    if (text.find('(') != npos) text = sub(text, PER_PRODUCT(), read_per_product);
    if (contains_any(text, "·*/")) text = sub(text, COMPOUND_UNIT(), keeping_full_stop(read_compound_unit));
    if (text.find("×") != npos) text = sub(text, DIMENSIONS(), read_dimensions);
    if (unit_after_number(text)) text = sub(text, MEASUREMENTS_RE(), keeping_full_stop(read_measurement));
  }
  // a decimal, × or х, a number: "х" alone stands in most Ukrainian lines
  if (sign_between_digits(text, {"×", "х"})) text = sub(text, DECIMAL_SIZE(), read_decimal_size);
  if (!bare_unit_may_change(text)) return text;
  return sub(text, BARE_UNIT(), read_bare_unit);
}

}  // namespace kestrin
