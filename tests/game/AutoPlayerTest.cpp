// The autoplay bot on the test ground: an obstacle comes down the middle lane at the speed of the
// track, and the bot, through the swipes it feeds the page, gets out of its way.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/core/GameLayers.h"
#include "game/runner/HeroController.h"
#include "game/track/BarrierController.h"
#include "tests/game/GameScene.h"
#include "tests/game/TrackGame.h"

namespace vt {
namespace {

struct Obstacle {
  const char* what;
  Vec3 size;
  float bottom;  // above the runner's feet
};

// Where the runner stands as the obstacle passes it.
struct Passing {
  int lane;
  float height;
  bool rolling;
};

Passing Meet(const Obstacle& o, const char* script = "5:autoplay-on") {
  GameScene g;
  g.Script(script);
  g.Run(30);
  const Vec3 feet = g.runner().transform().position();
  GameObject* block = g.world.CreateObject(o.what);
  block->setLayer(GameLayers::kBarrier);
  auto* box = block->AddComponent<BoxCollider>();
  box->size = o.size;
  box->center = {0, o.size.y / 2, o.size.z / 2};
  float z = 45;
  // The bot reads the track's speed from the run's: 36 units a second at speed 1 when no track says more.
  const float perFrame = 36 * g.m.speedGame * GameScene::kFrame;
  Passing at{};
  while (z > -o.size.z) {
    block->transform().setPosition({0, feet.y + o.bottom, z});
    g.Run(1);
    if (z <= 0 && z > -perFrame) {
      at = {g.hero().numberLaneNew, g.runner().transform().position().y - feet.y, g.hero().isDown};
    }
    z -= perFrame;
  }
  return at;
}

TEST(AutoPlayerTest, TheBotDodgesWhatComesDownItsLane) {
  // A train: another lane. A low barrier: over it. A bar overhead: under it.
  Passing train = Meet({"Train", {3, 3.7f, 12}, 0});
  EXPECT_NE(train.lane, 0);
  Passing low = Meet({"Low", {3.4f, 1.2f, 0.4f}, 0});
  EXPECT_EQ(low.lane, 0);
  EXPECT_GT(low.height, 1.2f) << "in the air above it";
  Passing high = Meet({"High", {3.5f, 1.6f, 0.3f}, 1.8f});
  EXPECT_EQ(high.lane, 0);
  EXPECT_TRUE(high.rolling);
}

TEST(AutoPlayerTest, SwitchedOffItLeavesTheRunnerAlone) {
  Passing train = Meet({"Train", {3, 3.7f, 12}, 0}, "5:autoplay-on,10:autoplay-off");
  EXPECT_EQ(train.lane, 0);
  EXPECT_LT(train.height, 0.5f);
}

// Coins down the next lane, and behind them a train driving at the runner twice as fast as the track
// brings a standing one: by its distance it is far enough off to take the coins, by its time to
// contact it is not. Returns the nearest the runner came to that lane while the train was ahead.
int NearestLaneWhileATrainComes(float ownSpeed) {
  GameScene g;
  g.Script("5:autoplay-on");
  g.Run(30);
  g.m.speedGameNow = g.m.speedGame;
  const Vec3 feet = g.runner().transform().position();
  std::vector<GameObject*> coins;
  for (int i = 0; i < 4; ++i) {
    GameObject* coin = coins.emplace_back(g.world.CreateObject("Coin"));
    coin->setLayer(GameLayers::kItem);
    auto* c = coin->AddComponent<BoxCollider>();
    c->size = {1, 1, 1};
    c->isTrigger = true;
  }
  GameObject* train = g.world.CreateObject("Train");
  train->setLayer(GameLayers::kBarrier);
  auto* box = train->AddComponent<BoxCollider>();
  box->size = {3, 3.7f, 12};
  box->center = {0, 1.85f, 6};
  auto* drive = train->AddComponent<BarrierController>();
  drive->speedMove = -ownSpeed / (BarrierController::kMoveScale * g.m.speedGame);
  drive->startNow = true;
  const float track = 36 * g.m.speedGame * GameScene::kFrame, own = ownSpeed * GameScene::kFrame;
  int nearest = g.hero().numberLaneNew;
  float coinZ = 14, z = 50;
  // Until the train's far end is level with the runner.
  for (; z > -12; z -= track + own, coinZ -= track) {
    for (size_t i = 0; i < coins.size(); ++i)
      coins[i]->transform().setPosition({-5, feet.y + 1, coinZ + 2 * float(i)});
    train->transform().setPosition({-5, feet.y, z});
    g.Run(1);
    nearest = std::min(nearest, g.hero().numberLaneNew);
  }
  return nearest;
}

TEST(AutoPlayerTest, ATrainDrivingAtTheRunnerKeepsItOutOfThatLane) {
  EXPECT_EQ(NearestLaneWhileATrainComes(36 * 0.75f), 0) << "the coins wait";
  EXPECT_EQ(NearestLaneWhileATrainComes(0), -1) << "a standing train that far off leaves time for them";
}

TEST(AutoPlayerTest, ItChangesLanesForAPowerUpOnlyWhenTheWayThereIsSafe) {
  using Move = AutoPlayer::Move;
  using Lane = AutoPlayer::Lane;
  auto up = [](float at) {
    Lane l;
    l.powerUp = at;
    return l;
  };
  Lane clear;
  Lane trainBefore = up(30);
  trainBefore.wall = 20;
  Lane trainAfter = up(20);
  trainAfter.wall = 45;
  Lane trainRightAfter = up(20);
  trainRightAfter.wall = 30;
  Lane beside = up(30);
  beside.beside = true;
  Lane barrierSoon = up(30);
  barrierSoon.low = 10;
  struct Case {
    const char* what;
    Lane lanes[3];  // lanes -1, 0, 1; the runner in lane `now`
    int now;
    Move move;
  } cases[] = {
      {"one lane away", {clear, clear, up(30)}, 0, Move::right},
      {"the nearer of two", {up(25), clear, up(30)}, 0, Move::left},
      {"one here already", {up(20), up(40), clear}, 0, Move::none},
      {"too close to reach", {clear, clear, up(6)}, 0, Move::none},
      {"behind a train in its lane", {clear, clear, trainBefore}, 0, Move::none},
      {"well before a train in its lane", {clear, clear, trainAfter}, 0, Move::right},
      {"just before a train: no getting away", {clear, clear, trainRightAfter}, 0, Move::none},
      {"a train beside the runner there", {clear, clear, beside}, 0, Move::none},
      {"a barrier there that could not be jumped in time", {clear, clear, barrierSoon}, 0, Move::none},
      {"two lanes away, one step at a time", {up(40), clear, clear}, 1, Move::left},
      {"two lanes away, too close for two steps", {up(14), clear, clear}, 1, Move::none},
  };
  for (const Case& c : cases) EXPECT_EQ(AutoPlayer::SeekPowerUp(c.lanes, -1, 1, c.now), c.move) << c.what;
  // Barrels, markers, coins and tokens are nothing to change lanes for.
  EXPECT_TRUE(AutoPlayer::WorthSeeking(TypeItems::jetball));
  EXPECT_FALSE(AutoPlayer::WorthSeeking(TypeItems::boomTNT));
  EXPECT_FALSE(AutoPlayer::WorthSeeking(TypeItems::startBridge));
  EXPECT_FALSE(AutoPlayer::WorthSeeking(TypeItems::coin));
  EXPECT_FALSE(AutoPlayer::WorthSeeking(TypeItems::missions));
}

// On the track: the run of seed 5 meets water at about 20 s, crosses it on the boat and leaves it
// over the ramp at its end, where the land that follows stands higher than the water.
TEST(AutoPlayerTest, OnTheTrackTheBotCrossesWaterOnTheBoatAndClimbsOutOverTheRamp) {
  GameStart start = test::TrackGame::PressPlay();
  start.tutorial = GameStart::Tutorial::no;
  start.autoplay = true;
  test::TrackGame g(5, "", start);
  Modules& m = g.session.modules;
  bool boat = false;
  for (int i = 0; i < 1200 + 1800 && m.statusGame != StatusGame::over; ++i) {
    g.Frame();
    boat |= m.useBoat;
  }
  EXPECT_TRUE(boat) << "the water was crossed on the boat";
  EXPECT_EQ(m.statusGame, StatusGame::play) << "and the run went on beyond it";
  EXPECT_GE(m.itemsTaken[size_t(TypeItems::waterRamp)], 1);
  EXPECT_GT(m.coinPlayer, 0);
}

}  // namespace
}  // namespace vt
