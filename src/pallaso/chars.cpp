#include "pallaso/chars.hpp"

#include "kestrin/text.hpp"

namespace pallaso {

bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }

bool is_word_letter(char32_t c) {
  return is_plain_letter(c) || c == '_' || c == 0x00C5 || c == 0x00E5 || c == 0x011E ||
         c == 0x011F || (c >= 0x0370 && c <= 0x03FF);
}

bool is_word_cp(char32_t c) { return is_word_letter(c) || is_digit(c); }

char32_t lower_char(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0x0410 && c <= 0x042F) || (c >= 0x0391 && c <= 0x03A9)) {
    return c + 0x20;
  }
  switch (c) {
    case 0x00C5: return 0x00E5;  // Å
    case 0x011E: return 0x011F;  // Ğ
    case 0x0404: return 0x0454;  // Є
    case 0x0406: return 0x0456;  // І
    case 0x0407: return 0x0457;  // Ї
    case 0x0490: return 0x0491;  // Ґ
    default: return c;
  }
}

bool is_upper(char32_t c) { return is_word_letter(c) && lower_char(c) != c; }

Cp decode_at(std::string_view s, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) return {pos, pos + 1, lead};
  std::size_t len = 0;
  char32_t ch = 0;
  if ((lead & 0xE0) == 0xC0) {
    len = 2;
    ch = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    len = 3;
    ch = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    len = 4;
    ch = lead & 0x07;
  } else {
    return {pos, pos + 1, 0xFFFD};
  }
  if (pos + len > s.size()) return {pos, pos + 1, 0xFFFD};
  for (std::size_t i = 1; i < len; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) return {pos, pos + 1, 0xFFFD};
    ch = (ch << 6) | (byte(pos + i) & 0x3F);
  }
  return {pos, pos + len, ch};
}

std::vector<Cp> codepoints(std::string_view s) {
  std::vector<Cp> out;
  out.reserve(s.size());
  for (std::size_t pos = 0; pos < s.size();) {
    out.push_back(decode_at(s, pos));
    pos = out.back().end;
  }
  return out;
}

bool is_upper_one(std::string_view s) {
  if (s.empty()) return false;
  const Cp cp = decode_at(s, 0);
  return cp.end == s.size() && is_upper(cp.ch);
}

bool is_lower_alpha(std::string_view s) {
  if (s.empty()) return false;
  for (std::size_t pos = 0; pos < s.size();) {
    const Cp cp = decode_at(s, pos);
    if (!is_word_letter(cp.ch) || is_upper(cp.ch)) return false;
    pos = cp.end;
  }
  return true;
}

std::string lower_ascii_ukrainian(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t pos = 0; pos < s.size();) {
    const Cp cp = decode_at(s, pos);
    const char32_t lower = kestrin::lower_cp(cp.ch);
    if (lower == cp.ch) {
      out.append(s.substr(cp.start, cp.end - cp.start));  // copied as written, malformed bytes too
    } else {
      kestrin::append_cp(out, lower);
    }
    pos = cp.end;
  }
  return out;
}

}  // namespace pallaso
