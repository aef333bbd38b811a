// Addresses: web and e-mail addresses, DOIs, hashtags and handles
// (normalize_web), and network addresses: MAC, IPv4 and IPv6
// (normalize_ip_addresses).
//
// A web address keeps its letters and digits for the later passes and has
// its punctuation spelled out; a network address is read completely, octets
// and ports as numbers, hexadecimal groups character by character. A network
// address that fails its checks stays as written.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kestrin/lexicon.hpp"
#include "kestrin/numbers.hpp"
#include "kestrin/passes.hpp"
#include "kestrin/re.hpp"
#include "kestrin/text.hpp"

namespace kestrin {

namespace {

// ================================================================ web

KESTRIN_REGEX(DOI, compile_i(R"(\bdoi\s*:\s*(10\.\d{4,9}/[-._;()/:A-Za-z0-9]*[A-Za-z0-9]))"))

KESTRIN_REGEX(EMAIL,
              compile(R"((^|[^A-Za-zА-Яа-яЄєІіЇїҐґ0-9._%+\-])([A-Za-zА-Яа-яЄєІіЇїҐґ0-9._%+\-]+)"
                      R"(@[A-Za-zА-Яа-яЄєІіЇїҐґ0-9\-]+(?:\.[A-Za-zА-Яа-яЄєІіЇїҐґ0-9\-]+)+))"))

KESTRIN_REGEX(URL, compile_i(R"(\b(?:(?:https?|ftp)://|www\.)\S+)"
                             R"(|\b(?:[A-Za-zА-Яа-яЄєІіЇїҐґ0-9-]+\.)+[A-Za-zА-Яа-яЄєІіЇїҐґ]{2,63}(?:[/?#]\S*)?)"))

KESTRIN_REGEX(STANDALONE_DOMAIN,
              compile_i(R"((^|[^A-Za-zА-Яа-яЄєІіЇїҐґ0-9])\.(ua|укр)(?![A-Za-zА-Яа-яЄєІіЇїҐґ0-9]))"))

KESTRIN_REGEX(HASHTAG, compile(R"(#([A-Za-zА-Яа-яЄєІіЇїҐґ0-9_]+))"))

KESTRIN_REGEX(HANDLE, compile(R"((^|[^A-Za-zА-Яа-яЄєІіЇїҐґ0-9._%+-])@([A-Za-z][A-Za-z0-9_]{1,30}))"))

KESTRIN_REGEX(UKRAINIAN_DOMAIN_LABEL, compile_i(R"(\.(ua|укр)(?=$|[/?#]))"))

// The words of the punctuation spelled inside an address; nullptr for a
// character that stays as written.
const char* web_character_word(char c) {
  switch (c) {
    case '@': return "равлик";
    case '.': return "крапка";
    case '/': return "слеш";
    case ':': return "двокрапка";
    case '-': return "дефіс";
    case '_': return "підкреслення";
    case '?': return "знак питання";
    case '=': return "дорівнює";
    case '&': return "амперсанд";
    case '#': return "решітка";
    case '+': return "плюс";
    default: return nullptr;
  }
}

std::string_view domain_ending_words(std::string_view ending) {
  return lower_text(ending) == "ua" ? "крапка ю ей" : "крапка укр";
}

// The sentence punctuation that closes an address: , . ! ? at its end.
std::size_t trailing_punctuation_start(std::string_view address) {
  std::size_t end = address.size();
  while (end > 0 && std::string_view(",.!?").find(address[end - 1]) != std::string_view::npos) --end;
  return end;
}

// The spoken form of one address without its closing punctuation.
std::string spell_web(std::string_view address) {
  address = address.substr(0, trailing_punctuation_start(address));
  const std::string endings = sub(address, UKRAINIAN_DOMAIN_LABEL(), [](const Match& m) {
    return " " + std::string(domain_ending_words(m[1])) + " ";
  });
  std::string spelled;
  spelled.reserve(endings.size() * 2);
  for (char c : endings) {
    if (const char* word = web_character_word(c)) {
      ((spelled += ' ') += word) += ' ';
    } else {
      spelled += c;
    }
  }
  return trim_spaces(spelled);
}

std::string read_doi(const Match& m) { return "ді оу ай " + spell_web(m[1]); }

std::string read_email(const Match& m) { return std::string(m[1]) + spell_web(m[2]); }

// The punctuation that closes the sentence after a URL stays after its words.
std::string read_url(const Match& m) {
  const std::string_view url = m[0];
  return spell_web(url) + std::string(url.substr(trailing_punctuation_start(url)));
}

std::string read_standalone_domain(const Match& m) {
  return std::string(m[1]) + std::string(domain_ending_words(m[2]));
}

std::string read_hashtag(const Match& m) { return "хештег " + std::string(m[1]); }

std::string read_handle(const Match& m) { return std::string(m[1]) + "акаунт " + std::string(m[2]); }

// ================================================================ network addresses

KESTRIN_REGEX(CISCO_MAC,
              compile(R"((^|[^0-9A-Fa-f])([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})\.([0-9A-Fa-f]{2})([0-9A-Fa-f]{2}))"
                      R"(\.([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})(?![0-9A-Fa-f]))"))

KESTRIN_REGEX(MAC, compile(R"((^|[^0-9A-Fa-f])([0-9A-Fa-f]{2})[:-]([0-9A-Fa-f]{2})[:-]([0-9A-Fa-f]{2}))"
                           R"([:-]([0-9A-Fa-f]{2})[:-]([0-9A-Fa-f]{2})[:-]([0-9A-Fa-f]{2})(?![0-9A-Fa-f]))"))

KESTRIN_REGEX(IPV4, compile(R"((^|[^\d.])(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3}))"
                            R"((?:/(\d{1,3}))?(?::(\d{1,5}))?(?![\d:/]|\.\d))"))

KESTRIN_REGEX(BRACKETED_IPV6_PORT, compile(R"((^|[^0-9A-Fa-f:])\[([0-9A-Fa-f:]+)\]:(\d{1,5})(?!\d))"))

KESTRIN_REGEX(BRACKETED_IPV6, compile(R"((^|[^0-9A-Fa-f:])\[([0-9A-Fa-f:]+)\](?!:))"))

// No ASCII letter, digit or "_" touches a bare address, so "std::vector" is
// not one.
KESTRIN_REGEX(IPV6, compile(R"((^|[^0-9A-Za-z_:])((?:[0-9A-Fa-f]{0,4}:){2,7}[0-9A-Fa-f]{0,4}))"
                            R"((?:/(\d{1,3}))?(?![0-9A-Za-z_:/]))"))

constexpr std::uint64_t MAX_PORT = 65535;
constexpr std::uint64_t MAX_IPV4_PREFIX = 32;
constexpr std::uint64_t MAX_IPV6_PREFIX = 128;

bool is_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// "0db8" -> "нуль ді бі вісім": digits by their words, letters by their
// Latin names.
std::string read_ipv6_group(std::string_view group) {
  std::string out;
  for (char c : group) {
    if (!out.empty()) out += ' ';
    if (c >= '0' && c <= '9') {
      out += DIGIT_WORDS[c - '0'];
    } else {
      const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
      out += readers::latin_letter_name(static_cast<char32_t>(upper)).value_or("");
    }
  }
  return out;
}

std::string read_mac(const Match& m) {
  std::string out(m[1]);
  out += "мак адреса ";
  for (std::size_t group = 2; group <= 7; ++group) {
    if (group > 2) out += " двокрапка ";
    out += read_ipv6_group(m[group]);
  }
  return out;
}

std::optional<std::string> read_ipv4_address(const Match& m) {
  std::string out = "ай пі";
  for (std::size_t group = 2; group <= 5; ++group) {
    const std::uint64_t octet = parse_u64(m[group]);
    if (m[group].empty() || m[group].size() > 3 || octet > 255) return std::nullopt;
    (out += ' ') += number_to_words(octet);
  }
  return out;
}

// The last word of `before` is v, ver, version, версія or версії.
bool preceded_by_version_label(std::string_view before) {
  while (!before.empty() && static_cast<unsigned char>(before.back()) < 0x21) before.remove_suffix(1);
  std::size_t start = before.size();
  while (start > 0) {
    const char c = before[start - 1];
    if (static_cast<unsigned char>(c) <= 0x20 || c == '(' || c == ':' || c == '=' || c == '[') break;
    --start;
  }
  const std::string word = lower_text(before.substr(start));
  return word == "v" || word == "ver" || word == "version" || word == "версія" || word == "версії";
}

// Appends " <label> <words of value>" when the group took part; false when
// its value is above `limit`.
bool append_number_suffix(std::string& out, const Match& m, std::size_t group, std::string_view label,
                          std::uint64_t limit) {
  if (!m.matched(group)) return true;
  const std::uint64_t value = parse_u64(m[group]);
  if (value > limit) return false;
  ((out += ' ') += label) += ' ';
  out += number_to_words(value);
  return true;
}

std::string read_ipv4(const Match& m, std::string_view before) {
  if (preceded_by_version_label(before)) return std::string(m.str());
  const std::optional<std::string> address = read_ipv4_address(m);
  if (!address) return std::string(m.str());
  std::string out = std::string(m[1]) + *address;
  if (!append_number_suffix(out, m, 6, "префікс", MAX_IPV4_PREFIX)) return std::string(m.str());
  if (!append_number_suffix(out, m, 7, "порт", MAX_PORT)) return std::string(m.str());
  return out;
}

// At most one "::" (and no ":::"), groups of one to four hexadecimal digits,
// fewer than eight groups with "::" and exactly eight without.
bool valid_ipv6(std::string_view address) {
  const std::size_t first = address.find("::"), last = address.rfind("::");
  if (first != last) return false;
  const bool compressed = first != std::string_view::npos;
  std::size_t groups = 0;
  for (std::size_t start = 0; start <= address.size();) {
    std::size_t colon = address.find(':', start);
    if (colon == std::string_view::npos) colon = address.size();
    const std::string_view group = address.substr(start, colon - start);
    if (group.size() > 4) return false;
    for (char c : group) {
      if (!is_hex_digit(c)) return false;
    }
    groups += !group.empty();
    start = colon + 1;
  }
  return compressed ? groups < 8 : groups == 8;
}

std::optional<std::string> read_ipv6_address(std::string_view address) {
  if (!valid_ipv6(address)) return std::nullopt;
  std::string out = "ай пі версії шість ";
  bool first = true;
  for (std::size_t i = 0; i < address.size();) {
    if (address.substr(i, 2) == "::") {
      if (!first) out += " двокрапка ";
      out += "скорочення нулів";
      i += 2;
    } else if (address[i] == ':') {
      ++i;
      continue;
    } else {
      std::size_t colon = address.find(':', i);
      if (colon == std::string_view::npos) colon = address.size();
      if (!first) out += " двокрапка ";
      out += read_ipv6_group(address.substr(i, colon - i));
      i = colon;
    }
    first = false;
  }
  return out;
}

std::string read_bracketed_ipv6_port(const Match& m) {
  const std::optional<std::string> address = read_ipv6_address(m[2]);
  if (!address) return std::string(m.str());
  std::string out = std::string(m[1]) + *address;
  if (!append_number_suffix(out, m, 3, "порт", MAX_PORT)) return std::string(m.str());
  return out;
}

std::string read_bracketed_ipv6(const Match& m) {
  const std::optional<std::string> address = read_ipv6_address(m[2]);
  if (!address) return std::string(m.str());
  return std::string(m[1]) + *address;
}

// A bare candidate needs a hexadecimal letter or "::": clock times such as
// 10:30:45 are not addresses.
std::string read_ipv6(const Match& m) {
  const std::string_view candidate = m[2];
  bool hex_letter = false;
  for (char c : candidate) hex_letter = hex_letter || (is_hex_digit(c) && !(c >= '0' && c <= '9'));
  if (!hex_letter && candidate.find("::") == std::string_view::npos) return std::string(m.str());
  const std::optional<std::string> address = read_ipv6_address(candidate);
  if (!address) return std::string(m.str());
  std::string out = std::string(m[1]) + *address;
  if (!append_number_suffix(out, m, 3, "префікс", MAX_IPV6_PREFIX)) return std::string(m.str());
  return out;
}

}  // namespace

std::string normalize_web(std::string_view text) {
  std::string out = sub(text, DOI(), read_doi);
  out = sub(out, EMAIL(), read_email);
  out = sub(out, URL(), read_url);
  out = sub(out, STANDALONE_DOMAIN(), read_standalone_domain);
  out = sub(out, HASHTAG(), read_hashtag);
  return sub(out, HANDLE(), read_handle);
}

std::string normalize_ip_addresses(std::string_view text) {
  std::string out = sub(text, CISCO_MAC(), read_mac);
  out = sub(out, MAC(), read_mac);
  out = sub_ctx(out, IPV4(), read_ipv4);
  out = sub(out, BRACKETED_IPV6_PORT(), read_bracketed_ipv6_port);
  out = sub(out, BRACKETED_IPV6(), read_bracketed_ipv6);
  return sub(out, IPV6(), read_ipv6);
}

}  // namespace kestrin
