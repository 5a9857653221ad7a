// The open fonts: the languages' faces found through fontconfig, one FreeType face per size in use
// and the fallback order. Owned by the app (one for the game); shapers and atlases keep a reference.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/text/LanguageTable.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct _FcConfig;
struct hb_font_t;

namespace vt {

using FaceId = int;
constexpr FaceId kNoFace = -1;

// Title: the bold face of captions, buttons and labels. Body: the regular face of longer notes.
enum class FontRole : uint8_t { Title, Body };

struct FontMetrics {
  float ascender = 0;   // pixels above the baseline
  float descender = 0;  // pixels below the baseline (positive)
  float lineHeight = 0;
};

class FontLibrary {
 public:
  static constexpr int kMinPixelSize = 1;
  static constexpr int kMaxPixelSize = 256;
  static constexpr int kMaxFaces = 1024;
  // Open per-size faces beyond this are closed, least recently used first.
  static constexpr int kMaxSizedFaces = 64;

  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  bool ok() const { return ft_ != nullptr; }

  // Finds both faces of every language of the LanguageTable; returns how many languages got both.
  int LoadLanguageFonts();
  // The same on a thread of its own, so that a game's loading goes on meanwhile: the first call that
  // needs a face (any call below) waits for it to finish.
  void LoadLanguageFontsInBackground();
  // The face of a language and role; a bad language index gives English's. kNoFace before loading.
  FaceId LanguageFace(int language, FontRole role) const;

  // Opens a scalable font file (index: face inside a collection); the same file twice gives the
  // same id. kNoFace when it cannot be opened or has no Unicode map.
  FaceId AddFile(const std::string& path, int index = 0);
  // Asks fontconfig for the closest installed face and opens it.
  FaceId FindSystemFont(std::string_view family, std::string_view language, bool bold);

  int faceCount() const {
    Settle();
    return int(faces_.size());
  }
  bool valid(FaceId f) const { return f >= 0 && f < faceCount(); }
  const std::string& familyName(FaceId f) const;
  bool isBold(FaceId f) const { return valid(f) && faces_[size_t(f)].bold; }  // valid() settles
  // The bold face of the same family when one is open, else the face itself.
  FaceId BoldOf(FaceId f) const;

  bool HasChar(FaceId f, char32_t cp) const;
  // `primary` when it has the character; else the first other face that does, faces of the same
  // weight first (so an English word inside an Arabic line still draws); else `primary`.
  FaceId FaceFor(FaceId primary, char32_t cp) const;

  // The FreeType face of `f` set to a pixel size (clamped to the limits); nullptr for a bad id.
  // Valid until kMaxSizedFaces other sizes have been asked for.
  FT_FaceRec_* Sized(FaceId f, int pixelSize);
  // The HarfBuzz font over Sized(f, pixelSize), made once, so shaping does not reload the tables.
  hb_font_t* Shaping(FaceId f, int pixelSize);
  FontMetrics Metrics(FaceId f, int pixelSize);
  static int ClampSize(int pixelSize);

 private:
  struct Face {
    std::string path;
    int index = 0;
    std::string family;
    bool bold = false;
    FaceId boldFace = kNoFace;
    FT_FaceRec_* base = nullptr;  // unsized, for character lookups
  };
  struct SizedFace {
    FaceId face;
    int size;
    FT_FaceRec_* ft;
    hb_font_t* hb;
    uint64_t lastUse;
  };

  // What the public calls of the same names do, without waiting: the background load uses these.
  int LoadLanguageFontsNow();
  FaceId AddFileNow(const std::string& path, int index);
  FaceId FindSystemFontNow(std::string_view family, std::string_view language, bool bold);
  // Waits for a load in the background, if one runs.
  void Settle() const {
    if (loader_.joinable()) loader_.join();
  }
  SizedFace* Find(FaceId f, int pixelSize);
  static void Close(SizedFace& s);
  FT_FaceRec_* Open(const std::string& path, int index) const;

  FT_LibraryRec_* ft_ = nullptr;
  _FcConfig* fc_ = nullptr;
  std::vector<Face> faces_;
  std::vector<SizedFace> sized_;
  uint64_t useClock_ = 0;
  FaceId languageFaces_[LanguageTable::kCount][2];
  mutable std::thread loader_;  // the load in the background; it alone touches the rest meanwhile
};

}  // namespace vt
