/*
 * Checks how one track segment gathers its objects, puts them back for reuse and adapts to the
 * effects level. GetStart collects displays and stand-bys and records their local positions;
 * Restart brings them back to those origins, either at once or spread over frames during play. The
 * fixture disturbs the objects between passes and counts how many are restored. The last test uses
 * a whole track to follow the water fog plane as water segments are laid.
 */
#include <gtest/gtest.h>

#include "game/core/Modules.h"
#include "tests/track/TrackFixture.h"

namespace vt::test {

// Stand-ins for the obstacle and pickup components: they count the starts a segment gives them.
class SegObstacle : public Behaviour<SegObstacle> {
  VT_COMPONENT(SegObstacle)
 public:
  int starts = 0;
  void CallStart() { ++starts; }
  // The method is registered under its name, so it can be reached from a type name, as in
  // starterTypes, without the segment knowing this C++ class.
  static void Reflect(TypeBuilder<SegObstacle>& t) { t.method("CallStart", &SegObstacle::CallStart); }
};
class SegPickup : public Behaviour<SegPickup> {
  VT_COMPONENT(SegPickup)
 public:
  int starts = 0;
  void CallStart() { ++starts; }
  static void Reflect(TypeBuilder<SegPickup>& t) { t.method("CallStart", &SegPickup::CallStart); }
};
VT_REGISTER_COMPONENT(SegObstacle)
VT_REGISTER_COMPONENT(SegPickup)

namespace {

// A segment: displays (an obstacle, a plain prop), stand-bys (two), coins (a group of two), and in
// listObjectChilds a pickup (taken whole) and a holder (its children taken).
struct SegmentFixture {
  // The order of these members matters, as they are initialised from top to bottom: root needs the
  // world, and info needs root. On destruction the world goes before the session it was attached
  // to.
  GameSession session;
  Modules& m = session.modules;
  World world;
  GameObject* root = world.CreateObject("Seg");
  TerrainInformation* info = root->AddComponent<TerrainInformation>();
  GameObject* obstacle;
  GameObject* prop;
  GameObject* pickup;
  std::vector<GameObject*> insteads;

  SegmentFixture() {
    session.AttachTo(world);
    info->starterTypes = {"SegObstacle", "SegPickup"};  // stand-ins for the obstacle and pickup kinds
    GameObject* displays = world.CreateObject("Displays", root);
    obstacle = world.CreateObject("Train", displays);
    obstacle->AddComponent<SegObstacle>();
    prop = world.CreateObject("Prop", displays);
    GameObject* standby = world.CreateObject("Insteads", root);
    for (int i = 0; i < 2; ++i) insteads.push_back(world.CreateObject("Other", standby));
    // Coins sit one level deeper than displays: the objects collected are the children of Line,
    // not Line itself.
    GameObject* coins = world.CreateObject("Coins", root);
    GameObject* line = world.CreateObject("Line", coins);
    world.CreateObject("Coin", line);
    world.CreateObject("Coin", line);
    pickup = world.CreateObject("Magnet", root);
    pickup->AddComponent<SegPickup>();
    GameObject* holder = world.CreateObject("Holder", root);
    world.CreateObject("Lamp", holder);
    info->containDisplays = displays;
    info->containInsteads = standby;
    info->coinDisplays = coins;
    info->listObjectChilds = {pickup, holder};
    // The stand-bys get different places, x = 1 and x = 2, so swapped origins would be noticed.
    for (size_t i = 0; i < insteads.size(); ++i)
      insteads[i]->transform().setLocalPosition({1.0f + float(i), 0, 0});
    prop->transform().setLocalPosition({0, 0, 7});
    // Called last, because it collects the children and takes their present local positions as
    // origins. Objects added or moved later would not be reflected in those lists.
    info->GetStart();
  }
  // What play does to the objects between passes.
  void Disturb() {
    // No origin lies at (9, 9, 9), and the active flags are the reverse of the reset state:
    // displays hidden, stand-bys shown. An object therefore counts as restored only after a reset
    // has really reached it.
    for (GameObject* d : info->listDisplays) {
      d->transform().setLocalPosition({9, 9, 9});
      d->SetActive(false);
    }
    for (GameObject* s : insteads) {
      s->transform().setLocalPosition({9, 9, 9});
      s->SetActive(true);
    }
  }
  // The counters are not cleared between passes, so each complete reset adds two: 2 after the
  // first, 4 after the second.
  int Starts() const {
    return obstacle->GetComponent<SegObstacle>()->starts + pickup->GetComponent<SegPickup>()->starts;
  }
  int DisplaysReset() const {
    int n = 0;
    for (size_t i = 0; i < info->listDisplays.size(); ++i)
      n += info->listDisplays[i]->activeSelf() &&
           info->listDisplays[i]->transform().localPosition() == info->listOriginPointDisplays[i];
    return n;
  }
  // Stand-bys rest hidden, so the active test is the reverse of the one for displays. Each bool
  // adds 0 or 1 to the sum.
  int InsteadsReset() const {
    int n = 0;
    for (size_t i = 0; i < insteads.size(); ++i)
      n += !insteads[i]->activeSelf() &&
           insteads[i]->transform().localPosition() == info->listOriginPointInsteads[i];
    return n;
  }
};

TEST(TrackSegment, CollectsDisplaysAndStandBysInOrder) {
  SegmentFixture f;
  std::vector<std::string> names;
  for (GameObject* d : f.info->listDisplays) names.push_back(d->name());
  // Six entries: two direct children, two coins, the pickup itself and the holder's child. The
  // index is shared with the list of origins, so Prop at index 1 goes with (0, 0, 7).
  EXPECT_EQ(names, (std::vector<std::string>{"Train", "Prop", "Coin", "Coin", "Magnet", "Lamp"}));
  EXPECT_EQ(f.info->listInsteads.size(), 2u);
  EXPECT_EQ(f.info->listOriginPointDisplays[1], (Vec3{0, 0, 7}));
  EXPECT_EQ(f.info->listOriginPointInsteads[1], (Vec3{2, 0, 0}));
}

TEST(TrackSegment, AFreshTrackResetsAtOnceAndPlayResetsAFewObjectsPerFrame) {
  SegmentFixture f;
  f.Disturb();
  f.info->Restart(false);
  EXPECT_EQ(f.DisplaysReset(), 6);
  EXPECT_EQ(f.InsteadsReset(), 2);
  EXPECT_EQ(f.Starts(), 2) << "the obstacle and the pickup are started";
  EXPECT_FALSE(f.info->startReset);

  f.Disturb();
  // With two objects per frame, the first frame restores both stand-bys and the next three restore
  // the six displays in pairs. The fifth frame has nothing left to do and must change nothing.
  f.info->handelPerTime = 2;
  f.info->Restart(true);
  EXPECT_EQ(f.DisplaysReset(), 0) << "nothing at once while playing";
  std::vector<std::pair<int, int>> progress;  // (stand-bys, displays) after each frame
  for (int i = 0; i < 5; ++i) {
    f.world.Step(0.02f);
    progress.emplace_back(f.InsteadsReset(), f.DisplaysReset());
  }
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{2, 0}, {2, 2}, {2, 4}, {2, 6}, {2, 6}}))
      << "stand-bys first, then two display objects a frame";
  EXPECT_FALSE(f.info->startReset);
  // Both values must be back at zero, or the next pass would begin part of the way through the
  // lists.
  EXPECT_EQ(f.info->runReset, 0);
  EXPECT_EQ(f.info->typeReset, 0);
  EXPECT_EQ(f.Starts(), 4);

  // A count of zero would never finish; it still moves one object a frame.
  f.Disturb();
  f.info->handelPerTime = 0;
  f.info->Restart(true);
  // Two stand-bys and six displays at one per frame need 2 + 6 = 8 frames, so this loop has none
  // to spare.
  for (int i = 0; i < 8; ++i) f.world.Step(0.02f);
  EXPECT_FALSE(f.info->startReset);
  EXPECT_EQ(f.DisplaysReset(), 6);
}

