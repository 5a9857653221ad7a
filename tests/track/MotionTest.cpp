#include <gtest/gtest.h>

#include <cmath>

#include "game/core/Modules.h"
#include "game/track/ScoreTaskReport.h"
#include "tests/track/TrackFixture.h"

namespace vt::test {
namespace {

float Z(const TerrainInformation* t) { return t->transform().position().z; }

// One long scene so nothing is recycled unless a test wants it.
void BuildLong(TrackFixture& f, float length = 100) {
  for (const char* c : {"A", "B", "C", "D", "E", "F"}) f.AddTemplate({c, length});
  f.Build({{{"A", "B", "C", "D", "E", "F"}}}, 4, 4, 15);
  f.track->ResetTerrain();
  Modules::statusGame = StatusGame::play;
}

TEST(TrackMotion, EffectiveSpeedAddsTheSharesUpToTheCap) {
  struct Case {
    const char* what;
    float base, skisShare, heroShare;
    bool skis;
    int front;
    float want;
  };
  for (const Case& c : {Case{"plain", 1.0f, 0, 0, false, 1, 1.0f},
                        Case{"hoverboard with a 10 % share", 1.0f, 0.1f, 0, true, 1, 1.28f},
                        Case{"shares past the cap", 1.4f, 0.2f, 0.3f, false, 1, 1.58f},
                        Case{"a backward chain ignores shares and cap", 3.0f, 0.2f, 0.3f, true, -1, 3.0f}}) {
    TrackFixture f;
    BuildLong(f);
    f.track->runFront = c.front;
    Modules::speedGame = c.base;
    Modules::speedPercentSkis = c.skisShare;
    Modules::speedPercentHero = c.heroShare;
    Modules::useSkis = c.skis;
    f.track->StepTrack(1.0f / 60);
    EXPECT_NEAR(Modules::speedGameNow, c.want, 1e-5f) << c.what;
  }
}

TEST(TrackMotion, AFrameMovesEverySegmentAndScoresDistanceTimesMultiplier) {
  TrackFixture f;
  BuildLong(f);
  Modules::speedGame = 1.0f;
  Modules::xPointPlayer = 3;
  std::vector<float> before;
  for (auto* t : f.track->listShowTerrain) before.push_back(Z(t));
  f.track->StepTrack(1.0f / 60);
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_NEAR(Z(f.track->listShowTerrain[i]), before[i] - 0.0125f, 1e-5f);
  EXPECT_NEAR(Modules::scorePlayer, 0.0125f * 3, 1e-6f);

  // Over a long stretch with changing speed, multiplier and frame times, the score is the distance
  // travelled times pointBySpeed times the multiplier of each frame.
  f.track->numEditSpeed = 36;
  f.track->pointBySpeed = 1.5f;
  Modules::scorePlayer = 0;
  double want = 0;
  for (int i = 0; i < 2000; ++i) {
    Modules::speedGame = 0.75f + 0.0004f * float(i);
    Modules::xPointPlayer = 1 + (i / 500);
    float dt = i % 3 == 0 ? 1.0f / 30 : 1.0f / 60;
    f.track->StepTrack(dt);
    want += double(36.0f * Modules::speedGameNow * dt) * 1.5 * Modules::xPointPlayer;
  }
  EXPECT_NEAR(Modules::scorePlayer, want, want * 1e-4);
  EXPECT_EQ(f.track->listShowTerrain.size(), 4u);
  EXPECT_TRUE(f.BackToBack());
}

TEST(TrackMotion, SpeedRampStepsUntilPastTheCapThenPins) {
  TrackFixture f;
  BuildLong(f);
  f.track->timeChangeSpeed = 3;
  f.track->stepSpeedMove = 0.001f;
  f.track->ResetTerrain();  // schedules the first step 3 s on
  Modules::speedGame = 0.75f;
  f.Frames(145);
  EXPECT_FLOAT_EQ(Modules::speedGame, 0.75f);
  f.Frames(10);
  EXPECT_NEAR(Modules::speedGame, 0.751f, 1e-6f) << "the first step after 3 s";
  f.Frames(150);
  EXPECT_NEAR(Modules::speedGame, 0.752f, 1e-6f);
  // Outside play the ramp waits without stepping.
  Modules::statusGame = StatusGame::menu;
  f.Frames(300);
  EXPECT_NEAR(Modules::speedGame, 0.752f, 1e-6f);
  Modules::statusGame = StatusGame::play;

  // Just under the cap: one more step goes past it, the next pins it and ends the ramp.
  f.Frames(150 - 10);  // just after a step
  Modules::speedGame = 1.5795f;
  f.Frames(150);
  EXPECT_NEAR(Modules::speedGame, 1.5805f, 1e-6f);
  f.Frames(150);
  EXPECT_FLOAT_EQ(Modules::speedGame, 1.58f);
  EXPECT_FALSE(f.track->IsInvoking("UpdateSpeedMap"));
  Modules::maxSpeedGame = 2.0f;
  f.Frames(600);
  EXPECT_FLOAT_EQ(Modules::speedGame, 1.58f) << "a raised cap does not restart a pinned ramp";
}

TEST(TrackMotion, ScoreMilestonesRaiseTheCapOncePerFrame) {
  TrackFixture f;
  BuildLong(f);
  f.track->numEditSpeed = 36;
  Modules::speedGame = 0.75f;
  Modules::scorePlayer = 99999.9f;
  f.track->StepTrack(0.02f);
  EXPECT_EQ(f.track->indexMarkPoint, 1);
  EXPECT_NEAR(Modules::maxSpeedGame, 1.58f * 1.1f, 1e-5f);
  f.track->StepTrack(0.02f);
  EXPECT_NEAR(Modules::maxSpeedGame, 1.58f * 1.1f, 1e-5f) << "each mark once";

  // A jump past two marks: one this frame, the other on the next.
  f.track->indexMarkPoint = 0;
  Modules::maxSpeedGame = 1.58f;
  Modules::scorePlayer = 260000;
  f.track->StepTrack(0.02f);
  EXPECT_EQ(f.track->indexMarkPoint, 1);
  f.track->StepTrack(0.02f);
  EXPECT_EQ(f.track->indexMarkPoint, 2);
  EXPECT_NEAR(Modules::maxSpeedGame, 1.58f * 1.1f * 1.1f, 1e-4f);
  Modules::scorePlayer = 500000;
  f.track->StepTrack(0.02f);
  EXPECT_EQ(f.track->indexMarkPoint, 3);
  EXPECT_NEAR(Modules::maxSpeedGame, 1.58f * 1.1f * 1.1f * 1.05f, 1e-4f);
}

struct Banners {
  explicit Banners(World& w) {
    Modules::parentTextEffect = w.CreateObject("TextEffect");
    for (auto* list :
         {&Modules::textGood, &Modules::textAwesome, &Modules::textPerfect, &Modules::textExcellent}) {
      GameObject* b = w.CreateObject("Banner");
      b->SetActive(false);
      list->assign(1, b);
    }
  }
  // The copy under the text-effect parent that is shown now, or null.
  static const GameObject* Shown() {
    const GameObject* shown = nullptr;
    for (const GameObject* c : Modules::parentTextEffect->children())
      if (c->activeSelf()) shown = c;
    return shown;
  }
};

TEST(TrackMotion, PraiseMarksShowOnceEachAtTheirScores) {
  TrackFixture f;
  BuildLong(f);
  Banners banners(f.world);
  Modules::speedGame = 1.0f;
  f.track->numEditSpeed = 36;  // 0.72 points per 1/50 s frame
  struct Mark {
    bool& flag;
    float at;
  };
  Mark marks[] = {{Modules::mesNormalTextGood, 300},
                  {Modules::mesNormalTextAwesome, 700},
                  {Modules::mesNormalTextPerfect, 2000},
                  {Modules::mesNormalTextExellent, 5000}};
  std::vector<const GameObject*> shownCopies;
  for (Mark& m : marks) {
    Modules::scorePlayer = m.at - 1.0f;
    f.track->StepTrack(0.02f);
    EXPECT_FALSE(m.flag) << m.at;
    f.track->StepTrack(0.02f);
    EXPECT_TRUE(m.flag) << m.at;
    ASSERT_NE(Banners::Shown(), nullptr);
    shownCopies.push_back(Banners::Shown());
  }
  EXPECT_EQ(Modules::parentTextEffect->childCount(), 4) << "one copy per banner";
  for (size_t i = 1; i < shownCopies.size(); ++i) EXPECT_NE(shownCopies[i], shownCopies[i - 1]);

  // Passing two marks in one frame shows the first only; the next frame the second.
  for (Mark& m : marks) m.flag = false;
  Modules::scorePlayer = 800;
  f.track->StepTrack(0.02f);
  EXPECT_TRUE(Modules::mesNormalTextGood);
  EXPECT_FALSE(Modules::mesNormalTextAwesome);
  f.track->StepTrack(0.02f);
  EXPECT_TRUE(Modules::mesNormalTextAwesome);
  EXPECT_EQ(Modules::parentTextEffect->childCount(), 4) << "shown again from the same copies";
  for (int i = 0; i < 50; ++i) f.track->StepTrack(0.02f);
  EXPECT_FALSE(Modules::mesNormalTextPerfect);
}

TEST(TrackMotion, BonusRoadScoresItsOwnTallyAndSpeedsUpFromRest) {
  TrackFixture f;
  for (const char* c : {"A", "B", "C", "D", "E", "F"}) f.AddTemplate({c, 40});
  std::vector<std::string> bonus;
  for (int i = 0; i < 30; ++i) {
    bonus.push_back("R" + std::to_string(i));
    f.AddTemplate({bonus.back(), 40});
  }
  f.Build({{{"A", "B", "C", "D", "E", "F"}}, {bonus, SceneDef::bonus}}, 4, 4, 15);
  Banners banners(f.world);
  f.track->numEditSpeed = 36;
  f.track->ResetTerrain();
  Modules::statusGame = StatusGame::play;
  Modules::speedGame = 1.0f;
  Modules::scorePlayer = 50;
  f.track->SetBonusScene();
  Modules::useBonus = true;

  Modules::statusGame = StatusGame::bonusEffect;  // as the runner's bonus leap sets it

  // 1.5 s at rest, then +0.75 every 0.25 s: 14 steps to 10.5, the last 3.25 s after the first.
  int frame = 0, firstStep = -1, lastStep = -1, steps = 0;
  float last = 0;
  for (; frame < 600 && f.track->runFront == -1; ++frame) {
    f.Frames(1, 1.0f / 60);
    if (Modules::speedGame != last) {
      ++steps;
      if (firstStep < 0) firstStep = frame;
      lastStep = frame;
      EXPECT_NEAR(Modules::speedGame - last, 0.75f, 1e-5f);
      last = Modules::speedGame;
    }
    if (last >= 10) break;
  }
  EXPECT_NEAR(firstStep, 90, 1);
  EXPECT_NEAR(lastStep - firstStep, 195, 2);
  EXPECT_EQ(steps, 14);
  EXPECT_FLOAT_EQ(last, 10.5f);
  f.Frames(30, 1.0f / 60);
  if (f.track->runFront == -1) {
    EXPECT_FLOAT_EQ(Modules::speedGame, 10.5f) << "no step once past 10";
  }
  EXPECT_FLOAT_EQ(Modules::scorePlayer, 50) << "nothing is scored while chaining backwards";

  for (int i = 0; i < 2000 && f.track->runFront == -1; ++i) f.Frames(1);
  ASSERT_EQ(f.track->runFront, 1);
  Modules::scoreBonusRoadRun = 199;
  f.Frames(3);
  EXPECT_TRUE(Modules::mesBonusTextAwesome);
  EXPECT_FALSE(Modules::mesNormalTextGood) << "the bonus road shows its own marks";
  Modules::scoreBonusRoadRun = 599;
  f.Frames(3);
  EXPECT_TRUE(Modules::mesBonusTextPerfect);
  EXPECT_FLOAT_EQ(Modules::scorePlayer, 50) << "no distance score on the bonus road";
}

TEST(TrackMotion, CrashSlideBacksTheTrackOffByAFixedStepPerFrame) {
  TrackFixture f;
  BuildLong(f);
  Modules::statusGame = StatusGame::over;
  float start = Z(f.track->listShowTerrain.front());
  int frames = 0;
  while (!Modules::runGameOverEffect && frames < 100) {
    f.track->StepTrack(frames % 2 ? 0.1f : 0.01f);  // frame time does not matter
    ++frames;
  }
  EXPECT_EQ(frames, 13) << "0.25 a frame until past 3 units";
  EXPECT_NEAR(Z(f.track->listShowTerrain.front()), start + 3.25f, 1e-4f);
  f.track->StepTrack(0.02f);
  EXPECT_NEAR(Z(f.track->listShowTerrain.front()), start + 3.25f, 1e-4f) << "once per game over";
  EXPECT_TRUE(f.BackToBack());
}

TEST(TrackMotion, ScoreReadoutIsPaddedToEightDigits) {
  struct Case {
    float score;
    const char* text;
  };
  for (const Case& c : {Case{0, "00000000"}, Case{123, "00000123"}, Case{123456784.0f, "123456784"},
                        Case{2.5f, "00000002"}, Case{3.5f, "00000004"}}) {
    char buf[16];
    TerrainController::FormatScore(c.score, buf, sizeof buf);
    EXPECT_STREQ(buf, c.text) << c.score;
  }
}

TEST(TrackMotion, CrossroadsCentreTheirSegmentThenTurnWhileTheTrackWaits) {
  for (bool left : {true, false}) {
    TrackFixture f;
    BuildLong(f, 40);
    TerrainInformation* cross = f.track->listShowTerrain[1];
    GameObject* part = f.world.CreateObject("Turn", &cross->gameObject());
    Modules::terrainCrossroads = &cross->gameObject();
    Modules::rotateCrossroads = part;
    Modules::detalTerrain = Z(cross);
    Modules::runCrossroads = Modules::moveCrossroads = true;
    Modules::leftCrossroads = left;
    float other = Z(f.track->listShowTerrain[2]);
    float crossZ = Z(cross);

    int frames = 0;
    while (Modules::moveCrossroads && frames < 1000) {
      f.track->StepTrack(0.02f);  // 80 units a second towards the origin
      ++frames;
    }
    EXPECT_EQ(frames, int(std::ceil((crossZ - 0.15f) / 1.6f)));
    EXPECT_EQ(cross->transform().position(), Vec3{});
    EXPECT_NEAR(Z(f.track->listShowTerrain[2]), other - crossZ, 1e-3f) << "the others keep their spacing";
    while (Modules::runCrossroads && frames < 2000) {
      float held = Z(f.track->listShowTerrain[2]);
      f.track->StepTrack(0.02f);
      EXPECT_FLOAT_EQ(Z(f.track->listShowTerrain[2]), held) << "the track waits for the turn";
      ++frames;
    }
    EXPECT_FALSE(Modules::runCrossroads);
    EXPECT_NEAR(part->transform().localEulerAngles().y, left ? 90.0f : 270.0f, 1e-3f);
    float before = Z(cross);
    f.track->StepTrack(0.02f);
    EXPECT_LT(Z(cross), before) << "then it moves on";
  }
}

TEST(TrackMotion, RivalsAreConsumedFromTheEndOnePerFrame) {
  TrackFixture f;
  BuildLong(f);
  Modules::panelHighScoreNow = f.world.CreateObject("HighScoreNow");
  Modules::fbHighScore = {900, 500, 200};
  Modules::fbNameEnemy = {"cleo", "bo", "al"};
  Modules::fbAvatarEnemy = {"c", "b", "a"};
  Modules::fbHighFriend = {400, 100};
  Modules::totalScoreNow = 200;
  static std::vector<int> tasks;
  tasks.clear();
  ScoreTaskReport::handleTask = [](int id, float, float, int) {
    if (id == 80 || id == 105) tasks.push_back(id);
  };
  Modules::speedGame = 0;  // the score moves only when the test moves it
  Modules::scorePlayer = 150;
  f.track->StepTrack(0.02f);
  EXPECT_EQ(f.track->highScoreLeft, 50);
  EXPECT_EQ(tasks, (std::vector<int>{80, 105})) << "friend at 100 passed";

  Modules::scorePlayer = 600;  // past two rivals and a friend at once
  f.track->StepTrack(0.02f);
  EXPECT_FLOAT_EQ(Modules::totalScoreNow, 500);
  EXPECT_EQ(f.track->nameRivalNow, "BO");
  EXPECT_EQ(Modules::fbHighScore.size(), 2u);
  EXPECT_EQ(Modules::fbNameEnemy.size(), 2u);
  f.track->StepTrack(0.02f);
  EXPECT_FLOAT_EQ(Modules::totalScoreNow, 900);
  EXPECT_EQ(f.track->nameRivalNow, "CLEO");
  EXPECT_EQ(tasks.size(), 4u);
  f.track->StepTrack(0.02f);
  EXPECT_EQ(f.track->highScoreLeft, 300);
  EXPECT_TRUE(Modules::panelHighScoreNow->activeSelf());

  Modules::scorePlayer = 1000;
  f.track->StepTrack(0.02f);
  EXPECT_TRUE(Modules::fbHighScore.empty());
  EXPECT_FALSE(Modules::panelHighScoreNow->activeSelf()) << "the last rival is passed";
  EXPECT_EQ(Modules::winRunning, 3);
  ScoreTaskReport::handleTask = nullptr;

  // With no rival queued the player's own best is the one passed.
  Modules::panelHighScoreNow->SetActive(true);
  Modules::totalScoreNow = 1200;
  Modules::scorePlayer = 1300;
  f.track->StepTrack(0.02f);
  EXPECT_EQ(Modules::winRunning, 1);
  EXPECT_FALSE(Modules::panelHighScoreNow->activeSelf());
}

TEST(TrackMotion, PassingTheWorldLeaderHappensOncePerRun) {
  TrackFixture f;
  BuildLong(f);
  GameObject* group = f.world.CreateObject("WorldScoreGroup");
  Modules::textWorldScore = f.world.CreateObject("WorldScore", group);
  Modules::scoreTop = 1000;
  Modules::speedGame = 0;
  Modules::scorePlayer = 400;
  f.track->StepTrack(0.02f);
  EXPECT_EQ(f.track->worldScoreLeft, 600);
  Modules::scorePlayer = 1001;
  f.track->StepTrack(0.02f);
  EXPECT_TRUE(f.track->changeScoreTop);
  EXPECT_EQ(Modules::winRunning, 4);
  EXPECT_FALSE(group->activeSelf());
  Modules::winRunning = 0;
  f.track->StepTrack(0.02f);
  EXPECT_EQ(Modules::winRunning, 0) << "once per run";
  f.track->ResetTerrain();
  EXPECT_FALSE(f.track->changeScoreTop);
  EXPECT_TRUE(group->activeSelf());
}

TEST(TrackMotion, ScoringFramesReportEveryScoreTask) {
  TrackFixture f;
  BuildLong(f);
  static int calls = 0, boat = 0;
  static float stayNoJump = 0;
  calls = boat = 0;
  ScoreTaskReport::countScoreNoJump = 0;
  ScoreTaskReport::handleTask = [](int id, float, float, int) {
    ++calls;
    boat += id == 98;
  };
  ScoreTaskReport::handleTaskStay = [](int id, float value, float) {
    if (id == 82) stayNoJump = value;
  };
  Modules::speedGame = 1.0f;
  f.track->numEditSpeed = 50;  // 1 point per 1/50 s frame
  f.track->StepTrack(0.02f);
  Modules::useBoat = true;
  f.track->StepTrack(0.02f);
  Modules::gameGuide = "YES";
  f.track->StepTrack(0.02f);
  ScoreTaskReport::handleTask = nullptr;
  ScoreTaskReport::handleTaskStay = nullptr;
  EXPECT_EQ(calls, 15 + 16) << "fifteen score tasks, the boat task on the boat, nothing in the tutorial";
  EXPECT_EQ(boat, 1);
  EXPECT_FLOAT_EQ(stayNoJump, 2.0f);
}

}  // namespace
}  // namespace vt::test
