// The guess of the player's country from the device language: a two-letter country code, or
// "Null" for a language it does not know. A fixed table; the country lookup and the language
// choice at the first start both use it.
#pragma once

#include <string_view>

namespace vt {

class CountryCodes {
 public:
  // The game's word for a missing value.
  static constexpr std::string_view kNull = "Null";

  // deviceLanguage is the device's name of its language ("French", "Chinese (traditional)").
  static std::string_view ToCountryCode(std::string_view deviceLanguage);
};

}  // namespace vt
