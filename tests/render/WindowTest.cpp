#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/render/WorldBend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

// Under the leak checker: the GL driver and the desktop bus that SDL opens keep allocations until the
// process ends, which is not ours to free. Memory errors are still caught.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace vt {
namespace {

constexpr Color kSky{0.2f, 0.4f, 0.9f, 1};

struct Pixel {
  int r, g, b;
};

// A 320 x 240 window drawing a world through the OpenGL backend; every check reads a saved PNG back.
class GlScene : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    WindowOptions o;
    o.width = 320;
    o.height = 240;
    o.vsync = false;
    ASSERT_TRUE(window.Open(o)) << window.error();
    gl = std::make_unique<GlRenderer>();
    gl->SetViewport(window.width(), window.height());
    ASSERT_TRUE(gl->Init()) << gl->lastError();
    world = std::make_unique<World>();
    system = std::make_unique<RenderSystem>(*world, *gl);
    RenderSettings& s = system->settings();
    s.sky.top = s.sky.horizon = s.sky.bottom = kSky;
    s.fog.enabled = false;
    GameObject* cam = world->CreateObject("cam");
    cam->setTag("MainCamera");
    cam->AddComponent<Camera>();
    // The sun shines from behind the camera, so faces towards the camera are fully lit.
    world->CreateObject("sun")->AddComponent<Light>()->gameObject().transform().setEulerAngles({20, 10, 0});
  }

  void TearDown() override {
    system.reset();
    world.reset();
    gl.reset();
    window.Close();
    if (!shot_.empty()) std::remove(shot_.c_str());
  }

  MeshRenderer* AddBox(Vec3 pos, Color c) {
    GameObject* o = world->CreateObject("box");
    o->transform().setPosition(pos);
    o->transform().setLocalScale({1.5f, 1.5f, 1.5f});
    auto* r = o->AddComponent<MeshRenderer>();
    r->color = c;
    return r;
  }

  // Draws one frame, saves it, and loads it back.
  void Shoot() {
    world->Step(1.0f / 60);
    window.Swap();
    shot_ = ::testing::TempDir() + "/render_window_" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(gl->SaveScreenshot(shot_)) << gl->lastError();
    int n = 0;
    stbi_uc* px = stbi_load(shot_.c_str(), &w_, &h_, &n, 3);
    ASSERT_NE(px, nullptr);
    pixels_.assign(px, px + size_t(w_ * h_ * 3));
    stbi_image_free(px);
  }

  Pixel At(int x, int y) const {
    const uint8_t* p = &pixels_[size_t((y * w_ + x) * 3)];
    return {p[0], p[1], p[2]};
  }

  static void ExpectNear(Pixel p, Color c, int tolerance, const char* where) {
    EXPECT_NEAR(p.r, c.r * 255, tolerance) << where;
    EXPECT_NEAR(p.g, c.g * 255, tolerance) << where;
    EXPECT_NEAR(p.b, c.b * 255, tolerance) << where;
  }

  Window window;
  std::unique_ptr<GlRenderer> gl;
  std::unique_ptr<World> world;
  std::unique_ptr<RenderSystem> system;
  int w_ = 0, h_ = 0;
  std::vector<uint8_t> pixels_;
  std::string shot_;
};

TEST_F(GlScene, LitRedBoxInFrontOfTheCameraOverTheSky) {
  AddBox({0, 0, 4}, {1, 0, 0, 1});
  Shoot();
  ASSERT_EQ(w_, 320);
  ASSERT_EQ(h_, 240);
  Pixel c = At(160, 120);
  // Bright: the lit front face, not the inside of the far face (which wrong winding would show).
  EXPECT_GT(c.r, 180);
  EXPECT_LT(c.g, 70);
  EXPECT_LT(c.b, 70);
  ExpectNear(At(2, 2), kSky, 3, "top-left corner");
  ExpectNear(At(317, 237), kSky, 3, "bottom-right corner");
  EXPECT_EQ(system->stats().batches, 1);
}

TEST_F(GlScene, BendMovesFarGeometryWhereTheCpuMirrorSays) {
  // Far off to the right, where only the bend brings it to the middle of the view.
  AddBox({12, 0, 20}, {1, 0, 0, 1});
  auto* bend = world->CreateObject("bend")->AddComponent<WorldBend>();
  bend->bendX = -12.0f / (20 * 20);
  bend->bendY = 0;
  EXPECT_NEAR(system->BendPoint({12, 0, 20}).x, 0, 1e-4f);
  Shoot();
  EXPECT_GT(At(160, 120).r, 150);
  EXPECT_LT(At(160, 120).b, 100);
}

