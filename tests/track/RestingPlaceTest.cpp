/*
 * Checks that the place where a run stopped can be stored and rebuilt, and that switching scenes
 * keeps or restores the right state. UpdateIndexRunTerrain writes scene, position, offset and
 * segment codes to the shared modules; ResetTerrain later lays the same chain from them, replaying
 * the codes so that random variants match. The scene tests then go through normal, bonus and
 * temple scenes and check which scene, position and show count come back.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/platform/Random.h"
#include "game/core/Modules.h"
#include "tests/track/TrackFixture.h"

namespace vt::test {
namespace {

float Z(const TerrainInformation* t) { return t->transform().position().z; }

std::vector<float> Offsets(const TrackFixture& f) {
  std::vector<float> z;
  for (const TerrainInformation* t : f.track->listShowTerrain) z.push_back(Z(t));
  return z;
}

// Both scenes have ten positions, which the % 10 in the tests relies on. A2, A3 and B2 are
// positions of their own as well as variants of A and B.
const std::vector<std::string> kNormal[2] = {{"A", "C", "B", "D", "A2", "E", "A3", "F", "B2", "G"},
                                             {"B", "G", "A", "F", "E", "A2", "D", "C", "B2", "A3"}};

// Two normal scenes with variants, a bonus and a temple scene.
void BuildWorld(TrackFixture& f, int percent = 50) {
  // A may be laid as A2 or A3, and B as B2. The percentage sets the chance of that; 0 keeps the
  // scene's own codes, so a test can compare them directly.
  f.AddTemplate({"A", 30, {"A2", "A3"}, percent});
  f.AddTemplate({"B", 40, {"B2"}, percent});
  for (const char* c : {"A2", "A3", "B2", "C", "D", "E", "F", "G"}) f.AddTemplate({c, 35});
  for (const char* c : {"P", "Q", "R", "S", "T", "U", "W"}) f.AddTemplate({c, 25});
  // The order fixes the scene numbers used by the tests: 0 and 1 are normal, 2 is the bonus road
  // and 3 the temple.
  f.Build({{kNormal[0]},
           {kNormal[1]},
           {{"P", "Q", "R", "S", "T", "U", "W", "P", "Q"}, SceneDef::bonus},
           {{"W", "U", "T", "S", "R", "Q", "P"}, SceneDef::temple}},
          4, 4, 15);
  f.track->numEditSpeed = 36;
}

TEST(TrackRestingPlace, StoringAndRebuildingGivesTheSameCodesAndOffsets) {
  // Guards against an empty success: if no variant ever came up, an exact replay of the codes
  // would prove little.
  int variantsSeen = 0;
  for (int scene : {0, 1}) {
    TrackFixture f;
    BuildWorld(f);
    f.m.indexTypeTerrain = scene;
    f.track->ResetTerrain();
    f.m.statusGame = StatusGame::play;
    for (int leg = 0; leg < 6; ++leg) {
      // Legs of 97, 128 and so on up to 252 frames stop the track at varied positions and offsets.
      f.Frames(97 + 31 * leg);
      TerrainController::UpdateIndexRunTerrain(f.session);
      std::vector<std::string> codes = f.CodesOnShow();
      // Counts the segments whose code differs from the scene's own at that position. With a
      // stored position of 8, the fourth segment is looked up at (8 + 3) % 10 = 1, which is C in
      // scene 0.
      for (size_t i = 0; i < codes.size(); ++i)
        variantsSeen += codes[i] != kNormal[scene][(size_t(f.m.indexRunTerrain) + i) % 10];
      std::vector<float> offsets = Offsets(f);
      EXPECT_EQ(f.m.indexTypeTerrain, scene);
      EXPECT_FLOAT_EQ(f.m.pointRunTerrain, offsets[0]);

      f.track->SetNewScene(1 - scene);  // anything in between
      f.Frames(40);
      // Without the stored codes, A and B could draw other variants at their 50 percent chance,
      // and the comparison below would fail.
      f.track->ResetTerrain();
      EXPECT_EQ(f.track->indexScenesNow, scene);
      EXPECT_EQ(f.CodesOnShow(), codes) << "scene " << scene << " leg " << leg;
      std::vector<float> again = Offsets(f);
      ASSERT_EQ(again.size(), offsets.size());
      for (size_t i = 0; i < again.size(); ++i) EXPECT_NEAR(again[i], offsets[i], 1e-3f);
      EXPECT_TRUE(f.track->listCodeTerrain.empty()) << "the replay is used up";
    }
  }
  EXPECT_GT(variantsSeen, 0) << "the stored tracks held variants to replay";
}

TEST(TrackRestingPlace, ReplayedCodesPickVariantsAndAreUsedUpOnePerSlot) {
  struct Case {
    std::string stored;
    std::string firstLaid;
    std::string left;
  };
  for (const Case& c :
       {Case{"A3;C", "A3", "C"}, Case{"Q;A3", "A", "A3"}, Case{"A", "A", ""}, Case{"A2", "A2", ""}}) {
    TrackFixture f;
    BuildWorld(f, 0);  // no random variants: only the replay picks them
    // Position 0 of scene 0 asks for A. A3 is one of its variants, so it is laid. Q is not, so A
    // itself is laid, but Q is still removed, which keeps the next entry in step with the next
    // slot.
    f.track->runCodeTerrain = 0;
    f.track->listCodeTerrain = c.stored;
    f.track->AddNewTerrain(false);
    EXPECT_EQ(f.CodesOnShow().back(), c.firstLaid) << c.stored;
    EXPECT_EQ(f.track->listCodeTerrain, c.left) << c.stored;
  }
}

TEST(TrackRestingPlace, TheRestingPlaceFollowsWhereTheMenuMayStand) {
  TrackFixture f;
  // The last argument says whether the menu may stand on the segment: yes for M and O, no for N.
  // With lengths of 20, three fresh segments have their centres at 0, 20 and 40.
  f.AddTemplate({"M", 20, {}, 0, true});
  f.AddTemplate({"N", 20, {}, 0, false});
  f.AddTemplate({"O", 20, {}, 0, true});
  f.Build({{{"M", "O", "N", "O", "N", "N"}},
           {{"N", "N", "N", "N", "N", "N"}},
           {{"M", "O", "M", "O", "M", "O"}, SceneDef::bonus}},
          3, 3, 15);
  struct Case {
    int scene, run;
    float shift;  // how far the track moved after laying
    Vec4 want;
    std::string codes;
  };
  // Oldest M(0) and second O both allowed: z of the oldest, all codes.
  // Oldest O(1), second N: unless N lies wholly ahead, y rounded, z and ground 0, all codes.
  // Oldest N(2): search down to O(1). Oldest N(4): down to O(3). All N: nothing (-1).
  for (const Case& c : {Case{0, 0, -3, {0, 0, -3, 0}, "M;O;N"}, Case{0, 1, 0, {0, 1, 0, 0}, "O;N;O"},
                        Case{0, 1, 5, {0, 1, 5, 0}, "O;N;O"}, Case{0, 2, 0, {0, 1, 0, 0}, ""},
                        Case{0, 4, 0, {0, 3, 0, 0}, ""}, Case{1, 2, 0, {1, -1, 0, 0}, ""}}) {
    f.track->indexScenesNow = c.scene;
    f.m.indexTypeTerrain = c.scene;
    f.m.indexRunTerrain = c.run;
    // A zero offset and no stored codes put the oldest segment at z = 0, so the expected z comes
    // from the shift alone. With position 1 shifted by 5, the second segment N is centred at 25
    // and begins at 25 - 10 = 15, far enough ahead for z = 5 to be kept.
    f.m.pointRunTerrain = 0;
    f.m.listCodeTerrain.clear();
    f.track->ResetTerrain();
    f.track->listIndexScenesNormal = {0, 1};
    if (c.scene == 1) {
      f.track->indexScenesNow = 1;
      f.track->runCodeTerrain = c.run;
      f.track->SetNewScene(1);
      // After three segments from position 2, the next position to lay is 2 + 3 = 5.
      f.track->runCodeTerrain = c.run + 3;
    }
    for (auto* t : f.track->listShowTerrain) t->transform().Translate({0, 0, c.shift});
    Vec4 p = f.track->GetPointRunTerrain();
    EXPECT_EQ(p, c.want) << "scene " << c.scene << " from " << c.run << " shifted " << c.shift;
    EXPECT_EQ(f.track->listCodeTerrain, c.codes) << "scene " << c.scene << " from " << c.run;
  }

  // Nothing to stand on before the runner: the previous resting place stays.
  f.m.indexRunTerrain = 4;
  f.m.listCodeTerrain = "kept";
  TerrainController::UpdateIndexRunTerrain(f.session);
  EXPECT_EQ(f.m.indexRunTerrain, 4);
  EXPECT_EQ(f.m.listCodeTerrain, "kept");

  // Off the normal scenes: (0, 0, 0, 0), and the generator's list is left alone.
  f.track->listCodeTerrain = "M;O";
  f.track->SetBonusScene();
  // Set again because laying the bonus chain may use up entries. M and O both allow the menu, so
  // the zeros come from the kind of scene and not from its segments.
  f.track->listCodeTerrain = "M;O";
  EXPECT_EQ(f.track->GetPointRunTerrain(), (Vec4{0, 0, 0, 0}));
  EXPECT_EQ(f.track->listCodeTerrain, "M;O");
}

TEST(TrackRestingPlace, AStoreCallsTheSaveStoreOnce) {
  TrackFixture f;
  BuildWorld(f);
  f.track->ResetTerrain();
  struct Store final : RestingPlaceStore {
    int saves = 0;
    void SaveRestingPlace() override { ++saves; }
  } store;
  struct Ground final : GroundProbe {
    float GetGroundNear() override { return 1.25f; }
  } ground;
  f.session.restingPlaceStore.Register(&store);
  f.session.groundProbe.Register(&ground);
  TerrainController::UpdateIndexRunTerrain(f.session);
  // Both objects are destroyed before the fixture, so they are taken out of the session while they
  // still exist.
  f.session.restingPlaceStore.Clear(&store);
  f.session.groundProbe.Clear(&ground);
  EXPECT_EQ(store.saves, 1);
  EXPECT_FLOAT_EQ(f.m.pointHeroTerrain, 1.25f);
  EXPECT_EQ(f.m.listCodeTerrain, "A;C;B;D");
}

TEST(TrackScenes, SwitchesReturnAndNeverRepeatTheCurrentScene) {
  TrackFixture f;
  BuildWorld(f, 0);
  f.track->ResetTerrain();
  f.m.statusGame = StatusGame::play;
  f.Frames(50);

  // From a normal scene, -1 always changes scene (two normal scenes: always the other one).
  for (int i = 0; i < 20; ++i) {
    int before = f.track->indexScenesNow;
    // Read before the switch, because laying the new chain moves the position on. The % 10 below
    // wraps a position that has passed the end of the table.
    int run = f.track->runCodeTerrain;
    f.track->SetNewScene(-1);
    EXPECT_NE(f.track->indexScenesNow, before);
    EXPECT_EQ(f.track->listShowTerrain.size(), 4u);
    EXPECT_TRUE(f.BackToBack());
    EXPECT_FLOAT_EQ(Z(f.track->listShowTerrain.front()), 0) << "a fresh chain from z = 0";
    EXPECT_EQ(f.CodesOnShow().front(), kNormal[f.track->indexScenesNow][size_t(run % 10)])
        << "the new scene goes on at the same position";
  }

  // After a bonus road or a temple scene, -1 goes back to the scene that ran before.
  for (int special : {2, 3}) {
    f.track->SetNewScene(1);
    // A position other than 0 shows that the temple begins at its own first segment, W, instead of
    // going on from 3.
    f.track->runCodeTerrain = 3;
    if (special == 2) {
      f.track->SetBonusScene();
    } else {
      f.track->SetTempleScene();
      EXPECT_FLOAT_EQ(f.m.speedGame, f.m.speedTempleRun);
      EXPECT_FLOAT_EQ(f.m.distanceFogTempleX, f.m.distanceFoxMaxX);
      EXPECT_EQ(f.CodesOnShow(), (std::vector<std::string>{"W", "U", "T", "S"})) << "from its first position";
    }
    EXPECT_EQ(f.track->indexScenesNow, special);
    EXPECT_EQ(f.track->oldIndexScenesNow, 1);
    // Going back uses up the remembered scene: oldIndexScenesNow is 1 during the special scene and
    // -1 afterwards. The bonus road shows one segment more, so the show count has to be restored
    // as well.
    f.track->SetNewScene(-1);
    EXPECT_EQ(f.track->indexScenesNow, 1);
    EXPECT_EQ(f.track->oldIndexScenesNow, -1);
    EXPECT_EQ(f.track->maxShowTerrainFront, 4) << "the show counts are back";
    EXPECT_FLOAT_EQ(f.m.distanceFogTempleX, 0);
  }
}

TEST(TrackScenes, ATempleRunStopsGrowingAfterItsLastPosition) {
  TrackFixture f;
  BuildWorld(f);
  f.track->ResetTerrain();
  f.m.statusGame = StatusGame::play;
  f.track->SetTempleScene();
  f.m.useTemple = true;
  // Gathers codes over the whole run, since four at most are laid at the start and the other three
  // follow as segments are recycled. The position then stays at 7 instead of wrapping to 0.
  std::set<std::string> laid;
  for (int i = 0; i < 400; ++i) {
    f.Frames(1);
    for (const std::string& c : f.CodesOnShow()) laid.insert(c);
    ASSERT_TRUE(f.BackToBack());
  }
  EXPECT_EQ(laid, (std::set<std::string>{"W", "U", "T", "S", "R", "Q", "P"}));
  // The chain may have been recycled completely by now, so an empty list is accepted. It is tested
  // first because back() on an empty vector is undefined.
  EXPECT_TRUE(f.track->listShowTerrain.empty() || f.track->listShowTerrain.back()->codeTerrain == "P");
  EXPECT_EQ(f.track->runCodeTerrain, 7);
}

}  // namespace
}  // namespace vt::test
