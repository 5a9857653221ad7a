/*
 * Decodes and encodes UTF-8 and sorts code points into the classes that wrapping and shaping ask
 * about. ValidLength is the one judge of what is well formed, and Next relies on it before it
 * assembles bits. The mark and direction tests read HarfBuzz's default Unicode tables, while the
 * space and line-break tests use fixed ranges and lists. Nothing is kept between calls.
 */
#include "engine/text/Unicode.h"

#include <hb.h>

#include <algorithm>
#include <iterator>

namespace vt {

size_t Unicode::ValidLength(std::string_view s, size_t i) {
  if (i >= s.size()) return 0;
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  if (c < 0x80) return 1;
  size_t n;
  char32_t cp;
  // C0 and C1 are left out because they could only start overlong two-byte forms, which is why the
  // overlong test below covers lengths 3 and 4 alone.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2, cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3, cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4, cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and values past the last plane are not characters.
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
  // ED A0 80, for instance, decodes to 0xD800 and is refused.
  if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
  return n;
}

char32_t Unicode::Next(std::string_view s, size_t& i) {
  size_t n = ValidLength(s, i);
  if (n == 0) {
    ++i;
    return kReplacement;
  }
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The lead byte's length bits are masked off; for C3 A9 that leaves 3, and (3 << 6) | 0x29 gives
  // 0xE9.
  char32_t cp = n == 1 ? c : (n == 2 ? c & 0x1F : (n == 3 ? c & 0x0F : c & 0x07));
  for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += n;
  return cp;
}

void Unicode::Append(std::string& out, char32_t cp) {
  // Replacing first keeps the appended bytes well formed for any input; the replacement goes out
  // as EF BF BD.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(char(cp));
  } else if (cp < 0x800) {
    out.push_back(char(0xC0 | (cp >> 6)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(char(0xE0 | (cp >> 12)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (cp >> 18)));
    out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  }
}

bool Unicode::IsSpace(char32_t cp) {
  // U+2007 is skipped between the ranges because it is a no-break space. A newline gives false
  // too.
  return cp == ' ' || cp == '\t' || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x2006) ||
         (cp >= 0x2008 && cp <= 0x200A) || cp == 0x205F || cp == 0x3000;
}

bool Unicode::IsMark(char32_t cp) {
  // Joiners are format characters, so the category test below would miss them.
  if (cp == 0x200C || cp == 0x200D) return true;  // joiners
  switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), cp)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
      return true;
    default:
      return false;
  }
}

// Closing punctuation such as U+3002 passes as well, so whether a line may break before a
// character also depends on NoBreakBefore.
bool Unicode::IsWideBreakable(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x2FFF) ||  // radicals
         (cp >= 0x3040 && cp <= 0x30FF) ||  // hiragana, katakana
         (cp >= 0x3100 && cp <= 0x31FF) ||  // bopomofo, Hangul compatibility, kana extensions
         (cp >= 0x3400 && cp <= 0x4DBF) ||  // Han extension A
         (cp >= 0x4E00 && cp <= 0x9FFF) ||  // Han
         (cp >= 0xAC00 && cp <= 0xD7AF) ||  // Hangul syllables
         (cp >= 0x1100 && cp <= 0x11FF) ||  // Hangul jamo
         (cp >= 0xF900 && cp <= 0xFAFF) ||  // Han compatibility
         (cp >= 0xFF01 && cp <= 0xFF60) ||  // full-width forms
         (cp >= 0x3000 && cp <= 0x303F) ||  // CJK punctuation
         (cp >= 0x20000 && cp <= 0x3FFFF);  // Han supplementary planes
}

bool Unicode::NoBreakBefore(char32_t cp) {
  static constexpr char32_t kClosers[] = {
      '.',   ',',   '!',   '?',   ':',   ';',   ')',   ']',   '}',   U'、', U'。',
      U'」', U'』', U'】', U'ー', U'！', U'）', U'，', U'．', U'：', U'；', U'？',
      U'ぁ', U'ぃ', U'ぅ', U'ぇ', U'ぉ', U'っ', U'ゃ', U'ゅ', U'ょ',  // small kana
      U'ァ', U'ィ', U'ゥ', U'ェ', U'ォ', U'ッ', U'ャ', U'ュ', U'ョ',
  };
  return std::find(std::begin(kClosers), std::end(kClosers), cp) != std::end(kClosers);
}

bool Unicode::NeedsBidi(char32_t cp) {
  // The first right-to-left block, Hebrew, starts at 0x0590, so Latin, Greek and Cyrillic skip the
  // script lookup.
  if (cp < 0x0590) return false;
  // Controls such as U+202E belong to no right-to-left script, so the script test below would miss
  // them.
  if (cp == 0x061C || cp == 0x200F || cp == 0x202B || cp == 0x202E || cp == 0x2067) return true;
  return hb_script_get_horizontal_direction(hb_unicode_script(hb_unicode_funcs_get_default(), cp)) ==
         HB_DIRECTION_RTL;
}

int Unicode::StrongDirection(char32_t cp) {
  hb_unicode_funcs_t* f = hb_unicode_funcs_get_default();
  // Only letters count. HarfBuzz gives the Common script a left-to-right direction, so without
  // this gate a leading digit or full stop would decide a paragraph.
  switch (hb_unicode_general_category(f, cp)) {
    case HB_UNICODE_GENERAL_CATEGORY_LOWERCASE_LETTER:
    case HB_UNICODE_GENERAL_CATEGORY_UPPERCASE_LETTER:
    case HB_UNICODE_GENERAL_CATEGORY_TITLECASE_LETTER:
    case HB_UNICODE_GENERAL_CATEGORY_MODIFIER_LETTER:
    case HB_UNICODE_GENERAL_CATEGORY_OTHER_LETTER:
      break;
    default:
      return 0;
  }
  switch (hb_script_get_horizontal_direction(hb_unicode_script(f, cp))) {
    case HB_DIRECTION_RTL:
      return -1;
    case HB_DIRECTION_LTR:
      return 1;
    default:
      return 0;
  }
}

}  // namespace vt