TEST_F(GlScene, ColourTextureAndFogAgreeOnFlatAndCurvedMeshes) {
  // No sun and a white ambient, so the colour is known: colour times picture times the ambient's
  // 0.85 on an upright face, plus glow, then the fog's share. Nothing shines or rims face on.
  const uint8_t green[4] = {0, 255, 0, 255};
  ASSERT_NE(gl->CreateTexture(1, 1, TextureFormat::RGBA8, green, "green"), 0u);
  system->sun()->intensity = 0;
  RenderSettings& s = system->settings();
  s.ambient = {1, 1, 1, 1};
  s.fog.color = {0, 0, 1, 1};
  s.fog.start = 5;
  s.fog.end = 9;
  MeshRenderer* r = AddBox({0, 0, 7.5f}, {0.2f, 0.2f, 0.2f, 1});
  r->emissive = {0.6f, 0, 0, 1};
  const float nearSide = 7.5f - 0.75f;  // both shapes' nearest point, under the middle pixel
  struct Case {
    const char* mesh;
    bool textured, fogged;
  };
  for (Case c : {Case{"box", false, false}, Case{"box", true, false}, Case{"box", false, true},
                 Case{"box", true, true}, Case{"sphere", false, false}, Case{"sphere", true, false},
                 Case{"sphere", false, true}, Case{"sphere", true, true}}) {
    SCOPED_TRACE(std::string(c.mesh) + (c.textured ? " textured" : "") + (c.fogged ? " fogged" : ""));
    r->mesh = c.mesh;
    r->texture = AssetRef{c.textured ? "green" : "", nullptr};
    s.fog.enabled = c.fogged;
    Shoot();
    Color lit = c.textured ? Color{0.6f, 0.17f, 0, 1} : Color{0.77f, 0.17f, 0.17f, 1};
    ExpectNear(At(160, 120), Color::Lerp(lit, s.fog.color, c.fogged ? s.fog.Amount(nearSide) : 0), 4,
               "middle");
  }
}

TEST_F(GlScene, DomeSkyLooksUpAtCloudsWithClearSkyBetween) {
  // The clouds come from a noise texture of their own: unbound, every pixel would be alike.
  RenderSettings& s = system->settings();
  s.sky.mode = RenderSettings::SkyMode::Dome;
  s.sky.cloudCover = 0.65f;
  world->Find("cam")->transform().setEulerAngles({-60, 0, 0});
  world->Find("sun")->transform().setEulerAngles({-90, 0, 0});  // shining up: no sun in view
  Shoot();
  int cloud = 0, clear = 0;
  for (int y = 0; y < h_; y += 4)
    for (int x = 0; x < w_; x += 4) {
      Pixel p = At(x, y);
      if (p.r > 180 && p.g > 180) ++cloud;
      if (p.b - p.r > 120) ++clear;
    }
  int n = (w_ / 4) * (h_ / 4);
  EXPECT_GT(cloud, n / 40);
  EXPECT_GT(clear, n / 40);
}

