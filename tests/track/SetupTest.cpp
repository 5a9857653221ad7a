/*
 * Loads the real track content and follows it from an empty world to a running game. TrackSetup
 * builds pool, generator and loading step around the camera; stepping the world then fills the
 * pool until the loading step lays the track and starts play. After that the test switches scenes
 * and compares sky, fog and backdrop panels with each scene's look. Finally it compares the state
 * dump with the live controller.
 */
#include <gtest/gtest.h>

#include "engine/app/Dump.h"
#include "engine/content/PrefabLibrary.h"
#include "engine/platform/Random.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/FrameMoments.h"
#include "engine/scene/World.h"
#include "game/core/GameSession.h"
#include "game/track/ChangeHeightFog.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"
#include "game/track/TrackLoading.h"
#include "game/track/TrackSetup.h"

namespace vt::test {
namespace {

// Keeps the labels in the order they arrive, so the test can see that play was marked exactly
// once.
struct Marks final : FrameMoments {
  std::vector<std::string> labels;
  void MarkLabel(std::string_view label, long) override { labels.emplace_back(label); }
};

TEST(TrackSetupTest, TheShippedTrackLoadsOverFramesThenStartsTheRunWithEachScenesLook) {
  GameSession session;
  Modules& m = session.modules;
  m.gameGuide = "NO";
  // Declared before the world, which is given only the addresses of these services, so they
  // outlive it.
  Random random;
  Dump record;
  Marks marks;
  World world;
  session.AttachTo(world);
  world.services().Set<Random>(&random);
  world.services().Set<Dump>(&record);
  world.services().Set<FrameMoments>(&marks);
  NullRenderer renderer;
  RenderSystem drawing(world, renderer);
  PrefabLibrary prefabs(world);
  GameObject* camera = world.CreateObject("MainCamera");
  TrackBuild track = TrackSetup::BuildTrack(world, prefabs, VT_CONTENT_DIR, camera);
  ASSERT_TRUE(track.ok());
  ASSERT_EQ(camera->GetComponent<TerrainController>(), track.controller)
      << "the generator lives on the camera";
  int laid = 0;
  // Set before the first step so that no call is missed. A second laying would raise the count
  // above the expected 1.
  track.loading->onLaid = [&] { ++laid; };

  // One frame of 1/60 s, about 0.017, is shorter than the 0.02 s fixed step. Two frames make
  // 0.033, enough for one fixed step but not for two.
  world.Step(1.0f / 60);
  world.Step(1.0f / 60);  // the first fixed step
  float early = track.loading->Progress();
  EXPECT_GT(early, 0);
  EXPECT_LT(early, 0.1f);
  EXPECT_EQ(m.statusGame, StatusGame::menu) << "still loading";
  // The limit of 2000 frames, about 33 seconds of game time, lets a load that never finishes fail
  // the next check.
  for (int i = 0; i < 2000 && m.statusGame != StatusGame::play; ++i) world.Step(1.0f / 60);
  ASSERT_EQ(m.statusGame, StatusGame::play);
  EXPECT_EQ(marks.labels, (std::vector<std::string>{"play"}));
  EXPECT_EQ(laid, 1);
  world.Step(1.0f / 60);

  TerrainController& c = *track.controller;
  EXPECT_EQ(c.listIndexScenesNormal, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(c.listIndexScenesBonus, (std::vector<int>{3}));
  EXPECT_EQ(c.listIndexScenesTemple, (std::vector<int>{4}));
  EXPECT_EQ(int(c.listShowTerrain.size()), c.maxShowTerrainFront);
  // This product is in units per second: 25 to 30 means 0.5 to 0.6 units per fixed step of 0.02 s.
  const float startSpeed = c.numEditSpeed * m.speedGameNow;
  EXPECT_GE(startSpeed, 25);
  EXPECT_LE(startSpeed, 30) << "a run starts as a sprint, not a crawl";

  ASSERT_NE(c.fakeFogWater, nullptr);
  EXPECT_FALSE(c.fakeFogWater->activeSelf());
  ASSERT_NE(m.panelFakeCity, nullptr);
  ASSERT_NE(m.panelFakeTemple, nullptr);
  EXPECT_TRUE(m.panelFakeCity->activeSelf());
  EXPECT_FALSE(m.panelFakeTemple->activeSelf());

  // The normal scenes share the normal sky and fog; the temple brings its own and thickens the fog
  // by the temple distances.
  const ChangeHeightFog* fog = camera->GetComponent<ChangeHeightFog>();
  ASSERT_NE(fog, nullptr);
  std::vector<Color> skies;
  // The settings are read straight after each switch, with no step in between, so SetNewScene
  // itself has to apply the look.
  for (int scene : {0, 1, 2}) {
    c.SetNewScene(scene);
    ASSERT_EQ(c.indexScenesNow, scene);
    EXPECT_EQ(drawing.settings().sky.top, c.sceneLooks[size_t(scene)].sky.top);
    EXPECT_EQ(drawing.settings().fog.color, c.sceneLooks[size_t(scene)].fogColor);
    EXPECT_FLOAT_EQ(drawing.settings().fog.end, c.sceneLooks[size_t(scene)].fogDistance.y);
    skies.push_back(drawing.settings().sky.top);
  }
  EXPECT_EQ(skies[0], skies[1]);
  EXPECT_EQ(skies[1], skies[2]);
  c.SetTempleScene();
  EXPECT_NE(drawing.settings().sky.top, skies[0]);
  EXPECT_TRUE(m.panelFakeTemple->activeSelf());
  EXPECT_FALSE(m.panelFakeCity->activeSelf());
  // Subtracting the temple distance brings the end of the fog nearer: a look ending at 100 with a
  // distance of 20 would give 80.
  EXPECT_FLOAT_EQ(fog->fogEnd(), c.sceneLooks[4].fogDistance.y - m.distanceFoxMaxY);
  EXPECT_FLOAT_EQ(drawing.settings().fog.start, fog->fogStart());
  // Goes back to scene 2, the one before the temple, so the dump below describes a normal chain
  // with its full show count.
  c.SetNewScene(-1);

  nlohmann::json dump = record.Build(world);
  for (const char* key : {"scorePlayer", "speedGame", "speedGameNow", "maxSpeedGame"})
    EXPECT_TRUE(dump.contains(key) && dump[key].is_number()) << key;
  ASSERT_TRUE(dump.contains("track"));
  // Compared with the live objects instead of fixed numbers, so these checks still hold when the
  // track content changes.
  EXPECT_EQ(dump["track"]["scene"], c.indexScenesNow);
  EXPECT_EQ(dump["track"]["onShow"], c.maxShowTerrainFront);
  ASSERT_EQ(dump["track"]["codesOnShow"].size(), size_t(c.maxShowTerrainFront));
  EXPECT_EQ(dump["track"]["codesOnShow"][0], c.listShowTerrain[0]->codeTerrain);
  EXPECT_EQ(dump["track"]["built"], track.pool->totalObject);
}

}  // namespace
}  // namespace vt::test
