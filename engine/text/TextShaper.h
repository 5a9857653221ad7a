// Turns a line of UTF-8 into positioned glyphs in visual order (bidirectional, joined, marks placed),
// with a fallback face per character. Owned by a layouter or a test; keeps its buffers between calls.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/RichText.h"

struct hb_buffer_t;

namespace vt {

enum class TextDirection : uint8_t { Auto, LeftToRight, RightToLeft };

struct ShapedGlyph {
  uint32_t glyph = 0;     // index in its face; 0 is the face's missing-glyph box
  FaceId face = kNoFace;  // may be a fallback of the face asked for
  int size = 0;           // pixels
  float x = 0, y = 0;     // pen position plus offset from the line start; y down from the baseline
  float advance = 0;
  uint32_t cluster = 0;  // byte offset, in the text given, of the first character it draws
  Color color;
};

struct ShapeRequest {
  std::string_view text;  // whole paragraph; clusters are offsets into it
  size_t begin = 0;       // the range to shape
  size_t end = std::string_view::npos;
  std::span<const TextSpan> spans;  // styles over text; empty: the base style throughout
  FaceId face = kNoFace;            // base face; bold spans use its bold partner
  int size = 24;                    // base pixel size
  Color color;                      // base colour, when there are no spans
  TextDirection direction = TextDirection::Auto;
  const char* language = nullptr;  // BCP 47 tag, picks local glyph forms
};

class TextShaper {
 public:
  // Distinct face-and-size pairs within one line; further ones reuse the first.
  static constexpr int kMaxFacesPerLine = 16;

  explicit TextShaper(FontLibrary& fonts);
  ~TextShaper();
  TextShaper(const TextShaper&) = delete;
  TextShaper& operator=(const TextShaper&) = delete;

  // Shapes text[begin, end) into out (cleared first); returns the line's advance in pixels.
  // A bad face or an empty range gives no glyphs and 0.
  float Shape(const ShapeRequest& request, std::vector<ShapedGlyph>& out);
  float Shape(std::string_view text, FaceId face, int size, std::vector<ShapedGlyph>& out,
              TextDirection direction = TextDirection::Auto);

  // The direction of the first strong letter; left to right when there is none.
  static TextDirection DetectDirection(std::string_view text);
  // The paragraph direction the last Shape used.
  TextDirection lastDirection() const { return last_; }

  // Lines without right-to-left text skip the bidirectional engine (which reloads the font tables
  // on every call) and go straight to the shaper on cached fonts. On: every line takes the
  // bidirectional engine, for comparing the two.
  void SetAlwaysBidi(bool on) { alwaysBidi_ = on; }

  FontLibrary& fonts() { return fonts_; }

 private:
  struct Range {
    uint32_t begin, end;  // bytes of clean_
    FaceId face;
    int size;
  };
  struct Used {
    FaceId face;
    int size;
    FT_FaceRec_* ft;
  };

  const Used* Resolve(FaceId face, int size);
  float ShapeBidi(const ShapeRequest& r, size_t begin, std::vector<ShapedGlyph>& out);
  float ShapeDirect(const ShapeRequest& r, size_t begin, std::vector<ShapedGlyph>& out);
  void ShapeRun(const ShapeRequest& r, size_t begin, const Used& face, uint32_t from, uint32_t to, int script,
                float& pen, std::vector<ShapedGlyph>& out);
  Color ColorAt(const ShapeRequest& r, uint32_t cluster) const;

  FontLibrary& fonts_;
  hb_buffer_t* buffer_;
  std::string clean_;
  std::vector<Range> ranges_;
  Used used_[kMaxFacesPerLine];
  int usedCount_ = 0;
  TextDirection last_ = TextDirection::LeftToRight;
  bool alwaysBidi_ = false;
};

}  // namespace vt
