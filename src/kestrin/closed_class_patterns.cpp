// The pattern fragments patterns.hpp declares that are built from the tables
// of the closed word classes (data/lexicon/months.tsv, ...), each once on
// first use.

#include <string>

#include "kestrin/lexicon.hpp"
#include "kestrin/patterns.hpp"
#include "kestrin/text.hpp"

namespace kestrin {

const std::string& multiplier_words() {
  static const std::string alt = [] {
    std::string out;
    for (const lexicon::ScaleWord& scale : lexicon::SCALE_WORDS()) {
      out.append(out.empty() ? "(?:" : "|").append(scale.abbreviation);
    }
    return out + R"()\.?)";
  }();
  return alt;
}

const std::string& month_genitive_alt() {
  static const std::string alt = [] {
    std::string out;
    for (const lexicon::Month& month : lexicon::MONTHS()) {
      out.append(out.empty() ? "" : "|").append(month.genitive).append("|").append(month.abbreviation).append("\\.");
    }
    for (const lexicon::Month& month : lexicon::MONTHS()) out.append("|").append(capitalize_first_letter(month.genitive));
    return out;
  }();
  return alt;
}

const std::string& month_forms_alt() {
  static const std::string alt = [] {
    std::string out;
    for (const lexicon::Month& month : lexicon::MONTHS()) {
      out.append(out.empty() ? "(?:" : "|").append(month.stem).append("(?:");
      // nominative, genitive, locative: the patterns around try "опад"
      // before "опада"
      const char* separator = "";
      for (std::string_view form : {month.nominative, month.genitive, month.locative}) {
        out.append(separator).append(form.substr(month.stem.size()));
        separator = "|";
      }
      out.append(")?");
    }
    return out + ")";
  }();
  return alt;
}

}  // namespace kestrin