TEST(TrackSegment, EffectsLevelDecidesSidesAndWater) {
  SegmentFixture f;
  f.info->objectTwoSide = f.world.CreateObject("Sides", f.root);
  f.info->objectWater = f.world.CreateObject("Sparkle", f.root);
  f.info->objectRotate = f.world.CreateObject("Turn", f.root);
  // Level 0 shows sides and water, 1 hides only the water, and 2 hides both. The quarter turn is
  // applied again before each restart, so undoing it is checked at every level.
  for (int level : {0, 1, 2}) {
    f.m.reducedEffect = level;
    f.info->objectRotate->transform().setLocalEulerAngles({0, 90, 0});
    f.info->Restart(false);
    EXPECT_EQ(f.info->objectTwoSide->activeSelf(), level != 2) << level;
    EXPECT_EQ(f.info->objectWater->activeSelf(), level == 0) << level;
    EXPECT_EQ(f.info->objectRotate->transform().localRotation(), Quat::Identity());
  }
  f.m.reducedEffect = 1;
}

TEST(TrackSegment, TheWaterFogPlaneFollowsWaterSegmentsWithOneSegmentOfOverhang) {
  TrackFixture f;
  for (const char* c : {"L1", "L2", "L3", "L4"}) f.AddTemplate({c, 10});
  f.AddTemplate({"W", 10});
  // Changed on the template before Build, because the segments on the track are instances made
  // from it. W is the last template added, which is why back() finds it.
  f.templates.back()->GetComponent<TerrainInformation>()->fakeFogWater = true;
  f.templates.back()->GetComponent<TerrainInformation>()->highFogWater = -2.2f;
  f.templates.back()->GetComponent<TerrainInformation>()->isWaterTerrain = true;
  f.Build({{{"L1", "W", "L2", "L3", "L4"}}}, 3, 3, 5);
  GameObject* plane = f.world.CreateObject("WaterFogPlane");
  plane->transform().setPosition({3, 0, 40});
  plane->SetActive(false);
  f.track->fakeFogWater = plane;

  f.m.reducedEffect = 0;
  std::vector<std::pair<bool, bool>> seen;  // (plane shown, waterTerrain) after each segment laid
  // Laying from position 0 without moving the track shows the effect of each new segment alone.
  // Plane and waterTerrain both go on with W; waterTerrain goes off with L2, while the plane stays
  // until L3 is laid.
  f.track->runCodeTerrain = 0;
  for (int i = 0; i < 5; ++i) {
    f.track->AddNewTerrain(false);
    seen.emplace_back(plane->activeSelf(), f.m.waterTerrain);
  }
  EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{
                      {false, false}, {true, true}, {true, false}, {false, false}, {false, false}}));
  EXPECT_EQ(plane->transform().position(), (Vec3{3, -2.2f, 40})) << "only its height follows the water";

  // Below the highest effects level the plane is never shown.
  f.m.reducedEffect = 1;
  // Shown first on purpose: the check below then proves that laying the scene hides the plane,
  // rather than finding it already hidden.
  plane->SetActive(true);
  f.track->SetNewScene(0);
  EXPECT_FALSE(plane->activeSelf());
}

}  // namespace
}  // namespace vt::test
