/*
 * Caches rasterised glyphs in one picture of a byte per pixel. Find probes a hash table. On a
 * miss, Rasterise renders the glyph through FreeType, Place reserves room on a shelf and Touch
 * widens the dirty rectangle, and then the result is stored. When no shelf has room, the whole
 * picture and table are wiped and generation_ rises, which makes earlier positions stale.
 */
#include "engine/text/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

namespace vt {

GlyphAtlas::GlyphAtlas(FontLibrary& fonts, int width, int height)
    : fonts_(fonts),
      width_(std::clamp(width, kMinSide, kMaxSide)),
      height_(std::clamp(height, kMinSide, kMaxSide)),
      pixels_(size_t(width_) * size_t(height_), 0),
      slots_(4096, Slot{kEmpty, {}, false}) {
  shelves_.reserve(256);
  Touch(0, 0, width_, height_);  // the first upload sends the blank picture
}

uint64_t GlyphAtlas::Key(FaceId face, uint32_t glyph, int size) {
  // Face takes the top 16 bits, size the next 16 and glyph the low 32: face 2, size 24, glyph 5
  // gives 0x0002001800000005.
  return (uint64_t(uint16_t(face)) << 48) | (uint64_t(uint16_t(size)) << 32) | glyph;
}

GlyphAtlas::Slot* GlyphAtlas::Lookup(uint64_t key) {
  // The mask needs a power-of-two table: 4096 slots, only ever doubled. Probing ends because Find
  // keeps at least half the slots empty.
  size_t mask = slots_.size() - 1;
  size_t i = size_t((key * 0x9E3779B97F4A7C15ull) >> 20) & mask;
  while (slots_[i].key != kEmpty && slots_[i].key != key) i = (i + 1) & mask;
  return &slots_[i];
}

void GlyphAtlas::Grow() {
  std::vector<Slot> old(slots_.size() * 2, Slot{kEmpty, {}, false});
  old.swap(slots_);
  for (const Slot& s : old) {
    // Entries must be placed again, since the wider mask changes where each key's probe starts.
    if (s.key != kEmpty) *Lookup(s.key) = s;
  }
}

void GlyphAtlas::Touch(int x0, int y0, int x1, int y1) {
  if (dirty_.empty()) {
    dirty_ = {x0, y0, x1, y1};
    return;
  }
  dirty_.x0 = std::min(dirty_.x0, x0);
  dirty_.y0 = std::min(dirty_.y0, y0);
  dirty_.x1 = std::max(dirty_.x1, x1);
  dirty_.y1 = std::max(dirty_.y1, y1);
}

void GlyphAtlas::Clear() {
  std::fill(pixels_.begin(), pixels_.end(), uint8_t(0));
  std::fill(slots_.begin(), slots_.end(), Slot{kEmpty, {}, false});
  shelves_.clear();
  nextShelfY_ = 0;
  count_ = 0;
  ++generation_;
  Touch(0, 0, width_, height_);
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
  int pw = w + kPadding, ph = h + kPadding;
  // The lowest shelf that fits without wasting much height, so sizes do not mix badly.
  Shelf* best = nullptr;
  for (Shelf& s : shelves_) {
    // A 20-pixel glyph needs 21 with padding and accepts shelves 21 to 28 high (21 + 21 / 4 + 2).
    if (s.height >= ph && s.height <= ph + ph / 4 + 2 && s.x + pw <= width_ &&
        (!best || s.height < best->height)) {
      best = &s;
    }
  }
  if (!best) {
    if (nextShelfY_ + ph > height_ || pw > width_) return false;
    shelves_.push_back(Shelf{nextShelfY_, ph, 0});
    nextShelfY_ += ph;
    best = &shelves_.back();
  }
  x = best->x;
  y = best->y;
  best->x += pw;
  return true;
}

bool GlyphAtlas::Rasterise(FaceId face, uint32_t glyph, int size, AtlasGlyph& out) {
  FT_Face ft = fonts_.Sized(face, size);
  if (!ft || FT_Load_Glyph(ft, glyph, FT_LOAD_DEFAULT) != 0) return false;
  FT_GlyphSlot slot = ft->glyph;
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
    return false;
  const FT_Bitmap& bm = slot->bitmap;
  out = {};
  out.left = int16_t(slot->bitmap_left);
  out.top = int16_t(slot->bitmap_top);
  int w = int(bm.width), h = int(bm.rows);
  bool gray = bm.pixel_mode == FT_PIXEL_MODE_GRAY, mono = bm.pixel_mode == FT_PIXEL_MODE_MONO;
  if (w == 0 || h == 0 || (!gray && !mono)) return true;  // no ink
  // Tested before Place, so a glyph that could never fit does not wipe the atlas for nothing.
  if (w + kPadding > width_ || h + kPadding > height_) return false;

  int x, y;
  if (!Place(w, h, x, y)) {
    Clear();
    if (!Place(w, h, x, y)) return false;
  }
  for (int row = 0; row < h; ++row) {
    const uint8_t* src = bm.buffer + std::ptrdiff_t(row) * bm.pitch;  // pitch may be negative
    uint8_t* dst = &pixels_[size_t(y + row) * size_t(width_) + size_t(x)];
    if (gray) {
      if (bm.num_grays == 256) {
        std::memcpy(dst, src, size_t(w));
      } else {
        // Scales other grey depths to 0..255: with 16 levels, 15 becomes 15 * 255 / 15 = 255. The
        // max avoids dividing by zero.
        for (int col = 0; col < w; ++col)
          dst[col] = uint8_t(src[col] * 255 / std::max(1, int(bm.num_grays) - 1));
      }
    } else {
      // One bit per pixel, leftmost in the high bit: column 10 reads byte 1 with mask 0x20.
      for (int col = 0; col < w; ++col) dst[col] = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
    }
  }
  out.x = uint16_t(x);
  out.y = uint16_t(y);
  out.w = uint16_t(w);
  out.h = uint16_t(h);
  Touch(x, y, x + w, y + h);
  return true;
}

const AtlasGlyph* GlyphAtlas::Find(FaceId face, uint32_t glyph, int size) {
  if (!fonts_.valid(face)) return nullptr;
  size = FontLibrary::ClampSize(size);
  uint64_t key = Key(face, glyph, size);
  Slot* slot = Lookup(key);
  // Failures are cached too, so an undrawable glyph is not tried again until the next Clear.
  if (slot->key == key) return slot->drawable ? &slot->glyph : nullptr;

  AtlasGlyph g;
  uint32_t before = generation_;
  bool drawable = Rasterise(face, glyph, size, g);
  // The old slot may lie past a probe start that is now empty, where a later Lookup would miss it.
  if (generation_ != before) slot = Lookup(key);  // the table was emptied to make room
  // Grow reallocates the table, so the slot has to be looked up again before it is written.
  if (size_t(count_ + 1) * 2 > slots_.size()) {
    Grow();
    slot = Lookup(key);
  }
  *slot = Slot{key, g, drawable};
  ++count_;
  return drawable ? &slot->glyph : nullptr;
}

}  // namespace vt
