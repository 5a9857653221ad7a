/*
 * Shapes UTF-8 text through a TextShaper and checks the glyphs that come back: which glyph and
 * face each got, where it stands, and which source byte it belongs to through its cluster. Plain
 * strings go through the Shape and AtCluster helpers; markup is parsed by RichText first and
 * handed over as text and spans in a ShapeRequest. Tests share one shaper_, whose lastDirection()
 * reflects the latest call, so read it before shaping anything else. One test runs the same
 * requests through a second shaper kept on the bidi path and compares the two results glyph by
 * glyph.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/text/TextShaper.h"
#include "engine/text/Unicode.h"
#include "tests/text/TextFixture.h"

namespace vt {
namespace {

class TextShaperTest : public TextFixture {
 protected:
  // The size is fixed at 32, so tests that care about size call shaper_ directly. Keep the
  // returned vector in a variable while pointers from AtCluster are in use.
  std::vector<ShapedGlyph> Shape(std::string_view text, FaceId face,
                                 TextDirection dir = TextDirection::Auto) {
    std::vector<ShapedGlyph> out;
    shaper_.Shape(text, face, 32, out, dir);
    return out;
  }
  // A cluster is a byte offset into the UTF-8 text, not a character index. The first match in
  // output order is returned, or null, and the pointer is valid only as long as g is.
  static const ShapedGlyph* AtCluster(const std::vector<ShapedGlyph>& g, uint32_t cluster) {
    for (const ShapedGlyph& s : g)
      if (s.cluster == cluster) return &s;
    return nullptr;
  }
  TextShaper shaper_{fonts()};
};

TEST_F(TextShaperTest, ArabicIsJoinedAndRunsRightToLeft) {
  FaceId arabic = Face(Index("SA"));
  const std::string word = "مرحبا";
  std::vector<ShapedGlyph> joined = Shape(word, arabic);
  EXPECT_EQ(shaper_.lastDirection(), TextDirection::RightToLeft);
  // Five letters of two bytes each: one glyph per letter, with clusters 0, 2, 4, 6 and 8.
  ASSERT_EQ(joined.size(), 5u);

  int reshaped = 0;
  for (size_t i = 0; i < word.size();) {
    uint32_t at = uint32_t(i);
    // Next moves i past one code point, which is why the loop header has no increment; the bytes
    // from at to i are then one whole letter.
    Unicode::Next(word, i);
    // A letter shaped alone has no neighbour to join, so its glyph is the isolated form to compare
    // against.
    std::vector<ShapedGlyph> alone = Shape(std::string_view(word).substr(at, i - at), arabic);
    ASSERT_EQ(alone.size(), 1u);
    const ShapedGlyph* g = AtCluster(joined, at);
    ASSERT_NE(g, nullptr);
    EXPECT_NE(g->glyph, 0u);
    if (g->glyph != alone[0].glyph) ++reshaped;
  }
  EXPECT_EQ(reshaped, 5) << "every letter of this word takes a joining form";

  // Visual order: x grows as the logical position falls, so the first letter is rightmost.
  for (size_t i = 1; i < joined.size(); ++i) {
    EXPECT_GT(joined[i].x, joined[i - 1].x);
    EXPECT_LT(joined[i].cluster, joined[i - 1].cluster);
  }
  EXPECT_EQ(joined.back().cluster, 0u);
}

TEST_F(TextShaperTest, LatinInsideArabicUsesAFallbackFaceInItsOwnOrder) {
  FaceId arabic = Face(Index("SA"));
  std::vector<ShapedGlyph> g = Shape("مرحبا abc", arabic);
  ASSERT_EQ(shaper_.lastDirection(), TextDirection::RightToLeft);
  // Five two-byte letters and a space put "a" at byte 11, with "b" and "c" at 12 and 13.
  const uint32_t a = std::string("مرحبا ").size();
  const ShapedGlyph *ga = AtCluster(g, a), *gb = AtCluster(g, a + 1), *gc = AtCluster(g, a + 2);
  const ShapedGlyph* first = AtCluster(g, 0);
  ASSERT_TRUE(ga && gb && gc && first);
  for (const ShapedGlyph* l : {ga, gb, gc}) {
    EXPECT_NE(l->glyph, 0u);
    EXPECT_EQ(l->face, Face(Index("EN"))) << "bold Latin for a bold Arabic title";
  }
  EXPECT_LT(ga->x, gb->x);
  EXPECT_LT(gb->x, gc->x);
  EXPECT_LT(gc->x, first->x) << "the Latin word sits left of the Arabic one in a right-to-left line";
}

TEST_F(TextShaperTest, AMarkStaysInTheFaceOfItsBaseLetter) {
  // The Japanese face has the combining acute but not this letter: both must come from the Latin
  // fallback, or the mark cannot be placed on its letter.
  FaceId jp = Face(Index("JP"));
  ASSERT_FALSE(fonts().HasChar(jp, U'ɓ'));
  // If the Japanese face lacked the mark, the mark would need a fallback anyway and the test would
  // prove nothing.
  ASSERT_TRUE(fonts().HasChar(jp, 0x301));
  // The two escaped bytes are U+0301. The glyph count is left open, since letter and mark may come
  // out as one glyph or two.
  std::vector<ShapedGlyph> g = Shape("ɓ\xCC\x81", jp);
  ASSERT_FALSE(g.empty());
  for (const ShapedGlyph& s : g) {
    EXPECT_EQ(s.face, Face(Index("EN")));
    EXPECT_NE(s.glyph, 0u);
  }
}

TEST_F(TextShaperTest, CjkAndCyrillicFindRealGlyphs) {
  struct Case {
    const char* code;
    const char* text;
    // One glyph per character: the Hangul syllables are precomposed, so they count once each.
    size_t glyphs;
  } cases[] = {{"JP", "日本語", 3}, {"KR", "한국어", 3}, {"CN", "中文", 2}, {"RU", "Русский", 7}};
  for (const Case& c : cases) {
    FaceId face = Face(Index(c.code));
    std::vector<ShapedGlyph> g = Shape(c.text, face);
    ASSERT_EQ(g.size(), c.glyphs) << c.code;
    for (size_t i = 0; i < g.size(); ++i) {
      EXPECT_NE(g[i].glyph, 0u) << c.code << " glyph " << i;
      // Each language's own face must cover its sample; a fallback here would mean the wrong font
      // was chosen.
      EXPECT_EQ(g[i].face, face) << c.code;
      if (i > 0) {
        EXPECT_GT(g[i].x, g[i - 1].x) << c.code;
      }
    }
    EXPECT_EQ(shaper_.lastDirection(), TextDirection::LeftToRight);
  }
  // The same ideograph from a Latin face comes from a CJK fallback, not the missing-glyph box.
  std::vector<ShapedGlyph> g = Shape("a語", Face(Index("EN")));
  ASSERT_EQ(g.size(), 2u);
  EXPECT_NE(g[1].glyph, 0u);
  EXPECT_NE(fonts().familyName(g[1].face).find("CJK"), std::string::npos);
}

TEST_F(TextShaperTest, DirectPathMatchesTheBidiEngineOnLeftToRightText) {
  struct Case {
    const char* code;
    const char* text;
  } cases[] = {
      {"EN", "Tap to play, AVATAR fi 12,345!"},
      {"RU", "НЕ ДОСТАТОЧНО бриллиантов"},
      {"VN", "Tiếng Việt HUYỀN THOẠI"},
      {"VN", "Tie\xCC\x82\xCC\x81ng"},
      {"JP", "日本語のテキスト、カタカナ abc 123"},
      {"KR", "한국어 텍스트"},
      {"CN", "中文（300）"},
      {"EN", "mixed 日本語 and Ελληνικά"},
      {"DE", "<b>Größe</b>"},
  };
  // Both shapers use the same fonts, so a difference can only come from the path taken through the
  // shaper.
  TextShaper bidi(fonts());
  bidi.SetAlwaysBidi(true);
  for (const Case& c : cases) {
    RichText rt;
    rt.Parse(c.text, {});
    ShapeRequest r;
    r.text = rt.text();
    r.spans = rt.spans();
    r.face = Face(Index(c.code), FontRole::Body);
    r.size = 26;
    r.language = LanguageTable::Get(Index(c.code)).tag;
    std::vector<ShapedGlyph> direct, reference;
    float w = shaper_.Shape(r, direct);
    EXPECT_FLOAT_EQ(w, bidi.Shape(r, reference)) << c.text;
    // Must stop the test on a mismatch, because the loop below indexes both vectors by the size of
    // the first.
    ASSERT_EQ(direct.size(), reference.size()) << c.text;
    for (size_t i = 0; i < direct.size(); ++i) {
      EXPECT_EQ(direct[i].glyph, reference[i].glyph) << c.text << " #" << i;
      EXPECT_EQ(direct[i].face, reference[i].face) << c.text << " #" << i;
      EXPECT_EQ(direct[i].cluster, reference[i].cluster) << c.text << " #" << i;
      EXPECT_FLOAT_EQ(direct[i].x, reference[i].x) << c.text << " #" << i;
      EXPECT_FLOAT_EQ(direct[i].y, reference[i].y) << c.text << " #" << i;
    }
  }
}

TEST_F(TextShaperTest, DirectionFromTheFirstStrongLetterOrForced) {
  // Digits, spaces and punctuation have no strong direction: "123 " is skipped and the Arabic
  // after it decides, while "Hi" decides before any Arabic is reached. Text with no strong letter,
  // even empty text, counts as left to right.
  struct Case {
    const char* text;
    TextDirection expected;
  } cases[] = {
      {"abc", TextDirection::LeftToRight},
      {"مرحبا", TextDirection::RightToLeft},
      {"123 مرحبا", TextDirection::RightToLeft},
      {"Hi مرحبا", TextDirection::LeftToRight},
      {"!!! ?", TextDirection::LeftToRight},
      {"", TextDirection::LeftToRight},
      {"\xD7\xA9\xD7\x9C", TextDirection::RightToLeft},  // Hebrew
  };
  for (const Case& c : cases) EXPECT_EQ(TextShaper::DetectDirection(c.text), c.expected) << c.text;

  std::vector<ShapedGlyph> g = Shape("ab", Face(0), TextDirection::RightToLeft);
  EXPECT_EQ(shaper_.lastDirection(), TextDirection::RightToLeft);
  ASSERT_EQ(g.size(), 2u);
  EXPECT_LT(g[0].x, g[1].x) << "a left-to-right run keeps its order inside a right-to-left paragraph";
}

TEST_F(TextShaperTest, WidthGrowsWithLength) {
  const char* lines[][2] = {{"EN", "Tap to play"},
                            {"RU", "Побежали"},
                            {"JP", "日本語のテキスト"},
                            {"SA", "العربية"},
                            {"VN", "Tiếng Việt"}};
  for (auto& [code, text] : lines) {
    std::string s = text;
    float last = 0;
    for (size_t i = 0; i < s.size();) {
      // Prefixes end on code point boundaries, as a cut inside a character would measure broken
      // UTF-8. In Arabic a new letter can also change the form of the one before it, and the total
      // must still grow.
      Unicode::Next(s, i);
      std::vector<ShapedGlyph> out;
      float w = shaper_.Shape(std::string_view(s).substr(0, i), Face(Index(code)), 24, out);
      EXPECT_GT(w, last) << code << " prefix of " << i << " bytes";
      last = w;
    }
  }
  std::vector<ShapedGlyph> small, big;
  EXPECT_LT(shaper_.Shape("Voltrush", Face(0), 16, small), shaper_.Shape("Voltrush", Face(0), 48, big));
}

TEST_F(TextShaperTest, VietnameseMarksSurviveWhenTypedAsCombiningCharacters) {
  FaceId vi = Face(Index("VN"), FontRole::Body);
  // "ế" typed as e + circumflex + acute: either one composed glyph or a base with placed marks.
  std::vector<ShapedGlyph> g = Shape("e\xCC\x82\xCC\x81", vi);
  ASSERT_FALSE(g.empty());
  for (const ShapedGlyph& s : g) EXPECT_NE(s.glyph, 0u);
  std::vector<ShapedGlyph> composed = Shape("ế", vi);
  ASSERT_EQ(composed.size(), 1u);
  // With a single glyph it must be the composed one; otherwise an accent was lost.
  EXPECT_TRUE(g.size() > 1 || g[0].glyph == composed[0].glyph);
  // Guards against a face that draws the accented letter as a plain "e".
  EXPECT_NE(composed[0].glyph, Shape("e", vi)[0].glyph);
}

TEST_F(TextShaperTest, SpansColourAndSizeTheirGlyphs) {
  RichText rt;
  // The size tag sits inside the colour tag, so "c" takes both: red from the outer one and 48 from
  // the inner. "a" keeps the default white and the request's size of 20.
  rt.Parse("a<color=#ff0000>b<size=48>c</size></color>", {1, 1, 1, 1});
  ShapeRequest r;
  r.text = rt.text();
  r.spans = rt.spans();
  r.face = Face(0, FontRole::Body);
  r.size = 20;
  std::vector<ShapedGlyph> g;
  shaper_.Shape(r, g);
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(g[0].color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(g[1].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(g[2].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(g[0].size, 20);
  EXPECT_EQ(g[2].size, 48);
  EXPECT_GT(g[2].advance, g[0].advance);

  // Bold spans switch to the family's bold face.
  rt.Parse("a<b>a</b>", {});
  r.text = rt.text();
  r.spans = rt.spans();
  // The vector still holds three glyphs from the call above; Shape replaces them, so two are
  // expected and not five.
  shaper_.Shape(r, g);
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[0].face, Face(0, FontRole::Body));
  EXPECT_EQ(g[1].face, Face(0, FontRole::Title));
}

TEST_F(TextShaperTest, BadInputGivesASafeResult) {
  std::vector<ShapedGlyph> g;
  EXPECT_EQ(shaper_.Shape("abc", kNoFace, 20, g), 0.0f);
  EXPECT_TRUE(g.empty());
  EXPECT_EQ(shaper_.Shape("", Face(0), 20, g), 0.0f);
  EXPECT_TRUE(g.empty());
  ShapeRequest r;
  r.text = "abc";
  r.face = Face(0);
  // Past the end of a three-byte text: the range is empty and the width zero.
  r.begin = 10;
  EXPECT_EQ(shaper_.Shape(r, g), 0.0f);
  // Broken UTF-8 and control characters still shape, one glyph per byte that stood in for them.
  EXPECT_GT(shaper_.Shape("a\xff\xfe\x01z", Face(0), 20, g), 0.0f);
  EXPECT_EQ(g.size(), 5u);
  // More sizes in one line than the shaper keeps open: the extra runs fall back, nothing breaks.
  std::string many;
  // The tags are left open, so each "x" gets the size of the newest one: 11, 12, 13 and so on, all
  // different.
  for (int i = 1; i <= TextShaper::kMaxFacesPerLine + 4; ++i)
    many += "<size=" + std::to_string(10 + i) + ">x";
  RichText rt;
  rt.Parse(many, {});
  // Clears begin, which is still 10 from the check above and would skip part of the new text.
  r = {};
  r.text = rt.text();
  r.spans = rt.spans();
  r.face = Face(0);
  EXPECT_GT(shaper_.Shape(r, g), 0.0f);
  EXPECT_EQ(g.size(), size_t(TextShaper::kMaxFacesPerLine + 4));
  for (const ShapedGlyph& s : g) EXPECT_NE(s.face, kNoFace);
}

}  // namespace
}  // namespace vt
