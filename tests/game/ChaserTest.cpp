// The chaser in whole headless runs: it copies the runner's lane changes late, comes near and falls
// back with the chase distance, shows and hides with it, and plays its end-of-run clip once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiButton.h"
#include "game/core/Modules.h"
#include "game/run/PageMainGame.h"
#include "game/runner/EnemyController.h"
#include "game/runner/HeroController.h"
#include "game/core/GameLayers.h"
#include "tests/game/TrackGame.h"

namespace vt {
namespace {

using test::TrackGame;

GameStart ReturningPlayer() {
  GameStart s = TrackGame::PressPlay();
  s.tutorial = GameStart::Tutorial::no;  // the tutorial sends the chaser far at once
  return s;
}

struct Chase {
  TrackGame g;
  // A reference into g, so g has to stay declared first.
  Modules& m = g.session.modules;

  explicit Chase(GameStart start = ReturningPlayer()) : g(1, "", start) {}

  // Steps into the run; the chaser was restarted by the run's start.
  void Play() {
    // The limit keeps a run that never starts from hanging the test. A failed ASSERT below leaves
    // only this helper, not the test that called it.
    for (int i = 0; i < 1200 && m.statusGame != StatusGame::play; ++i) g.Frame();
    ASSERT_EQ(m.statusGame, StatusGame::play);
    ASSERT_NE(m.pageMainGame->Chaser(), nullptr);
    ASSERT_EQ(g.session.chaser.get(), m.pageMainGame->Chaser()) << "the chaser answers for the run";
  }
  // Dereferences without a check, so it may be used only once the page exists and has its chaser.
  EnemyController& chaser() { return *m.pageMainGame->Chaser(); }
  HeroController& hero() { return *m.mainCharacter->GetComponent<HeroController>(); }
  Vec3 at() { return chaser().transform().position(); }
  std::string clip() { return std::string(chaser().aniEnemy->GetCurrentStateName()); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) g.Frame();
  }
};

TEST(ChaserTest, CopiesTheRunnersLaneChangeNineFramesLate) {
  Chase t;
  t.Play();
  // Restarting here makes this moment frame 0 of the delay, so the indices below count from it.
  t.chaser().ReStart(false);
  const Vec3 start = t.at();
  EXPECT_EQ(start.z, t.chaser().pointZNear) << "a run starts with the chaser near";
  EXPECT_TRUE(t.chaser().Shown());
  const float offset = t.chaser().detalPoint.x;
  t.hero().MoveLeft(true);
  // Index 0 holds both positions before any frame has run, which makes index k the state after k
  // frames.
  std::vector<float> runner{t.hero().transform().position().x}, chaser{start.x};
  for (int k = 1; k <= 40; ++k) {
    t.g.Frame();
    runner.push_back(t.hero().transform().position().x);
    chaser.push_back(t.at().x);
  }
  // If the runner had stayed in its lane, the comparisons below would hold without any copying.
  ASSERT_NE(runner.back(), runner.front()) << "the runner changed lane";
  // Frames 1 to 9 must match the start exactly. Frame 10 then shows the runner's frame 1, and
  // frame 40 its frame 31, each shifted by the constant offset.
  for (int k = 1; k < 10; ++k) EXPECT_EQ(chaser[size_t(k)], start.x) << "frame " << k << " after the restart";
  for (int k = 10; k <= 40; ++k)
    EXPECT_FLOAT_EQ(chaser[size_t(k)], runner[size_t(k - 9)] - offset) << "frame " << k;
}

TEST(ChaserTest, NearAndFarFollowTheChaseDistance) {
  struct Case {
    const char* name;
    int from;     // the distance the chaser was placed by
    bool onBoat;  // the boat keeps the chaser back
    int to;       // the distance then asked for
    int expect;   // the distance that holds
  };
  // Only the third case expects something other than what it asks for: on the boat a request for 1
  // leaves the distance at 2.
  const Case cases[] = {
      {"falls back", 1, false, 2, 2},
      {"comes near", 2, false, 1, 1},
      {"near ignored on the boat", 2, true, 1, 2},
      {"far on the boat", 1, true, 2, 2},
      {"a catch starts no move", 1, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Chase t;
    t.Play();
    // The starting distance is set before the restart, which places the chaser by it. The boat
    // flag follows later, because with the boat on the setter could refuse a starting distance of
    // 1.
    t.m.setDistanceEnemy(c.from);
    t.chaser().ReStart(false);
    const float placed = t.at().z;
    t.m.useBoat = c.onBoat;
    t.m.setDistanceEnemy(c.to);
    EXPECT_EQ(t.m.distanceEnemy(), c.expect);
    t.g.Frame();
    // Both flags compare the start with the distance that holds, not with the one asked for, so
    // the refused move on the boat sets neither.
    const bool farNow = c.expect == 2 && c.from < 2;
    const bool nearNow = c.expect == 1 && c.from == 2;
    if (nearNow) {
      EXPECT_TRUE(t.chaser().Shown()) << "a near move shows the chaser as it starts";
    }
    if (farNow) {
      EXPECT_TRUE(t.chaser().Shown()) << "a far move hides the chaser only when it ends";
    }
    // A second and a half at 60 frames a second, enough for a move to finish; the positions below
    // are then compared exactly.
    t.Frames(90);
    const float z = t.at().z;
    // Covers the catch and the cases where the distance did not change: the chaser keeps its
    // depth, and is visible only if it was placed near.
    if (c.expect == 0 || c.expect == c.from) {
      EXPECT_EQ(z, placed) << "no move";
      EXPECT_EQ(t.chaser().Shown(), c.from < 2);
    } else {
      EXPECT_EQ(z, c.expect == 2 ? t.chaser().pointZFar : t.chaser().pointZNear);
      EXPECT_EQ(t.chaser().Shown(), c.expect == 1);
    }
  }
}

TEST(ChaserTest, FallsBackOnItsOwnSevenSecondsIntoTheRun) {
  Chase t;
  // Nothing may stop the run in these nine seconds: a crash or stumble would set the distance itself.
  t.g.physics.IgnoreLayerCollision(GameLayers::kHero, GameLayers::kBarrier);
  t.Play();
  // One second short of the seven, so the chaser must still be near and visible.
  t.Frames(6 * 60);
  EXPECT_EQ(t.m.distanceEnemy(), 1);
  EXPECT_TRUE(t.chaser().Shown());
  // Brings the run to 8.5 seconds. That leaves 1.5 seconds after the change of distance for the
  // move back to end and hide the chaser.
  t.Frames(2 * 60 + 30);
  EXPECT_EQ(t.m.distanceEnemy(), 2);
  EXPECT_EQ(t.at().z, t.chaser().pointZFar);
  EXPECT_FALSE(t.chaser().Shown());
}

TEST(ChaserTest, TheEndOfARunPlaysItsClipOnceByTheRunnersFall) {
  struct Case {
    StatusHero fall;
    const char* clip;  // empty: nothing is played and the chaser keeps running
  };
  const Case cases[] = {
      {StatusHero::fallC, "ChaserAttack"},
      {StatusHero::fallB, "ChaserStunned"},
      {StatusHero::fallA, "ChaserStunned"},
      {StatusHero::run, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.fall));
    Chase t;
    t.Play();
    t.Frames(20);
    // The end of the run is set by hand, with no collision: the next frame has to pick the clip
    // from the run's status and the runner's fall alone.
    t.m.statusGame = StatusGame::over;
    t.hero().statusHero = c.fall;
    t.g.Frame();
    if (!*c.clip) {
      EXPECT_FALSE(t.chaser().overGame);
      EXPECT_EQ(t.clip(), "ChaserRun");
      continue;
    }
    EXPECT_TRUE(t.chaser().overGame);
    EXPECT_EQ(t.clip(), c.clip);
    t.Frames(5 * 60);
    EXPECT_EQ(t.clip(), c.clip) << "the clip stays on its last pose";
    // Normalized time counts in clip lengths, so 1 is the end of the clip; starting it again would
    // drop the value back to 0.
    EXPECT_GE(t.chaser().aniEnemy->GetNormalizedTime(), 1) << "played once, never started again";
  }
}

TEST(ChaserTest, StandsInItsMenuPoseAndSetsOffWithTheRun) {
  // Not the start that presses play, so the game waits in the menu until the button is clicked
  // below.
  GameStart menu;
  menu.tutorial = GameStart::Tutorial::no;
  Chase t(menu);
  // The page itself can still be null in the first frames, so it is tested before its chaser.
  for (int i = 0; i < 1200 && !(t.m.pageMainGame && t.m.pageMainGame->Chaser()); ++i) t.g.Frame();
  ASSERT_NE(t.m.pageMainGame->Chaser(), nullptr);
  t.Frames(30);
  EXPECT_EQ(t.clip(), "ChaserIdle");
  EXPECT_TRUE(t.chaser().Shown());
  const Vec3 menuPlace = t.at();
  t.Frames(60);
  EXPECT_EQ(t.at(), menuPlace) << "it does not follow in the menu";
  // No frame runs between the click and the check, so the click itself has to switch the clip.
  t.m.pageMainGame->buttonPlay->Click();
  EXPECT_EQ(t.clip(), "ChaserRunStart");
  t.Play();
  EXPECT_EQ(t.clip(), "ChaserRun");
  EXPECT_EQ(t.at().x, t.chaser().pointX) << "placed afresh behind the runner";
}

}  // namespace
}  // namespace vt
