#pragma once

// normalize_with: the whole chain of the normalizer, top to bottom, with the
// gate of every step. The steps themselves are listed in passes.hpp.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kestrin/options.hpp"
#include "kestrin/passes.hpp"

namespace kestrin {

// The steps the chain calls, one member per pass; real_passes() holds the
// real ones. Tests copy it and swap single members for doubles, to see what
// reaches a step and to shape the text the later gates see.
struct PassTable {
  using Text = std::function<std::string(std::string_view)>;
  using Protect = std::function<std::string(std::string_view, Protected&)>;
  template <class Option>
  using With = std::function<std::string(std::string_view, Option)>;

  // protection phase
  Text strip_wikipedia_page_citations;
  Protect protect_tex_formulas, protect_ipa_transcriptions, protect_opaque, protect_link_targets,
      protect_markdown_references, protect_malformed_scientific, protect_invalid_isbns,
      protect_invalid_labelled_hashes, protect_invalid_iso_durations;
  Text normalize_biblical_references;
  Protect protect_invalid_clocks, protect_invalid_zoned_clocks,
      protect_invalid_standalone_timezones, protect_invalid_bare_zoned_clocks,
      protect_invalid_ipv4, protect_invalid_bracketed_ipv6_ports, protect_invalid_ipv6_prefixes,
      protect_invalid_geo, protect_invalid_labelled_coordinates, protect_invalid_dms_coordinates;
  std::function<std::string(std::string_view, NumericDateOrder, Protected&)>
      protect_invalid_local_dates;
  Protect protect_invalid_iso_dates, protect_invalid_iso_weeks, protect_invalid_iso_ordinals,
      protect_unknown_iana_zones, protect_currency_symbols, protect_ambiguous_numeric_dates;
  // clean-up and early passes
  With<QuoteStyle> normalize_unicode;
  Text normalize_typography;
  std::function<std::string(std::string_view, bool, const std::vector<std::string>&)>
      canonicalize_asr;
  Text replace_greek_phrases, normalize_regional_currency_aliases, strip_mediawiki_heading_markup,
      normalize_ip_addresses;
  With<RangeStyle> normalize_page_ranges;
  Text normalize_video_resolutions, normalize_homoglyphs, normalize_web, normalize_quarters,
      normalize_addresses, normalize_abbreviations;
  With<bool> normalize_finance;
  // numeric block
  Text normalize_ordinals, normalize_currency;
  With<bool> normalize_number_groups;
  Text normalize_identifiers, normalize_cyrillic_alphanumeric;
  With<PhoneStyle> normalize_text_with_phone_numbers;
  With<RangeStyle> normalize_scientific;
  std::function<std::string(std::string_view, DateStyle, bool, RangeStyle, NumericDateOrder)>
      normalize_dates;
  With<RangeStyle> normalize_section_ranges, normalize_ranges;
  Text normalize_discourse_dates, normalize_coordinates, normalize_medical,
      normalize_counted_noun_context, normalize_percent;
  With<bool> normalize_multipliers;
  Text normalize_case_context, normalize_sections;
  With<ColonStyle> normalize_time;
  Text normalize_counted_nouns, normalize_ordinal_triggers, normalize_compounds,
      normalize_fractions, normalize_symbol_currency, normalize_measurements;
  // both paths
  Text normalize_overprecise_currency_decimals, normalize_known_acronyms, expand_abbreviations,
      normalize_math, normalize_symbols, normalize_versions, normalize_decimals,
      normalize_negatives, normalize_text_with_numbers, normalize_technical_alphanumeric;
  std::function<std::string(std::string_view, const VocabularyMap&, bool)> normalize_english;
  Text transliterate_to_cyrillic;
  // finish
  Text normalize_output_spacing;
};

// The real passes; built once, shared read-only.
const PassTable& real_passes();

// The text in its spoken form under the given options.
std::string normalize_with(std::string_view text, const NormalizeOptions& options,
                           const PassTable& passes = real_passes());

// normalize_with under preset default / under the given preset.
std::string normalize(std::string_view text);
std::string normalize_preset(std::string_view text, Preset preset);

// The cheap pre-check of the currency passes (steps 65 and 69): a currency
// symbol as written, a currency stem or a currency code in lower case.
bool has_currency_candidate(std::string_view text);

// The gate of step 40: "₿", or a finance-unit code standing between
// boundaries (no ASCII letter, digit or '_' on either side), in any case.
bool has_finance_code(std::string_view text);

// The gate of step 42: a currency token before an amount with grouped
// thousands and decimals (1,234.56 or 1.234,56).
bool has_grouped_currency(std::string_view text);

}  // namespace kestrin
