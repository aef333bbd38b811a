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
  Text normalize_video_resolutions, normalize_homoglyphs;
  With<bool> normalize_web;
  Text normalize_quarters,
      normalize_addresses, normalize_abbreviations;
  With<bool> normalize_finance;
  // numeric block
  Text normalize_ordinals, normalize_currency;
  With<bool> normalize_number_groups;
  Text normalize_signs, normalize_identifiers, normalize_cyrillic_alphanumeric;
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

  // Every gate open: each gated step runs as if its pre-check had passed
  // (options still decide), and the numeric block runs on every line. A
  // gate only saves time, so the output must be the same; tests and the
  // benchmark check that on real text.
  bool open_every_gate = false;
  // Every line read whole, a long one too, not a stretch of sentences at a
  // time. The stretches only save time: the benchmark checks that a long
  // line reads the same either way.
  bool whole_lines = false;
};

// Every member of PassTable, in chain order, as X(member); real_passes()
// fills the members from it, each with the pass of the same name.
#define KESTRIN_PASS_STEPS(X)                                                                      \
  X(strip_wikipedia_page_citations) X(protect_tex_formulas) X(protect_ipa_transcriptions)         \
  X(protect_opaque) X(protect_link_targets) X(protect_markdown_references)                        \
  X(protect_malformed_scientific) X(protect_invalid_isbns) X(protect_invalid_labelled_hashes)     \
  X(protect_invalid_iso_durations) X(normalize_biblical_references) X(protect_invalid_clocks)     \
  X(protect_invalid_zoned_clocks) X(protect_invalid_standalone_timezones)                         \
  X(protect_invalid_bare_zoned_clocks) X(protect_invalid_ipv4)                                    \
  X(protect_invalid_bracketed_ipv6_ports) X(protect_invalid_ipv6_prefixes) X(protect_invalid_geo) \
  X(protect_invalid_labelled_coordinates) X(protect_invalid_dms_coordinates)                      \
  X(protect_invalid_local_dates) X(protect_invalid_iso_dates) X(protect_invalid_iso_weeks)        \
  X(protect_invalid_iso_ordinals) X(protect_unknown_iana_zones) X(protect_currency_symbols)       \
  X(protect_ambiguous_numeric_dates) X(normalize_unicode) X(normalize_typography)                 \
  X(canonicalize_asr) X(replace_greek_phrases) X(normalize_regional_currency_aliases)             \
  X(strip_mediawiki_heading_markup) X(normalize_ip_addresses) X(normalize_page_ranges)            \
  X(normalize_video_resolutions) X(normalize_homoglyphs) X(normalize_web) X(normalize_quarters)   \
  X(normalize_addresses) X(normalize_abbreviations) X(normalize_finance) X(normalize_ordinals)    \
  X(normalize_currency) X(normalize_number_groups) X(normalize_signs) X(normalize_identifiers)    \
  X(normalize_cyrillic_alphanumeric) X(normalize_text_with_phone_numbers) X(normalize_scientific) \
  X(normalize_dates) X(normalize_section_ranges) X(normalize_ranges) X(normalize_discourse_dates) \
  X(normalize_coordinates) X(normalize_medical) X(normalize_counted_noun_context)                 \
  X(normalize_percent) X(normalize_multipliers) X(normalize_case_context) X(normalize_sections)   \
  X(normalize_time) X(normalize_counted_nouns) X(normalize_ordinal_triggers)                      \
  X(normalize_compounds) X(normalize_fractions) X(normalize_symbol_currency)                      \
  X(normalize_measurements) X(normalize_overprecise_currency_decimals)                            \
  X(normalize_known_acronyms) X(expand_abbreviations) X(normalize_math) X(normalize_symbols)      \
  X(normalize_versions) X(normalize_decimals) X(normalize_negatives)                              \
  X(normalize_text_with_numbers) X(normalize_technical_alphanumeric) X(normalize_english)         \
  X(transliterate_to_cyrillic) X(normalize_output_spacing)

// Calls visit(name, member) for every member of `table`, in chain order: a
// test or a benchmark wraps every step in a decorator of its own this way.
template <class Visit>
void for_each_step(PassTable& table, Visit&& visit) {
#define KESTRIN_VISIT_STEP(name) visit(std::string_view(#name), table.name);
  KESTRIN_PASS_STEPS(KESTRIN_VISIT_STEP)
#undef KESTRIN_VISIT_STEP
}

// The real passes; built once, shared read-only.
const PassTable& real_passes();

// The text in its spoken form under the given options.
std::string normalize_with(std::string_view text, const NormalizeOptions& options,
                           const PassTable& passes = real_passes());

// normalize_with under preset default / under the given preset.
std::string normalize(std::string_view text);
std::string normalize_preset(std::string_view text, Preset preset);

}  // namespace kestrin
