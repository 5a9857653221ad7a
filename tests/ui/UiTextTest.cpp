/*
 * Checks how UiText lays out and draws its glyphs: scaling with the window, reuse of a finished
 * layout, best fit and colour tags. The font library is loaded once and shared by the suite, while
 * every test gets its own world, UI system and null renderer. Tests build a label, run a frame or
 * build the draw list directly, then compare the label's layout with the quads that were drawn.
 * Label sizes are in canvas units, and drawn quads are in window pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/render/NullRenderer.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/LanguageTable.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextEngine.h"
#include "tests/ui/UiFixture.h"

namespace vt {
namespace {

class UiTextTest : public UiFixture {
 public:
  static void SetUpTestSuite() {
    // Google Test may call this again when tests are repeated, and the check keeps the fonts and
    // their count from the first time.
    if (!fonts_) {
      fonts_ = std::make_unique<FontLibrary>();
      loaded_ = fonts_->LoadLanguageFonts();
    }
  }

 protected:
  void SetUp() override {
    ASSERT_GT(loaded_, 0) << "no fonts (fonts-noto-core, fonts-noto-cjk)";
    ui->SetFonts(fonts_.get());
    ASSERT_TRUE(null.Init());
    ui->SetRenderer(&null);
  }
  UiText* Label(const std::string& s, Vec2 centre, Vec2 size, float fontSize = 40) {
    auto* t = Box("label", centre, size)->AddComponent<UiText>();
    t->text = s;
    t->fontSize = fontSize;
    return t;
  }
  // Window-pixel bounds of everything drawn.
  Rect Ink() {
    ui->BuildDrawList(true);
    // The limits start inverted so that the first quad replaces all four. With nothing drawn the
    // width comes out hugely negative, which a check for a minimum width catches.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Quad2D& q : ui->drawList().quads()) {
      x0 = std::fmin(x0, q.rect.x);
      y0 = std::fmin(y0, q.rect.y);
      x1 = std::fmax(x1, q.rect.x + q.rect.w);
      y1 = std::fmax(y1, q.rect.y + q.rect.h);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }

  NullRenderer null;
  static inline std::unique_ptr<FontLibrary> fonts_;
  static inline int loaded_ = 0;
};

TEST_F(UiTextTest, TextInTheReferenceFrameScalesWithTheWindow) {
  UiText* t = Label("PLAY AGAIN", {240, 400}, {400, 80});
  Rect small = Ink();
  ASSERT_GT(small.w, 50);
  Vec2 sizeSmall = t->preferredSize();

  // Twice the fixture's 480 x 800 in both directions, so every pixel size doubles while the canvas
  // keeps its units. The tolerances leave room for glyphs being made afresh at the new size.
  SetScreen(960, 1600);
  Rect big = Ink();
  EXPECT_NEAR(big.w, small.w * 2, 3);
  EXPECT_NEAR(big.h, small.h * 2, 3);
  EXPECT_NEAR(t->preferredSize().x, sizeSmall.x, 1.5f);  // the same in canvas units
  EXPECT_NEAR(big.x + big.w / 2, 480, 3);                // still centred on the box
  // The glyphs are made at the window's pixel size, one texel a pixel, so the text stays sharp.
  ASSERT_FALSE(t->layout().quads.empty());
  const GlyphQuad& g = t->layout().quads.front();
  const Quad2D& drawn = ui->drawList().quads().front();
  EXPECT_NEAR(drawn.rect.w, g.w, 0.01f);
  EXPECT_NEAR(drawn.rect.h, g.h, 0.01f);
  // The width in the atlas, turned from a fraction into texels, equals the width on screen in
  // pixels, so the glyph is not stretched when drawn.
  EXPECT_NEAR(drawn.uv.w * float(ui->textEngine()->atlas().width()), g.w, 0.01f);

  // On a landscape window the canvas widens to the right: a box placed from the left edge keeps its
  // distance from it, at 0.9 of the size.
  SetScreen(1280, 720);
  Rect wide = Ink();
  // The scale comes from the height, 720 / 800 = 0.9, so the box's centre moves from 240 to 216
  // pixels.
  EXPECT_NEAR(wide.x + wide.w / 2, 240 * 0.9f, 2);
  EXPECT_NEAR(wide.w, small.w * 0.9f, 3);
}

TEST_F(UiTextTest, ASteadyLabelIsLaidOutOnceAndAgainOnlyWhenItsLookChanges) {
  UiText* t = Label("Coins", {240, 400}, {300, 60});
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(t->layoutCount(), 1);
  // Only alpha changes here. A change of the red, green or blue parts does cause a new layout, as
  // the colour case below expects.
  t->color.a = 0.3f;  // a fade does not reshape the text
  Frame();
  EXPECT_EQ(t->layoutCount(), 1);
  EXPECT_NEAR(ui->drawList().quads().front().color.a, 0.3f, 1e-5f);

  struct Change {
    const char* name;
    void (*apply)(UiText&, UiSystem&);
  } changes[] = {
      {"text", [](UiText& x, UiSystem&) { x.text = "Keys"; }},
      {"size", [](UiText& x, UiSystem&) { x.fontSize = 30; }},
      {"colour",
       [](UiText& x, UiSystem&) {
         x.color = {1, 0.8f, 0, 1};
       }},
      {"face", [](UiText& x, UiSystem&) { x.bold = !x.bold; }},
      {"UI language",
       [](UiText& x, UiSystem& s) {
         s.SetLanguage(LanguageTable::IndexOfCode("JP"));
         x.text = "コイン";
       }},
  };
  // The changes build on each other. Each one must add exactly one layout, so the count goes from
  // 1 to 6, and the second frame shows that the new layout is kept.
  int expected = 1;
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    c.apply(*t, *ui);
    Frame();
    Frame();
    EXPECT_EQ(t->layoutCount(), ++expected);
  }
  EXPECT_FALSE(t->layout().quads.empty());
}

TEST_F(UiTextTest, BestFitShrinksALongTextIntoItsBox) {
  const std::string text = "Collect coins, dodge the trains and beat the week's best score to win";
  UiText* fixed = Label(text, {240, 600}, {200, 60}, 40);
  UiText* fitted = Label(text, {240, 200}, {200, 60}, 40);
  fitted->bestFit = true;
  fitted->minFontSize = 8;
  Frame();
  // The same text at a fixed size has to overflow the box, otherwise the fitted label would prove
  // nothing.
  EXPECT_GT(fixed->preferredSize().y, 60);
  EXPECT_LE(fitted->preferredSize().y, 60.5f);
  EXPECT_LT(fitted->shownFontSize(), 40);
  EXPECT_GE(fitted->shownFontSize(), 8);
  EXPECT_EQ(fixed->shownFontSize(), 40);
}

TEST_F(UiTextTest, ColourTagsColourTheirGlyphs) {
  UiText* t = Label("<color=#ff0000>A</color>B", {240, 400}, {300, 60});
  t->color = {1, 1, 1, 1};
  ui->BuildDrawList(true);
  const auto& q = ui->drawList().quads();
  // Two quads for two letters: the tags themselves draw nothing. With rich text off, the string's
  // characters are shown literally and the count rises.
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(q[1].color, (Color{1, 1, 1, 1}));
  EXPECT_NE(ui->textEngine()->texture(), 0u);
  EXPECT_EQ(q[0].texture, ui->textEngine()->texture());
  t->richText = false;
  ui->BuildDrawList(true);
  EXPECT_GT(ui->drawList().quads().size(), 2u);  // the tag shows as written
}

}  // namespace
}  // namespace vt
