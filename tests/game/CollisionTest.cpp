// Scenario tests of the runner's contacts: small scenes of the runner and one object on the test
// ground, each checked against the classification and its outcome.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/physics/BoxCollider.h"
#include "engine/platform/Haptics.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameLayers.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/track/BarrierInformation.h"
#include "tests/game/GameScene.h"

namespace vt {
namespace {

// The other side of the faces, counting what the runner asks of them.
struct Offer : ContinueOffer {
  int shown = 0;
  long frame = -1;
  GameScene* s = nullptr;
  void StartShowMessage() override {
    ++shown;
    frame = s->frame();
  }
  bool Showing() const override { return shown > 0; }
};
struct Chaser : ChaserLink {
  int placedKeepingX = 0;
  void ReStart(bool) override {}
  void SetNearFarPoint(bool newPointX) override { placedKeepingX += newPointX ? 0 : 1; }
  void ShowMesh() override {}
  void HideMesh() override {}
};
struct Boards : BoardLink {
  int callBoats = 0, reborn = 0, removed = 0;
  void RebornSkis(bool) override { ++reborn; }
  void RemoveSkisItem(bool, bool) override { ++removed; }
  void CallBoats() override { ++callBoats; }
  void UseSkis() override {}
};

struct Spec {
  const char* tag = "GroundTrain";
  TypeBarrier kind = TypeBarrier::normal;
  TypeFalling falling = TypeFalling::back;
};

// An obstacle fixed to the first ground piece at this world centre, so it scrolls at the runner.
GameObject* AddObstacle(GameScene& s, Vec3 center, Vec3 size, Spec spec = {},
                        int layer = GameLayers::kBarrier) {
  GameObject* piece = s.world.Find("TestGround/Piece0");
  GameObject* o = s.world.CreateObject(spec.tag, piece);
  o->setTag(spec.tag);
  o->setLayer(layer);
  o->transform().setPosition(center);
  o->AddComponent<BoxCollider>()->size = size;
  if (layer == GameLayers::kBarrier) {
    auto* bi = o->AddComponent<BarrierInformation>();
    bi->typeBarrier = spec.kind;
    bi->typeFalling = spec.falling;
  }
  return o;
}

// A scene whose chaser is already one step back, so a single stumble is not yet a catch.
struct Scene : GameScene {
  Offer offer;
  Chaser chaser;
  Haptics haptics;
  Scene() {
    offer.s = this;
    session.continueOffer.Register(&offer);
    session.chaser.Register(&chaser);
    world.services().Set<Haptics>(&haptics);
    m.gameGuide = "NO";  // the tutorial forgives every stumble
    Run(2);
    m.setDistanceEnemy(2);
    hero().CancelInvoke("UpdateFarEnemy");
  }
  // Steps until the run is over or the frames are used up.
  void RunUntilOver(int frames) {
    for (int i = 0; i < frames && m.statusGame == StatusGame::play; ++i) Run(1);
  }
};

TEST(CollisionTest, WhatIsHitAheadDecidesBetweenCrashAndGraze) {
  struct Case {
    const char* what;
    Vec3 center, size;
    Spec spec;
    bool crash;
    TypeFalling kind;
    StatusHero status;
    long offerAfter;  // frames from the crash to the continue offer
  };
  // clang-format off
  const Case cases[] = {
      {"train in the lane", {0, 1.85f, 25}, {3, 3.7f, 20}, {},
       true, TypeFalling::back, StatusHero::fallA, 60},
      {"low barrier not jumped", {0, 0.6f, 25}, {3.4f, 1.2f, 0.4f}, {"Barrier", TypeBarrier::normal, TypeFalling::front},
       true, TypeFalling::front, StatusHero::fallA, 60},
      {"0.8 off the centre", {0.8f, 1.85f, 25}, {3, 3.7f, 20}, {},
       true, TypeFalling::back, StatusHero::fallA, 60},
      {"1.2 off the centre grazes", {1.2f, 1.85f, 25}, {3, 3.7f, 20}, {},
       false, {}, StatusHero::run, 0},
      {"always-fall obstacle 1.2 off", {1.2f, 1.85f, 25}, {3, 3.7f, 20}, {"Barrier", TypeBarrier::alwaysFall, TypeFalling::backScene},
       true, TypeFalling::backScene, StatusHero::fallB, 120},
  };
  // clang-format on

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    AddObstacle(s, c.center, c.size, c.spec);
    s.RunUntilOver(90);
    HeroController& h = s.hero();
    if (!c.crash) {
      EXPECT_EQ(s.m.statusGame, StatusGame::play);
      EXPECT_TRUE(h.stumbleSide);
      EXPECT_EQ(h.typeCollider, TypeCollider::bottom);
      EXPECT_EQ(s.m.distanceEnemy(), 1);  // a graze brings the chaser a step closer
      EXPECT_FLOAT_EQ(s.m.speedAddMoreUse, 0);
      EXPECT_EQ(h.lastCrash, -1);
      continue;
    }
    ASSERT_EQ(s.m.statusGame, StatusGame::over);
    EXPECT_EQ(h.lastCrash, int(c.kind));
    EXPECT_EQ(h.statusHero, c.status);
    EXPECT_EQ(h.typeCollider, TypeCollider::front);
    EXPECT_GE(s.haptics.played(HapticCue::warning), 1);
    long crashed = s.frame();
    s.Run(200);
    EXPECT_EQ(s.offer.shown, 1);
    EXPECT_NEAR(double(s.offer.frame - crashed), double(c.offerAfter), 2);
  }
}

TEST(CollisionTest, SideTouchBouncesBackToTheOldLaneAndStopsTheTrackMeanwhile) {
  Scene s;
  AddObstacle(s, {5, 1.85f, 10}, {3, 3.7f, 40});
  s.Run(10);
  s.hero().MoveRight(true);
  bool stood = false;
  for (int i = 0; i < 30 && !s.hero().mesStartBack; ++i) s.Run(1);
  ASSERT_TRUE(s.hero().mesStartBack);
  EXPECT_EQ(s.hero().typeCollider, TypeCollider::right);
  for (int i = 0; i < 30 && s.hero().mesStartBack; ++i) {
    stood |= s.m.speedAddMoreUse == 0;
    s.Run(1);
  }
  EXPECT_TRUE(stood);
  EXPECT_EQ(s.m.statusGame, StatusGame::play);
  EXPECT_EQ(s.hero().numberLaneNew, 0);
  EXPECT_FLOAT_EQ(s.runner().transform().position().x, 0);
  EXPECT_FLOAT_EQ(s.m.speedAddMoreUse, 1);
  EXPECT_EQ(s.m.distanceEnemy(), 1);
  EXPECT_EQ(s.hero().stumbles, 1);
}

TEST(CollisionTest, SideTouchInTheFirstSecondsIsACatch) {
  GameScene s;  // the chaser starts right behind
  Chaser chaser;
  s.session.chaser.Register(&chaser);
  s.m.gameGuide = "NO";
  s.Run(2);
  AddObstacle(s, {5, 1.85f, 10}, {3, 3.7f, 40});
  s.Run(10);
  s.hero().MoveRight(true);
  for (int i = 0; i < 30 && s.m.statusGame == StatusGame::play; ++i) s.Run(1);
  EXPECT_EQ(s.hero().lastCrash, int(TypeFalling::policeCatch));
  EXPECT_EQ(s.hero().statusHero, StatusHero::fallC);
  EXPECT_EQ(s.m.distanceEnemy(), 0);
  EXPECT_EQ(chaser.placedKeepingX, 1);
}

TEST(CollisionTest, SlowingObstacleStumblesAndASecondOneWhileNearIsACatch) {
  Scene s;
  Spec slow{"Barrier", TypeBarrier::slowSpeed};
  AddObstacle(s, {0, 1, 12}, {3, 2, 0.4f}, slow);
  AddObstacle(s, {0, 1, 24}, {3, 2, 0.4f}, slow);
  for (int i = 0; i < 60 && s.hero().stumbles == 0; ++i) s.Run(1);
  ASSERT_EQ(s.hero().stumbles, 1);
  EXPECT_EQ(s.hero().typeCollider, TypeCollider::slower);
  EXPECT_TRUE(s.hero().stumbleSlow);
  EXPECT_FLOAT_EQ(s.m.speedAddMoreUse, 0.5f);
  EXPECT_EQ(s.m.distanceEnemy(), 1);
  EXPECT_EQ(s.m.statusGame, StatusGame::play);

  s.RunUntilOver(120);
  EXPECT_EQ(s.hero().lastCrash, int(TypeFalling::policeCatch));
  EXPECT_EQ(s.m.distanceEnemy(), 0);
  EXPECT_EQ(s.chaser.placedKeepingX, 1);
  long crashed = s.frame();
  s.Run(200);
  EXPECT_NEAR(double(s.offer.frame - crashed), 180, 2);
}

TEST(CollisionTest, RoofIsLandedOnAndRunningOffItsEndFalls) {
  Scene s;
  AddObstacle(s, {0, 1.85f, 2}, {3, 3.7f, 14});
  s.hero().ReStart(4.2f);
  s.hero().checkFalling = true;
  for (int i = 0; i < 30 && s.hero().checkFalling; ++i) s.Run(1);
  EXPECT_FALSE(s.hero().checkFalling);
  EXPECT_EQ(s.hero().typeRunOn, "GroundTrain");
  EXPECT_NEAR(s.runner().transform().position().y, 3.7f, 0.15f);
  // Off the end the roof is gone from under the feet: gravity takes the runner down to the rails.
  for (int i = 0; i < 120 && s.runner().transform().position().y > 0.1f; ++i) s.Run(1);
  s.Run(10);
  EXPECT_EQ(s.m.statusGame, StatusGame::play);
  EXPECT_NEAR(s.runner().transform().position().y, 0, 0.1f);
  EXPECT_EQ(s.hero().statusHero, StatusHero::run);
}

TEST(CollisionTest, ContactsJustAfterAReviveAreIgnoredInTheCentreLane) {
  Scene s;
  s.m.timeSaveMeLatest = float(s.world.clock().time);
  AddObstacle(s, {0, 1.85f, 6}, {3, 3.7f, 8});
  s.Run(20);  // well inside the half second
  EXPECT_EQ(s.m.statusGame, StatusGame::play);
  EXPECT_EQ(s.hero().lastCrash, -1);
}

TEST(CollisionTest, WaterUnderfootCallsTheBoatAndLandLosesIt) {
  Scene s;
  Boards boards;
  s.session.boards.Register(&boards);
  GameObject* water = AddObstacle(s, {0, -0.45f, 8}, {8, 1, 6}, {"WaterSurface"}, GameLayers::kTerrain);
  for (int i = 0; i < 40 && !boards.callBoats; ++i) s.Run(1);
  EXPECT_EQ(boards.callBoats, 1);
  EXPECT_EQ(boards.removed, 0);
  s.m.useBoat = true;
  AddObstacle(s, {0, -0.4f, water->transform().position().z + 6}, {8, 1, 4}, {"Untagged"},
              GameLayers::kTerrain);
  for (int i = 0; i < 40 && !boards.removed; ++i) s.Run(1);
  EXPECT_EQ(boards.removed, 1);
  EXPECT_EQ(s.m.statusGame, StatusGame::play);
}

// The widest segment as the track lays it: a swipe past either outer lane meets the track's side and
// the runner comes back to the outer lane, on the track.
TEST(CollisionTest, SwipeBeyondTheEdgeOfTheWidestSegmentBouncesBack) {
  for (int side : {-1, 1}) {
    SCOPED_TRACE(side);
    Scene s;
    s.content.prefabs.LoadFolder(std::filesystem::path(VT_CONTENT_DIR) / "terrains" / "city");
    const GameObject* yard = s.content.prefabs.Get("Seg_C05");
    ASSERT_NE(yard, nullptr);
    GameObject* seg = s.world.Instantiate(*yard, {0, 0, 0}, Quat{}, nullptr);
    for (const char* g : {"Displays", "Insteads"}) seg->FindChild(g)->SetActive(false);
    s.Run(2);
    ASSERT_EQ(s.hero().GetTotalLaneNow(), 5);
    for (int step = 0; step < 3; ++step) {
      side < 0 ? s.hero().MoveLeft(true) : s.hero().MoveRight(true);
      s.Run(20);
    }
    s.Run(30);
    EXPECT_EQ(s.hero().numberLaneNew, 2 * side);
    EXPECT_FLOAT_EQ(s.runner().transform().position().x, 10.0f * float(side));
    EXPECT_NEAR(s.runner().transform().position().y, 0, 0.1f);
    EXPECT_EQ(s.m.statusGame, StatusGame::play);
    EXPECT_EQ(s.m.distanceEnemy(), 1);
  }
}

}  // namespace
}  // namespace vt
