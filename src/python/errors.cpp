#include "python/errors.hpp"

#include <utf8proc.h>

#include <cstring>

#include "python/py.hpp"

namespace bindings {

namespace {

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool is_private_use(char32_t c) {
  return (c >= 0xE000 && c <= 0xF8FF) || (c >= 0xF0000 && c <= 0xFFFFD) || (c >= 0x100000 && c <= 0x10FFFD);
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The grapheme-break class Extend is Grapheme_Extend plus the emoji skin-tone
// modifiers, which are visible.
bool is_grapheme_extend(char32_t c, const utf8proc_property_t& property) {
  return property.boundclass == UTF8PROC_BOUNDCLASS_EXTEND && !(c >= 0x1F3FB && c <= 0x1F3FF);
}

bool shown_as_code_point(char32_t c) {
  if (c == U' ') return false;
  if (is_control(c) || is_private_use(c) || is_white_space(c)) return true;
  const utf8proc_property_t& property = *utf8proc_get_property(static_cast<utf8proc_int32_t>(c));
  auto category = static_cast<utf8proc_category_t>(property.category);
  return category == UTF8PROC_CATEGORY_CF || category == UTF8PROC_CATEGORY_CN || property.ignorable ||
         is_grapheme_extend(c, property);
}

void append_code_point(std::string& out, char32_t c) {
  static constexpr char HEX[] = "0123456789abcdef";
  out += "\\u{";
  int shift = 20;
  while (shift > 0 && (c >> shift) == 0) shift -= 4;
  for (; shift >= 0; shift -= 4) out += HEX[(c >> shift) & 0xF];
  out += '}';
}

}  // namespace

std::string quoted(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(s.data());
  std::size_t pos = 0;
  while (pos < s.size()) {
    utf8proc_int32_t c = 0;
    utf8proc_ssize_t length = utf8proc_iterate(bytes + pos, static_cast<utf8proc_ssize_t>(s.size() - pos), &c);
    if (length <= 0) {  // not UTF-8: show the byte's value rather than lose it
      append_code_point(out, static_cast<unsigned char>(s[pos++]));
      continue;
    }
    switch (c) {
      case 0: out += "\\0"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      default:
        if (shown_as_code_point(static_cast<char32_t>(c)))
          append_code_point(out, static_cast<char32_t>(c));
        else
          out.append(s.substr(pos, static_cast<std::size_t>(length)));
    }
    pos += static_cast<std::size_t>(length);
  }
  out += '"';
  return out;
}

namespace {

[[noreturn]] void raise_message(PyObject* type, const std::string& message) {
  Ref text = to_str(message);
  PyErr_SetObject(type, text.get());
  throw PythonError{};
}

}  // namespace

void raise_invalid_choice(std::string_view label, std::string_view value, std::string_view choices) {
  std::string message = "invalid ";
  message.append(label).append(" ").append(quoted(value)).append("; expected one of: ").append(choices);
  raise_message(PyExc_ValueError, message);
}

std::string os_error_text(int error_number) {
  char buffer[256];
  const char* description = strerror_r(error_number, buffer, sizeof buffer);  // the GNU variant
  return std::string(description) + " (os error " + std::to_string(error_number) + ")";
}

void raise_os_error(std::string_view message) {
  // A one-argument OSError: errno, strerror and filename stay None.
  raise_message(PyExc_OSError, std::string(message));
}

void raise_vocabulary_error(std::size_t line, std::string_view message) {
  std::string text = line == 0 ? "vocabulary file " : "vocabulary line " + std::to_string(line) + ": ";
  raise_message(PyExc_ValueError, text.append(message));
}

}  // namespace bindings
