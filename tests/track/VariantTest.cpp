/*
 * Checks when AddNewTerrain lays a variant instead of the base segment at the cursor
 * runCodeTerrain, and how the random draw decides it. Each test builds fresh fixtures and calls
 * the generator directly instead of running frames, either cycling through many laps or setting
 * the cursor by hand. The variants also have places of their own in the scene's base order, so
 * borrowing one can clash with needing it soon after.
 */
#include <gtest/gtest.h>

#include "engine/platform/Random.h"
#include "game/core/Modules.h"
#include "tests/track/TrackFixture.h"

namespace vt::test {
namespace {

// Scene: base A (variants V and W) at position 0, fillers, and the variant instances further on.
const std::vector<std::string> kScene = {"A", "B", "C", "D", "E", "F", "V", "W", "G", "H"};

void AddScene(TrackFixture& f, int percent) {
  f.AddTemplate({"A", 10, {"V", "W"}, percent});
  for (const char* c : {"B", "C", "D", "E", "F", "G", "H", "V", "W"}) f.AddTemplate({c, 10});
  f.Build({{kScene}}, 3, 3, 5);
}

// The code laid in the slot of position 0 over many laps.
std::vector<std::string> LaidInFirstSlot(TrackFixture& f, int laps) {
  // Each pass drops the oldest segment and adds one, so the chain keeps its length. With ten codes
  // in the scene, 40 laps make 400 passes and 40 results.
  std::vector<std::string> out;
  f.track->ResetTerrain();
  for (int i = 0; i < laps * int(kScene.size()); ++i) {
    // This is read before AddNewTerrain, which moves the cursor on.
    bool firstSlot = f.track->runCodeTerrain % int(kScene.size()) == 0;
    // Erasing only drops the pointer from the list, so the segment's object is hidden by hand
    // first.
    f.track->listShowTerrain.front()->gameObject().SetActive(false);
    f.track->listShowTerrain.erase(f.track->listShowTerrain.begin());
    f.track->AddNewTerrain(false);
    if (firstSlot) out.push_back(f.track->listShowTerrain.back()->codeTerrain);
  }
  return out;
}

TEST(TrackVariants, TheSameSeedLaysTheSameTrack) {
  std::vector<std::string> runs[3];
  for (int i = 0; i < 3; ++i) {
    TrackFixture f;
    AddScene(f, 50);
    // Seeding comes after the build, so the draws from the reset onwards start at the chosen seed:
    // 11, 11 and then 12.
    f.random.Seed(i < 2 ? 11 : 12);
    runs[i] = LaidInFirstSlot(f, 40);
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_NE(runs[0], runs[2]);
}

TEST(TrackVariants, PercentRanIsTheShareOfSlotsAVariantTakes) {
  struct Case {
    int percent;
    int minVariants, maxVariants;  // of 200 slots
  };
  // At 30 percent, 200 slots give 60 variants on average, and the band from 40 to 80 leaves room
  // for chance. The shares 0 and 100 must be exact.
  for (const Case& c : {Case{0, 0, 0}, Case{100, 200, 200}, Case{30, 40, 80}}) {
    TrackFixture f;
    AddScene(f, c.percent);
    std::vector<std::string> laid = LaidInFirstSlot(f, 200);
    int v = 0, w = 0;
    for (const std::string& code : laid) {
      v += code == "V";
      w += code == "W";
      ASSERT_TRUE(code == "A" || code == "V" || code == "W") << code;
    }
    EXPECT_GE(v + w, c.minVariants) << "percentRan " << c.percent;
    EXPECT_LE(v + w, c.maxVariants) << "percentRan " << c.percent;
    if (c.percent == 100) {
      EXPECT_GT(v, 60);
      EXPECT_GT(w, 60) << "either variant, drawn evenly";
    }
  }
}

TEST(TrackVariants, PositionsTheBaseOrderIsAboutToUseAreNeverTaken) {
  // Slot 0 always wants its variant V; three positions from 0 on are kept for the base order.
  struct Case {
    std::vector<std::string> scene;
    std::string laid;
  };
  // The kept positions are 0 to 2. V at position 2 is among them, so A itself is laid; V at
  // position 4 is free to be borrowed.
  for (const Case& c :
       {Case{{"A", "B", "V", "C", "D", "E"}, "A"}, Case{{"A", "B", "C", "D", "V", "E"}, "V"}}) {
    TrackFixture f;
    f.AddTemplate({"A", 10, {"V"}, 100});
    for (const char* code : {"B", "C", "D", "E", "V"}) f.AddTemplate({code, 10});
    f.Build({{c.scene}}, 3, 3, 5);
    f.track->runCodeTerrain = 0;
    f.track->AddNewTerrain(false);
    ASSERT_EQ(f.track->listShowTerrain.size(), 1u);
    EXPECT_EQ(f.track->listShowTerrain.back()->codeTerrain, c.laid);
    EXPECT_EQ(f.track->runCodeTerrain, 1) << "the base order advances by one either way";
  }
}

TEST(TrackVariants, NearTheEndOfASceneTheReservedWindowWrapsToItsStart) {
  TrackFixture f;
  // The last slot's variant V lives at position 0, which the base order lays right after it.
  f.AddTemplate({"E", 10, {"V"}, 100});
  for (const char* c : {"V", "A", "B", "C", "D"}) f.AddTemplate({c, 10});
  f.Build({{{"V", "A", "B", "C", "D", "E"}}}, 3, 3, 5);
  // From position 5 of 6, three kept positions are 5, 0 and 1, so V at 0 is reserved and E is laid
  // itself. Borrowing V here would leave the next slot without its own segment.
  f.track->runCodeTerrain = 5;
  f.track->AddNewTerrain(false);
  f.track->AddNewTerrain(false);
  EXPECT_EQ(f.CodesOnShow(), (std::vector<std::string>{"E", "V"}));
  EXPECT_EQ(f.track->skippedSlots, 0);
  EXPECT_TRUE(f.BackToBack());
}

}  // namespace
}  // namespace vt::test
