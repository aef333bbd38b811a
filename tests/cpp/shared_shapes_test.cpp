// Each shared candidate pattern is, byte for byte and with the same letter
// case rule, every pattern it replaces in protection, the uncertainty report
// and the date pass (the replaced literals as they stood, copied here).
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "kestrin/patterns.hpp"
#include "kestrin/re.hpp"

namespace {

using namespace kestrin;

struct Replaced {
  std::string_view shared;
  std::function<const Regex&()> pattern;
  std::string_view where;
  std::function<Regex(std::string_view)> build;
  std::string_view literal;
};

const Replaced REPLACED[] = {
    {"AMBIGUOUS_NUMERIC_DATE_RE", AMBIGUOUS_NUMERIC_DATE_RE, "protection.cpp AMBIGUOUS_NUMERIC_DATE", compile, R"(\b(?:0?[1-9]|1[0-2])[./-](?:0?[1-9]|1[0-2])[./-](?:\d{2}|\d{4})\b)"},
    {"AMBIGUOUS_NUMERIC_DATE_RE", AMBIGUOUS_NUMERIC_DATE_RE, "uncertainty.cpp AMBIGUOUS_NUMERIC_DATE", compile, R"(\b(?:0?[1-9]|1[0-2])[./-](?:0?[1-9]|1[0-2])[./-](?:\d{2}|\d{4})\b)"},
    {"MALFORMED_SCIENTIFIC_RE", MALFORMED_SCIENTIFIC_RE, "protection.cpp MALFORMED_SCIENTIFIC", compile, R"((^|[^A-Za-z\d])([+\-]?\d+(?:[.,]\d+)?[eE][+\-]?)(?![+\-]?\d))"},
    {"MALFORMED_SCIENTIFIC_RE", MALFORMED_SCIENTIFIC_RE, "uncertainty.cpp MALFORMED_SCIENTIFIC", compile, R"((^|[^A-Za-z\d])([+\-]?\d+(?:[.,]\d+)?[eE][+\-]?)(?![+\-]?\d))"},
    {"IEEE_REVISION_RE", IEEE_REVISION_RE, "protection.cpp IEEE_REVISION", compile, R"(^802\.\d{1,2}[eE]$)"},
    {"IEEE_REVISION_RE", IEEE_REVISION_RE, "uncertainty.cpp IEEE_REVISION", compile, R"(^802\.\d{1,2}[eE]$)"},
    {"ISBN_CANDIDATE_RE", ISBN_CANDIDATE_RE, "protection.cpp ISBN_CANDIDATE", compile_i, R"(\bISBN(?:-1[03])?\s*[:№#]?\s*((?:97[89][ -]?)?[0-9Xx](?:[ -]?[0-9Xx]){8,12})\b)"},
    {"ISBN_CANDIDATE_RE", ISBN_CANDIDATE_RE, "uncertainty.cpp ISBN_CANDIDATE", compile_i, R"(\bISBN(?:-1[03])?\s*[:№#]?\s*((?:97[89][ -]?)?[0-9Xx](?:[ -]?[0-9Xx]){8,12})\b)"},
    {"LABELLED_HASH_CANDIDATE_RE", LABELLED_HASH_CANDIDATE_RE, "protection.cpp LABELLED_HASH_CANDIDATE", compile_i, R"(\b((?:SHA-?(?:1|224|256|384|512)|SHA3-?(?:256|512)|BLAKE2[bs]|MD5))\s*[:=]?\s*([0-9A-Fa-f]{1,128})\b)"},
    {"LABELLED_HASH_CANDIDATE_RE", LABELLED_HASH_CANDIDATE_RE, "uncertainty.cpp HASH_CANDIDATE", compile_i, R"(\b((?:SHA-?(?:1|224|256|384|512)|SHA3-?(?:256|512)|BLAKE2[bs]|MD5))\s*[:=]?\s*([0-9A-Fa-f]{1,128})\b)"},
    {"CLOCK_CANDIDATE_RE", CLOCK_CANDIDATE_RE, "protection.cpp INVALID_CLOCK_CANDIDATE", compile, R"((^|[^\d:])(\d{1,3}):(\d{2})(?::(\d{2}))?(?![\d:]))"},
    {"CLOCK_CANDIDATE_RE", CLOCK_CANDIDATE_RE, "uncertainty.cpp INVALID_TIME", compile, R"((^|[^\d:])(\d{1,3}):(\d{2})(?::(\d{2}))?(?![\d:]))"},
    {"IANA_ZONE_RE", IANA_ZONE_RE, "protection.cpp IANA_ZONE", compile, R"((\b\d{1,2}:[0-5]\d(?::[0-5]\d)?\s+)([A-Za-z_+-]+/[A-Za-z0-9_+/-]+)\b)"},
    {"IANA_ZONE_RE", IANA_ZONE_RE, "uncertainty.cpp IANA_ZONE", compile, R"((\b\d{1,2}:[0-5]\d(?::[0-5]\d)?\s+)([A-Za-z_+-]+/[A-Za-z0-9_+/-]+)\b)"},
    {"IPV4_CANDIDATE_RE", IPV4_CANDIDATE_RE, "protection.cpp IPV4_CANDIDATE", compile, R"((^|[^\d.])(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})(?:/(\d{1,3}))?(?::(\d{1,6}))?(?![\d.]))"},
    {"IPV4_CANDIDATE_RE", IPV4_CANDIDATE_RE, "uncertainty.cpp IPV4_LIKE", compile, R"((^|[^\d.])(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})(?:/(\d{1,3}))?(?::(\d{1,6}))?(?![\d.]))"},
    {"GEO_URI_CANDIDATE_RE", GEO_URI_CANDIDATE_RE, "protection.cpp GEO_CANDIDATE", compile_i, R"(\bgeo\s*:\s*([+\-]?\d{1,3}(?:\.\d+)?)\s*[,;]\s*([+\-]?\d{1,3}(?:\.\d+)?)(?:\s*[,;]\s*[+\-]?\d+(?:\.\d+)?)?)"},
    {"GEO_URI_CANDIDATE_RE", GEO_URI_CANDIDATE_RE, "uncertainty.cpp GEO_CANDIDATE", compile_i, R"(\bgeo\s*:\s*([+\-]?\d{1,3}(?:\.\d+)?)\s*[,;]\s*([+\-]?\d{1,3}(?:\.\d+)?)(?:\s*[,;]\s*[+\-]?\d+(?:\.\d+)?)?)"},
    {"ISO_DATE_RE", ISO_DATE_RE, "protection.cpp ISO_DATE", compile, R"(\b(\d{4})-(\d{2})-(\d{2})\b)"},
    {"ISO_DATE_RE", ISO_DATE_RE, "dates.cpp ISO_DATE", compile, R"(\b(\d{4})-(\d{2})-(\d{2})\b)"},
    {"ISO_WEEK_RE", ISO_WEEK_RE, "protection.cpp ISO_WEEK", compile_i, R"(\b(\d{4})-W(\d{2})(?:-(\d))?\b)"},
    {"ISO_WEEK_RE", ISO_WEEK_RE, "uncertainty.cpp ISO_WEEK_CANDIDATE", compile_i, R"(\b(\d{4})-W(\d{2})(?:-(\d))?\b)"},
    {"ISO_WEEK_RE", ISO_WEEK_RE, "dates.cpp ISO_WEEK", compile_i, R"(\b(\d{4})-W(\d{2})(?:-(\d))?\b)"},
    {"ISO_ORDINAL_DATE_RE", ISO_ORDINAL_DATE_RE, "protection.cpp ISO_ORDINAL", compile, R"(\b(\d{4})-(\d{3})\b)"},
    {"ISO_ORDINAL_DATE_RE", ISO_ORDINAL_DATE_RE, "uncertainty.cpp ISO_ORDINAL_CANDIDATE", compile, R"(\b(\d{4})-(\d{3})\b)"},
    {"ISO_ORDINAL_DATE_RE", ISO_ORDINAL_DATE_RE, "dates.cpp ISO_ORDINAL_DATE", compile, R"(\b(\d{4})-(\d{3})\b)"},
};

TEST(SharedShapes, AreThePatternsTheyReplace) {
  for (const Replaced& r : REPLACED) {
    EXPECT_EQ(r.pattern().pattern(), r.literal) << r.shared << " vs " << r.where;
    EXPECT_EQ(r.pattern().rewritten(), r.build(r.literal).rewritten()) << r.shared << " vs " << r.where;
  }
}

}  // namespace
