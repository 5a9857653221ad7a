/*
 * Checks how the track generator lays, recycles and replaces segments along z. Each test fills its
 * own fixture with templates, builds the scenes and has ResetTerrain lay the first chain; the
 * checks then read listShowTerrain from the oldest segment to the newest. Where play matters, the
 * test sets the game status and advances frames, checking that neighbours still touch. The last
 * three tests cover the tutorial range, empty slots and stored start places.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/core/Modules.h"
#include "tests/track/TrackFixture.h"

namespace vt::test {
namespace {

float Z(const TerrainInformation* t) { return t->transform().position().z; }

TEST(TrackPlacement, RecyclesTheOldestPastTheSlackAndLaysTheNewOneBeyondTheNewest) {
  TrackFixture f;
  for (const char* c : {"A", "B", "C", "D", "E", "F"}) f.AddTemplate({c, 5});
  // Four segments are on show, and 15 is the slack behind zero. The oldest goes once its centre is
  // the slack plus half its length behind, here -(15 + 2.5) = -17.5.
  f.Build({{{"A", "B", "C", "D", "E", "F"}}}, 4, 4, 15);
  f.track->ResetTerrain();
  ASSERT_EQ(f.CodesOnShow(), (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_FLOAT_EQ(Z(f.track->listShowTerrain[0]), 0);
  EXPECT_FLOAT_EQ(Z(f.track->listShowTerrain[3]), 15);

  // Oldest centre at -17.4: still on show. At -17.5 it goes, and E comes 5 beyond D.
  for (auto* t : f.track->listShowTerrain) t->transform().Translate({0, 0, -17.4f});
  EXPECT_FALSE(f.track->RecycleTerrain());
  for (auto* t : f.track->listShowTerrain) t->transform().Translate({0, 0, -0.1f});
  // Read before recycling, because the new segment is placed relative to the newest one and not at
  // a fixed z. D stands at 15 - 17.5 = -2.5 here, so E is expected at 2.5.
  float newest = Z(f.track->listShowTerrain.back());
  EXPECT_TRUE(f.track->RecycleTerrain());
  EXPECT_EQ(f.CodesOnShow(), (std::vector<std::string>{"B", "C", "D", "E"}));
  EXPECT_NEAR(Z(f.track->listShowTerrain.back()), newest + 5, 1e-4);
  EXPECT_FALSE((*f.pool->Scene(0))[0]->gameObject().activeSelf()) << "the recycled one is hidden";
}

TEST(TrackPlacement, ForwardChainKeepsItsCountAndNoGapsThroughManyLaps) {
  TrackFixture f;
  // Mixed lengths, shorter than one frame's travel at the end of the test.
  const std::vector<std::pair<std::string, float>> lengths = {{"A", 30}, {"B", 45}, {"C", 60}, {"D", 30},
                                                              {"E", 40}, {"F", 35}, {"G", 50}};
  std::vector<std::string> codes;
  for (auto& [c, l] : lengths) {
    f.AddTemplate({c, l});
    codes.push_back(c);
  }
  f.Build({{codes}}, 5, 5, 15);
  f.track->numEditSpeed = 36;
  f.track->ResetTerrain();
  f.m.statusGame = StatusGame::play;
  int recycled = 0;
  // The codes in this scene are unique, so a new code at the front means that a segment was
  // recycled.
  std::string lastOldest = f.track->listShowTerrain.front()->codeTerrain;
  for (int frame = 0; frame < 3000; ++frame) {
    // The speed rises each frame, from 0.75 to about 2.25 at the end, so the chain is tested with
    // larger and larger overshoots past the recycle point.
    f.m.speedGame = 0.75f + frame * 0.0005f;
    f.Frames(1);
    ASSERT_EQ(f.track->listShowTerrain.size(), 5u) << "frame " << frame;
    ASSERT_TRUE(f.BackToBack()) << "frame " << frame;
    const TerrainInformation* oldest = f.track->listShowTerrain.front();
    // The oldest may lag behind its recycle point by at most one frame's travel.
    float travel = f.track->numEditSpeed * f.m.speedGameNow * 0.02f;
    ASSERT_GT(Z(oldest), -0.5f * oldest->lengthTerrain - 15 - travel) << "frame " << frame;
    if (oldest->codeTerrain != lastOldest) {
      ++recycled;
      lastOldest = oldest->codeTerrain;
    }
  }
  EXPECT_GT(recycled, 2 * int(codes.size())) << "several laps of the scene";
  EXPECT_EQ(f.track->skippedSlots, 0);
}

TEST(TrackPlacement, BonusRoadRunsBackwardsThenTurnsAndStopsAtItsEnd) {
  TrackFixture f;
  for (const char* c : {"N1", "N2", "N3", "N4", "N5", "N6", "N7"}) f.AddTemplate({c, 20});
  std::vector<std::string> bonus;
  for (int i = 0; i < 9; ++i) {
    bonus.push_back("R" + std::to_string(i));
    f.AddTemplate({bonus.back(), 25});
  }
  // Nine bonus positions are more than the five that will be on show, so the backward run has to
  // recycle segments before it can reach R0 and turn.
  f.Build({{{"N1", "N2", "N3", "N4", "N5", "N6", "N7"}}, {bonus, SceneDef::bonus}}, 4, 4, 15);
  f.track->numEditSpeed = 36;
  f.track->ResetTerrain();
  f.m.statusGame = StatusGame::play;
  f.m.speedGame = 0.9f;
  f.Frames(3);

  f.track->SetBonusScene();
  f.m.useBonus = true;
  // The backward chain begins at the last position: R8 lies at z = 0, and R7 to R4 follow at steps
  // of -25. The run's speed is put aside in oldSpeedGame until the turn.
  EXPECT_EQ(f.track->runFront, -1);
  EXPECT_FLOAT_EQ(f.m.speedGame, 0);
  EXPECT_FLOAT_EQ(f.track->oldSpeedGame, 0.9f);
  EXPECT_EQ(f.CodesOnShow(), (std::vector<std::string>{"R8", "R7", "R6", "R5", "R4"})) << "one more each way";
  EXPECT_TRUE(f.BackToBack());
  EXPECT_FLOAT_EQ(Z(f.track->listShowTerrain[0]), 0);
  EXPECT_LT(Z(f.track->listShowTerrain[1]), 0) << "a backward chain grows towards -z";

  bool turned = false;
  // The frame limit makes a chain that never turns fail the check below instead of looping
  // forever.
  for (int frame = 0; frame < 4000 && !turned; ++frame) {
    f.Frames(1);
    if (f.track->runFront == -1) {
      ASSERT_EQ(f.track->listShowTerrain.size(), 5u);
      ASSERT_TRUE(f.BackToBack()) << "frame " << frame;
    } else {
      turned = true;
    }
  }
  ASSERT_TRUE(turned) << "the bonus speed-up carries the chain to its first position";
  EXPECT_TRUE(f.m.startBonusRoad);
  EXPECT_FLOAT_EQ(f.m.speedGame, 0.9f) << "the saved speed returns";
  EXPECT_EQ(f.track->listShowTerrain.front()->codeTerrain, "R0");
  EXPECT_TRUE(f.BackToBack());
  // Forwards to the last position, then the chain stops growing while the rest moves on.
  for (int frame = 0; frame < 2000 && f.track->listShowTerrain.size() == 5u; ++frame) {
    f.Frames(1);
    ASSERT_TRUE(f.BackToBack());
  }
  ASSERT_EQ(f.track->listShowTerrain.size(), 4u) << "past the last position nothing is added";
  EXPECT_EQ(f.track->listShowTerrain.back()->codeTerrain, "R8");
  float before = Z(f.track->listShowTerrain.back());
  f.Frames(5);
  EXPECT_LT(Z(f.track->listShowTerrain.back()), before);
  EXPECT_LE(f.track->listShowTerrain.size(), 4u);
}

TEST(TrackPlacement, TutorialCyclesThroughTheFirstPositionsOnly) {
  TrackFixture f;
  for (const char* c : {"A", "B", "C", "D", "E", "F", "G"}) f.AddTemplate({c, 10});
  f.Build({{{"A", "B", "C", "D", "E", "F", "G"}}}, 3, 3, 5);
  f.m.gameGuide = "YES";
  f.track->numEditSpeed = 36;
  f.track->ResetTerrain();
  f.m.statusGame = StatusGame::play;
  // Starts with A, B and C, already on show; the loop adds a code each time the newest segment
  // changes. More than six entries means at least four further segments, so the cycle has gone
  // past C and come round again.
  std::vector<std::string> laid = f.CodesOnShow();
  for (int i = 0; i < 600; ++i) {
    f.Frames(1);
    if (f.track->listShowTerrain.back()->codeTerrain != laid.back())
      laid.push_back(f.track->listShowTerrain.back()->codeTerrain);
  }
  ASSERT_GT(laid.size(), 6u);
  for (const std::string& c : laid) EXPECT_TRUE(c == "A" || c == "B" || c == "C") << c;
  EXPECT_FLOAT_EQ(f.m.scorePlayer, 0) << "no score in the tutorial";
}

TEST(TrackPlacement, MissingInstancesArePassedOverWithoutBreakingTheChain) {
  TrackFixture f;
  for (const char* c : {"A", "B", "C", "D"}) f.AddTemplate({c, 10});
  // "X" has no template: its slot is empty.
  f.Build({{{"A", "X", "B", "C", "D", "X"}}}, 3, 3, 5);
  f.track->ResetTerrain();
  // X at position 1 is passed over and the next code takes its place. If the empty slot counted as
  // laid, only A and B would be on show.
  EXPECT_EQ(f.CodesOnShow(), (std::vector<std::string>{"A", "B", "C"}));
  f.m.statusGame = StatusGame::play;
  f.Frames(500);
  EXPECT_EQ(f.track->listShowTerrain.size(), 3u);
  EXPECT_TRUE(f.BackToBack());
  EXPECT_GT(f.track->skippedSlots, 0);
}

TEST(TrackPlacement, AStoredPlaceThatNoLongerFitsStartsTheFirstNormalScene) {
  TrackFixture f;
  for (const char* c : {"A", "B", "C", "D", "E"}) f.AddTemplate({c, 10});
  f.Build({{{"A", "B", "C", "D", "E"}}, {{"E", "D", "C", "B", "A"}, SceneDef::bonus}}, 3, 3, 5);
  struct Case {
    int scene, run;
    std::vector<std::string> want;
  };
  // Position 3 of scene 0 is valid and wraps at the end: D, E, then A. The others fall back to A,
  // B, C: 99 and -4 lie outside the five positions, scene 1 is a bonus scene, and there is no
  // scene 7.
  for (const Case& c :
       {Case{0, 3, {"D", "E", "A"}}, Case{0, 99, {"A", "B", "C"}}, Case{1, 2, {"A", "B", "C"}},
        Case{7, 1, {"A", "B", "C"}}, Case{0, -4, {"A", "B", "C"}}}) {
    f.m.indexTypeTerrain = c.scene;
    f.m.indexRunTerrain = c.run;
    // The cases share one fixture, so each reset must also replace the chain left by the case
    // before.
    f.track->ResetTerrain();
    EXPECT_EQ(f.CodesOnShow(), c.want) << "scene " << c.scene << " position " << c.run;
    EXPECT_EQ(f.track->indexScenesNow, 0);
    EXPECT_TRUE(f.BackToBack());
  }
}

}  // namespace
}  // namespace vt::test
