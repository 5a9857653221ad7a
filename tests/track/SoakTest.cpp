/*
 * Builds the real track from VT_CONTENT_DIR, steps it through loading, then runs 36000 frames and
 * checks that play only reuses what loading made. The object count and hierarchy version are taken
 * once loading is over and compared at the end. On the way the loop drives the scene changes by
 * hand, through the controller and the session's modules, and checks the chain of segments every
 * 30 frames. A sample every 600 frames builds a JSON trace that must equal the stored fixture byte
 * for byte.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/PrefabLibrary.h"
#include "engine/platform/Random.h"
#include "engine/scene/World.h"
#include "game/core/GameSession.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"
#include "game/track/TrackLoading.h"
#include "game/track/TrackSetup.h"

namespace vt::test {
namespace {

std::string Lines(const std::vector<ContentError>& errors) {
  std::string s;
  for (const ContentError& e : errors) s += e.Line() + "\n";
  return s;
}

// The shipped content, played for ten minutes of game time at 60 frames a second, with scene
// switches, a bonus road and a temple scene on the way.
TEST(TrackSoak, TenMinutesOfPlayNeverCreateOrDestroyASegment) {
  GameSession session;
  Modules& m = session.modules;
  m.gameGuide = "NO";
  // The fixed seed makes the trace repeatable. Declared before the World, the generator is
  // destroyed after it, so the registered pointer stays valid for the World's whole life.
  Random random(5);
  World world;
  session.AttachTo(world);
  world.services().Set<Random>(&random);
  PrefabLibrary prefabs(world);
  TrackBuild track = TrackSetup::BuildTrack(world, prefabs, VT_CONTENT_DIR, nullptr);
  ASSERT_TRUE(track.ok());
  EXPECT_TRUE(track.errors.empty()) << Lines(track.errors);
  const float dt = 1.0f / 60;

  int loading = 0;
  std::vector<float> progress;
  // The limit of 10000 steps turns a load that never finishes into a failed assertion below
  // instead of a hang.
  while (m.statusGame != StatusGame::play && loading < 10000) {
    world.Step(dt);
    progress.push_back(track.loading->Progress());
    ++loading;
  }
  ASSERT_EQ(m.statusGame, StatusGame::play);
  const int total = track.pool->totalObject;
  EXPECT_GE(loading, total) << "one segment per physics step, so loading takes frames";
  for (size_t i = 1; i < progress.size(); ++i) ASSERT_GE(progress[i], progress[i - 1]);
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);

  TerrainController& c = *track.controller;
  // Both counters must be read after loading, because filling the pool creates objects and would
  // change them.
  const size_t objects = world.objectCount();
  const uint64_t hierarchy = world.hierarchyVersion();
  const int front = c.maxShowTerrainFront;
  // Positions are segment centres, so neighbours that touch are half of each length apart: lengths
  // 10 and 20 give 15 with runFront 1 and -15 with runFront -1.
  auto backToBack = [&] {
    for (size_t i = 1; i < c.listShowTerrain.size(); ++i) {
      float gap =
          c.listShowTerrain[i]->transform().position().z - c.listShowTerrain[i - 1]->transform().position().z;
      float want = float(c.runFront) * 0.5f *
                   (c.listShowTerrain[i]->lengthTerrain + c.listShowTerrain[i - 1]->lengthTerrain);
      if (std::abs(gap - want) > 1e-2f) return false;
    }
    return true;
  };

  const int minute = 3600;
  std::vector<int> scenesSeen;
  // Every ten seconds: what is on show, the speeds and the score; the trace is a recorded fixture.
  nlohmann::json trace = nlohmann::json::array();
  float speedBefore = 0;
  for (int frame = 1; frame <= 10 * minute; ++frame) {
    world.Step(dt);
    // This falls on frames 7200, 14400, 21600, 28800 and 36000, all outside the special scenes,
    // which run from 11400 to 13200 and from 25800 to 27600.
    if (frame % (2 * minute) == 0) c.SetNewScene(-1);
    if (frame == 3 * minute + 600 || frame == 7 * minute + 600) {
      m.statusGame = StatusGame::bonusEffect;
      speedBefore = m.speedGame;
      if (frame < 5 * minute) {
        c.SetBonusScene();
        m.useBonus = true;
      } else {
        c.SetTempleScene();
        m.useTemple = true;
      }
    }
    if (frame == 3 * minute + 2400 || frame == 7 * minute + 2400) {
      m.useBonus = m.useTemple = false;
      c.SetNewScene(-1);
      m.statusGame = StatusGame::play;
      m.speedGame = speedBefore;  // as the runner's end of a special scene does
    }
    if (frame % 600 == 0) {
      nlohmann::json codes = nlohmann::json::array();
      for (const TerrainInformation* t : c.listShowTerrain) codes.push_back(t->codeTerrain);
      trace.push_back({{"frame", frame},
                       {"scene", c.indexScenesNow},
                       {"codes", codes},
                       {"speedGame", m.speedGame},
                       {"speedGameNow", m.speedGameNow},
                       {"scorePlayer", m.scorePlayer},
                       {"scoreBonusRoadRun", m.scoreBonusRoadRun},
                       {"indexRunTerrain", m.indexRunTerrain}});
    }
    if (frame % 30 == 0) {
      bool special = m.useBonus || m.useTemple;
      // The number of segments is fixed in normal scenes only. Frames 13200 and 27600 are checked
      // with no step since SetNewScene, so that call itself has to leave a full chain.
      if (!special) {
        ASSERT_EQ(int(c.listShowTerrain.size()), front) << "frame " << frame;
      }
      ASSERT_TRUE(backToBack()) << "frame " << frame;
      // Only changes are stored, so a scene that comes back later counts again.
      if (scenesSeen.empty() || scenesSeen.back() != c.indexScenesNow) scenesSeen.push_back(c.indexScenesNow);
    }
  }
  EXPECT_EQ(world.objectCount(), objects);
  EXPECT_EQ(world.hierarchyVersion(), hierarchy) << "nothing created, freed or moved to another parent";
  EXPECT_EQ(track.pool->BuiltCount(), total);
  EXPECT_EQ(c.skippedSlots, 0);
  EXPECT_GE(scenesSeen.size(), 5u);
  EXPECT_NEAR(m.speedGame, m.maxSpeedGame, 0.01f) << "the cap is reached within ten minutes";
  EXPECT_GT(m.scorePlayer, 10000);

  const std::string fixture = std::string(VT_SOURCE_DIR) + "/tests/track/fixtures/soak_trace.json";
  const std::string got = trace.dump(1);
  // Setting the variable, even to an empty value, rewrites the fixture and skips the comparison.
  // Without it, a missing file reads as empty text and fails the test.
  if (std::getenv("VT_RECORD_DUMPS")) {
    std::ofstream(fixture, std::ios::binary) << got;
  } else {
    std::ifstream in(fixture, std::ios::binary);
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(got, want.str()) << "the recorded ten minutes changed";
  }
}

}  // namespace
}  // namespace vt::test
