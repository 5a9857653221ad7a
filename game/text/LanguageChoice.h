// Which text language a start uses: the device's own when it is one of the game's and the
// automatic check is on, else the stored choice. Stateless; the start-up load calls it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/text/LanguageTable.h"

namespace vt {

class LanguageChoice {
 public:
  // Per language (LanguageTable's order): offered and chosen only when true.
  static constexpr std::array<bool, LanguageTable::kCount> listSupport = {true, true, true, true, true, true,
                                                                          true, true, true, true, true};
  // The code the store falls back on when no language was ever stored.
  static constexpr std::string_view kDefaultCode = "EN";

  struct Result {
    int32_t indexLanguage = 0;
    int32_t autoCheckLang = 1;
    // The device language was taken: the check is off and both it and the settings must be stored.
    bool fromDevice = false;
  };

  // autoCheckLang: the stored check (1 tries the device language). deviceLanguage: the device's
  // name of its language. storedCode: the stored choice, "" when none. currentIndex is kept when
  // the stored choice is not supported.
  static Result Choose(int32_t autoCheckLang, std::string_view deviceLanguage, std::string_view storedCode,
                       int32_t currentIndex);

  // Whether index names a supported language.
  static bool Supported(int index);

  // The name shown for a player without one, in each language.
  static std::string_view NoName(int index);
};

}  // namespace vt
