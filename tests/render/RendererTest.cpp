/*
 * Checks the drawing code that needs no window or graphics context: the bend of the world, fog and
 * sky values, the packing of 2D quads into draws, and the texture and mesh bookkeeping of
 * NullRenderer. Bend cases run from a parameter table, while the quad and texture tests get a
 * fresh batch or an initialised renderer from their fixture. Refused input is tested as closely as
 * good input: a call has to report the refusal and leave nothing behind.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/NullRenderer.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderSettings.h"

namespace vt {
namespace {

// The process id in the name keeps test processes running side by side from overwriting each
// other's files. Nothing is created here, and a caller that writes the file also removes it.
std::string TempPath(const char* name) {
  return ::testing::TempDir() + "/render_" + std::to_string(getpid()) + "_" + name;
}

struct BendCase {
  const char* name;
  RenderSettings::Bend bend;
  Vec3 point;
  // Distance is measured from here along z: with an origin of 100, a point at z 110 is bent as one
  // 10 ahead.
  float originZ;
  Vec3 expected;
};

class Bend : public ::testing::TestWithParam<BendCase> {};

TEST_P(Bend, OffsetGrowsWithTheSquareOfTheDistancePastTheBias) {
  const BendCase& c = GetParam();
  Vec3 r = c.bend.Apply(c.point, c.originZ);
  EXPECT_NEAR(r.x, c.expected.x, 1e-4f);
  EXPECT_NEAR(r.y, c.expected.y, 1e-4f);
  // Depth has to come through unchanged, so it gets the tight comparison, while x and y allow for
  // rounding in the squared distance.
  EXPECT_FLOAT_EQ(r.z, c.expected.z);
}

// The bend's values are a switch, the x and y strengths, then the x and y biases. At distance 10
// the square is 100, so strengths 0.01 and -0.02 shift by 1 and -2. At distance 40 with biases 20
// and 30, 20 and 10 remain, giving 400 * 0.01 = 4 and 100 * 0.01 = 1. Behind the camera and inside
// the bias the point must stay put, although squaring would lose the sign of a negative distance.
INSTANTIATE_TEST_SUITE_P(
    Cases, Bend,
    ::testing::Values(BendCase{"off", {false, 0.01f, 0.01f, 0, 0}, {1, 2, 50}, 0, {1, 2, 50}},
                      BendCase{"behind_the_camera", {true, 0.01f, 0.01f, 0, 0}, {1, 2, -20}, 0, {1, 2, -20}},
                      BendCase{"ahead", {true, 0.01f, -0.02f, 0, 0}, {1, 2, 10}, 0, {1 + 1, 2 - 2, 10}},
                      BendCase{"from_the_camera", {true, 0.01f, 0, 0, 0}, {0, 0, 110}, 100, {1, 0, 110}},
                      BendCase{"inside_the_bias", {true, 0.01f, 0.01f, 20, 30}, {0, 0, 15}, 0, {0, 0, 15}},
                      BendCase{
                          "each_axis_its_bias", {true, 0.01f, 0.01f, 20, 30}, {0, 0, 40}, 0, {4, 1, 40}}),
    [](const auto& info) { return std::string(info.param.name); });

// Fog rises linearly from start to end and is clamped outside them: at 20 it is (20 - 10) / (30 -
// 10) = 0.5.
TEST(RenderSettings, FogAmountAndSkyGradient) {
  RenderSettings::Fog fog;
  fog.start = 10;
  fog.end = 30;
  EXPECT_EQ(fog.Amount(5), 0);
  EXPECT_FLOAT_EQ(fog.Amount(20), 0.5f);
  EXPECT_EQ(fog.Amount(100), 1);
  fog.end = fog.start;  // a hard edge instead of a division by zero
  // With both limits at 10 the edge itself belongs to the fogged side.
  EXPECT_EQ(fog.Amount(9.9f), 0);
  EXPECT_EQ(fog.Amount(10), 1);
  fog.enabled = false;
  EXPECT_EQ(fog.Amount(100), 0);

  RenderSettings::Sky sky;
  sky.top = {0, 0, 1, 1};
  sky.horizon = {1, 1, 1, 1};
  sky.bottom = {0, 1, 0, 1};
  EXPECT_EQ(sky.GradientAt(1), sky.top);
  EXPECT_EQ(sky.GradientAt(0), sky.horizon);
  EXPECT_EQ(sky.GradientAt(-1), sky.bottom);
  sky.useHorizon = false;
  // Without the horizon colour, the range -1 to 1 is one blend from bottom to top, so 0 lands at
  // (0 + 1) / 2 = 0.5.
  EXPECT_EQ(sky.GradientAt(0), Color::Lerp(sky.bottom, sky.top, 0.5f));
}

class QuadBatching : public ::testing::Test {
 protected:
  Quad2D Q(float x, float y, TextureId tex = 0) {
    Quad2D q;
    q.rect = {x, y, 10, 10};
    q.texture = tex;
    return q;
  }
  QuadBatch batch;
  static constexpr int kW = 200, kH = 100;
};

TEST_F(QuadBatching, ConsecutiveQuadsWithTheSameStateShareADraw) {
  struct Step {
    Quad2D quad;
    size_t draws;  // after adding it
  };
  // The two clip rectangles differ only in width, 50 against 60, which must be enough to split the
  // draw.
  Quad2D clippedA = Q(0, 0, 1), clippedB = Q(20, 0, 1);
  clippedA.clipped = clippedB.clipped = true;
  clippedA.clip = {0, 0, 50, 50};
  clippedB.clip = {0, 0, 60, 50};
  std::vector<Step> steps = {
      {Q(0, 0, 1), 1},  {Q(20, 0, 1), 1},  // same texture: one draw
      {Q(40, 0, 2), 2},                    // texture change
      {Q(60, 0, 1), 3},                    // back again: painter's order keeps it separate
      {clippedA, 4},    {clippedA, 4},     // a clip rectangle is state too
      {clippedB, 5},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_TRUE(batch.Add(steps[i].quad, kW, kH)) << i;
    EXPECT_EQ(batch.draws().size(), steps[i].draws) << i;
  }
  EXPECT_EQ(batch.quadCount(), 7);
  // Draws must cover the quads in order without gaps or overlap. Here they start at 0, 2, 3, 4 and
  // 6.
  int total = 0;
  for (const QuadDraw& d : batch.draws()) {
    EXPECT_EQ(d.firstQuad, total);
    total += d.quadCount;
  }
  EXPECT_EQ(total, 7);
  EXPECT_EQ(batch.draws()[3].clipW, 50);
  EXPECT_EQ(batch.draws()[4].clipW, 60);
}

TEST_F(QuadBatching, QuadsThatCannotShowAreDropped) {
  // Touching an edge does not count as visible: offRight starts exactly at x 200, and offTop ends
  // exactly at y 0.
  Quad2D offRight = Q(kW, 0), offTop = Q(0, -10), empty = Q(0, 0), clear = Q(0, 0), nan = Q(0, 0);
  empty.rect.w = 0;
  clear.color.a = 0;
  // NaN makes ordinary comparisons false, so a plain test for a height of zero or less would let
  // it through.
  nan.rect.h = std::nanf("");
  // This quad lies on the screen, so only its clip rectangle can rule it out.
  Quad2D outsideClip = Q(100, 50);
  outsideClip.clipped = true;
  outsideClip.clip = {0, 0, 50, 50};
  Quad2D emptyClip = Q(0, 0);
  emptyClip.clipped = true;
  emptyClip.clip = {10, 10, 0, 20};
  for (const Quad2D& q : {offRight, offTop, empty, clear, nan, outsideClip, emptyClip})
    EXPECT_FALSE(batch.Add(q, kW, kH));
  // A refused quad must not open a draw either, even when its clip state is new.
  EXPECT_EQ(batch.quadCount(), 0);
  EXPECT_TRUE(batch.draws().empty());
  // Partly on screen still shows.
  EXPECT_TRUE(batch.Add(Q(-5, -5), kW, kH));
}

TEST_F(QuadBatching, CornersCarryUvsAndTurnClockwiseAboutThePivot) {
  Quad2D q;
  q.rect = {10, 20, 40, 20};
  q.uv = {0.25f, 0.5f, 0.5f, 0.25f};
  q.color = {1, 0, 0, 1};
  ASSERT_TRUE(batch.Add(q, kW, kH));
  // Corners run top left, top right, bottom right, bottom left. The uv rectangle is origin and
  // size, so corner 2 has u 0.25 + 0.5 and v 0.5 + 0.25, both 0.75.
  const auto& v = batch.vertices();
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0].x, 10);
  EXPECT_EQ(v[0].y, 20);
  EXPECT_EQ(v[2].x, 50);
  EXPECT_EQ(v[2].y, 40);
  EXPECT_EQ(v[0].u, 0.25f);
  EXPECT_EQ(v[0].v, 0.5f);
  EXPECT_EQ(v[2].u, 0.75f);
  EXPECT_EQ(v[2].v, 0.75f);
  // Red sits in the lowest byte and alpha in the highest.
  EXPECT_EQ(v[0].rgba, 0xff0000ffu);

  // A quarter turn about the top-left corner: the top-right corner swings down.
  batch.Clear();
  // Degrees turn clockwise with y pointing down. Relative to the pivot, the top-right corner (40,
  // 0) becomes (0, 40), which is (10, 60) on screen, and the bottom-left corner (0, 20) becomes
  // (-20, 0), which is (-10, 20).
  q.rotation = 90;
  q.pivot = {0, 0};
  ASSERT_TRUE(batch.Add(q, kW, kH));
  EXPECT_NEAR(batch.vertices()[1].x, 10, 1e-4f);
  EXPECT_NEAR(batch.vertices()[1].y, 60, 1e-4f);
  EXPECT_NEAR(batch.vertices()[3].x, -10, 1e-4f);
  EXPECT_NEAR(batch.vertices()[3].y, 20, 1e-4f);
}

class Textures : public ::testing::Test {
 protected:
  // GoogleTest's ASSERT macros return from the function, which a constructor does not allow, hence
  // EXPECT.
  Textures() { EXPECT_TRUE(r.Init()); }
  NullRenderer r;
};

TEST_F(Textures, BadSizesAndRectanglesAreRefused) {
  for (auto [w, h] :
       std::vector<std::pair<int, int>>{{0, 4}, {4, 0}, {-1, 4}, {Renderer::kMaxTextureSize + 1, 1}})
    EXPECT_EQ(r.CreateTexture(w, h, TextureFormat::RGBA8, nullptr), 0u) << w << "x" << h;
  TextureId atlas = r.CreateTexture(64, 32, TextureFormat::A8, nullptr, "glyphs");
  ASSERT_NE(atlas, 0u);
  EXPECT_EQ(r.FindTexture("glyphs"), atlas);
  // A8 takes one byte per pixel, so this buffer is large enough for the biggest accepted
  // rectangle.
  std::vector<uint8_t> px(64 * 32, 255);
  struct Sub {
    int x, y, w, h;
    bool ok;
  };
  // Rectangles may end flush with the texture, as 60 + 4 = 64 and 28 + 4 = 32 do, but not one
  // pixel past it, as 61 + 4 = 65 and 29 + 4 = 33 do.
  for (Sub s : {Sub{0, 0, 64, 32, true}, Sub{60, 28, 4, 4, true}, Sub{61, 0, 4, 4, false},
                Sub{0, 29, 4, 4, false}, Sub{-1, 0, 4, 4, false}, Sub{0, 0, 0, 4, false}})
    EXPECT_EQ(r.UpdateTexture(atlas, s.x, s.y, s.w, s.h, px.data()), s.ok) << s.x << "," << s.y;
  EXPECT_FALSE(r.UpdateTexture(atlas, 0, 0, 1, 1, nullptr));
  EXPECT_FALSE(r.UpdateTexture(999, 0, 0, 1, 1, px.data()));
  // Destroying a texture must release its name as well, and the old id must no longer accept
  // updates.
  r.DestroyTexture(atlas);
  EXPECT_EQ(r.texture(atlas), nullptr);
  EXPECT_EQ(r.FindTexture("glyphs"), 0u);
  EXPECT_FALSE(r.UpdateTexture(atlas, 0, 0, 1, 1, px.data()));
  r.DestroyTexture(r.blobTexture());  // built in: stays
  EXPECT_NE(r.texture(r.blobTexture()), nullptr);
}

TEST_F(Textures, LoadsPngFilesAndReportsBadOnes) {
  std::string good = TempPath("check.png"), bad = TempPath("bad.png");
  std::vector<uint8_t> px(3 * 2 * 4, 128);
  ASSERT_TRUE(stbi_write_png(good.c_str(), 3, 2, 4, px.data(), 3 * 4));
  // The second file exists but holds plain text, so it fails at decoding, unlike the missing one
  // further down.
  FILE* f = std::fopen(bad.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("not a picture", f);
  std::fclose(f);

  TextureId id = r.LoadTexture(good, "checker");
  ASSERT_NE(id, 0u);
  EXPECT_EQ(r.texture(id)->width, 3);
  EXPECT_EQ(r.texture(id)->height, 2);
  EXPECT_EQ(r.FindTexture("checker"), id);
  EXPECT_EQ(r.LoadTexture(bad), 0u);
  EXPECT_NE(r.lastError().find(bad), std::string::npos);
  EXPECT_EQ(r.LoadTexture(TempPath("missing.png")), 0u);
  std::remove(good.c_str());
  std::remove(bad.c_str());
}

TEST(Renderer, MeshesAreSharedByNameAndBadOnesRefused) {
  NullRenderer r;
  EXPECT_EQ(r.CreateMesh("early", MeshData::Box()), 0u);  // before Init
  ASSERT_TRUE(r.Init());
  for (std::string_view n : MeshData::BuiltinNames()) EXPECT_NE(r.FindMesh(n), 0u) << n;
  EXPECT_EQ(r.FindMesh("box"), r.FindMesh("box"));
  EXPECT_EQ(r.FindMesh(""), 0u);
  EXPECT_EQ(r.CreateMesh("box", MeshData::Box()), 0u);  // taken
  MeshData broken = MeshData::Box();
  // The index points past the box's vertices. The refusal must also leave the name unregistered.
  broken.indices.push_back(9999);
  EXPECT_EQ(r.CreateMesh("broken", broken), 0u);
  EXPECT_EQ(r.FindMesh("broken"), 0u);
}

TEST(Renderer, DrawsOutsideTheUploadedInstancesOrTheFrameAreIgnored) {
  NullRenderer r;
  ASSERT_TRUE(r.Init());
  std::vector<InstanceData> inst(4);
  MeshId box = r.FindMesh("box");
  r.DrawBatch(box, 0, false, 0, 1);  // no frame yet
  FrameParams fp;
  fp.hasCamera = true;
  r.BeginFrame(fp);
  r.UploadInstances(inst.data(), 4);
  r.DrawBatch(box, 0, false, 0, 4);
  r.DrawBatch(box, 0, false, 2, 3);  // runs past the end
  r.DrawBatch(box, 0, false, -1, 1);
  r.DrawBatch(999, 0, false, 0, 1);      // no such mesh
  r.DrawBatch(box, 12345, false, 0, 1);  // no such texture: untextured
  r.EndFrame();
  // Two calls count: the full range of 4, and the single instance with the unknown texture, which
  // is drawn with texture 0. That makes 4 + 1 = 5 instances.
  EXPECT_EQ(r.stats().batches, 2);
  EXPECT_EQ(r.stats().instances, 5);
  EXPECT_EQ(r.batches().back().texture, 0u);
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  // NullRenderer has no pixels to hand back, so reading and saving must both report failure.
  EXPECT_FALSE(r.ReadPixels(px, w, h));
  EXPECT_FALSE(r.SaveScreenshot(TempPath("never.png")));
  EXPECT_FALSE(r.lastError().empty());
}

}  // namespace
}  // namespace vt
