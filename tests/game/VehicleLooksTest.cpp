// The small components that dress the vehicles: looks by code, the board's speed flame, the boat's
// spray, models that change look, the wings' clip sequence and the jetpack's effects in a preview.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/core/Modules.h"
#include "game/vehicles/ChangeMesh.h"
#include "game/vehicles/ChangeMeshHoverboard.h"
#include "game/vehicles/ChangeMeshJetpack.h"
#include "game/vehicles/PlayFlameSkis.h"
#include "game/vehicles/PlaySparksBoat.h"
#include "game/vehicles/RunAnimationWings.h"
#include "game/vehicles/TurnOffJectpackEffect.h"
#include "tests/game/GameScene.h"

namespace vt {
namespace {

// Checks the parts that dress the vehicles on bare objects in a small scene, without the whole
// game. Each test adds a component, fills its lists by hand, triggers it by activation, a call or
// stepped frames, and reads back colour, mesh, scale or active flags. The look switchers and the
// wings act as their object is activated, so they are built on an inactive one and switched on
// once their fields are set. Codes and the run's state reach them through s.m.
TEST(VehicleLooksTest, ADeckTakesTheLookOfTheCodeOnTrialElseInUse) {
  GameScene s;
  GameObject* deck = s.world.CreateObject("Deck");
  auto* r = deck->AddComponent<MeshRenderer>();
  r->color = {0, 0, 0, 1};
  GameObject* look = s.world.CreateObject("Look", deck);
  look->SetActive(false);
  auto* change = look->AddComponent<ChangeMeshHoverboard>();
  // The three lists run in parallel: 007 is at index 1, so it gives the mesh wedge and the colour
  // green.
  change->listId = {"003", "007"};
  change->listMeshName = {"", "wedge"};
  change->listColor = {{1, 0, 0, 1}, {0, 1, 0, 1}};
  s.m.codeSkisUse = "003";
  look->SetActive(true);
  EXPECT_EQ(r->color.r, 1);
  EXPECT_EQ(change->oldCode, "003");
  // The codes are read on activation, so the look is switched off and on again after each change.
  look->SetActive(false);
  s.m.codeSkisTrying = "007";
  look->SetActive(true);
  EXPECT_EQ(r->color.g, 1);
  EXPECT_EQ(r->mesh, "wedge");
  // A code with no look leaves the deck and the last code as they were.
  look->SetActive(false);
  // The code in use, 003, does not step in for an unknown trial code, or the deck would turn red
  // here.
  s.m.codeSkisTrying = "099";
  look->SetActive(true);
  EXPECT_EQ(change->oldCode, "007");
  EXPECT_EQ(r->color.g, 1);

  // The jetpack's switcher reads the jetpack codes.
  GameObject* tank = s.world.CreateObject("Tank");
  auto* tr = tank->AddComponent<MeshRenderer>();
  GameObject* tankLook = s.world.CreateObject("Look", tank);
  tankLook->SetActive(false);
  auto* jet = tankLook->AddComponent<ChangeMeshJetpack>();
  jet->listId = {"001", "003"};
  jet->listColor = {{1, 1, 0, 1}, {0, 0, 1, 1}};
  // The board's trial code 099 is still set, and must not keep the tank from turning blue.
  s.m.codeJetpackUse = "003";
  tankLook->SetActive(true);
  EXPECT_EQ(tr->color.b, 1);
}

TEST(VehicleLooksTest, TheSpeedFlameStretchesOnARollAndSettlesAfterItsTime) {
  GameScene s;
  GameObject* board = s.world.CreateObject("Board");
  GameObject* flame = s.world.CreateObject("Flame", board);
  auto* fx = board->AddComponent<PlayFlameSkis>();
  fx->listEffect = {flame};
  fx->listNormalValue = {0.3f};
  fx->listSpeedValue = {1.2f};
  fx->timeReset = 1;
  s.Run(1);
  fx->PlaySpeedFlame();
  EXPECT_FLOAT_EQ(flame->transform().localScale().z, 1.2f);
  // By the second check 30 + 45 = 75 frames have passed since the first roll, more than the one
  // second of timeReset, but only 45 since the second, so the flame is still long. Another 20 make
  // 65, and it settles to 0.3.
  s.Run(30);
  fx->PlaySpeedFlame();  // a second roll starts the wait again
  s.Run(45);
  EXPECT_FLOAT_EQ(flame->transform().localScale().z, 1.2f);
  s.Run(20);
  EXPECT_FLOAT_EQ(flame->transform().localScale().z, 0.3f);
}

TEST(VehicleLooksTest, TheBoatsSprayShowsOnTheWaterAndHidesInTheAir) {
  GameScene s;
  GameObject* boat = s.world.CreateObject("Boat");
  GameObject* spray = s.world.CreateObject("Spray", boat);
  GameObject* jet = s.world.CreateObject("Jet", spray);
  // Parent and child both start off, so showing the spray has to switch on the children as well as
  // the container.
  jet->SetActive(false);
  spray->SetActive(false);
  auto* fx = boat->AddComponent<PlaySparksBoat>();
  fx->containSparks = spray;
  fx->ShowHideSparks(true);
  EXPECT_TRUE(spray->activeSelf());
  EXPECT_TRUE(jet->activeSelf());
  fx->ShowHideSparks(false);
  EXPECT_FALSE(spray->activeSelf());
}

TEST(VehicleLooksTest, AModelWithLooksShowsTheNextOneEveryFewSeconds) {
  GameScene s;
  GameObject* sign = s.world.CreateObject("Sign");
  std::vector<GameObject*> looks;
  for (int i = 0; i < 3; ++i) looks.push_back(s.world.CreateObject("Look", sign));
  auto* change = sign->AddComponent<ChangeMesh>();
  change->listMesh = looks;
  change->timeChange = {1, 1};
  s.Run(1);
  // Gives the index of the one active look, -1 for none and 99 for several, so a single comparison
  // also proves that the others are hidden.
  auto shown = [&] {
    int n = -1;
    for (int i = 0; i < 3; ++i)
      if (looks[size_t(i)]->activeSelf()) n = n == -1 ? i : 99;
    return n;
  };
  // With both times at 1 a switch comes every sixty frames. The extra frame here puts each check
  // just past a switch: 1, 2, then round to 0.
  s.Run(61);
  EXPECT_EQ(shown(), 1);  // the first switch shows the second look
  s.Run(60);
  EXPECT_EQ(shown(), 2);
  s.Run(60);
  EXPECT_EQ(shown(), 0);
}

TEST(VehicleLooksTest, WingsPlayTheirClipsInOrderOnlyInARun) {
  GameScene s;
  auto wings = [&](bool inRun) {
    // The run's state must be set before the wings are switched on below, as that is when they
    // decide whether to play.
    s.m.containMainGame->SetActive(inRun);
    GameObject* w = s.world.CreateObject("Wings");
    w->SetActive(false);
    auto* player = w->AddComponent<Animation>();
    player->AddClip("Flap", 0.2f);
    player->AddClip("Glide", 0.3f);
    auto* seq = w->AddComponent<RunAnimationWings>();
    seq->listAnimations = {"Flap", "Glide"};
    // Entries are indexes into listAnimations, so the order is Flap, Flap, Glide, and position()
    // counts along this list, not along the clips.
    seq->listIndex = {0, 0, 1};
    w->SetActive(true);
    return std::pair{player, seq};
  };
  auto [player, seq] = wings(true);
  EXPECT_TRUE(player->IsPlaying("Flap"));
  s.Run(15);  // past the first flap
  EXPECT_EQ(seq->position(), 1);
  // In all 28 frames, about 0.47 seconds, are past the two flaps of 0.2 each. The next 20 bring it
  // to 0.8, past the glide's end at 0.7, and the sequence starts over.
  s.Run(13);
  EXPECT_EQ(seq->position(), 2);
  EXPECT_TRUE(player->IsPlaying("Glide"));
  s.Run(20);
  EXPECT_EQ(seq->position(), 0);
  auto [still, preview] = wings(false);
  EXPECT_FALSE(still->isPlaying());

  // A jetpack shown outside a run keeps its flames off.
  GameObject* jetpack = s.world.CreateObject("Jetpack");
  GameObject* flames = s.world.CreateObject("Flames", jetpack);
  // The call wings(false) above left containMainGame off, which is what puts this jetpack outside
  // a run.
  jetpack->AddComponent<TurnOffJectpackEffect>()->listEffect = {flames};
  s.Run(1);
  EXPECT_FALSE(flames->activeSelf());
}

}  // namespace
}  // namespace vt
