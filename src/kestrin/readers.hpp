#pragma once

// Readers that speak one found thing: dotted numbers, identifiers and codes
// (letters by name, digit runs, Roman numerals, hyphens and slashes), phone
// numbers, and a number with the unit or finance noun it counts. All are pure
// functions of their text and never fail: what cannot be spoken is dropped
// or read digit by digit.

#include <optional>
#include <string>
#include <string_view>

#include "kestrin/lexicon.hpp"
#include "kestrin/options.hpp"

namespace kestrin {

// --- identifiers and codes ---------------------------------------------------

// "1.2.3" -> "один крапка два крапка три"; a piece of two or more characters
// that starts with "0" is read digit by digit ("10.05" -> "десять крапка нуль
// п'ять"); an empty piece reads as "" (so "1..2" holds two spaces in a row).
std::string read_dotted(std::string_view text);

// A digit run of an identifier: up to four digits, not zero-led unless a
// single digit, as a cardinal ("2024", "7", "0"); anything longer or zero-led
// digit by digit ("12345", "0123").
std::string read_identifier_number(std::string_view digits);

// The names of the letters, joined by spaces: Ukrainian letters of either case
// by the name of their capital, ASCII letters by their Latin-letter names;
// every other character is skipped ("iPhone" -> "ай пі ейч оу ен і").
std::string spell_identifier_letters(std::string_view text);

// The number of a label (a document after "№", a house, a train) piece by
// piece: digit runs as cardinals (zero-led ones and those longer than five
// digits digit by digit), letters by name, "/" as "дріб", a full stop between
// digits as "крапка". A hyphen is not spoken, but a Roman numeral after a
// hyphen (a law's convocation, in Latin letters or the Cyrillic І and Х) is
// "—" and its cardinal: "2468-IX" -> "дві тисячі чотириста шістдесят вісім —
// дев'ять", "11416-д" -> "одинадцять тисяч чотириста шістнадцять де", "17/3"
// -> "сімнадцять дріб три".
std::string read_label(std::string_view text);

// --- phone numbers -------------------------------------------------------------

// One phone number as spoken. A Ukrainian number with its country code (380
// and nine digits, with "+" or "00", or as one run of twelve digits) reads
// "плюс триста вісімдесят" and the groups 2-3-2-2; another number written
// with "+" or "00" and 7 to 15 digits reads "плюс" and the caller's own digit
// groups. A number without a country code gets none: a national one (ten
// digits from "0") or a local one (five to seven digits in groups) is read
// in the groups it is written in, each leading zero as "нуль" and the rest
// as a cardinal ("0 800 309 110" -> "нуль вісімсот триста дев'ять сто
// десять"); one written as a single run in the groups 3-3-2-2 (a service
// number's 1-3-3-3). DigitByDigit reads a number written as a single run of
// digits one by one; a number written in groups keeps them. Any other text
// comes back unchanged.
std::string normalize_phone_number(std::string_view text, PhoneStyle phone_style);

// --- counted quantities ----------------------------------------------------------

// A number with its unit: "5" -> "п'ять кілометрів", "-2.5" -> "мінус дві
// цілих і п'ять десятих кілометра"; a feminine unit takes "одна", "дві".
// Only ASCII signs are read; text that is not a number is read digit by digit
// with the many form.
std::string read_measurement_quantity(std::string_view number, const Unit& unit);

// A one-digit number glued to a letter that also names a technical code is
// that code, not a quantity: "4K" a screen resolution, "5g" a network
// generation (spaced, "4 K" and "5 g" are kelvins and grams). `glued` tells
// whether nothing stands between the number and the letter.
bool code_not_quantity(std::string_view number, std::string_view unit, bool glued);

// A finance amount with its noun forms: ASCII spaces are dropped ("1 000"),
// a decimal takes the `decimal` form, a whole amount the form by plural
// class ("нуль" when it has no leading digits). No sign is read.
std::string finance_amount_words_parts(std::string_view amount, std::string_view one,
                                       std::string_view few, std::string_view many,
                                       std::string_view decimal, bool feminine);

}  // namespace kestrin
