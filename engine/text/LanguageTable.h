// The game's eleven text languages in their fixed order (the order is the stored language index),
// with the code, the name each shows for itself and the font family covering its script. Static data.
#pragma once

#include <span>
#include <string_view>

namespace vt {

struct LanguageInfo {
  const char* code;    // short code kept in the preferences: "EN", "RU", ...
  const char* name;    // the language's own name, written in it
  const char* tag;     // BCP 47 tag for shaping and for font matching
  const char* family;  // font family whose faces cover the script
};

class LanguageTable {
 public:
  static constexpr int kCount = 11;
  static constexpr int kEnglish = 0;

  static std::span<const LanguageInfo> All();
  // Out-of-range indices give English, so a bad stored index still shows text.
  static const LanguageInfo& Get(int index);
  // Position of an exact code, or -1 when it is not listed.
  static int IndexOfCode(std::string_view code);
};

}  // namespace vt
