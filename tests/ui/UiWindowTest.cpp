/*
 * Renders the UI through the real OpenGL backend into a hidden window and judges the result from
 * the pixels read back. The fixture opens the window, builds the renderer, world, render system
 * and UI in that order, and takes them down in reverse. Each test sets up its objects, steps one
 * frame with Shoot and samples colours at window coordinates counted from the top left. The sky is
 * a single flat colour, so any other colour comes from the UI.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/platform/AdCard.h"
#include "engine/platform/Adverts.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"

namespace vt {
namespace {

constexpr Color kSky{0.2f, 0.4f, 0.9f, 1};
constexpr Color kButton{0.9f, 0.3f, 0.1f, 1};

// A real window drawing a button with a label through the OpenGL backend; checks read the frame back.
class UiWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    WindowOptions o;
    o.width = 480;
    o.height = 800;
    o.vsync = false;
    o.hidden = true;
    // The window comes first because OpenGL calls need its context, and it is closed last for the
    // same reason.
    ASSERT_TRUE(window.Open(o)) << window.error();
    gl = std::make_unique<GlRenderer>();
    gl->SetViewport(window.width(), window.height());
    ASSERT_TRUE(gl->Init()) << gl->lastError();
    world = std::make_unique<World>();
    rs = std::make_unique<RenderSystem>(*world, *gl);
    RenderSettings& s = rs->settings();
    // Equal colours at all three stops, with fog off, give a background that can be compared at
    // any pixel.
    s.sky.top = s.sky.horizon = s.sky.bottom = kSky;
    s.fog.enabled = false;
    world->CreateObject("cam")->AddComponent<Camera>()->gameObject().setTag("MainCamera");
    ui = std::make_unique<UiSystem>(*world);
    ui->SetScreenSize(window.width(), window.height());
    ui->AttachTo(*rs);
    ASSERT_GT(fonts.LoadLanguageFonts(), 0);
    ui->SetFonts(&fonts);
  }
  // Google Test runs this even when SetUp skipped or failed part way, so some pointers may still
  // be null, for which reset does nothing. Users go before what they refer to: UI, render system,
  // world, renderer, window.
  void TearDown() override {
    ui.reset();
    rs.reset();
    world.reset();
    gl.reset();
    window.Close();
  }

  // Steps one frame and replaces px, w and h with it. A failed assertion here leaves only this
  // function, and the calling test goes on.
  void Shoot() {
    world->Step(1.0f / 60);
    ASSERT_TRUE(gl->ReadPixels(px, w, h)) << gl->lastError();
  }
  // Four bytes a pixel, rows from the top: (20, 20) in a frame 480 wide starts at byte (20 * 480 +
  // 20) * 4 = 38480. The point must lie inside the frame last read. Alpha is not looked at and is
  // returned as 1.
  Color At(int x, int y) const {
    const uint8_t* p = &px[size_t((y * w + x) * 4)];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
  }
  // Compares each colour channel by itself; the default tolerance is between 7 and 8 steps of 255.
  static bool Near(Color a, Color b, float tol = 0.03f) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
  }

  Window window;
  FontLibrary fonts;
  std::unique_ptr<GlRenderer> gl;
  std::unique_ptr<World> world;
  std::unique_ptr<RenderSystem> rs;
  std::unique_ptr<UiSystem> ui;
  std::vector<uint8_t> px;
  int w = 0, h = 0;
};

TEST_F(UiWindowTest, AButtonWithALabelDrawsOverTheScene) {
  GameObject* canvas = world->CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  // A 300 x 100 rounded button in the middle: window pixels (90, 350) to (390, 450).
  GameObject* button = world->CreateObject("Play", canvas);
  auto* r = button->AddComponent<UiRect>();
  r->sizeDelta = {300, 100};
  auto* img = button->AddComponent<UiImage>();
  img->shape = UiImage::kRoundedRect;
  img->cornerRadius = 30;
  img->color = kButton;
  button->AddComponent<UiButton>();
  GameObject* label = world->CreateObject("Label", button);
  label->AddComponent<UiRect>()->Stretch();
  auto* text = label->AddComponent<UiText>();
  text->text = "PLAY";
  text->fontSize = 60;
  text->bold = true;
  text->color = {1, 1, 1, 1};

  Shoot();
  ASSERT_EQ(w, 480);
  ASSERT_EQ(h, 800);
  EXPECT_TRUE(Near(At(20, 20), kSky)) << "scene around the button";
  EXPECT_TRUE(Near(At(110, 400), kButton)) << "button body left of the label";
  // The corner circle's centre is at (120, 380) with radius 30. This pixel is 29 away in both
  // directions, about 41 in all, so it lies outside the curve and shows the sky.
  EXPECT_TRUE(Near(At(91, 351), kSky, 0.05f)) << "the rounded corner is cut away";
  EXPECT_TRUE(Near(At(240, 352), kButton)) << "the straight top edge is not";
  int white = 0, outside = 0;
  for (int y = 350; y < 450; ++y)
    for (int x = 90; x < 390; ++x)
      if (Near(At(x, y), {1, 1, 1, 1}, 0.1f)) ++white;
  // Counts white only above the button, to catch letters drawn away from their label.
  for (int y = 0; y < 340; ++y)
    for (int x = 0; x < 480; ++x)
      if (Near(At(x, y), {1, 1, 1, 1}, 0.1f)) ++outside;
  EXPECT_GT(white, 400) << "the label's letters";
  EXPECT_EQ(outside, 0);
}

TEST_F(UiWindowTest, TheAdvertCardCoversTheScreenWithItsCountdownAndSkipButton) {
  auto card = std::make_unique<AdCard>(*world);
  // Ownership moves to Adverts below, so the raw pointer is kept for the checks and is used only
  // while ads is alive.
  AdCard* shown = card.get();
  Adverts ads(*world, std::move(card));
  ads.ShowRewardedVideo(nullptr);
  Shoot();
  ASSERT_TRUE(shown->cardShown());
  ASSERT_TRUE(gl->SaveScreenshot(::testing::TempDir() + "advert_card.png")) << gl->lastError();
  // Two opposite corners stand for the shade covering the whole window.
  EXPECT_TRUE(Near(At(10, 10), {0.03f, 0.04f, 0.09f, 1}, 0.05f)) << "the shade hides the scene";
  EXPECT_TRUE(Near(At(470, 790), {0.03f, 0.04f, 0.09f, 1}, 0.05f));
  Color top = At(60, 140);
  EXPECT_GT(top.r, 0.8f) << "the card's panel";
  EXPECT_LT(top.b, 0.35f);
  EXPECT_TRUE(Near(At(150, 690), {0.95f, 0.95f, 0.97f, 1}, 0.05f)) << "the Skip button";
  int digits = 0, dark = 0;
  // Each match adds 1, so this counts the white pixels in a 120 x 120 square around the countdown.
  for (int y = 330; y < 450; ++y)
    for (int x = 180; x < 300; ++x) digits += Near(At(x, y), {1, 1, 1, 1}, 0.1f);
  for (int y = 675; y < 705; ++y)
    for (int x = 190; x < 290; ++x) dark += At(x, y).r < 0.4f;
  // The thresholds ask only for enough pixels to show that text was drawn; they don't check which
  // characters it is.
  EXPECT_GT(digits, 300) << "the countdown's number";
  EXPECT_GT(dark, 50) << "the word on the Skip button";

  // A tap there lands on Skip; pressed, it closes the card and the scene shows again.
  UiElement* target = ui->PressTargetAt({150, 690});
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->gameObject().name(), "Skip");
  // The hit test above covers the pointer's side, so the skip itself is called directly, without a
  // gesture.
  shown->Skip();
  Shoot();
  Shoot();
  EXPECT_FALSE(shown->cardShown());
  // The same pixel that showed the shade before, now read from the latest frame.
  EXPECT_TRUE(Near(At(10, 10), kSky));
}

}  // namespace
}  // namespace vt