TEST_F(GlScene, QuadLayerBlendsOverTheSceneWithUpdatedAlphaTextures) {
  // A 4 x 1 mask, cleared, with its right half then written: only that half of the quad shows.
  TextureId mask = gl->CreateTexture(4, 1, TextureFormat::A8, nullptr, "mask");
  ASSERT_NE(mask, 0u);
  const uint8_t on[2] = {255, 255};
  ASSERT_TRUE(gl->UpdateTexture(mask, 2, 0, 2, 1, on));
  struct Layer : Overlay {
    TextureId mask;
    void Draw2D(Renderer& r) override {
      Quad2D solid;
      solid.rect = {0, 0, 40, 40};
      solid.color = {0, 1, 0, 1};
      r.DrawQuad(solid);
      Quad2D half = solid;
      half.rect = {60, 0, 40, 40};
      half.color = {1, 1, 1, 0.5f};
      r.DrawQuad(half);
      Quad2D masked = solid;
      masked.rect = {200, 100, 80, 40};
      masked.color = {1, 1, 0, 1};
      masked.texture = mask;
      r.DrawQuad(masked);
      Quad2D clipped = solid;
      clipped.rect = {0, 200, 100, 40};
      clipped.clipped = true;
      clipped.clip = {0, 200, 30, 40};
      r.DrawQuad(clipped);
    }
  } layer;
  layer.mask = mask;
  system->AddOverlay(&layer);
  Shoot();
  ExpectNear(At(20, 20), {0, 1, 0, 1}, 2, "solid quad");
  ExpectNear(At(80, 20), Color::Lerp(kSky, {1, 1, 1, 1}, 0.5f), 3, "half-transparent quad");
  ExpectNear(At(270, 120), {1, 1, 0, 1}, 3, "written half of the mask");
  ExpectNear(At(210, 120), kSky, 3, "cleared half of the mask");
  ExpectNear(At(10, 220), {0, 1, 0, 1}, 2, "inside the clip");
  ExpectNear(At(60, 220), kSky, 3, "outside the clip");
  system->RemoveOverlay(&layer);
}

TEST_F(GlScene, ResizingTheWindowResizesTheFrame) {
  SDL_SetWindowSize(window.handle(), 400, 300);
  for (int i = 0; i < 50 && window.width() != 400; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) window.HandleEvent(e);
    SDL_Delay(10);
  }
  ASSERT_EQ(window.width(), 400);
  EXPECT_TRUE(window.TakeResized());
  EXPECT_FALSE(window.TakeResized());
  gl->SetViewport(window.width(), window.height());
  AddBox({0, 0, 4}, {1, 0, 0, 1});
  Shoot();
  EXPECT_EQ(w_, 400);
  EXPECT_EQ(h_, 300);
  EXPECT_GT(At(200, 150).r, 180);
}

// A frame drawn straight into the window is the kept frame, pixel for pixel, with the far box
// hidden by the near one (the window's own depth buffer at work); only reading it back is lost.
TEST_F(GlScene, FramesDrawnIntoTheWindowMatchKeptFrames) {
  AddBox({0, 0, 4}, {1, 0, 0, 1});
  AddBox({0.5f, 0, 8}, {0, 1, 0, 1})->gameObject().transform().setLocalScale({3, 3, 3});
  world->Step(1.0f / 60);
  std::vector<uint8_t> kept;
  int w = 0, h = 0;
  ASSERT_TRUE(gl->ReadPixels(kept, w, h)) << gl->lastError();
  window.Swap();

  gl->SetKeepFrame(false);
  world->Step(1.0f / 60);
  std::vector<uint8_t> direct(kept.size());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, direct.data());
  window.Swap();
  std::vector<uint8_t> scratch;
  EXPECT_FALSE(gl->ReadPixels(scratch, w, h));
  EXPECT_NE(gl->lastError().find("not kept"), std::string::npos) << gl->lastError();

  // GL's rows start at the bottom, the read-back's at the top; alpha is forced opaque there.
  // A step of rounding is allowed: the two targets are different buffers of the driver's.
  size_t row = size_t(w) * 4;
  int worst = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c)
        worst = std::max(worst, std::abs(int(kept[size_t(y) * row + size_t(x) * 4 + size_t(c)]) -
                                         int(direct[size_t(h - 1 - y) * row + size_t(x) * 4 + size_t(c)])));
  EXPECT_LE(worst, 1);
  const uint8_t* mid = &kept[size_t(h / 2) * row + size_t(w / 2) * 4];
  EXPECT_GT(mid[0], 180);  // the near red box, in front of the green one
  EXPECT_LT(mid[1], 70);

  gl->SetKeepFrame(true);
  world->Step(1.0f / 60);
  EXPECT_TRUE(gl->ReadPixels(scratch, w, h)) << gl->lastError();
}

TEST(Window, FailsCleanlyWithoutADisplay) {
  std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  std::string wayland = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  Window w;
  bool opened = w.Open();
  std::string error = w.error();
  w.Close();
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  if (!wayland.empty()) setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
  EXPECT_FALSE(opened);
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(w.isOpen());

  GlRenderer gl;  // and a renderer with no context refuses to start
  EXPECT_FALSE(gl.Init());
  EXPECT_FALSE(gl.lastError().empty());
}

}  // namespace
}  // namespace vt
