// Lays tagged text out in a box: strips tags, wraps, aligns, shapes each line and makes atlas quads.
// Owned by the UI next to its GlyphAtlas; callers keep a TextLayout per label while its inputs hold.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/RichText.h"
#include "engine/text/TextShaper.h"

namespace vt {

enum class HAlign : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Top, Middle, Bottom };

struct TextStyle {
  FaceId face = kNoFace;
  int size = 24;  // pixels
  Color color;
  HAlign align = HAlign::Left;
  VAlign valign = VAlign::Top;
  TextDirection direction = TextDirection::Auto;  // Auto: each paragraph's first strong letter
  float lineSpacing = 1.0f;                       // times the face's own line height
  bool wrap = true;
  bool richText = true;
  const char* language = nullptr;  // BCP 47 tag, e.g. LanguageInfo::tag
};

// One textured rectangle: pixels from the box's top-left, y down; uv in 0..1 of the atlas.
struct GlyphQuad {
  float x = 0, y = 0, w = 0, h = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  Color color;
};

struct TextLine {
  uint32_t begin = 0, end = 0;  // bytes of the plain text (tags stripped)
  float x = 0;                  // left edge in the box
  float baseline = 0;           // from the box top
  float width = 0;
  float height = 0;  // advance to the next line
  TextDirection direction = TextDirection::LeftToRight;
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  std::vector<TextLine> lines;
  float width = 0, height = 0;   // widest line, all lines
  uint32_t atlasGeneration = 0;  // the quads' uv hold while the atlas reports this generation
};

class TextLayouter {
 public:
  TextLayouter(FontLibrary& fonts, GlyphAtlas& atlas);

  // Widest line of the text, tags stripped, without wrapping.
  float MeasureWidth(std::string_view text, FaceId face, int size);
  // Size of the text wrapped to maxWidth (no wrapping when it is 0 or less, or style.wrap is off).
  Vec2 Measure(std::string_view text, const TextStyle& style, float maxWidth);
  // Lays the text out in a box of the given size; a box width of 0 or less means no wrapping and
  // alignment against the widest line. Text taller than the box overflows it; clipping is the
  // caller's. A bad face gives an empty layout.
  void Layout(std::string_view text, const TextStyle& style, float boxWidth, float boxHeight,
              TextLayout& out);

  // The text of the last call with its tags stripped; TextLine ranges index it.
  const std::string& plainText() const { return rich_.text(); }
  TextShaper& shaper() { return shaper_; }

 private:
  struct Placed {
    ShapedGlyph glyph;
    uint32_t line;
  };
  struct Candidate {
    size_t end, resume;
  };

  void Build(std::string_view text, const TextStyle& style, float maxWidth);
  void BreakParagraph(size_t begin, size_t end, const TextStyle& style, float maxWidth);
  void AddLine(size_t begin, size_t end, const TextStyle& style, TextDirection direction,
               const std::vector<ShapedGlyph>& glyphs, float width);
  ShapeRequest Request(size_t begin, size_t end, const TextStyle& style, TextDirection direction) const;
  void EmitQuads(TextLayout& out);

  FontLibrary& fonts_;
  GlyphAtlas& atlas_;
  TextShaper shaper_;
  RichText rich_;
  std::vector<ShapedGlyph> paragraph_, line_;
  std::vector<float> prefix_;
  std::vector<uint8_t> clusterStart_;
  std::vector<Placed> placed_;
  std::vector<TextLine> lines_;
  float widest_ = 0, total_ = 0;
};

}  // namespace vt
