#include "game/online/CountryCodes.h"

namespace vt {

namespace {

struct Entry {
  std::string_view language;
  std::string_view code;
};

// Dutch is "BE" and English "US" on purpose: those codes name the players' countries, not the
// text languages, so an English device never picks a text language by itself.
constexpr Entry kCodes[] = {
    {"Afrikaans", "ZA"},
    {"Arabic", "SA"},
    {"Basque", "ES"},
    {"Belarusian", "BY"},
    {"Bosnian", "BA"},
    {"Bulgarian", "BG"},
    {"Catalan", "ES"},
    {"Chinese", "CN"},
    {"Chinese (simplified)", "CN"},
    {"Chinese (traditional)", "CN"},
    {"Croatian", "HR"},
    {"Czech", "CZ"},
    {"Danish", "DK"},
    {"Dutch", "BE"},
    {"English", "US"},
    {"Estonian", "EE"},
    {"Faroese", "FO"},
    {"Finnish", "FI"},
    {"French", "FR"},
    {"German", "DE"},
    {"Greek", "GR"},
    {"Hebrew", "IL"},
    {"Hungarian", "HU"},
    {"Icelandic", "IS"},
    {"Indonesian", "ID"},
    {"Italian", "IT"},
    {"Japanese", "JP"},
    {"Korean", "KR"},
    {"Latvian", "LV"},
    {"Lithuanian", "LT"},
    {"Norwegian", "NO"},
    {"Polish", "PL"},
    {"Portuguese", "PT"},
    {"Romanian", "RO"},
    {"Russian", "RU"},
    {"Serbian", "RS"},
    {"Slovak", "SK"},
    {"Slovenian", "SI"},
    {"Spanish", "ES"},
    {"Swedish", "SE"},
    {"Thai", "TH"},
    {"Turkish", "TR"},
    {"Ukrainian", "UA"},
    {"Vietnamese", "VN"},
};

}  // namespace

std::string_view CountryCodes::ToCountryCode(std::string_view deviceLanguage) {
  for (const Entry& e : kCodes)
    if (e.language == deviceLanguage) return e.code;
  return kNull;
}

}  // namespace vt
