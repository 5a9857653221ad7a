// The obstacles of a segment: when a pass shows them, their own drive towards the runner, their
// return on a restart and their retirement behind the runner.
#include <gtest/gtest.h>

#include <set>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "game/core/Modules.h"
#include "game/core/TaskEvent.h"
#include "game/track/BarrierController.h"
#include "game/track/TerrainInformation.h"
#include "game/track/TrapController.h"
#include "tests/game/GameScene.h"

namespace vt {
namespace {

// An obstacle whose near end is at `front`, standing still in the world.
BarrierController& AddBarrier(GameScene& s, float front, float length, float speed = 0,
                              const char* tag = "Barrier", GameObject* parent = nullptr) {
  GameObject* o = s.world.CreateObject(tag, parent);
  o->setTag(tag);
  // The position is the centre, so half the length is added to put the near end at `front`: front
  // 65 and length 2 give a centre at z 66 and a far end at 67. x 5 is the lane to the right of the
  // middle one, where the runner starts.
  o->transform().setPosition({5, 0, front + length / 2});
  auto* b = o->AddComponent<BarrierController>();
  // Length and speed are set before a test calls CallStart or Restart, since the choice to show
  // the obstacle depends on both.
  b->lengthBarrier = length;
  b->speedMove = speed;
  return *b;
}

// Records what the obstacles and traps report. A multiset keeps duplicates, so an obstacle that
// reported itself twice would show up as an extra entry.
struct Tasks : TaskReporter {
  std::multiset<TaskEvent> events;
  float coinsLost = 0;
  void Report(TaskEvent event, float) override { events.insert(event); }
  void ReportCoinLoss(float coins, bool) override { coinsLost += coins; }
  void HandleTask(int, float, float, float) override {}
  void HandleTaskStay(int, float, float) override {}
};

TEST(ObstacleTest, APassShowsAnObstacleOnlyWhereARunnerAboutToStartCanGetAway) {
  struct Case {
    const char* what;
    StatusGame status;
    float front, length, speed;
    bool tutorial, jetpack, shown;
  };
  // The rows come in pairs around a limit. In the menu a standing barrier is hidden at 65 and
  // shown at 75, while a train driving at the runner is still hidden at 70 and needs more room. In
  // play even 10 is shown, so that distance rule belongs to the time before the run.
  const Case cases[] = {
      {"menu, near end at 65", StatusGame::menu, 65, 2, 0, false, false, false},
      {"menu, near end at 75", StatusGame::menu, 75, 2, 0, false, false, true},
      {"menu, a train driving at the runner at 70", StatusGame::menu, 70, 20, -0.1f, false, false, false},
      {"menu, the same train at 85", StatusGame::menu, 85, 20, -0.1f, false, false, true},
      {"play, close by", StatusGame::play, 10, 2, 0, false, false, true},
      {"play in the tutorial", StatusGame::play, 100, 2, 0, true, false, false},
      {"jetpack, a barrier of length 3", StatusGame::play, 100, 3, 0, false, true, false},
      {"jetpack, a train of length 20", StatusGame::play, 100, 20, 0, false, true, true},
      {"after the crash", StatusGame::over, 100, 20, 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh scene, so no flag or obstacle carries over from the row before.
    GameScene s;
    s.m.statusGame = c.status;
    s.m.gameGuide = c.tutorial ? "YES" : "NO";
    s.m.useRocket = c.jetpack;
    BarrierController& b = AddBarrier(s, c.front, c.length, c.speed);
    b.CallStart();
    EXPECT_EQ(b.gameObject().activeSelf(), c.shown);
    EXPECT_EQ(b.startNow, c.shown);
  }
}

TEST(ObstacleTest, AnObstacleNotShownShowsItsStandInsInstead) {
  GameScene s;
  s.m.gameGuide = "NO";
  GameObject* other = s.world.CreateObject("Other");
  BarrierController& b = AddBarrier(s, 100, 2);
  b.percentShow = 60;
  b.objectOther = {other, nullptr};  // a missing entry is passed over
  int insteads = 0;
  for (int pass = 0; pass < 400; ++pass) {
    // Both objects are put back to a known state, because the last pass may have hidden one and
    // shown the other.
    b.gameObject().SetActive(true);
    other->SetActive(false);
    b.CallStart();
    // Exactly one of the two is visible after a pass, never both and never neither.
    EXPECT_NE(b.gameObject().activeSelf(), other->activeSelf());
    insteads += other->activeSelf() ? 1 : 0;
  }
  EXPECT_GT(insteads, 120);
  EXPECT_LT(insteads, 200);
}

TEST(ObstacleTest, AMovingTrainWakesWithinRangeAndIsBackAtItsPlaceWhenItsSegmentRestarts) {
  GameScene s;
  s.m.gameGuide = "NO";
  GameObject* seg = s.world.CreateObject("Seg");
  GameObject* displays = s.world.CreateObject("Displays", seg);
  auto* info = seg->AddComponent<TerrainInformation>();
  info->containDisplays = displays;
  // This train has no parent, so the segment's restart does not reach it and the test starts it by
  // hand. Its near end at 160 is out of waking range; the other's, at 140, is within it.
  BarrierController& far = AddBarrier(s, 160, 20, -0.1f, "GroundTrain");
  BarrierController& near = AddBarrier(s, 140, 20, -0.1f, "GroundTrain", displays);
  // Taken before the first restart, as the place the train must return to after it has driven.
  const Vec3 start = near.transform().position();
  info->Restart(false);
  far.CallStart();
  // The test never calls CallStart on this train, so the flag shows that Restart reached it
  // through the displays object.
  ASSERT_TRUE(near.startNow);
  s.Run(30);
  EXPECT_FLOAT_EQ(far.Front(), 160);
  // Half a second at its own speed of 0.1 x 50 units a second times the game speed.
  EXPECT_NEAR(start.z - near.transform().position().z, 0.1f * 50 * s.m.speedGameNow * 0.5f, 0.2f);
  info->Restart(false);
  EXPECT_EQ(near.transform().position(), start);
  EXPECT_TRUE(near.startNow);
}

TEST(ObstacleTest, APassedObstacleCountsOnceForItsTasksAndGoes) {
  GameScene s;
  s.m.gameGuide = "NO";
  Tasks tasks;
  s.session.taskReporter.Register(&tasks);
  // The far ends decide here: the barrier ends at -12 and the train at -13, and both retire. The
  // third ends at -3, behind the runner too, but not yet far enough to go.
  BarrierController& barrier = AddBarrier(s, -14, 2);
  BarrierController& train = AddBarrier(s, -33, 20, 0, "GroundTrain");
  BarrierController& ahead = AddBarrier(s, -5, 2);
  for (BarrierController* b : {&barrier, &train, &ahead}) b->CallStart();
  s.Run(5);
  EXPECT_EQ(tasks.events, (std::multiset<TaskEvent>{TaskEvent::barrierPassed, TaskEvent::trainPassed}));
  EXPECT_FALSE(barrier.gameObject().activeSelf());
  EXPECT_FALSE(train.gameObject().activeSelf());
  EXPECT_TRUE(ahead.gameObject().activeSelf());
  // `tasks` is declared after the scene and so destroyed before it; clearing keeps the session
  // from holding a pointer to a dead object.
  s.session.taskReporter.Clear(&tasks);
}

TEST(ObstacleTest, ADroppedTrapLandsOnTheTrackOrSinksAwayWhenThereIsNone) {
  GameScene s;
  GameObject* piece = s.world.CreateObject("Piece");
  GameObject* ground = s.world.CreateObject("Ground", piece);
  // A box 1 high centred at -0.5 has its top at y 0, and a width of 4 covers x 28 to 32. The drop
  // at x 30 meets it, the one at x 50 finds nothing.
  ground->transform().setPosition({30, -0.5f, 0});  // off the test ground
  ground->AddComponent<BoxCollider>()->size = {4, 1, 4};
  GameObject* holder = s.world.CreateObject("Traps");
  for (float x : {30.0f, 50.0f}) {
    SCOPED_TRACE(x);
    auto* trap = s.world.CreateObject("Trap")->AddComponent<TrapController>();
    trap->speedDrop = 20;
    trap->SetTrapDrop({x, 4, 0}, holder);
    // The trap starts at a tenth of its size and is back at full size once landed.
    EXPECT_FLOAT_EQ(trap->transform().localScale().x, 0.1f);
    s.Run(200);
    EXPECT_FALSE(trap->mesDrop);
    if (x == 30) {
      EXPECT_EQ(trap->gameObject().parent(), piece);  // it moves with the track from now on
      // It rests 0.3 below the ground's top at y 0.
      EXPECT_NEAR(trap->transform().position().y, -0.3f, 0.01f);
      EXPECT_FLOAT_EQ(trap->transform().localScale().x, 1);
      EXPECT_TRUE(trap->gameObject().activeSelf());
    } else {
      EXPECT_FALSE(trap->gameObject().activeSelf());
    }
  }
}

TEST(ObstacleTest, ATrapClosesOnTheFootOrExplodesAndCostsCoins) {
  GameScene s;
  Tasks tasks;
  s.session.taskReporter.Register(&tasks);
  GameObject* foot = s.world.CreateObject("Foot");
  foot->transform().setPosition({0, 0.2f, 0});
  auto* jaws = s.world.CreateObject("Jaws")->AddComponent<TrapController>();
  jaws->SetTrapPlay(foot);
  EXPECT_EQ(jaws->gameObject().parent(), foot);
  EXPECT_EQ(jaws->transform().position(), foot->transform().position());
  EXPECT_EQ(tasks.coinsLost, 0);

  // Fewer coins than the bomb costs, so the run's count has to stop at 0 instead of reaching -70.
  s.m.coinPlayer = 30;
  auto* bomb = s.world.CreateObject("Bomb")->AddComponent<TrapController>();
  bomb->exploNow = true;
  bomb->SetTrapPlay(foot);
  EXPECT_FALSE(bomb->gameObject().activeSelf());
  EXPECT_EQ(s.m.coinPlayer, 0);
  EXPECT_FLOAT_EQ(tasks.coinsLost, 100);  // the tasks count all of it, the run has none left
  s.session.taskReporter.Clear(&tasks);
}

}  // namespace
}  // namespace vt
