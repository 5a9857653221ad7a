/*
 * Exercises the atlas that keeps drawn glyphs: caching, the dirty rectangle, clearing when full,
 * and refusal of glyphs it cannot hold. The fixture's 1024 x 1024 atlas serves the ordinary cases,
 * while small local atlases force a clear within a few glyphs. A clear raises the generation, and
 * that number ties a layout's quads to the pixels they were made from. The checks read the pixels
 * back, so a correct rectangle over blank pixels still fails.
 */
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include "engine/text/GlyphAtlas.h"
#include "tests/text/TextFixture.h"

namespace vt {
namespace {

using GlyphAtlasTest = TextFixture;

// A glyph index belongs to the face and not to a pixel size, so the 20 here also serves requests
// at 12, 30 or 40 px. FreeType gives 0 for a character the face lacks.
uint32_t GlyphOf(FontLibrary& fonts, FaceId face, char32_t cp) {
  return FT_Get_Char_Index(fonts.Sized(face, 20), cp);
}

// Adds up the coverage inside the glyph's rectangle; an entry of zero width, such as a space, sums
// to 0.
long InkOf(const GlyphAtlas& atlas, const AtlasGlyph& g) {
  long sum = 0;
  for (int y = g.y; y < g.y + g.h; ++y)
    for (int x = g.x; x < g.x + g.w; ++x) sum += atlas.at(x, y);
  return sum;
}

TEST_F(GlyphAtlasTest, EveryLanguageNameDrawsInkInBothFaces) {
  for (int i = 0; i < LanguageTable::kCount; ++i) {
    const LanguageInfo& lang = LanguageTable::Get(i);
    for (FontRole role : {FontRole::Title, FontRole::Body}) {
      std::vector<ShapedGlyph> glyphs;
      layouter_->shaper().Shape(lang.name, Face(i, role), 28, glyphs);
      ASSERT_FALSE(glyphs.empty()) << lang.code;
      // Glyph 0 is the missing-glyph box, which has ink of its own and would pass the ink check
      // below, so it is ruled out here first.
      for (const ShapedGlyph& g : glyphs) EXPECT_NE(g.glyph, 0u) << lang.code << " has a missing glyph";

      TextLayout layout;
      TextStyle style = Style(Face(i, role), 28);
      style.language = lang.tag;
      layouter_->Layout(lang.name, style, 0, 0, layout);
      ASSERT_FALSE(layout.quads.empty()) << lang.code;
      for (const GlyphQuad& q : layout.quads) EXPECT_GT(Ink(q), 0) << lang.code;
    }
  }
}

TEST_F(GlyphAtlasTest, CachesByFaceGlyphAndSize) {
  FaceId face = Face(0, FontRole::Body);
  uint32_t a = GlyphOf(fonts(), face, 'a');
  const AtlasGlyph* g = atlas_->Find(face, a, 20);
  ASSERT_NE(g, nullptr);
  // Copied by value, so the comparisons below do not depend on where the atlas keeps its entries
  // after more calls to Find.
  AtlasGlyph first = *g;
  EXPECT_GT(InkOf(*atlas_, first), 0);
  AtlasRect d = atlas_->dirty();
  // The dirty rectangle has to contain the new glyph but may be larger.
  EXPECT_TRUE(d.x0 <= first.x && d.y0 <= first.y && d.x1 >= first.x + first.w && d.y1 >= first.y + first.h);

  atlas_->MarkClean();
  const AtlasGlyph* again = atlas_->Find(face, a, 20);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->x, first.x);
  EXPECT_EQ(again->y, first.y);
  EXPECT_TRUE(atlas_->dirty().empty()) << "a cached glyph is not drawn again";
  EXPECT_EQ(atlas_->glyphCount(), 1);

  const AtlasGlyph* bigger = atlas_->Find(face, a, 40);
  ASSERT_NE(bigger, nullptr);
  EXPECT_GT(bigger->h, first.h);
  AtlasGlyph boldA =
      *atlas_->Find(Face(0, FontRole::Title), GlyphOf(fonts(), Face(0, FontRole::Title), 'a'), 20);
  EXPECT_FALSE(boldA.x == first.x && boldA.y == first.y) << "another face is another entry";
  // The three entries are the regular face at 20 and 40 px and the bold face at 20 px; the
  // repeated request added none.
  EXPECT_EQ(atlas_->glyphCount(), 3);
  EXPECT_FALSE(atlas_->dirty().empty());

