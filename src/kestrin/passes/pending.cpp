// Passes whose body is not built yet: each returns its input unchanged.
// When a pass is built, its stub leaves this file for the pass's family file.

#include <string>
#include <string_view>

#include "kestrin/passes.hpp"

namespace kestrin {

// Steps 1-25: the protection phase
std::string strip_wikipedia_page_citations(std::string_view text) { return std::string(text); }
std::string protect_tex_formulas(std::string_view text, Protected&) { return std::string(text); }
std::string protect_ipa_transcriptions(std::string_view text, Protected&) { return std::string(text); }
std::string protect_opaque(std::string_view text, Protected&) { return std::string(text); }
std::string protect_link_targets(std::string_view text, Protected&) { return std::string(text); }
std::string protect_markdown_references(std::string_view text, Protected&) { return std::string(text); }
std::string protect_malformed_scientific(std::string_view text, Protected&) { return std::string(text); }
std::string protect_invalid_isbns(std::string_view text, Protected&) { return std::string(text); }
std::string protect_invalid_labelled_hashes(std::string_view text, Protected&) { return std::string(text); }
std::string protect_invalid_iso_durations(std::string_view text, Protected&) { return std::string(text); }
std::string protect_invalid_clocks(std::string_view text, Protected&) { return std::string(text); }
std::string protect_invalid_zoned_clocks(std::string_view text, Protected&) { return std::string(text); }
std::string protect_invalid_standalone_timezones(std::string_view text, Protected&) { return std::string(text); }
std::string protect_invalid_bare_zoned_clocks(std::string_view text, Protected&) { return std::string(text); }
std::string protect_invalid_ipv4(std::string_view text, Protected&) { return std::string(text); }
std::string protect_invalid_bracketed_ipv6_ports(std::string_view text, Protected&) { return std::string(text); }
std::string protect_invalid_ipv6_prefixes(std::string_view text, Protected&) { return std::string(text); }
std::string protect_invalid_geo(std::string_view text, Protected&) { return std::string(text); }
std::string protect_invalid_labelled_coordinates(std::string_view text, Protected&) { return std::string(text); }
std::string protect_invalid_dms_coordinates(std::string_view text, Protected&) { return std::string(text); }
std::string protect_invalid_local_dates(std::string_view text, NumericDateOrder, Protected&) { return std::string(text); }
std::string protect_invalid_iso_dates(std::string_view text, Protected&) { return std::string(text); }
std::string protect_invalid_iso_weeks(std::string_view text, Protected&) { return std::string(text); }
std::string protect_invalid_iso_ordinals(std::string_view text, Protected&) { return std::string(text); }
std::string protect_unknown_iana_zones(std::string_view text, Protected&) { return std::string(text); }

// Steps 26-40: clean-up and early passes
std::string normalize_regional_currency_aliases(std::string_view text) { return std::string(text); }
std::string normalize_finance(std::string_view text, bool) { return std::string(text); }

// Steps 41-67: the numeric block (normalize_ordinals also on the no-digit path)
std::string normalize_currency(std::string_view text) { return std::string(text); }
std::string normalize_ranges(std::string_view text, RangeStyle) { return std::string(text); }
std::string normalize_multipliers(std::string_view text, bool) { return std::string(text); }
std::string normalize_symbol_currency(std::string_view text) { return std::string(text); }

// Steps 68-77: both paths
std::string normalize_known_acronyms(std::string_view text) { return std::string(text); }

}  // namespace kestrin
