/*
 * Steps the track controller by hand and checks how it moves segments, changes speed, scores,
 * shows praise banners, passes rivals and turns crossroads. A test lays out scenes in a
 * TrackFixture, writes its starting values into the shared game state f.m, runs frames and reads
 * the same state back. StepTrack(dt) runs a single track frame; f.Frames(n) is used where timed
 * steps, such as the speed ramp, have to fire as well. BuildLong shows the usual order: templates,
 * Build, ResetTerrain, then the play status.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "game/core/Modules.h"
#include "tests/track/TrackFixture.h"

namespace vt::test {
namespace {

float Z(const TerrainInformation* t) { return t->transform().position().z; }

// One long scene so nothing is recycled unless a test wants it.
void BuildLong(TrackFixture& f, float length = 100) {
  // Six segments are defined and four are on show at a time, so two are left over to bring in when
  // one is recycled.
  for (const char* c : {"A", "B", "C", "D", "E", "F"}) f.AddTemplate({c, length});
  f.Build({{{"A", "B", "C", "D", "E", "F"}}}, 4, 4, 15);
  f.track->ResetTerrain();
  f.m.statusGame = StatusGame::play;
}

TEST(TrackMotion, EffectiveSpeedAddsTheSharesUpToTheCap) {
  struct Case {
    const char* what;
    float base, skisShare, heroShare;
    bool skis;
    int front;
    float want;
  };
  // The third case would go past 1.58 with its shares and is held there. The last has shares, a
  // hoverboard and a base above the cap, yet keeps 3.0 because front is -1.
  for (const Case& c : {Case{"plain", 1.0f, 0, 0, false, 1, 1.0f},
                        Case{"hoverboard with a 10 % share", 1.0f, 0.1f, 0, true, 1, 1.28f},
                        Case{"shares past the cap", 1.4f, 0.2f, 0.3f, false, 1, 1.58f},
                        Case{"a backward chain ignores shares and cap", 3.0f, 0.2f, 0.3f, true, -1, 3.0f}}) {
    TrackFixture f;
    BuildLong(f);
    f.track->runFront = c.front;
    f.m.speedGame = c.base;
    f.m.speedPercentSkis = c.skisShare;
    f.m.speedPercentHero = c.heroShare;
    f.m.useSkis = c.skis;
    // speedGame is the stored base; speedGameNow is worked out from it during the step, so it has
    // no useful value before this call.
    f.track->StepTrack(1.0f / 60);
    EXPECT_NEAR(f.m.speedGameNow, c.want, 1e-5f) << c.what;
  }
}

TEST(TrackMotion, AFrameMovesEverySegmentAndScoresDistanceTimesMultiplier) {
  TrackFixture f;
  BuildLong(f);
  f.m.speedGame = 1.0f;
  f.m.xPointPlayer = 3;
  std::vector<float> before;
  for (auto* t : f.track->listShowTerrain) before.push_back(Z(t));
  // Distance per frame is numEditSpeed x speedGameNow x dt. The expected 0.0125 in 1/60 s is 0.75
  // units a second, and segments move towards lower z.
  f.track->StepTrack(1.0f / 60);
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_NEAR(Z(f.track->listShowTerrain[i]), before[i] - 0.0125f, 1e-5f);
  EXPECT_NEAR(f.m.scorePlayer, 0.0125f * 3, 1e-6f);

  // Over a long stretch with changing speed, multiplier and frame times, the score is the distance
  // travelled times pointBySpeed times the multiplier of each frame.
  f.track->numEditSpeed = 36;
  f.track->pointBySpeed = 1.5f;
  f.m.scorePlayer = 0;
  double want = 0;
  for (int i = 0; i < 2000; ++i) {
    // Climbs from 0.75 to just under 1.55, so it stays below the 1.58 cap for all 2000 frames.
    f.m.speedGame = 0.75f + 0.0004f * float(i);
    f.m.xPointPlayer = 1 + (i / 500);
    float dt = i % 3 == 0 ? 1.0f / 30 : 1.0f / 60;
    f.track->StepTrack(dt);
    // Summed in double so that the reference does not gather the rounding error of a float total;
    // the check allows one part in ten thousand.
    want += double(36.0f * f.m.speedGameNow * dt) * 1.5 * f.m.xPointPlayer;
  }
  EXPECT_NEAR(f.m.scorePlayer, want, want * 1e-4);
  // The run covers about 1800 units over segments of 100, so many have been recycled; four must
  // still be on show with no gaps between them.
  EXPECT_EQ(f.track->listShowTerrain.size(), 4u);
  EXPECT_TRUE(f.BackToBack());
}

TEST(TrackMotion, SpeedRampStepsUntilPastTheCapThenPins) {
  TrackFixture f;
  BuildLong(f);
  f.track->timeChangeSpeed = 3;
  f.track->stepSpeedMove = 0.001f;
  f.track->ResetTerrain();  // schedules the first step 3 s on
  f.m.speedGame = 0.75f;
  // At 50 frames a second, 145 frames are 2.9 s, just short of the first step. The next 10 bring
  // it to 3.1 s.
  f.Frames(145);
  EXPECT_FLOAT_EQ(f.m.speedGame, 0.75f);
  f.Frames(10);
  EXPECT_NEAR(f.m.speedGame, 0.751f, 1e-6f) << "the first step after 3 s";
  f.Frames(150);
  EXPECT_NEAR(f.m.speedGame, 0.752f, 1e-6f);
  // Outside play the ramp waits without stepping.
  f.m.statusGame = StatusGame::menu;
  // Two full intervals pass here with no change in speed.
  f.Frames(300);
  EXPECT_NEAR(f.m.speedGame, 0.752f, 1e-6f);
  f.m.statusGame = StatusGame::play;

  // Just under the cap: one more step goes past it, the next pins it and ends the ramp.
  f.Frames(150 - 10);  // just after a step
  f.m.speedGame = 1.5795f;
  f.Frames(150);
  // The step is not cut at the cap: 1.5795 is still below 1.58, so it goes up by the full 0.001.
  // Only the following step finds the speed past the cap and sets it to 1.58.
  EXPECT_NEAR(f.m.speedGame, 1.5805f, 1e-6f);
  f.Frames(150);
  EXPECT_FLOAT_EQ(f.m.speedGame, 1.58f);
  // The ramp is a repeating call looked up by name, so this string has to match the name it was
  // scheduled under.
  EXPECT_FALSE(f.track->IsInvoking("UpdateSpeedMap"));
  f.m.maxSpeedGame = 2.0f;
  f.Frames(600);
  EXPECT_FLOAT_EQ(f.m.speedGame, 1.58f) << "a raised cap does not restart a pinned ramp";
}

TEST(TrackMotion, ScoreMilestonesRaiseTheCapOncePerFrame) {
  TrackFixture f;
  BuildLong(f);
  f.track->numEditSpeed = 36;
  f.m.speedGame = 0.75f;
  // A frame adds 36 x 0.75 x 0.02 = 0.54 points, which carries the score past 100000.
  f.m.scorePlayer = 99999.9f;
  f.track->StepTrack(0.02f);
  EXPECT_EQ(f.track->indexMarkPoint, 1);
  EXPECT_NEAR(f.m.maxSpeedGame, 1.58f * 1.1f, 1e-5f);
  f.track->StepTrack(0.02f);
  EXPECT_NEAR(f.m.maxSpeedGame, 1.58f * 1.1f, 1e-5f) << "each mark once";

  // A jump past two marks: one this frame, the other on the next.
  f.track->indexMarkPoint = 0;
  f.m.maxSpeedGame = 1.58f;
  // High enough for two marks at once, but the index moves by one per frame, so the second raise
  // waits for the next step.
  f.m.scorePlayer = 260000;
  f.track->StepTrack(0.02f);
  EXPECT_EQ(f.track->indexMarkPoint, 1);
  f.track->StepTrack(0.02f);
  EXPECT_EQ(f.track->indexMarkPoint, 2);
  EXPECT_NEAR(f.m.maxSpeedGame, 1.58f * 1.1f * 1.1f, 1e-4f);
  f.m.scorePlayer = 500000;
  f.track->StepTrack(0.02f);
  EXPECT_EQ(f.track->indexMarkPoint, 3);
  // The raises multiply: 1.58 x 1.1 = 1.738, x 1.1 = 1.9118, x 1.05 = about 2.007.
  EXPECT_NEAR(f.m.maxSpeedGame, 1.58f * 1.1f * 1.1f * 1.05f, 1e-4f);
}

// Fills the praise lists with hidden banners and gives the track a parent to put its copies under.
// It keeps a reference to the fixture's state, so it must not outlive the fixture.
struct Banners {
  explicit Banners(TrackFixture& f) : m(f.m) {
    m.parentTextEffect = f.world.CreateObject("TextEffect");
    for (auto* list : {&m.textGood, &m.textAwesome, &m.textPerfect, &m.textExcellent}) {
      GameObject* b = f.world.CreateObject("Banner");
      b->SetActive(false);
      // One banner per list leaves no choice about which one is shown, so the copies can be
      // counted exactly.
      list->assign(1, b);
    }
  }
  // The copy under the text-effect parent that is shown now, or null.
  const GameObject* Shown() const {
    const GameObject* shown = nullptr;
    // Should several copies be active, the last child wins.
    for (const GameObject* c : m.parentTextEffect->children())
      if (c->activeSelf()) shown = c;
    return shown;
  }
  Modules& m;
};

TEST(TrackMotion, PraiseMarksShowOnceEachAtTheirScores) {
  TrackFixture f;
  BuildLong(f);
  Banners banners(f);
  f.m.speedGame = 1.0f;
  f.track->numEditSpeed = 36;  // 0.72 points per 1/50 s frame
  struct Mark {
    // A reference to the flag in the game state, so clearing it through marks lets the banner show
    // again.
    bool& flag;
    float at;
  };
  Mark marks[] = {{f.m.mesNormalTextGood, 300},
                  {f.m.mesNormalTextAwesome, 700},
                  {f.m.mesNormalTextPerfect, 2000},
                  {f.m.mesNormalTextExellent, 5000}};
  std::vector<const GameObject*> shownCopies;
  for (Mark& m : marks) {
    // Starting 1 below the mark, the first frame ends 0.28 short of it and the second 0.44 past
    // it.
    f.m.scorePlayer = m.at - 1.0f;
    f.track->StepTrack(0.02f);
    EXPECT_FALSE(m.flag) << m.at;
    f.track->StepTrack(0.02f);
    EXPECT_TRUE(m.flag) << m.at;
    ASSERT_NE(banners.Shown(), nullptr);
    shownCopies.push_back(banners.Shown());
  }
  EXPECT_EQ(f.m.parentTextEffect->childCount(), 4) << "one copy per banner";
  for (size_t i = 1; i < shownCopies.size(); ++i) EXPECT_NE(shownCopies[i], shownCopies[i - 1]);

  // Passing two marks in one frame shows the first only; the next frame the second.
  for (Mark& m : marks) m.flag = false;
  // Past the marks at 300 and 700, and far below the one at 2000.
  f.m.scorePlayer = 800;
  f.track->StepTrack(0.02f);
  EXPECT_TRUE(f.m.mesNormalTextGood);
  EXPECT_FALSE(f.m.mesNormalTextAwesome);
  f.track->StepTrack(0.02f);
  EXPECT_TRUE(f.m.mesNormalTextAwesome);
  EXPECT_EQ(f.m.parentTextEffect->childCount(), 4) << "shown again from the same copies";
  // Fifty frames add only 36 points, so the 2000 mark stays out of reach.
  for (int i = 0; i < 50; ++i) f.track->StepTrack(0.02f);
  EXPECT_FALSE(f.m.mesNormalTextPerfect);
}

TEST(TrackMotion, BonusRoadScoresItsOwnTallyAndSpeedsUpFromRest) {
  TrackFixture f;
  for (const char* c : {"A", "B", "C", "D", "E", "F"}) f.AddTemplate({c, 40});
  std::vector<std::string> bonus;
  // Thirty segments of 40 units give the backward chain a long road, so the speed can climb
  // through all its steps.
  for (int i = 0; i < 30; ++i) {
    bonus.push_back("R" + std::to_string(i));
    f.AddTemplate({bonus.back(), 40});
  }
  f.Build({{{"A", "B", "C", "D", "E", "F"}}, {bonus, SceneDef::bonus}}, 4, 4, 15);
  Banners banners(f);
  f.track->numEditSpeed = 36;
  f.track->ResetTerrain();
  f.m.statusGame = StatusGame::play;
  f.m.speedGame = 1.0f;
  f.m.scorePlayer = 50;
  // Switches to the bonus road, where runFront is -1 for as long as the chain runs backwards.
  f.track->SetBonusScene();
  f.m.useBonus = true;

  f.m.statusGame = StatusGame::bonusEffect;  // as the runner's bonus leap sets it

  // 1.5 s at rest, then +0.75 every 0.25 s: 14 steps to 10.5, the last 3.25 s after the first.
  int frame = 0, firstStep = -1, lastStep = -1, steps = 0;
  // Relies on the bonus starting at speed 0; any other value would be counted as a step in the
  // first frame.
  float last = 0;
  for (; frame < 600 && f.track->runFront == -1; ++frame) {
    f.Frames(1, 1.0f / 60);
    if (f.m.speedGame != last) {
      ++steps;
      if (firstStep < 0) firstStep = frame;
      lastStep = frame;
      EXPECT_NEAR(f.m.speedGame - last, 0.75f, 1e-5f);
      last = f.m.speedGame;
    }
    // Thirteen steps give 9.75 and the fourteenth 10.5, so the loop ends there and later speed
    // changes are not counted.
    if (last >= 10) break;
  }
  // At 60 frames a second 1.5 s is 90 frames and 3.25 s is 195; the margins absorb timer rounding.
  EXPECT_NEAR(firstStep, 90, 1);
  EXPECT_NEAR(lastStep - firstStep, 195, 2);
  EXPECT_EQ(steps, 14);
  EXPECT_FLOAT_EQ(last, 10.5f);
  f.Frames(30, 1.0f / 60);
  // The chain may have ended during those 30 frames, and then the speed is no longer the ramp's.
  if (f.track->runFront == -1) {
    EXPECT_FLOAT_EQ(f.m.speedGame, 10.5f) << "no step once past 10";
  }
  EXPECT_FLOAT_EQ(f.m.scorePlayer, 50) << "nothing is scored while chaining backwards";

  // The frame limit keeps a chain that never ends from hanging the test; the assertion after it
  // reports that case.
  for (int i = 0; i < 2000 && f.track->runFront == -1; ++i) f.Frames(1);
  ASSERT_EQ(f.track->runFront, 1);
  f.m.scoreBonusRoadRun = 199;
  f.Frames(3);
  EXPECT_TRUE(f.m.mesBonusTextAwesome);
  EXPECT_FALSE(f.m.mesNormalTextGood) << "the bonus road shows its own marks";
  f.m.scoreBonusRoadRun = 599;
  f.Frames(3);
  EXPECT_TRUE(f.m.mesBonusTextPerfect);
  EXPECT_FLOAT_EQ(f.m.scorePlayer, 50) << "no distance score on the bonus road";
}

TEST(TrackMotion, CrashSlideBacksTheTrackOffByAFixedStepPerFrame) {
  TrackFixture f;
  BuildLong(f);
  f.m.statusGame = StatusGame::over;
  float start = Z(f.track->listShowTerrain.front());
  int frames = 0;
  // Twelve frames make exactly 3.00, which is not past 3, so the thirteenth ends the slide at
  // 3.25.
  while (!f.m.runGameOverEffect && frames < 100) {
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
  // Eight digits are a minimum, and a longer score is not cut. Halves go to the even neighbour:
  // 2.5 gives 2 and 3.5 gives 4. 123456784 is a multiple of 8, the spacing of floats at that size,
  // so it is held exactly.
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
    f.m.terrainCrossroads = &cross->gameObject();
    f.m.rotateCrossroads = part;
    // The remaining distance starts as the segment's own z, since the segment has to end up at the
    // origin.
    f.m.detalTerrain = Z(cross);
    f.m.runCrossroads = f.m.moveCrossroads = true;
    f.m.leftCrossroads = left;
    float other = Z(f.track->listShowTerrain[2]);
    float crossZ = Z(cross);

    int frames = 0;
    while (f.m.moveCrossroads && frames < 1000) {
      f.track->StepTrack(0.02f);  // 80 units a second towards the origin
      ++frames;
    }
    // Each frame covers 80 x 0.02 = 1.6 units until at most 0.15 is left. From z 40, for example,
    // that is 39.85 / 1.6, rounded up to 25 frames.
    EXPECT_EQ(frames, int(std::ceil((crossZ - 0.15f) / 1.6f)));
    // Compared without tolerance: the small remainder is snapped away, and the segment stands
    // exactly at the origin.
    EXPECT_EQ(cross->transform().position(), Vec3{});
    // The snap has to move the other segments as well, so each shifts by the whole crossZ and no
    // gap opens.
    EXPECT_NEAR(Z(f.track->listShowTerrain[2]), other - crossZ, 1e-3f) << "the others keep their spacing";
    while (f.m.runCrossroads && frames < 2000) {
      float held = Z(f.track->listShowTerrain[2]);
      f.track->StepTrack(0.02f);
      EXPECT_FLOAT_EQ(Z(f.track->listShowTerrain[2]), held) << "the track waits for the turn";
      ++frames;
    }
    EXPECT_FALSE(f.m.runCrossroads);
    // A right turn is -90 degrees, which the angle readout gives as 270.
    EXPECT_NEAR(part->transform().localEulerAngles().y, left ? 90.0f : 270.0f, 1e-3f);
    float before = Z(cross);
    f.track->StepTrack(0.02f);
    EXPECT_LT(Z(cross), before) << "then it moves on";
  }
}

// What the track tells the task list: every event reported, and the last value of each.
struct TaskLog final : TaskReporter {
  std::vector<TaskEvent> events;
  std::map<TaskEvent, float> last;
  // Keeps the order of events and, for each kind, the latest amount; an earlier amount of the same
  // kind is overwritten.
  void Report(TaskEvent e, float amount) override {
    events.push_back(e);
    last[e] = amount;
  }
  void ReportCoinLoss(float, bool) override {}
  void HandleTask(int, float, float, float) override {}
  void HandleTaskStay(int, float, float) override {}
  long Count(TaskEvent e) const { return std::count(events.begin(), events.end(), e); }
};

TEST(TrackMotion, RivalsAreConsumedFromTheEndOnePerFrame) {
  TrackFixture f;
  BuildLong(f);
  f.m.panelHighScoreNow = f.world.CreateObject("HighScoreNow");
  // Rivals are listed from highest to lowest with the next one to pass at the back. Names and
  // avatars are parallel lists, so all three must stay the same length.
  f.m.fbHighScore = {900, 500, 200};
  f.m.fbNameEnemy = {"cleo", "bo", "al"};
  f.m.fbAvatarEnemy = {"c", "b", "a"};
  f.m.fbHighFriend = {400, 100};
  // The score to beat now, which starts as the last rival's 200.
  f.m.totalScoreNow = 200;
  TaskLog tasks;
  // tasks is declared after f and so destroyed before it; it has to be cleared before the test
  // ends, or the session would keep a pointer to a dead object.
  f.session.taskReporter.Register(&tasks);
  f.m.speedGame = 0;  // the score moves only when the test moves it
  f.m.scorePlayer = 150;
  f.track->StepTrack(0.02f);
  EXPECT_EQ(f.track->highScoreLeft, 50);
  EXPECT_EQ(tasks.Count(TaskEvent::friendBeaten), 1) << "friend at 100 passed";

  f.m.scorePlayer = 600;  // past two rivals and a friend at once
  f.track->StepTrack(0.02f);
  // 600 is past both 200 and 500, but one frame removes only the rival at 200 and makes 500 the
  // next target.
  EXPECT_FLOAT_EQ(f.m.totalScoreNow, 500);
  EXPECT_EQ(f.track->nameRivalNow, "BO");
  EXPECT_EQ(f.m.fbHighScore.size(), 2u);
  EXPECT_EQ(f.m.fbNameEnemy.size(), 2u);
  f.track->StepTrack(0.02f);
  EXPECT_FLOAT_EQ(f.m.totalScoreNow, 900);
  EXPECT_EQ(f.track->nameRivalNow, "CLEO");
  EXPECT_EQ(tasks.Count(TaskEvent::friendBeaten), 2);
  f.track->StepTrack(0.02f);
  // With both passed, the target is 900 and 900 - 600 = 300 points are left.
  EXPECT_EQ(f.track->highScoreLeft, 300);
  EXPECT_TRUE(f.m.panelHighScoreNow->activeSelf());

  f.m.scorePlayer = 1000;
  f.track->StepTrack(0.02f);
  EXPECT_TRUE(f.m.fbHighScore.empty());
  EXPECT_FALSE(f.m.panelHighScoreNow->activeSelf()) << "the last rival is passed";
  EXPECT_EQ(f.m.winRunning, 3);
  f.session.taskReporter.Clear(&tasks);

  // With no rival queued the player's own best is the one passed.
  f.m.panelHighScoreNow->SetActive(true);
  f.m.totalScoreNow = 1200;
  f.m.scorePlayer = 1300;
  f.track->StepTrack(0.02f);
  EXPECT_EQ(f.m.winRunning, 1);
  EXPECT_FALSE(f.m.panelHighScoreNow->activeSelf());
}

TEST(TrackMotion, PassingTheWorldLeaderHappensOncePerRun) {
  TrackFixture f;
  BuildLong(f);
  // The track hides the parent of the score text, not the text itself, so the text needs a parent
  // here.
  GameObject* group = f.world.CreateObject("WorldScoreGroup");
  f.m.textWorldScore = f.world.CreateObject("WorldScore", group);
  f.m.scoreTop = 1000;
  f.m.speedGame = 0;
  f.m.scorePlayer = 400;
  f.track->StepTrack(0.02f);
  EXPECT_EQ(f.track->worldScoreLeft, 600);
  f.m.scorePlayer = 1001;
  f.track->StepTrack(0.02f);
  EXPECT_TRUE(f.track->changeScoreTop);
  EXPECT_EQ(f.m.winRunning, 4);
  EXPECT_FALSE(group->activeSelf());
  // Cleared so that a second pass would be visible; the score is still above the leader's.
  f.m.winRunning = 0;
  f.track->StepTrack(0.02f);
  EXPECT_EQ(f.m.winRunning, 0) << "once per run";
  // A new run makes the leader passable again and brings the group back.
  f.track->ResetTerrain();
  EXPECT_FALSE(f.track->changeScoreTop);
  EXPECT_TRUE(group->activeSelf());
}

TEST(TrackMotion, ScoringFramesReportEveryScoreTask) {
  TrackFixture f;
  BuildLong(f);
  TaskLog tasks;
  f.session.taskReporter.Register(&tasks);
  f.m.speedGame = 1.0f;
  f.track->numEditSpeed = 50;  // 1 point per 1/50 s frame
  f.track->StepTrack(0.02f);
  f.m.useBoat = true;
  // The second frame is the only one that scores on the boat, as the tutorial flag is set before
  // the third.
  f.track->StepTrack(0.02f);
  f.m.gameGuide = "YES";
  f.track->StepTrack(0.02f);
  f.session.taskReporter.Clear(&tasks);
  EXPECT_EQ(tasks.Count(TaskEvent::score), 2) << "nothing in the tutorial";
  EXPECT_EQ(tasks.Count(TaskEvent::scoreOnBoat), 1) << "on the boat only";
  // The streak reports its running total, not the frame's gain: two scoring frames of 1 point give
  // 2.
  EXPECT_FLOAT_EQ(tasks.last[TaskEvent::scoreWithoutJump], 2.0f) << "the no-jump streak counts from the run's start";
}

}  // namespace
}  // namespace vt::test
