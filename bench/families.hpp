#pragma once

// The families of long single-line texts whose time must grow in step with
// their size (a unit repeated after a prefix and before a tail, a counted
// list, or the start of a long sample text), and the sets of choices they
// are read under. The sweep and the scaling guard (bench/scaling_guard.cpp,
// tools/scaling_guard.py) read the same lists.

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench.hpp"
#include "kestrin/options.hpp"
#include "kestrin/text.hpp"

namespace bench {

// A case field as the tests read it: "\\n", "\\t", "\\r" and "\\\\" escapes, and
// "{U+XXXX}" for one code point.
inline std::string unescaped(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    const std::size_t close = field.find('}', i);
    if (field.substr(i, 3) == "{U+" && close != std::string_view::npos && close - i <= 9) {
      kestrin::append_cp(out, static_cast<char32_t>(std::strtoul(std::string(field.substr(i + 3, close - i - 3)).c_str(), nullptr, 16)));
      i = close;
    } else if (field[i] == '\\' && i + 1 < field.size()) {
      const char c = field[++i];
      out += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
    } else {
      out += field[i];
    }
  }
  return out;
}

// How the body of a family's text is made: `unit` repeated; the start of
// `unit`, a long text of its own, cut at the size (on a character boundary);
// or the numbers 1, 2, 3... with `unit` between them.
enum class Shape { Repeated, Sample, Counting };

// One family of inputs: `prefix`, then the body to the size, then `tail`.
struct Family {
  std::string name;
  std::string prefix;
  std::string unit;
  std::string tail;
  Shape shape = Shape::Repeated;
};

// The input of `fam` of about `size` bytes.
inline std::string input_of(const Family& fam, std::size_t size) {
  std::string body;
  if (fam.shape == Shape::Counting) {
    body.reserve(size + 16);
    for (std::size_t n = 1; body.size() < size; ++n) {
      if (n > 1) body += fam.unit;
      body += std::to_string(n);
    }
  } else {
    body = repeated(fam.unit, size);
  }
  if (fam.shape == Shape::Sample && body.size() > size) {
    std::size_t cut = size;
    while (cut > 0 && (static_cast<unsigned char>(body[cut]) & 0xC0) == 0x80) --cut;
    body.resize(cut);
  }
  return fam.prefix + body + fam.tail;
}

// The corpus paragraphs joined by a space into one line, and random
// fragments of them (4 to 48 characters each, white space taken out) run
// together to `fragment_bytes`: prose and a crawler's text without breaks.
inline std::vector<Family> corpus_families(const std::string& path, std::size_t fragment_bytes) {
  const std::optional<std::vector<std::string>> corpus = read_paragraphs(path);
  if (!corpus || corpus->empty()) return {};
  std::string line;
  for (const std::string& p : *corpus) {
    if (!line.empty()) line += ' ';
    line += p;
  }
  std::string whole = line;
  std::mt19937_64 random(20261215);
  std::string fragments;
  fragments.reserve(fragment_bytes + 256);
  while (fragments.size() < fragment_bytes) {
    std::size_t at = random() % (whole.size() - 256);
    while (at > 0 && (static_cast<unsigned char>(whole[at]) & 0xC0) == 0x80) --at;
    std::size_t chars = 4 + random() % 45, end = at;
    for (; chars > 0 && end < whole.size(); --chars) kestrin::next_cp(whole, end);
    for (std::size_t i = at; i < end; ++i) {
      if (!std::isspace(static_cast<unsigned char>(whole[i]))) fragments += whole[i];
    }
  }
  return {{"corpus as one line", "", std::move(line), "", Shape::Sample},
          {"corpus fragments without spaces", "", std::move(fragments), "", Shape::Sample}};
}

