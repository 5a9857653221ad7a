// Building the game through game/: what a missing piece of content does, and two whole games side by
// side in one process.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"
#include "game/core/GameSession.h"
#include "game/runner/HeroController.h"
#include "game/setup/GameSetup.h"
#include "game/track/TerrainController.h"
#include "tests/game/TrackGame.h"
#include "tests/platform/ScratchDir.h"
#include "tests/scene/InTurn.h"

namespace vt {
namespace {

std::string Lines(const std::vector<ContentError>& errors) {
  std::string s;
  for (const ContentError& e : errors) s += e.Line() + "\n";
  return s;
}

TEST(GameSetupTest, ContentWithoutTheRunnerOrTheGroundIsReportedNotSkipped) {
  // The content folders exist but are empty, so the errors checked below name the pieces the game
  // needs and not a folder that could not be opened.
  ScratchDir dir;
  for (const char* sub : {"clips", "characters", "testground"})
    std::filesystem::create_directories(dir / sub);
  GameSession session;
  World world;
  session.AttachTo(world);
  PhysicsWorld physics(world);
  GameContent content(world);
  SetupGame(world, content, dir.path().string(), GameGround::TestGround);
  const std::string lines = Lines(content.errors);
  EXPECT_NE(lines.find("Hero001: no such character is loaded"), std::string::npos) << lines;
  EXPECT_NE(lines.find("TestGround: no prefab of this name is loaded"), std::string::npos) << lines;
  EXPECT_FALSE(content.CanRun());
  EXPECT_EQ(session.modules.mainCharacter, nullptr);
}

using HeadlessGame = test::TrackGame;

TEST(GameSetupTest, TwoWholeGamesSteppedInTurnEachGiveTheDumpTheyGiveAlone) {
  // Loading takes a few hundred frames; then some seconds of lane changes, jumps and rolls.
  struct Setup {
    uint64_t seed;
    const char* keys;
  };
  // The two games differ in both seed and keys, so state leaking from one into the other has a
  // chance to change a dump. The second also presses left on two frames in a row, 80 and 81.
  const Setup setups[] = {{1, "play+10:left,play+40:up,play+100:right,play+160:down,play+220:right"},
                          {2, "play+5:right,play+30:down,play+80:left,play+81:left,play+150:up"}};
  test::ExpectInTurnAsAlone(
      [&](int which) { return std::make_unique<HeadlessGame>(setups[which].seed, setups[which].keys); }, 900);
}

TEST(GameSetupTest, TheRunnerAndTheTrackTakeThemselvesOffTheSessionWhenTheyGo) {
  // The wait ends as soon as the runner is there and gives up after 600 frames; the assertion
  // below then stops the test before the null pointer is used.
  HeadlessGame g(1, "");
  // The menu builds the runner once the track is laid.
  for (int i = 0; i < 600 && !g.session.modules.mainCharacter; ++i) g.Frame();
  GameObject* runner = g.session.modules.mainCharacter;
  ASSERT_NE(runner, nullptr);
  EXPECT_EQ(g.session.groundProbe.get(), runner->GetComponent<HeroController>());
  TerrainController* track = g.session.track.get();
  ASSERT_NE(track, nullptr) << "the generator registers once it starts";

  // Both pointers were taken while the objects lived. Once the next frame has run they must not be
  // followed, so the checks after it read only the session's own links.
  g.world.Destroy(runner);
  g.world.Destroy(&track->gameObject());
  g.Frame();
  EXPECT_EQ(g.session.groundProbe.get(), nullptr);
  EXPECT_EQ(g.session.track.get(), nullptr);
  EXPECT_EQ(g.session.modules.mainCharacter, nullptr);
  // The record is built after both are gone, so it also shows that its readers cope with empty
  // links: the track's scene falls back to -1 and the runner to null.
  nlohmann::json record = nlohmann::json::parse(g.services.Record(g.world));
  EXPECT_EQ(record["track"]["scene"], -1) << "the record no longer reads the destroyed generator";
  EXPECT_TRUE(record["runner"].is_null()) << "nor the destroyed runner";
}

}  // namespace
}  // namespace vt
