/*
 * Finds font files, gives each loaded face a small id and keeps a limited cache of faces opened at
 * particular pixel sizes for drawing and shaping. Every id is an index into the face list, which
 * only grows until the library is destroyed. Language fonts can be loaded on a background thread,
 * so the public loading calls and the sized lookups go through Settle first. The variants ending
 * in Now leave it out, because the loader thread itself runs them.
 */
#include "engine/text/FontLibrary.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>

#include <algorithm>

namespace vt {

FontLibrary::FontLibrary() {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) == 0) ft_ = lib;
  // Until the language fonts are loaded, or where none is found, LanguageFace gives kNoFace.
  for (auto& pair : languageFaces_) pair[0] = pair[1] = kNoFace;
  faces_.reserve(32);
  // Reserved to its limit, so adding an entry does not move the others.
  sized_.reserve(kMaxSizedFaces);
}

FontLibrary::~FontLibrary() {
  // The loader thread works on faces_ and the library handles, so it must be done before they are
  // released. Sized and base faces are then closed before the FreeType library they came from.
  Settle();
  for (auto& s : sized_) Close(s);
  for (auto& f : faces_) FT_Done_Face(f.base);
  if (ft_) FT_Done_FreeType(ft_);
  if (fc_) FcConfigDestroy(fc_);
}

int FontLibrary::ClampSize(int pixelSize) { return std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize); }

// Opens a new face that the caller must close with FT_Done_Face. Bitmap-only fonts and fonts
// without a Unicode character map are refused, since sizes and characters are looked up freely
// later.
FT_FaceRec_* FontLibrary::Open(const std::string& path, int index) const {
  if (!ft_ || index < 0) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(ft_, path.c_str(), index, &face) != 0) return nullptr;
  if (!FT_IS_SCALABLE(face) || FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  return face;
}

FaceId FontLibrary::AddFile(const std::string& path, int index) {
  Settle();
  return AddFileNow(path, index);
}

