// The pipeline's own small rewrites: fixed phrases with Greek letters,
// MediaWiki heading lines, video resolutions and the final spacing fix.

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "kestrin/numbers.hpp"
#include "kestrin/passes.hpp"
#include "kestrin/re.hpp"
#include "kestrin/text.hpp"

namespace kestrin {

namespace {

KESTRIN_REGEX(QUALITY_RESOLUTION,
              compile(R"((^|[^A-Za-z0-9А-Яа-яЄєІіЇїҐґ])(480|576|720|1080|1440|2160|4320)[pP]-(якістю|якість))"))
KESTRIN_REGEX(PROGRESSIVE_RESOLUTION,
              compile(R"((^|[^A-Za-z0-9А-Яа-яЄєІіЇїҐґ])(480|576|720|1080|1440|2160|4320)[pP](?![A-Za-z0-9]))"))
KESTRIN_REGEX(BEFORE_PUNCTUATION, compile(R"([ \t]+([,.;:!?]))"))

// (search text, replacement), applied in this order.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> GREEK_PHRASES{{
    {"ρh", " ро аш"},
    {"з α =", "з альфою, що дорівнює"},
    {"З α =", "З альфою, що дорівнює"},
    {"α =", "альфа ="},
}};

// The inner text of a heading line (== Історія ==), or nothing.
std::optional<std::string_view> heading_text(std::string_view line) {
  constexpr std::string_view EDGE = " \t\r";
  std::size_t first = line.find_first_not_of(EDGE);
  if (first == std::string_view::npos) return std::nullopt;
  std::string_view trimmed = line.substr(first, line.find_last_not_of(EDGE) - first + 1);
  std::size_t leading = std::min(trimmed.find_first_not_of('='), trimmed.size());
  std::size_t last_other = trimmed.find_last_not_of('=');
  std::size_t trailing = last_other == std::string_view::npos ? trimmed.size()
                                                               : trimmed.size() - last_other - 1;
  if (leading < 2 || leading > 6 || leading != trailing || leading > trimmed.size() - trailing)
    return std::nullopt;
  std::string_view inner = trimmed.substr(leading, trimmed.size() - 2 * leading);
  std::size_t start = inner.find_first_not_of(" \t");
  if (start == std::string_view::npos) return std::nullopt;
  return inner.substr(start, inner.find_last_not_of(" \t") - start + 1);
}

std::string resolution_words(std::string_view digits) {
  return number_to_words(parse_u64(digits)) + " пі";
}

}  // namespace

std::string replace_greek_phrases(std::string_view text) {
  std::string out(text);
  for (const auto& [from, to] : GREEK_PHRASES) {
    if (out.find(from) != std::string::npos) out = replace_substring(out, from, to);
  }
  return out;
}

std::string strip_mediawiki_heading_markup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t start = 0;;) {
    std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    out += heading_text(line).value_or(line);
    if (end == text.size()) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

std::string normalize_video_resolutions(std::string_view text) {
  std::string out = sub(text, QUALITY_RESOLUTION(), [](const Match& m) {
    return std::string(m[1]) + std::string(m[3]) + " " + resolution_words(m[2]);
  });
  return sub(out, PROGRESSIVE_RESOLUTION(),
             [](const Match& m) { return std::string(m[1]) + resolution_words(m[2]); });
}

std::string normalize_output_spacing(std::string_view text) {
  return sub(trim_spaces(text), BEFORE_PUNCTUATION(), [](const Match& m) { return m[1]; });
}

}  // namespace kestrin
