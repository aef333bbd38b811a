#pragma once

// Checksum and format validators for identifiers found in text, and the
// calendar that dates are checked against. Except for valid_luhn,
// roman_to_int and valid_roman, every identifier validator first keeps only
// the ASCII letters and digits of its input, upper-cased, so spaces, hyphens,
// colons and braces do not matter. None fails; all are pure.

#include <cstdint>
#include <string_view>

namespace kestrin {

// ISO 13616 check digits (mod 97); the length is checked for known countries.
bool valid_iban(std::string_view text);
// ISBN-13 (prefix 978 or 979) or ISBN-10 (last character may be X).
bool valid_isbn(std::string_view text);
// Eight characters, the last a digit or X.
bool valid_issn(std::string_view text);
// 12 to 19 digits, spaces and hyphens allowed between them, Luhn sum.
bool valid_luhn(std::string_view text);
// Value of a Roman numeral, read without validation (IIV gives 5); 0 when
// the text holds no numeral letters.
std::uint64_t roman_to_int(std::string_view text);
// The digest is hex of the length of the named algorithm (SHA-256, md5, ...).
bool valid_hash_length(std::string_view algorithm, std::string_view digest);
// 32 hex digits: the nil UUID, or version 1..8 with variant 8, 9, A or B.
bool valid_uuid_variant(std::string_view text);
// 17 characters without I, O, Q; check digit for North American VINs.
bool valid_vin_checksum(std::string_view text);
// A well-formed Roman numeral of capitals up to MMMMCMXCIX (the empty text too).
bool valid_roman(std::string_view text);
// Digit groups joined by '.' that write one number with its thousands rather
// than an IPv4 address: four or more groups, the first of one to three digits
// not starting with 0, every other of exactly three digits, and some group
// above 255 or the last one 000 (1.000.000.000, 2.345.678.901).
bool dotted_thousands(std::string_view text);
// An ISO 8601 duration as a whole text: P, then its counts in order (years,
// months, weeks, days; after T hours, minutes, seconds), at least one count,
// and no T with nothing after it. Letters in either case.
bool valid_iso_duration(std::string_view text);

// --- the calendar ------------------------------------------------------------------
// The Gregorian calendar carried back before its adoption (proleptic), with a
// year 0 and negative years, so every year of the type has an answer.

// A year divisible by 4 and not by 100, or by 400.
bool is_leap_year(std::int64_t year);
// The days of a month 1..12 in that year; 0 for any other month number.
int days_in_month(int month, std::int64_t year);
// Whether the ISO 8601 week-numbering year has a week 53: its 1 January is a
// Thursday, or a Wednesday in a leap year.
bool has_week_53(std::int64_t year);

}  // namespace kestrin
