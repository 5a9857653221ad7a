// A small track built in code: a few segment templates, scenes of their codes, a pool and a generator
// in one World, so each test can see exactly which segment goes where. Owned by each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Random.h"
#include "engine/scene/World.h"
#include "game/core/GameSession.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"

namespace vt::test {

struct SegmentDef {
  std::string code;
  float length = 10;
  std::vector<std::string> variants = {};
  int percentRan = 0;
  bool supportMenu = true;
};

struct SceneDef {
  std::vector<std::string> codes;
  enum Set { normal, bonus, temple } set = normal;
};

class TrackFixture {
 public:
  TrackFixture();
  ~TrackFixture();

  // Templates with 2 display objects, 1 stand-by object and a coin group of 2 coins each.
  void AddTemplate(const SegmentDef& s);
  // Builds the pool (one instance per fixed step, by stepping the World) and the generator.
  void Build(const std::vector<SceneDef>& scenes, int front = 4, int back = 4, float destan = 15);

  // The frame loop with the game in play: one 1/50 s frame (one fixed step) each.
  void Frames(int n, float dt = 0.02f);
  std::vector<std::string> CodesOnShow() const;
  // Every neighbour pair touches exactly (no gap, no overlap) in the chain's direction.
  ::testing::AssertionResult BackToBack() const;

  // The World's generator and the game's session, declared first so they outlive the World.
  Random random{7};
  GameSession session;
  Modules& m = session.modules;
  World world;
  GameObject* poolObject = nullptr;
  CreatePoolTerrains* pool = nullptr;
  TerrainController* track = nullptr;
  std::vector<GameObject*> templates;
};

}  // namespace vt::test