// The corpus families (fragments to `fragment_bytes`); digit groups of one
// to four digits joined by each group separator, alone, after a ticker and
// before a ticker or a currency; lists of counts and counted nouns, and long
// numbers written in groups; then the units and tails of the long-input test
// cases (tests/cases/pathological.tsv).
inline std::vector<Family> scaling_families(const std::string& corpus, std::size_t fragment_bytes) {
  std::vector<Family> out = corpus_families(corpus, fragment_bytes);
  const std::vector<std::pair<std::string, std::string>> separators = {
      {".", "."}, {",", ","}, {"space", " "}, {"nbsp", "\u00A0"}};
  const std::vector<std::pair<std::string, std::string>> tails = {
      {"", ""}, {" +BTC", " і 5 BTC."}, {" +грн", " грн."}, {" +$", " $"}};
  for (const char* digits : {"1", "12", "121", "1234"}) {
    for (const auto& [sep_name, sep] : separators) {
      for (const auto& [tail_name, tail] : tails) {
        out.push_back({std::string(digits) + sep_name + tail_name, "", digits + sep, tail});
      }
      out.push_back({std::string("BTC: ") + digits + sep_name, "Курс BTC: ", digits + sep, ""});
    }
  }
  // Each count of a list agrees with the items before it and the word after
  // it; each group of a long number joins the groups around it.
  out.push_back({"1, 2, 3...", "", ", ", "", Shape::Counting});
  for (const char* unit : {"3, ", "2 нові, ", "5 нових ", "1 000 ", "1 234 567 ", "1 000 000 000 000 ",
                           "1\u0301"}) {
    out.push_back({kestrin::quoted(unit), "", unit, ""});
  }
  namespace fs = std::filesystem;
  std::ifstream in(fs::path(__FILE__).parent_path().parent_path() / "tests" / "cases" / "pathological.tsv",
                   std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    // unit, times, text after the run, and an optional fourth field (the end
    // of the expected output), which is no part of the input.
    const std::size_t a = line.find('\t'), b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b == std::string::npos) continue;
    const std::size_t c = line.find('\t', b + 1);
    const std::string unit = unescaped(line.substr(0, a)),
                      tail = unescaped(line.substr(b + 1, c == std::string::npos ? c : c - b - 1));
    out.push_back({"case " + kestrin::quoted(unit) + (tail.empty() ? "" : " +" + kestrin::quoted(tail)), "", unit,
                   tail});
  }
  return out;
}

// Every preset, and one set of choices away from the presets (ASR input,
// preserved ambiguities, spoken dates, a vocabulary).
struct Variant {
  std::string name;
  kestrin::NormalizeOptions options;
};

inline std::vector<Variant> variants() {
  std::vector<Variant> out;
  for (std::size_t i = 0; i < kestrin::ChoiceTraits<kestrin::Preset>::names.size(); ++i) {
    const auto preset = static_cast<kestrin::Preset>(i);
    out.push_back({std::string(kestrin::choice_name(preset)), kestrin::NormalizeOptions::preset(preset)});
  }
  Variant asr{"asr+preserve", kestrin::NormalizeOptions::preset(kestrin::Preset::Default)};
  asr.options.input_tolerance = kestrin::InputTolerance::Asr;
  asr.options.asr_vocabulary = {"Kubernetes", "Київстар"};
  asr.options.vocabulary = {{"hello", "гелоу"}};
  asr.options.numeric_date_order = kestrin::NumericDateOrder::PreserveAmbiguous;
  asr.options.currency_symbol_policy = kestrin::CurrencySymbolPolicy::PreserveAmbiguous;
  asr.options.colon_style = kestrin::ColonStyle::Ratio;
  asr.options.range_style = kestrin::RangeStyle::FromTo;
  asr.options.quote_style = kestrin::QuoteStyle::Strip;
  asr.options.date_style = kestrin::DateStyle::Spoken;
  asr.options.phone_style = kestrin::PhoneStyle::DigitByDigit;
  out.push_back(std::move(asr));
  return out;
}

}  // namespace bench
