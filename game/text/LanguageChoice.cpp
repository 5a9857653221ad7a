/*
 * Picks the text language from the device's language or the stored code, and supplies the
 * placeholder name for a player without one.
 */
#include "game/text/LanguageChoice.h"

#include "game/online/CountryCodes.h"

namespace vt {

namespace {

// Entries follow LanguageTable's order, so a new language needs its name at the matching position.
constexpr std::string_view kNoName[LanguageTable::kCount] = {
    "No name", "Без имени", "Sans nom",  "Kein Name", "Sin nombre", "Sem nome",
    "بلا اسم", "名前なし",  "이름 없음", "无名",      "Không tên",
};

}  // namespace

bool LanguageChoice::Supported(int index) {
  return index >= 0 && index < LanguageTable::kCount && listSupport[size_t(index)];
}

LanguageChoice::Result LanguageChoice::Choose(int32_t autoCheckLang, std::string_view deviceLanguage,
                                              std::string_view storedCode, int32_t currentIndex) {
  Result r;
  r.autoCheckLang = autoCheckLang;
  r.indexLanguage = currentIndex;
  if (autoCheckLang == 1) {
    int index = LanguageTable::IndexOfCode(CountryCodes::ToCountryCode(deviceLanguage));
    if (Supported(index)) {
      r.indexLanguage = index;
      r.autoCheckLang = 0;
      r.fromDevice = true;
      return r;
    }
  }
  // Also reached when the device language is not supported; autoCheckLang then stays 1, so a later
  // call with it tries the device again.
  int index = LanguageTable::IndexOfCode(storedCode.empty() ? kDefaultCode : storedCode);
  // An unknown stored code falls back to the first language.
  if (index < 0) index = 0;
  if (Supported(index)) r.indexLanguage = index;
  if (r.indexLanguage < 0) r.indexLanguage = 0;
  return r;
}

std::string_view LanguageChoice::NoName(int index) {
  return kNoName[Supported(index) ? size_t(index) : size_t(LanguageTable::kEnglish)];
}

}  // namespace vt
