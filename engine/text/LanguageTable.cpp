/*
 * Holds the fixed language table and answers lookups by index or code. Rows must stay in order,
 * because a row's position is the index callers store.
 */
#include "engine/text/LanguageTable.h"

namespace vt {

namespace {

// Vietnamese shares the Latin faces: Noto Sans carries the stacked tone marks it needs.
constexpr LanguageInfo kLanguages[LanguageTable::kCount] = {
    {"EN", "English", "en", "Noto Sans"},       {"RU", "Русский", "ru", "Noto Sans"},
    {"FR", "Français", "fr", "Noto Sans"},      {"DE", "Deutsche", "de", "Noto Sans"},
    {"ES", "Español", "es", "Noto Sans"},       {"PT", "Português", "pt", "Noto Sans"},
    {"SA", "عربى", "ar", "Noto Sans Arabic"},   {"JP", "日本語", "ja", "Noto Sans CJK JP"},
    {"KR", "한국어", "ko", "Noto Sans CJK KR"}, {"CN", "中文", "zh-cn", "Noto Sans CJK SC"},
    {"VN", "Tiếng Việt", "vi", "Noto Sans"},
};

}  // namespace

std::span<const LanguageInfo> LanguageTable::All() { return kLanguages; }

const LanguageInfo& LanguageTable::Get(int index) {
  // Negative indices and those from kCount up fall back to the English row.
  return index >= 0 && index < kCount ? kLanguages[index] : kLanguages[kEnglish];
}

// The match is case-sensitive: "EN" gives 0, while "en" gives -1.
int LanguageTable::IndexOfCode(std::string_view code) {
  for (int i = 0; i < kCount; ++i) {
    if (code == kLanguages[i].code) return i;
  }
  return -1;
}

}  // namespace vt
