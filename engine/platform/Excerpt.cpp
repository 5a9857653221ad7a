#include "engine/platform/Excerpt.h"

#include <cstdio>

namespace vt {

namespace {

// Length of the well-formed UTF-8 sequence at s[i], or 0 when the bytes there are not one.
size_t Utf8Length(std::string_view s, size_t i) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  size_t n = c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3 : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((b(i + k) & 0xc0) != 0x80) return 0;
  // Overlong forms, surrogates and values past U+10FFFF.
  if (c == 0xe0 && b(i + 1) < 0xa0) return 0;
  if (c == 0xed && b(i + 1) > 0x9f) return 0;
  if (c == 0xf0 && b(i + 1) < 0x90) return 0;
  if (c == 0xf4 && b(i + 1) > 0x8f) return 0;
  return n;
}

char32_t Decode(std::string_view s) {
  char32_t cp = static_cast<unsigned char>(s[0]) & (0x7f >> s.size());
  for (size_t k = 1; k < s.size(); ++k) cp = cp << 6 | (static_cast<unsigned char>(s[k]) & 0x3f);
  return cp;
}

// Characters that move or hide the text around them: C1 controls, line separators, bidi controls.
bool Invisible(char32_t cp) {
  return (cp >= 0x80 && cp <= 0x9f) || cp == 0x2028 || cp == 0x2029 || (cp >= 0x202a && cp <= 0x202e) ||
         (cp >= 0x2066 && cp <= 0x2069) || cp == 0x200e || cp == 0x200f || cp == 0xfeff;
}

}  // namespace

std::string Excerpt(std::string_view text, size_t maxChars) {
  std::string out = "\"";
  size_t chars = 0, i = 0;
  for (; i < text.size() && chars < maxChars; ++chars) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f) {
      if (c == '"' || c == '\\') out += '\\';
      out += char(c);
      ++i;
    } else if (size_t n = c >= 0x80 ? Utf8Length(text, i) : 0; n > 0) {
      char32_t cp = Decode(text.substr(i, n));
      if (Invisible(cp)) {
        char u[16];
        std::snprintf(u, sizeof u, "\\u%04x", unsigned(cp));
        out += u;
      } else {
        out.append(text.substr(i, n));
      }
      i += n;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
      ++i;
    }
  }
  out += '"';
  if (i < text.size())
    out.insert(out.size() - 1, "...").append(" (" + std::to_string(text.size()) + " bytes)");
  return out;
}

}  // namespace vt
