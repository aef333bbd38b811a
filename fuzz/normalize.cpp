// normalize_with under every preset, and under one set of choices away from
// the presets (ASR input, preserved ambiguities, spoken dates, vocabulary).
#include "harness.hpp"
#include "kestrin/options.hpp"
#include "kestrin/pipeline.hpp"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<kestrin::NormalizeOptions> variants = [] {
    std::vector<kestrin::NormalizeOptions> out;
    for (std::size_t i = 0; i < kestrin::ChoiceTraits<kestrin::Preset>::names.size(); ++i) {
      out.push_back(kestrin::NormalizeOptions::preset(static_cast<kestrin::Preset>(i)));
    }
    kestrin::NormalizeOptions other = kestrin::NormalizeOptions::preset(kestrin::Preset::Default);
    other.input_tolerance = kestrin::InputTolerance::Asr;
    other.asr_vocabulary = {"Kubernetes", "Київстар"};
    other.vocabulary = {{"hello", "гелоу"}};
    other.numeric_date_order = kestrin::NumericDateOrder::PreserveAmbiguous;
    other.currency_symbol_policy = kestrin::CurrencySymbolPolicy::PreserveAmbiguous;
    other.colon_style = kestrin::ColonStyle::Ratio;
    other.range_style = kestrin::RangeStyle::FromTo;
    other.quote_style = kestrin::QuoteStyle::Strip;
    other.date_style = kestrin::DateStyle::Spoken;
    other.phone_style = kestrin::PhoneStyle::DigitByDigit;
    out.push_back(std::move(other));
    return out;
  }();
  const std::string_view text = fuzz::as_text(data, size);
  const bool valid = kestrin::is_valid_utf8(text);
  for (const kestrin::NormalizeOptions& options : variants) {
    const std::string out = kestrin::normalize_with(text, options);
    if (valid) fuzz::expect_utf8("normalize_with", out);
  }
  return 0;
}