FaceId FontLibrary::AddFileNow(const std::string& path, int index) {
  for (size_t i = 0; i < faces_.size(); ++i) {
    // The same file and index give the same id, so several languages can share one face.
    if (faces_[i].path == path && faces_[i].index == index) return FaceId(i);
  }
  if (faces_.size() >= size_t(kMaxFaces)) return kNoFace;
  FT_Face base = Open(path, index);
  if (!base) return kNoFace;
  Face f;
  f.path = path;
  f.index = index;
  // FreeType leaves the family name null when the font has none.
  f.family = base->family_name ? base->family_name : "";
  f.bold = (base->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  f.base = base;
  FaceId id = FaceId(faces_.size());
  // Pair regular and bold faces of one family, so <b> can switch between them.
  for (auto& other : faces_) {
    // Works in either order of loading: a regular face at 3 gets boldFace 5 when the bold one
    // arrives as 5; if the bold one is already at 3, the regular one arriving as 5 takes 3. The
    // first bold found is kept.
    if (other.family != f.family || other.bold == f.bold) continue;
    if (f.bold && other.boldFace == kNoFace) other.boldFace = id;
    if (!f.bold && f.boldFace == kNoFace) f.boldFace = FaceId(&other - faces_.data());
  }
  faces_.push_back(std::move(f));
  return id;
}

FaceId FontLibrary::FindSystemFont(std::string_view family, std::string_view language, bool bold) {
  Settle();
  return FindSystemFontNow(family, language, bold);
}

FaceId FontLibrary::FindSystemFontNow(std::string_view family, std::string_view language, bool bold) {
  if (!ft_) return kNoFace;
  if (!fc_) fc_ = FcInitLoadConfigAndFonts();
  if (!fc_) return kNoFace;
  FcPattern* pattern = FcPatternCreate();
  // Fontconfig needs terminated strings, which a string_view does not promise.
  std::string familyZ(family), languageZ(language);
  if (!familyZ.empty())
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyZ.c_str()));
  if (!languageZ.empty())
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(languageZ.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Both substitutions must come before the match, which relies on the rules and defaults they
  // fill in.
  FcConfigSubstitute(fc_, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // Gives the closest font installed, which may be of another family or weight than asked for.
  FcPattern* match = FcFontMatch(fc_, pattern, &result);
  FaceId id = kNoFace;
  if (match) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      // The file name belongs to the match, so it is used before the match is destroyed.
      id = AddFileNow(reinterpret_cast<const char*>(file), index);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return id;
}

void FontLibrary::LoadLanguageFontsInBackground() {
  Settle();
  // Assigning over a thread that is still joinable ends the program, so an earlier load has to be
  // joined by this point.
  loader_ = std::thread([this] { LoadLanguageFontsNow(); });
}

int FontLibrary::LoadLanguageFonts() {
  Settle();
  return LoadLanguageFontsNow();
}

int FontLibrary::LoadLanguageFontsNow() {
  int complete = 0;
  for (int i = 0; i < LanguageTable::kCount; ++i) {
    const LanguageInfo& lang = LanguageTable::Get(i);
    FaceId title = FindSystemFontNow(lang.family, lang.tag, true);
    FaceId body = FindSystemFontNow(lang.family, lang.tag, false);
    // Title is the bold face and body the regular one; if one is missing, the other stands in for
    // both. Only languages with both count as complete.
    languageFaces_[i][0] = title != kNoFace ? title : body;
    languageFaces_[i][1] = body != kNoFace ? body : title;
    if (title != kNoFace && body != kNoFace) ++complete;
  }
  return complete;
}

FaceId FontLibrary::LanguageFace(int language, FontRole role) const {
  Settle();
  // An index outside the table is treated as English.
  if (language < 0 || language >= LanguageTable::kCount) language = LanguageTable::kEnglish;
  return languageFaces_[language][role == FontRole::Title ? 0 : 1];
}

const std::string& FontLibrary::familyName(FaceId f) const {
  static const std::string kNone;
  return valid(f) ? faces_[size_t(f)].family : kNone;
}

FaceId FontLibrary::BoldOf(FaceId f) const {
  if (!valid(f)) return f;
  const Face& face = faces_[size_t(f)];
  return face.bold || face.boldFace == kNoFace ? f : face.boldFace;
}

bool FontLibrary::HasChar(FaceId f, char32_t cp) const {
  // Glyph index 0 is FreeType's answer for a character the font lacks.
  return valid(f) && FT_Get_Char_Index(faces_[size_t(f)].base, FT_ULong(cp)) != 0;
}

FaceId FontLibrary::FaceFor(FaceId primary, char32_t cp) const {
  if (!valid(primary) || HasChar(primary, cp)) return primary;
  bool bold = faces_[size_t(primary)].bold;
  for (int pass = 0; pass < 2; ++pass) {
    for (FaceId f = 0; f < faceCount(); ++f) {
      // The first pass takes only faces as bold as the primary, the second only the others, each
      // in id order. If none has the character, the primary is returned.
      if (f == primary || (faces_[size_t(f)].bold == bold) != (pass == 0)) continue;
      if (HasChar(f, cp)) return f;
    }
  }
  return primary;
}

void FontLibrary::Close(SizedFace& s) {
  if (s.hb) hb_font_destroy(s.hb);
  FT_Done_Face(s.ft);
  s.hb = nullptr;
  s.ft = nullptr;
}

// Looks up a face at a size, opening it at need and replacing the least recently used entry when
// the cache is full. Pointers from Sized and Shaping therefore stay good only until their entry is
// replaced, and should not be kept for long.
FontLibrary::SizedFace* FontLibrary::Find(FaceId f, int pixelSize) {
  Settle();
  if (!valid(f)) return nullptr;
  // Clamped before the lookup, so all sizes beyond a limit share one entry.
  int size = ClampSize(pixelSize);
  ++useClock_;
  for (auto& s : sized_) {
    if (s.face == f && s.size == size) {
      s.lastUse = useClock_;
      return &s;
    }
  }
  // Each size gets its own FreeType face because the pixel size is part of the face's state.
  // Opening comes before the eviction, so a failure leaves the cache as it was.
  FT_Face ft = Open(faces_[size_t(f)].path, faces_[size_t(f)].index);
  if (!ft) return nullptr;
  if (FT_Set_Pixel_Sizes(ft, 0, FT_UInt(size)) != 0) {
    FT_Done_Face(ft);
    return nullptr;
  }
  SizedFace fresh{f, size, ft, nullptr, useClock_};
  if (int(sized_.size()) < kMaxSizedFaces) {
    sized_.push_back(fresh);
    return &sized_.back();
  }
  auto oldest = std::min_element(sized_.begin(), sized_.end(), [](const SizedFace& a, const SizedFace& b) {
    return a.lastUse < b.lastUse;
  });
  Close(*oldest);
  *oldest = fresh;
  return &*oldest;
}

FT_FaceRec_* FontLibrary::Sized(FaceId f, int pixelSize) {
  SizedFace* s = Find(f, pixelSize);
  return s ? s->ft : nullptr;
}

hb_font_t* FontLibrary::Shaping(FaceId f, int pixelSize) {
  SizedFace* s = Find(f, pixelSize);
  if (!s) return nullptr;
  // Made at the first request for shaping, so sizes that are only drawn do without it. The entry
  // owns it and Close destroys it.
  if (!s->hb) s->hb = hb_ft_font_create_referenced(s->ft);
  return s->hb;
}

FontMetrics FontLibrary::Metrics(FaceId f, int pixelSize) {
  FT_Face ft = Sized(f, pixelSize);
  if (!ft) return {};
  const FT_Size_Metrics& m = ft->size->metrics;
  // FreeType counts in 64ths of a pixel, so an ascender of 1184 is 18.5. Its descender is negative
  // below the baseline and is turned round: -320 becomes 5.
  return {float(m.ascender) / 64.0f, float(-m.descender) / 64.0f, float(m.height) / 64.0f};
}

}  // namespace vt
