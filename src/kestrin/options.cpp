#include "kestrin/options.hpp"

namespace kestrin {

NormalizeOptions NormalizeOptions::preset(Preset which) {
  NormalizeOptions o;  // default: every feature on, every choice at its first value
  switch (which) {
    case Preset::Default:
      break;
    case Preset::TtsFriendly:
      o.quote_style = QuoteStyle::Strip;
      o.range_style = RangeStyle::FromTo;
      o.phone_style = PhoneStyle::DigitByDigit;
      o.date_style = DateStyle::Spoken;
      break;
    case Preset::Conservative:
      o.expand_known_acronyms = false;
      o.spell_unknown_acronyms = false;
      o.normalize_english_words = false;
      o.transliterate_latin = false;
      o.repair_homoglyphs = false;
      o.symbol_style = SymbolStyle::Preserve;
      break;
    case Preset::SearchIndexing:
      o.spell_unknown_acronyms = false;
      o.normalize_english_words = false;
      o.transliterate_latin = false;
      o.quote_style = QuoteStyle::Straight;
      o.symbol_style = SymbolStyle::Preserve;
      break;
  }
  return o;
}

}  // namespace kestrin
