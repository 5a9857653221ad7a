// The installed language fonts, opened once for all text tests, and helpers that read atlas ink.
// Owned by the test binary.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayouter.h"

namespace vt {

class TextFixture : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    if (!fonts_) {
      fonts_ = std::make_unique<FontLibrary>();
      loaded_ = fonts_->LoadLanguageFonts();
    }
  }

 protected:
  void SetUp() override {
    ASSERT_EQ(loaded_, LanguageTable::kCount) << "Noto fonts missing (fonts-noto-core, fonts-noto-cjk)";
    atlas_ = std::make_unique<GlyphAtlas>(*fonts_, 1024, 1024);
    layouter_ = std::make_unique<TextLayouter>(*fonts_, *atlas_);
  }

  static FontLibrary& fonts() { return *fonts_; }
  static FaceId Face(int language, FontRole role = FontRole::Title) {
    return fonts_->LanguageFace(language, role);
  }
  static int Index(const char* code) { return LanguageTable::IndexOfCode(code); }

  TextStyle Style(FaceId face, int size = 32) const {
    TextStyle s;
    s.face = face;
    s.size = size;
    return s;
  }

  // Sum of atlas coverage under a quad's uv rectangle.
  long Ink(const GlyphQuad& q) const {
    long sum = 0;
    int x0 = int(q.u0 * float(atlas_->width()) + 0.5f), x1 = int(q.u1 * float(atlas_->width()) + 0.5f);
    int y0 = int(q.v0 * float(atlas_->height()) + 0.5f), y1 = int(q.v1 * float(atlas_->height()) + 0.5f);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) sum += atlas_->at(x, y);
    return sum;
  }
  long Ink(const TextLayout& layout) const {
    long sum = 0;
    for (const GlyphQuad& q : layout.quads) sum += Ink(q);
    return sum;
  }
  // Coverage of the rows above a line of the box (y down), or below it.
  long InkBeyond(const TextLayout& layout, float y, bool above) const {
    long sum = 0;
    for (const GlyphQuad& q : layout.quads) {
      int x0 = int(q.u0 * float(atlas_->width()) + 0.5f), y0 = int(q.v0 * float(atlas_->height()) + 0.5f);
      for (int row = 0; row < int(q.h); ++row) {
        if (above ? q.y + float(row) >= y : q.y + float(row) < y) continue;
        for (int col = 0; col < int(q.w); ++col) sum += atlas_->at(x0 + col, y0 + row);
      }
    }
    return sum;
  }
  // Topmost and bottommost inked rows of a layout, in box pixels.
  static float InkTop(const TextLayout& l) {
    float top = 1e9f;
    for (const GlyphQuad& q : l.quads) top = std::min(top, q.y);
    return top;
  }
  static float InkBottom(const TextLayout& l) {
    float bottom = -1e9f;
    for (const GlyphQuad& q : l.quads) bottom = std::max(bottom, q.y + q.h);
    return bottom;
  }

  std::unique_ptr<GlyphAtlas> atlas_;
  std::unique_ptr<TextLayouter> layouter_;

 private:
  static inline std::unique_ptr<FontLibrary> fonts_;  // open for the whole run, like the game's
  static inline int loaded_ = 0;
};

}  // namespace vt
