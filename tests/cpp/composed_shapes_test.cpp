// Builds every pattern composed of the shared identifier and duration
// fragments, each of which checks, as it is built, that its text is the
// literal it replaces (an InternalError otherwise).
#include <gtest/gtest.h>

#include <string>

#include "kestrin/options.hpp"
#include "kestrin/passes.hpp"
#include "kestrin/uncertainty.hpp"
#include "kestrin/validation.hpp"

namespace {

constexpr const char* EVERY_SHAPE =
    "UUID 123e4567-e89b-12d3-a456-426614174000, UUID: 123e4567e89b12d3a456426614174000, "
    "SHA-256: e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855, ISBN 978-0-306-40615-7, "
    "ISSN 0317-8471, VIN: 1HGCM82633A004352, SWIFT: DEUTDEFF, DE89 3704 0044 0532 0130 00, "
    "ЄДРПОУ 12345678, РНОКПП 1234567890, індекс 01001, картка 4111 1111 1111 1111, номер картки 4111-1111-1111-1111-111, P1Y2M10DT2H30M.";

TEST(ComposedShapes, AreTheLiteralsTheyReplace) {
  EXPECT_NO_THROW(kestrin::normalize_identifiers(EVERY_SHAPE));
  EXPECT_NO_THROW(kestrin::flag_uncertain_impl(EVERY_SHAPE));
  EXPECT_NO_THROW(kestrin::normalize_dates(EVERY_SHAPE, kestrin::DateStyle::Spoken, true,
                                           kestrin::RangeStyle{}, kestrin::NumericDateOrder::DayMonthYear));
  EXPECT_TRUE(kestrin::valid_iso_duration("P1Y2M10DT2H30M"));
}

}  // namespace
