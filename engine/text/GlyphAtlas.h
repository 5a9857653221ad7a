// A single-channel (A8) picture of rasterised glyphs, packed in shelves and cached by face, glyph
// and size. Owned by the UI (one per canvas); the renderer uploads its dirty rectangle each frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/text/FontLibrary.h"

namespace vt {

struct AtlasGlyph {
  uint16_t x = 0, y = 0;  // top-left of the bitmap in the atlas
  uint16_t w = 0, h = 0;  // 0 for glyphs without ink, such as spaces
  int16_t left = 0;       // bitmap's left edge from the pen
  int16_t top = 0;        // bitmap's top edge above the baseline
};

// Pixels [x0, x1) x [y0, y1) changed since the last MarkClean.
struct AtlasRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

class GlyphAtlas {
 public:
  static constexpr int kPadding = 1;  // empty pixels around each glyph, so filtering does not bleed
  static constexpr int kMinSide = 64;
  static constexpr int kMaxSide = 8192;

  explicit GlyphAtlas(FontLibrary& fonts, int width = 2048, int height = 2048);

  // The glyph's place in the atlas, rasterising it the first time. nullptr when it cannot be drawn
  // (bad face, or larger than the atlas). When the atlas is full it is cleared first and the
  // generation grows. The pointer is valid until the next Find or Clear.
  const AtlasGlyph* Find(FaceId face, uint32_t glyph, int size);

  // Drops every glyph and blanks the pixels; the generation grows.
  void Clear();

  int width() const { return width_; }
  int height() const { return height_; }
  const uint8_t* pixels() const { return pixels_.data(); }
  uint8_t at(int x, int y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
  const AtlasRect& dirty() const { return dirty_; }
  void MarkClean() { dirty_ = {}; }
  // Grows on every clear: uv rectangles taken from an older generation are stale.
  uint32_t generation() const { return generation_; }
  int glyphCount() const { return count_; }

 private:
  struct Slot {
    uint64_t key;
    AtlasGlyph glyph;
    bool drawable;
  };
  struct Shelf {
    int y, height, x;
  };
  static constexpr uint64_t kEmpty = ~uint64_t(0);

  static uint64_t Key(FaceId face, uint32_t glyph, int size);
  Slot* Lookup(uint64_t key);  // the slot holding key, or the empty slot where it belongs
  void Grow();
  bool Place(int w, int h, int& x, int& y);
  bool Rasterise(FaceId face, uint32_t glyph, int size, AtlasGlyph& out);
  void Touch(int x0, int y0, int x1, int y1);

  FontLibrary& fonts_;
  int width_, height_;
  std::vector<uint8_t> pixels_;
  std::vector<Slot> slots_;  // open addressing, power-of-two size
  std::vector<Shelf> shelves_;
  int nextShelfY_ = 0;
  int count_ = 0;
  uint32_t generation_ = 0;
  AtlasRect dirty_;
};

}  // namespace vt
