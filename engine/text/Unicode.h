// UTF-8 decoding and the few character classes that text layout needs (breaks, marks, direction).
// Stateless helpers; nobody owns them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vt {

class Unicode {
 public:
  static constexpr char32_t kReplacement = 0xFFFD;

  // Decodes the code point starting at s[i] and moves i past it. A malformed or cut-off sequence
  // gives kReplacement and moves one byte, so every byte is consumed exactly once.
  static char32_t Next(std::string_view s, size_t& i);
  // Length in bytes of a well-formed sequence at s[i], or 0 when it is malformed.
  static size_t ValidLength(std::string_view s, size_t i);
  static void Append(std::string& out, char32_t cp);

  static bool IsSpace(char32_t cp);  // a place where words may wrap (not no-break spaces)
  // Combining marks, joiners and variation selectors: they belong to the character before them.
  static bool IsMark(char32_t cp);
  // Han, kana and Hangul: a line may break before or after any of them.
  static bool IsWideBreakable(char32_t cp);
  // Closing punctuation that must not begin a line (full stops, commas, closing brackets).
  static bool NoBreakBefore(char32_t cp);
  // Characters that only the bidirectional algorithm places right: right-to-left scripts
  // (letters, their marks and digits) and the explicit direction controls.
  static bool NeedsBidi(char32_t cp);
  // +1 for a strong left-to-right letter, -1 for a strong right-to-left one, 0 otherwise.
  static int StrongDirection(char32_t cp);
};

}  // namespace vt
