/*
 * Cleans or checks single values from a request before they reach the database or the
 * semicolon-separated replies. The two Clean functions return the text to keep, the others accept
 * or refuse a value as it stands. They work on their arguments alone and share no state.
 */
#include "server/Fields.h"

namespace vt::server {
namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

std::optional<std::string> CleanName(std::string_view name) {
  // The cap counts the raw bytes, tags included, before the clean-up shortens them.
  if (name.size() > kMaxNameBytes) return std::nullopt;
  std::string out;
  bool inTag = false;
  for (char ch : name) {
    auto c = static_cast<unsigned char>(ch);
    if (ch == '<') {
      // An unclosed "<" drops the rest of the name: "Al<b" becomes "Al".
      inTag = true;
      continue;
    }
    if (ch == '>') {
      inTag = false;
      continue;
    }
    if (inTag || ch == ';' || ch == ',' || IsControl(c)) continue;
    out += ch;
  }
  size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return std::string("Null");
  size_t last = out.find_last_not_of(' ');
  // For "  Al " first is 2 and last is 3, so two characters are kept.
  return out.substr(first, last - first + 1);
}

std::optional<std::string> CleanAvatar(std::string_view address) {
  if (address.empty() || address == "Null") return std::string("Null");
  if (address.size() > kMaxAvatarBytes) return std::nullopt;
  size_t scheme = address.starts_with("http://") ? 7 : address.starts_with("https://") ? 8 : 0;
  if (scheme == 0 || address.size() == scheme) return std::nullopt;
  for (char ch : address) {
    auto c = static_cast<unsigned char>(ch);
    if (IsControl(c) || c >= 0x80 || ch == ' ' || ch == ';' || ch == ',' || ch == '"' || ch == '\'' ||
        ch == '<' || ch == '>' || ch == '\\' || ch == '`')
      return std::nullopt;
  }
  return std::string(address);
}

bool IsCountry(std::string_view code) {
  if (code == "Null") return true;
  return code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z';
}

std::optional<int64_t> ParseCount(std::string_view text, int64_t max) {
  // Eighteen digits stay below 10^18, which int64_t holds, so the loop cannot overflow.
  if (text.empty() || text.size() > 18) return std::nullopt;
  int64_t value = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    value = value * 10 + (ch - '0');
  }
  if (value > max) return std::nullopt;
  return value;
}

bool IsDeviceId(std::string_view id) {
  if (id.empty() || id.size() > kMaxDeviceIdBytes || id == "Null") return false;
  for (char ch : id) {
    auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c >= 0x7F) return false;
  }
  return true;
}

}  // namespace vt::server
