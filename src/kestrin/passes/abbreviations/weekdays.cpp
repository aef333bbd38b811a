// Weekdays in a schedule: "Пн–Пт" as "з понеділка по п'ятницю", and "сб,
// нд" before their hours or "вихідний" as "у суботу, у неділю".

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kestrin/candidates.hpp"
#include "kestrin/internal_error.hpp"
#include "kestrin/lexicon.hpp"
#include "kestrin/passes/abbreviations/abbreviations.hpp"
#include "kestrin/passes/abbreviations/scan.hpp"
#include "kestrin/re.hpp"
#include "kestrin/text.hpp"

namespace kestrin::abbreviations {

namespace {

// Every weekday abbreviation as lower case, a capital first letter or all
// capitals, day by day. Every form is two Cyrillic letters, four bytes.
const std::vector<std::string>& WEEKDAY_FORMS() {
  static const std::vector<std::string> forms = [] {
    std::vector<std::string> out;
    for (const lexicon::Weekday& day : lexicon::WEEKDAYS()) {
      const std::string title = capitalize_first_letter(day.abbreviation);
      const std::string upper = title.substr(0, 2) + capitalize_first_letter(day.abbreviation.substr(2));
      for (const std::string& form : {std::string(day.abbreviation), title, upper}) {
        if (form.size() != 4) throw InternalError("weekday table: a form not of two letters");
        out.push_back(form);
      }
    }
    return out;
  }();
  return forms;
}

// Every form of WEEKDAY_FORMS, with its full stop if written.
const std::string& WEEKDAY_ALT() {
  static const std::string alt = [] {
    std::string out;
    for (const std::string& form : WEEKDAY_FORMS()) out.append(out.empty() ? "" : "|").append(form);
    return "(?:" + out + R"()\.?)";
  }();
  return alt;
}

constexpr std::string_view NOT_IN_WORD_BEFORE = R"((^|[^А-Яа-яЄєІіЇїҐґA-Za-z0-9'’]))";
constexpr std::string_view NOT_IN_WORD_AFTER = R"((?![А-Яа-яЄєІіЇїҐґA-Za-z0-9]))";

// "Пн–Пт", "ПН-ПТ": a span of days. Groups 1 the character before, 2 and 3
// the days.
KESTRIN_REGEX(WEEKDAY_SPAN, compile(std::string(NOT_IN_WORD_BEFORE) + "(" + WEEKDAY_ALT() + R"()\s*[-–—]\s*()" +
                                    WEEKDAY_ALT() + ")" + std::string(NOT_IN_WORD_AFTER)))
// "Сб: 10:00–15:00", "сб 10-15", "нд з 12:00", "сб, нд – вихідні": days
// before their hours (a clock time, after "з", "від", "до" or "о" too, or a
// span of hours) or "вихідний" in a schedule. Groups 1 the character before,
// 2 the days and the commas between them.
KESTRIN_REGEX(WEEKDAY_LIST,
              compile(std::string(NOT_IN_WORD_BEFORE) + "(" + WEEKDAY_ALT() + R"((?:\s*,\s*)" + WEEKDAY_ALT() +
                      ")*)" + std::string(NOT_IN_WORD_AFTER) +
                      R"((?=\s*[:–—-]?\s*(?:(?:[зЗ]|[іІ]з|[вВ]ід|[дД]о|[оО]б?)\s+(?=\d{1,2}[:.]\d\d))?(?:\d{1,2}(?:[:.]\d\d|\s*[–—-]\s*\d{1,2}(?!\d))|[Вв]ихідн|ВИХІДН)))"))
KESTRIN_REGEX(WEEKDAY_ONE, compile(WEEKDAY_ALT()))

const lexicon::Weekday& weekday_of(std::string_view written) {
  const std::string lower = lower_text(written.substr(0, written.find('.')));
  for (const lexicon::Weekday& day : lexicon::WEEKDAYS()) {
    if (day.abbreviation == lower) return day;
  }
  throw InternalError("weekday table: no day " + lower);
}

// Whether a reading that starts at `at` opens a sentence: only white space
// before it since the start of the line or the end of a sentence.
bool opens_sentence(std::string_view text, std::size_t at) {
  std::size_t i = at;
  while (i > 0 && (text[i - 1] == ' ' || text[i - 1] == '\t')) --i;
  return i == 0 || text[i - 1] == '.' || text[i - 1] == '!' || text[i - 1] == '?';
}

// A reading that keeps the capital of what it stands for at a sentence's start.
std::string capital_as_written(const Match& m, std::size_t group, std::string reading) {
  if (is_upper_cyrillic(cp_at(m.text(), m.start(group))) && opens_sentence(m.text(), m.start(group))) {
    return capitalize_first_letter(reading);
  }
  return reading;
}

// "ПН-ПТ" -> "з понеділка по п'ятницю".
std::string read_weekday_span(const Match& m) {
  const std::string reading = "з " + std::string(weekday_of(m[2]).genitive) + " по " +
                              std::string(weekday_of(m[3]).accusative);
  return std::string(m[1]) + capital_as_written(m, 2, reading);
}

// Whether "у" or "в" stands as a word of its own right before `at`, past
// white space ("у сб з 10:00").
bool preposition_before(std::string_view text, std::size_t at) {
  std::size_t i = at;
  while (i > 0 && is_pattern_space(text[i - 1])) --i;
  if (i == at || i < 2) return false;
  const std::string_view word = text.substr(i - 2, 2);
  if (word != "у" && word != "в" && word != "У" && word != "В") return false;
  return i == 2 || !is_abbreviation_word_char(cp_before(text, i - 2));
}

// "сб, нд" -> "у суботу, у неділю"; after a written "у" the first day has
// its own preposition already ("у сб" -> "у суботу").
std::string read_weekday_list(const Match& m) {
  std::string days = sub(m[2], WEEKDAY_ONE(), [](const Match& d) {
    return "у " + std::string(weekday_of(d.str()).accusative);
  });
  if (preposition_before(m.text(), m.start(2))) return std::string(m[1]) + days.substr(std::string_view("у ").size());
  return std::string(m[1]) + capital_as_written(m, 2, std::move(days));
}

// Whether a digit, a colon or a full stop and a digit stand in a row: the
// clock time ("10:00", "9.00") a list of days may open.
bool has_clock_shape(std::string_view text) {
  for (std::size_t at = find_ascii_digit(text, 0); at + 2 < text.size(); at = find_ascii_digit(text, at + 1)) {
    if ((text[at + 1] == ':' || text[at + 1] == '.') && is_ascii_digit(static_cast<unsigned char>(text[at + 2])))
      return true;
  }
  return false;
}

// Whether a dash (-, – or —) stands, past white space, right after a
// weekday form and its full stop if written (a span of days), or between
// two digits (the hours after a list of days: "сб 10-15").
bool has_day_or_hour_span(std::string_view text) {
  const std::vector<std::string>& forms = WEEKDAY_FORMS();
  const auto digit = [&](std::size_t at) { return at < text.size() && is_ascii_digit(static_cast<unsigned char>(text[at])); };
  const auto after_day_or_digit = [&](std::size_t dash, std::size_t length) {
    std::size_t before = dash;
    while (before > 0 && is_pattern_space(text[before - 1])) --before;
    if (before > 0 && digit(before - 1)) return digit(skip_pattern_spaces(text, dash + length));
    if (before > 0 && text[before - 1] == '.') --before;
    return before >= 4 && std::find(forms.begin(), forms.end(), text.substr(before - 4, 4)) != forms.end();
  };
  for (std::size_t at = text.find('-'); at != std::string_view::npos; at = text.find('-', at + 1)) {
    if (after_day_or_digit(at, 1)) return true;
  }
  // – and — (E2 80 93, E2 80 94)
  for (std::size_t at = text.find('\xE2'); at != std::string_view::npos; at = text.find('\xE2', at + 1)) {
    if (at + 2 < text.size() && text[at + 1] == '\x80' && (text[at + 2] == '\x93' || text[at + 2] == '\x94') &&
        after_day_or_digit(at, 3))
      return true;
  }
  return false;
}

// Whether a weekday abbreviation stands in the text as a word of its own,
// in any of its forms: what the two patterns need.
bool may_hold_weekday(std::string_view text) {
  // what follows the days: a dash (a span of days, or of the hours of a
  // list), a clock time or "вихідн" (a list)
  if (!has_day_or_hour_span(text) && !has_clock_shape(text) && !contains(text, "ихідн") && !contains(text, "ИХІДН"))
    return false;
  // a form stands as a word of its own: no letter before it
  static const WordStarts starts(std::vector<std::string_view>(WEEKDAY_FORMS().begin(), WEEKDAY_FORMS().end()), 0);
  for (std::size_t at = starts.next(text, 0); at < text.size(); at = starts.next(text, at + 1)) {
    if ((at == 0 || !is_abbreviation_word_char(cp_before(text, at))) &&
        (at + 4 == text.size() || !is_abbreviation_word_char(cp_at(text, at + 4)))) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<std::string> read_weekdays(std::string_view text) {
  if (!may_hold_weekday(text)) return std::nullopt;
  const std::string spans = sub(text, WEEKDAY_SPAN(), read_weekday_span);
  return sub(spans, WEEKDAY_LIST(), read_weekday_list);
}

}  // namespace kestrin::abbreviations
