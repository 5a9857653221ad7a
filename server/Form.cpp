/*
 * Turns a request body into a map of decoded names and values. Parse splits on "&" and "=" before
 * Decode resolves the escapes, so an escaped separator stays part of its value. Decode runs IsUtf8
 * on the finished bytes, because one character may arrive as several escapes.
 */
#include "server/Form.h"

#include <cstdint>

namespace vt::server {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> Decode(std::string_view text, size_t maxBytes) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // Two more characters must follow: "%41" gives 4 * 16 + 1 = 65, an "A", while "%4" is
      // refused.
      if (i + 2 >= text.size()) return std::nullopt;
      int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += c;
    }
    // The cap applies to decoded bytes, so "%41" counts as one.
    if (out.size() > maxBytes) return std::nullopt;
  }
  if (!IsUtf8(out)) return std::nullopt;
  return out;
}

}  // namespace

bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == 0) return false;
    size_t extra;
    uint32_t code;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, code = c & 0x07;
    } else {
      return false;
    }
    if (i + extra >= text.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and code points past the last plane are not text.
    static constexpr uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    // C0 80 decodes to 0, below the two-byte minimum of 0x80, and is refused; C3 A9 gives 0xE9 and
    // passes.
    if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

std::optional<Form> Form::Parse(std::string_view body, size_t maxValueBytes) {
  Form form;
  size_t start = 0;
  // After a trailing "&" start equals the size, so the loop sees one last empty pair and stops.
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    std::string_view pair = body.substr(start, end - start);
    start = end + 1;
    if (pair.empty()) {
      if (end == body.size()) break;
      continue;
    }
    size_t eq = pair.find('=');
    auto name = Decode(pair.substr(0, eq), 64);
    // A name without "=" gets an empty value.
    auto value =
        Decode(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1), maxValueBytes);
    if (!name || !value || name->empty()) return std::nullopt;
    if (form.fields_.size() >= kMaxFields) return std::nullopt;
    if (!form.fields_.emplace(std::move(*name), std::move(*value)).second) return std::nullopt;
  }
  return form;
}

const std::string* Form::Get(std::string_view name) const {
  // The pointer handed out refers into the map, so the form must outlive its use.
  auto it = fields_.find(name);
  return it == fields_.end() ? nullptr : &it->second;
}

}  // namespace vt::server
