// A crossroads on the shipped track, played: the bot runs the runner there, hands it back in the
// middle lane before the crossing, and the runner swipes on the crossing or does not.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/InputQueue.h"
#include "engine/scene/GameObject.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/run/PageMainGame.h"
#include "game/runner/HeroController.h"
#include "game/track/BarrierInformation.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"
#include "tests/game/TrackGame.h"

namespace vt {
namespace {

// Reaches the first crossroads of the run and plays it as told: -1 a left swipe on the crossing,
// +1 a right one, 0 none. Keys go in through the input queue, as the page reads a player's.
struct CrossingPlayer : WorldSystem {
  test::TrackGame& g;
  int swipe;
  TerrainInformation* cross = nullptr;
  bool handedBack = false, swiped = false;
  int coinsAtCrossing = -1;

  CrossingPlayer(test::TrackGame& game, int s) : g(game), swipe(s) { g.world.AddSystem(this); }
  ~CrossingPlayer() override { g.world.RemoveSystem(this); }

  Modules& m() { return g.session.modules; }
  HeroController& hero() { return *m().mainCharacter->GetComponent<HeroController>(); }
  float Z() const { return cross->transform().position().z; }
  // A key is pressed and let go within the frame, as a tap on it.
  void Push(InputEvent e) {
    InputQueue& in = g.world.Get<InputQueue>();
    in.Push(e);
    if (e.type == InputEventType::KeyDown) in.Push({InputEventType::KeyUp, e.key});
  }

  void FrameBegin(World&) override {
    if (m().statusGame != StatusGame::play) return;
    // A crossroads met on foot: a flight passes over it.
    const bool flying = m().useRocket || m().useCable || m().useJetBall || m().useJumper;
    if (!cross && !flying)
      for (TerrainInformation* t : g.session.track->listShowTerrain)
        if (t->objectRotate && t->transform().position().z < 60 && t->transform().position().z > 30)
          cross = t;
    if (!cross) return;
    const float z = Z();
    if (!handedBack) {
      // The bot has read this frame's input already: it is switched off where it reads its switch.
      handedBack = true;
      m().pageMainGame->GetComponent<AutoPlayer>()->playing = false;
    }
    // On the line before the crossing: into the middle lane, one key at a time.
    const int lane = hero().numberLaneNew;
    if (z > 18 && lane != 0 && hero().doneMoveLeftRight)
      Push({InputEventType::KeyDown, lane > 0 ? Key::Left : Key::Right});
    if (swipe != 0 && !swiped && z < 2) {
      swiped = true;
      coinsAtCrossing = m().coinPlayer;
      Push({InputEventType::KeyDown, swipe < 0 ? Key::Left : Key::Right});
    }
  }
};

GameStart Autoplay() {
  GameStart start = test::TrackGame::PressPlay();
  start.tutorial = GameStart::Tutorial::no;
  start.autoplay = true;
  return start;
}

constexpr uint64_t kSeed = 3;
constexpr int kFrames = 3600;

TEST(CrossroadsTest, ASwipeOnTheCrossingTurnsTheTrackIntoTheSideLineAndTheRunGoesOn) {
  for (int swipe : {-1, 1}) {
    SCOPED_TRACE(swipe < 0 ? "left" : "right");
    test::TrackGame g(kSeed, "", Autoplay());
    CrossingPlayer p(g, swipe);
    Modules& m = g.session.modules;
    int turning = 0, frame = 0;
    bool centred = false;
    for (; frame < kFrames && m.statusGame != StatusGame::over && !(turning > 0 && !m.runCrossroads);
         ++frame) {
      g.Frame();
      if (m.runCrossroads) {
        ++turning;
        EXPECT_EQ(m.terrainCrossroads, &p.cross->gameObject());
        centred |= !m.moveCrossroads && p.cross->transform().position() == Vec3{};
      }
    }
    ASSERT_TRUE(p.swiped) << "the run reached a crossroads";
    ASSERT_GT(turning, 0) << "the swipe turned the track instead of changing lanes";
    EXPECT_TRUE(centred) << "the crossing was brought to the runner before the turn";
    EXPECT_EQ(p.hero().numberLaneNew, 0) << "no lane change as well";
    // Turned a quarter, the side line ahead: left to 90 degrees, right to 270.
    const Quat r = p.cross->objectRotate->transform().localRotation();
    const float yaw = r.EulerAngles().y;
    EXPECT_NEAR(std::fmod(yaw + 360, 360), swipe < 0 ? 90 : 270, 0.5f);
    // Down the side line: its coins in the middle lane, then the segments that follow.
    for (int i = 0; i < 150 && m.statusGame == StatusGame::play; ++i) g.Frame();
    EXPECT_EQ(m.statusGame, StatusGame::play) << "the side line is clear";
    EXPECT_GE(m.coinPlayer, p.coinsAtCrossing + 5) << "and pays";
    EXPECT_LT(p.Z(), -25) << "the track goes on past the crossing";
  }
}

TEST(CrossroadsTest, WithoutASwipeTheLineGoesStraightOnToTheTrainThatStandsInTheMiddle) {
  test::TrackGame g(kSeed, "", Autoplay());
  CrossingPlayer p(g, 0);
  Modules& m = g.session.modules;
  bool turned = false;
  for (int frame = 0; frame < kFrames && m.statusGame != StatusGame::over; ++frame) {
    g.Frame();
    turned |= m.runCrossroads;
  }
  ASSERT_NE(p.cross, nullptr) << "the run reached a crossroads";
  EXPECT_FALSE(turned);
  EXPECT_EQ(p.cross->objectRotate->transform().localRotation().w, 1.0f) << "the crossing never turned";
  EXPECT_EQ(m.statusGame, StatusGame::over) << "the middle lane straight on is blocked";
  EXPECT_GT(p.Z(), -25) << "at the crossroads";
  EXPECT_EQ(p.hero().lastCrash, int(TypeFalling::back)) << "by the train";
}

}  // namespace
}  // namespace vt