  // A space has no ink but is still a known glyph.
  const AtlasGlyph* space = atlas_->Find(face, GlyphOf(fonts(), face, ' '), 20);
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->w, 0);
}

TEST_F(GlyphAtlasTest, FullAtlasIsClearedAndReportsANewGeneration) {
  GlyphAtlas small(fonts(), 64, 64);
  FaceId face = Face(0, FontRole::Body);
  uint32_t start = small.generation();
  small.MarkClean();
  int added = 0;
  // The step runs after the body, so added also counts the glyph that caused the clear. If 'E'
  // were that glyph, added would end at 5, and 'A' + 5 - 1 below is 'E' again.
  for (char32_t c = 'A'; c <= 'Z' && small.generation() == start; ++c, ++added) {
    ASSERT_NE(small.Find(face, GlyphOf(fonts(), face, c), 30), nullptr);
  }
  ASSERT_EQ(small.generation(), start + 1) << "26 glyphs of 30 px cannot fit in 64 x 64";
  EXPECT_GT(added, 1);
  EXPECT_EQ(small.glyphCount(), 1) << "only the glyph that caused the clear";
  AtlasRect d = small.dirty();
  // Although one glyph is left, the whole 64 x 64 area is dirty, because the wiped pixels have
  // changed too.
  EXPECT_TRUE(d.x0 == 0 && d.y0 == 0 && d.x1 == 64 && d.y1 == 64) << "everything must be uploaded again";
  // The glyph placed after the clear is really there.
  const AtlasGlyph* last = small.Find(face, GlyphOf(fonts(), face, char32_t('A' + added - 1)), 30);
  ASSERT_NE(last, nullptr);
  EXPECT_GT(InkOf(small, *last), 0);
}

TEST_F(GlyphAtlasTest, UndrawableRequestsGiveNull) {
  GlyphAtlas tiny(fonts(), 1, 1);  // clamped to the smallest side
  EXPECT_EQ(tiny.width(), GlyphAtlas::kMinSide);
  FaceId face = Face(0);
  EXPECT_EQ(tiny.Find(face, GlyphOf(fonts(), face, 'W'), FontLibrary::kMaxPixelSize), nullptr)
      << "larger than the whole atlas";
  EXPECT_EQ(tiny.Find(kNoFace, 1, 20), nullptr);
  EXPECT_EQ(tiny.Find(face, 0xFFFFFF, 20), nullptr) << "no such glyph index";
  EXPECT_NE(tiny.Find(face, GlyphOf(fonts(), face, 'i'), 12), nullptr);
}

// The alphabet at 40 px overflows 128 x 128, so the atlas is cleared in the middle of the layout.
// Quads made before the clear would show wiped or reused pixels and must not remain in the result.
TEST_F(GlyphAtlasTest, LayoutOnAnAtlasThatOverflowsKeepsOnlyCurrentQuads) {
  GlyphAtlas small(fonts(), 128, 128);
  TextLayouter layouter(fonts(), small);
  TextLayout layout;
  layouter.Layout("ABCDEFGHIJKLMNOPQRSTUVWXYZ", Style(Face(0), 40), 0, 0, layout);
  // The stored generation has to be the one after the last clear; comparing it with the atlas
  // tells whether the quads still match the pixels.
  EXPECT_EQ(layout.atlasGeneration, small.generation());
  EXPECT_GT(small.generation(), 0u);
  for (const GlyphQuad& q : layout.quads) {
    long ink = 0;
    // The uv values are fractions of the 128 px side. Adding 0.5 before the cast rounds to the
    // nearest pixel, so 36.999 becomes 37 and not 36.
    for (int y = int(q.v0 * 128 + 0.5f); y < int(q.v1 * 128 + 0.5f); ++y)
      for (int x = int(q.u0 * 128 + 0.5f); x < int(q.u1 * 128 + 0.5f); ++x) ink += small.at(x, y);
    EXPECT_GT(ink, 0) << "a quad points at wiped pixels";
  }
  // Text that fits is laid out whole again after a clear.
  layouter.Layout("OK", Style(Face(0), 40), 0, 0, layout);
  EXPECT_EQ(layout.quads.size(), 2u);
}

}  // namespace
}  // namespace vt
