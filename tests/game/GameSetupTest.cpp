// Building the game through game/: what a missing piece of content does, and games side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"
#include "game/core/GameSession.h"
#include "game/setup/GameSetup.h"
#include "tests/platform/ScratchDir.h"

namespace vt {
namespace {

bool Mentions(const std::vector<std::string>& errors, std::string_view text) {
  return std::any_of(errors.begin(), errors.end(),
                     [&](const std::string& e) { return e.find(text) != std::string::npos; });
}

TEST(GameSetupTest, ContentWithoutTheRunnerOrTheGroundIsReportedNotSkipped) {
  ScratchDir dir;
  for (const char* sub : {"clips", "characters", "testground"})
    std::filesystem::create_directories(dir / sub);
  GameSession session;
  World world;
  session.AttachTo(world);
  PhysicsWorld physics(world);
  GameContent content(world);
  SetupGame(world, content, dir.path().string(), GameGround::TestGround);
  EXPECT_TRUE(Mentions(content.errors, "no prefab named Hero001"))
      << ::testing::PrintToString(content.errors);
  EXPECT_TRUE(Mentions(content.errors, "no prefab named TestGround"));
  EXPECT_EQ(session.modules.mainCharacter, nullptr);
}

}  // namespace
}  // namespace vt
