#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "game/online/CountryCodes.h"
#include "game/text/LanguageChoice.h"

namespace vt {
namespace {

TEST(CountryCodes, DeviceLanguagesGiveCountryCodes) {
  const std::pair<const char*, const char*> cases[] = {
      {"Russian", "RU"},
      {"English", "US"},
      {"Catalan", "ES"},
      {"Dutch", "BE"},
      {"Chinese (traditional)", "CN"},
      {"Hindi", "Null"},
      {"Unknown", "Null"},
      {"", "Null"},
  };
  for (const auto& [language, code] : cases)
    EXPECT_EQ(CountryCodes::ToCountryCode(language), code) << language;
}

TEST(LanguageChoice, TheFirstStartTakesTheDeviceLanguageWhenTheGameHasIt) {
  struct Case {
    const char* locale;  // as the system gives it
    int index;
    bool fromDevice;
  };
  const Case cases[] = {
      {"fr_FR.UTF-8", 2, true}, {"ca_ES", 4, true},  {"zh_CN", 9, true}, {"zh_TW", 9, true},
      {"zh", 9, true},          {"ar_EG", 6, true},  {"vi", 10, true},   {"en_GB", 0, false},
      {"pl_PL", 0, false},      {"hi_IN", 0, false}, {"C", 0, false},
  };
  for (const Case& c : cases) {
    std::string_view name = Device::LanguageName(Device::ParseLocale(c.locale));
    LanguageChoice::Result r = LanguageChoice::Choose(1, name, "", 0);
    EXPECT_EQ(r.indexLanguage, c.index) << c.locale;
    EXPECT_EQ(r.fromDevice, c.fromDevice) << c.locale;
    EXPECT_EQ(r.autoCheckLang, c.fromDevice ? 0 : 1) << c.locale << ": the check stays on without a match";
  }
}

TEST(LanguageChoice, OtherwiseTheStoredChoiceHolds) {
  struct Case {
    int autoCheck;
    const char* device;
    const char* stored;
    int current, index;
  };
  const Case cases[] = {
      {1, "English", "DE", 0, 3},   // chosen by hand on a device the check cannot match
      {1, "Japanese", "DE", 3, 7},  // a later start on a device that matches switches
      {0, "Japanese", "DE", 0, 3},  // once matched, the device is not asked again
      {0, "French", "", 0, 0},      // nothing stored: English
      {0, "French", "XX", 5, 0},    // a code the game does not list: English
      {0, "French", "en", 5, 0},    // codes are exact
      {0, "French", "VN", -3, 10}, {0, "French", "", -3, 0},
  };
  for (const Case& c : cases) {
    LanguageChoice::Result r = LanguageChoice::Choose(c.autoCheck, c.device, c.stored, c.current);
    EXPECT_EQ(r.indexLanguage, c.index) << c.device << " / " << c.stored;
    EXPECT_FALSE(r.fromDevice && c.autoCheck == 0);
  }
}

}  // namespace
}  // namespace vt
