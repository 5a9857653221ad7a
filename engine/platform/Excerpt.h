// Quotes a bad value for a one-line error: control characters and broken UTF-8 escaped, long
// values cut. Stateless; the flag parsers use it so a hostile argument cannot garble the terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vt {

// "\"abc\"", or "\"abcdef...\" (300 bytes)" when longer than maxChars characters.
std::string Excerpt(std::string_view text, size_t maxChars = 32);

}  // namespace vt
