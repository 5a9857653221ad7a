/*
 * Checks which quads the UI hands to the renderer, in what order and with which rectangle, colour
 * and texture. Most tests build the list directly through Quads and need no render system. The
 * last two attach the UI to a RenderSystem and run whole frames, so they see what was really
 * submitted and where a world label lands on screen. The viewport is the 480 x 800 reference size,
 * so canvas units equal window pixels, apart from y, which is flipped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRawImage.h"
#include "engine/ui/WorldLabel.h"
#include "tests/ui/UiFixture.h"

namespace vt {
namespace {

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

class DrawListTest : public UiFixture {
 protected:
  DrawListTest() {
    EXPECT_TRUE(null.Init());
    null.SetViewport(480, 800);
    ui->SetRenderer(&null);
  }
  // The centre counts from the bottom left corner of the parent, or of the canvas when there is no
  // parent.
  UiImage* Image(const std::string& name, Vec2 centre, Vec2 size, Color c, GameObject* parent = nullptr) {
    auto* i = Box(name, centre, size, parent)->AddComponent<UiImage>();
    i->color = c;
    return i;
  }
  // Each call rebuilds the list and returns a reference into it, so a reference kept from an
  // earlier call does not preserve the old quads. Read the values before calling again.
  const std::vector<Quad2D>& Quads() {
    ui->BuildDrawList(true);
    return ui->drawList().quads();
  }

  NullRenderer null;
};

TEST_F(DrawListTest, ChildrenDrawAfterTheirParentsAndHiddenThingsNotAtAll) {
  UiImage* a = Image("a", {200, 400}, {100, 100}, kRed);
  Image("a1", {50, 50}, {20, 20}, kGreen, &a->gameObject());
  Image("b", {300, 400}, {100, 100}, kBlue);
  // Two ways of hiding are covered: this one deactivates the whole object, the next only disables
  // the image on it.
  Image("hidden", {100, 100}, {50, 50}, kRed)->gameObject().SetActive(false);
  Image("off", {100, 100}, {50, 50}, kRed)->setEnabled(false);
  const auto& q = Quads();
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q[0].color, kRed);
  EXPECT_EQ(q[1].color, kGreen);
  EXPECT_EQ(q[2].color, kBlue);
  // Canvas (200, 400) is window (200, 400) on the reference window, y flipped about the middle.
  EXPECT_EQ(q[0].rect, (Rect{150, 350, 100, 100}));

  // A parent's alpha and a widget's tint reach everything under it.
  a->GetComponent<UiRect>()->alpha = 0.5f;
  a->GetComponent<UiRect>()->SetStateTint({0.5f, 0.5f, 0.5f, 1});
  const auto& faded = Quads();
  // The tint halves the colour and the alpha halves the opacity: red (1, 0, 0, 1) becomes (0.5, 0,
  // 0, 0.5). The child's green changes in the same way, though only the parent was touched.
  EXPECT_EQ(faded[0].color, (Color{0.5f, 0, 0, 0.5f}));
  EXPECT_EQ(faded[1].color, (Color{0, 0.5f, 0, 0.5f}));
  a->GetComponent<UiRect>()->alpha = 0;
  // With the parent at alpha 0, its quad and its child's are left out altogether, and only b
  // remains.
  EXPECT_EQ(Quads().size(), 1u);
}

struct FillCase {
  const char* name;
  int method;
  float amount;
  bool fromEnd;
  Rect rect;  // window pixels
  Rect uv;
};

TEST_F(DrawListTest, AFillShowsOnlyItsShareOfTheBarAndOfThePicture) {
  // A 200 x 20 bar whose window rectangle is (140, 390) to (340, 410).
  UiImage* bar = Image("bar", {240, 400}, {200, 20}, kGreen);
  // A quarter of 200 is 50 pixels. Filled from the end, it starts at 140 + 150 = 290 and shows the
  // picture from u = 0.75. Window y runs down, so the bottom half starts at 400 and at v = 0.5.
  // With kFillNone the amount of 0.3 is ignored.
  const FillCase cases[] = {
      {"full", UiImage::kFillNone, 0.3f, false, {140, 390, 200, 20}, {0, 0, 1, 1}},
      {"quarter from the left", UiImage::kFillHorizontal, 0.25f, false, {140, 390, 50, 20}, {0, 0, 0.25f, 1}},
      {"quarter from the right",
       UiImage::kFillHorizontal,
       0.25f,
       true,
       {290, 390, 50, 20},
       {0.75f, 0, 0.25f, 1}},
      {"half from the bottom", UiImage::kFillVertical, 0.5f, false, {140, 400, 200, 10}, {0, 0.5f, 1, 0.5f}},
      {"over full is full", UiImage::kFillHorizontal, 7, false, {140, 390, 200, 20}, {0, 0, 1, 1}},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    bar->fillMethod = c.method;
    bar->fillAmount = c.amount;
    bar->fillFromEnd = c.fromEnd;
    const auto& q = Quads();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_NEAR(q[0].rect.x, c.rect.x, 1e-3f);
    EXPECT_NEAR(q[0].rect.y, c.rect.y, 1e-3f);
    EXPECT_NEAR(q[0].rect.w, c.rect.w, 1e-3f);
    EXPECT_NEAR(q[0].rect.h, c.rect.h, 1e-3f);
    EXPECT_NEAR(q[0].uv.x, c.uv.x, 1e-5f);
    EXPECT_NEAR(q[0].uv.y, c.uv.y, 1e-5f);
    EXPECT_NEAR(q[0].uv.w, c.uv.w, 1e-5f);
    EXPECT_NEAR(q[0].uv.h, c.uv.h, 1e-5f);
  }
  // An empty bar adds no quad at all, not one of zero width.
  bar->fillAmount = 0;
  EXPECT_TRUE(Quads().empty());
}

TEST_F(DrawListTest, ShapesAreMadeOfTheSharedPictures) {
  UiImage* img = Image("shape", {240, 400}, {200, 100}, kRed);
  img->shape = UiImage::kRoundedRect;
  img->cornerRadius = 20;
  const auto& rounded = Quads();
  // The nine pieces are four corners of 20 x 20, two edges of 160 x 20, two of 20 x 60 and a
  // middle of 160 x 60. Their areas add up to 20000, the whole box, so a gap or an overlap would
  // show in the sum.
  ASSERT_EQ(rounded.size(), 9u);
  float area = 0;
  for (const Quad2D& q : rounded) {
    area += q.rect.w * q.rect.h;
    EXPECT_EQ(q.texture, ui->sprites().disc());
  }
  EXPECT_NEAR(area, 200 * 100, 1e-2f);
  EXPECT_NEAR(rounded[0].rect.w, 20, 1e-4f);  // a corner is a quarter of the disc
  EXPECT_NEAR(rounded[0].uv.w, 0.5f, 1e-6f);

  img->shape = UiImage::kCircle;
  ASSERT_EQ(Quads().size(), 1u);
  EXPECT_EQ(Quads()[0].texture, ui->sprites().disc());

  img->shape = UiImage::kGradient;
  img->gradientColor = kBlue;
  const auto& g = Quads();
  // The gradient is a quad in the image's own colour with the ramp, tinted in gradientColor, drawn
  // over it.
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[0].color, kRed);
  EXPECT_EQ(g[1].color, kBlue);
  EXPECT_EQ(g[1].texture, ui->sprites().verticalRamp());
  // Without this check, the texture comparisons above could pass with both sides zero.
  EXPECT_NE(ui->sprites().disc(), 0u);
}

TEST_F(DrawListTest, PicturesComeByNameAndAMissingOneDrawsNothing) {
  // RGBA8 takes four bytes a pixel, so the buffer has to hold 64 * 32 * 4 bytes.
  std::vector<uint8_t> px(64 * 32 * 4, 255);
  TextureId coin = null.CreateTexture(64, 32, TextureFormat::RGBA8, px.data(), "icons/coin");
  UiImage* img = Image("icon", {240, 400}, {100, 100}, Color{});
  img->sprite.name = "icons/coin";
  img->preserveAspect = true;
  const auto& q = Quads();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].texture, coin);
  EXPECT_NEAR(q[0].rect.w, 100, 1e-3f);
  EXPECT_NEAR(q[0].rect.h, 50, 1e-3f);  // 2:1 picture in a square box

  img->sprite.name = "icons/no-such-picture.png";
  EXPECT_TRUE(Quads().empty());
  EXPECT_TRUE(img->spriteMissing());
  EXPECT_TRUE(ui->sprites().failed("icons/no-such-picture.png"));

  // A raw image shows whatever texture it is handed, and nothing once that texture is gone.
  auto* raw = Box("avatar", {100, 100}, {64, 64})->AddComponent<UiRawImage>();
  // The icon is hidden so that the quads counted from here on can come only from the raw image,
  // which has no texture yet.
  img->gameObject().SetActive(false);
  EXPECT_TRUE(Quads().empty());
  raw->SetTexture(coin);
  ASSERT_EQ(Quads().size(), 1u);
  EXPECT_EQ(Quads()[0].texture, coin);
  // The raw image is not told about this. It still has the id it was given, and the next build
  // must leave it out.
  null.DestroyTexture(coin);
  EXPECT_TRUE(Quads().empty());
}

TEST_F(DrawListTest, TheRenderSystemDrawsTheListOverTheScene) {
  RenderSystem rs(world, null);
  ui->AttachTo(rs);
  Image("a", {200, 400}, {100, 100}, kRed);
  Image("b", {300, 400}, {100, 100}, kBlue);
  Frame();
  // The count covers the last frame alone, which is why it can go from 2 to 0, then to 3 and back
  // to 0.
  EXPECT_EQ(null.stats().quads, 2);
  // A run nobody watches builds no list at all, and picks it up again when the overlays show.
  rs.drawOverlays = false;
  // The new image makes a skipped build visible: the list still holds 2 quads although three
  // images are active.
  Image("c", {100, 400}, {50, 50}, kRed);
  Frame();
  EXPECT_EQ(null.stats().quads, 0);
  EXPECT_EQ(ui->drawList().size(), 2u) << "the list was not rebuilt";
  rs.drawOverlays = true;
  Frame();
  EXPECT_EQ(null.stats().quads, 3);
  ui->Detach();
  Frame();
  EXPECT_EQ(null.stats().quads, 0);
}

TEST_F(DrawListTest, AWorldLabelFollowsItsPointThroughTheMainCamera) {
  RenderSystem rs(world, null);
  ui->AttachTo(rs);
  GameObject* cam = world.CreateObject("cam");
  cam->setTag("MainCamera");
  cam->AddComponent<Camera>();  // at the origin, looking along +z
  GameObject* thing = world.CreateObject("thing");
  auto* label = thing->AddComponent<WorldLabel>();
  label->text = "+50";
  label->referenceDistance = 10;

  // The scale is referenceDistance divided by the distance: 10 / 20 gives 0.5, and 10 / 2 would
  // give 5 but stops at 3. A point behind the camera hides the label, and its position and scale
  // are then not checked.
  struct Case {
    Vec3 at;
    bool visible;
    float scale;
  } cases[] = {{{0, 0, 10}, true, 1}, {{0, 0, 20}, true, 0.5f}, {{0, 0, 2}, true, 3}, {{0, 0, -5}, false, 0}};
  for (const Case& c : cases) {
    thing->transform().setPosition(c.at);
    Frame();
    EXPECT_EQ(label->visible(), c.visible);
    if (!c.visible) continue;
    EXPECT_NEAR(label->screenPosition().x, 240, 1e-2f);
    EXPECT_NEAR(label->screenPosition().y, 400, 1e-2f);
    EXPECT_NEAR(label->distanceScale(), c.scale, 1e-4f);  // clamped to maxScale close up
  }
  // To the right of the view's centre is to the right on screen.
  thing->transform().setPosition({2, 0, 10});
  Frame();
  EXPECT_GT(label->screenPosition().x, 240);
}

}  // namespace
}  // namespace vt
