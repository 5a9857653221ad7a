// The four flights on the test ground: lanes, the rise and the stay at the top while the panel is
// open, speeds and body width, models, and what a flight started during another one leaves behind.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/vehicles/JetpackController.h"
#include "tests/game/GameScene.h"
#include "tests/game/VehicleDoubles.h"

namespace vt {
namespace {

using test::Panels;

// The scene under the flight tests: a running game with the test's own panels registered in its
// session. A flight started here stays up while its kind is in panels.open, so a test brings it
// down by emptying that set. m refers into s and therefore has to be declared after it.
struct FlightScene {
  GameScene s;
  Panels panels;
  Modules& m = s.m;
  FlightScene() {
    s.session.timerPanels.Register(&panels);
    m.gameGuide = "NO";
    s.Run(5);
    // The base speed that the speedGame checks below compare with, set once the first five frames
    // have run.
    m.speedGame = 0.9f;
  }
  HeroController& hero() { return s.hero(); }
  float Y() { return s.runner().transform().position().y; }
  float BodyWidth() { return hero().myCollider->transform().localScale().x; }
  bool Wears(const char* model) { return Modules::GetModelUseItem(&s.runner(), model) != nullptr; }
  // Steps until the runner stands on the ground again (or the frames run out).
  void RunToLanding(int frames = 1200) {
    // The first three frames run whatever IsFinishJump says, so a runner that has only just been
    // sent up is not taken for a landed one. Running out of frames is not reported here; callers
    // find out from the state they check next.
    for (int i = 0; i < frames && !(i > 2 && hero().IsFinishJump()); ++i) s.Run(1);
  }
};

TEST(FlightsTest, AFlightRunsInOneOfTheThreeMiddleLanes) {
  struct Case {
    float x;
    int lane;
  };
  // Halves go to the even neighbour: 2.5 rounds to 2, 0.5 to 0.
  const Case cases[] = {{10, 1}, {5, 1},  {1.5f, 1},   {2.5f, 1}, {1, 0},   {0.5f, 0},
                        {0, 0},  {-1, 0}, {-1.5f, -1}, {-5, -1},  {-10, -1}};
  // The change of lane lies between 1 and 1.5 on either side: 1 still gives lane 0, 1.5 gives lane
  // 1. Further out the result is held at one, so 10 gives 1 and not 2.
  for (const Case& c : cases) EXPECT_EQ(HeroController::FlightLane(c.x), c.lane) << c.x;

  // From the outer lane of a five-lane stretch a jetpack over x = 10 flies in lane 1.
  FlightScene f;
  while (f.hero().GetTotalLaneNow() != 5 && f.s.frame() < 2000) f.s.Run(1);
  // Script entries carry absolute frame numbers, so both taps are placed relative to now: at frame
  // 100 the text is "101:right,105:right". It takes two taps to get from the middle lane to lane
  // 2.
  f.s.Script(std::to_string(f.s.frame() + 1) + ":right," + std::to_string(f.s.frame() + 5) + ":right");
  f.s.Run(40);
  // Lane 2 has to be the start: from lane 1 the lane check below would pass without the flight
  // moving the runner at all.
  ASSERT_EQ(f.hero().numberLaneNew, 2);
  f.hero().StartFlight(TypeItems::jetpack, 10, false);
  f.s.Run(30);
  EXPECT_EQ(f.hero().numberLaneNew, 1);
  // Lane 1 is centred on x = 5, and the exact match also shows that the sideways move is over
  // within 30 frames.
  EXPECT_FLOAT_EQ(f.s.runner().transform().position().x, 5);
}

TEST(FlightsTest, AJetpackRisesStaysUpWhileItsPanelIsOpenThenFallsAndLands) {
  FlightScene f;
  float width = f.BodyWidth();
  f.hero().StartFlight(TypeItems::jetpack, 0, false);
  // No frame runs between the start and these checks, so StartFlight itself has to set the flag,
  // model, panel, speed and width.
  EXPECT_TRUE(f.m.useRocket);
  EXPECT_TRUE(f.Wears("Rocket"));
  EXPECT_TRUE(f.panels.open.count(TypeItems::jetpack));
  EXPECT_FLOAT_EQ(f.m.speedAddMoreUse, 2);
  EXPECT_FLOAT_EQ(f.BodyWidth(), 2 * width);
  EXPECT_EQ(f.hero().typeAniRun, TypeAniRun::runRocket);
  EXPECT_EQ(f.m.distanceEnemy(), 2);
  EXPECT_EQ(f.s.dump.Build(f.s.world)["flight"], "jetpack");
  ASSERT_NE(f.m.parSpeedFly, nullptr);
  EXPECT_TRUE(f.m.parSpeedFly->activeSelf());
  f.s.Run(600);
  EXPECT_NEAR(f.Y(), f.hero().jumpRocketHeight, 0.01f);  // still up: the panel is open
  EXPECT_TRUE(f.m.useRocket);

  f.panels.open.clear();
  f.s.Run(20);  // the hang at the top, then the fall
  // Flag, speed and width are back to normal while the runner is still falling; the running
  // animation and the missing model are checked only after the landing.
  EXPECT_FALSE(f.m.useRocket);
  EXPECT_TRUE(f.hero().checkFalling);
  EXPECT_FLOAT_EQ(f.m.speedAddMoreUse, 1);
  EXPECT_FLOAT_EQ(f.BodyWidth(), width);
  EXPECT_EQ(f.hero().mesAniRunNow, TypeAniRun::fallRocket);
  EXPECT_FALSE(f.m.parSpeedFly->activeSelf());
  f.RunToLanding();
  EXPECT_TRUE(f.hero().IsFinishJump());
  EXPECT_NEAR(f.Y(), 0, 0.2f);
  EXPECT_FALSE(f.Wears("Rocket"));
  EXPECT_EQ(f.hero().typeAniRun, TypeAniRun::runNormal);
  EXPECT_TRUE(f.s.dump.Build(f.s.world)["flight"].is_null());
}

TEST(FlightsTest, EachFlightWearsItsModelAndRunsItsWay) {
  struct Case {
    TypeItems kind;
    // A pointer to member lets one loop read a different flag for each row: f.m.*c.flag is
    // f.m.useRocket in the first.
    bool Modules::*flag;
    const char* model;  // none for the trampoline
    TypeAniRun run;
    float speedAddMoreUse, speedGame;
  };
  // The three flights with a model double speedAddMoreUse and leave speedGame at 0.9. The
  // trampoline does the reverse: the factor stays 1 and speedGame goes from 0.9 to 1.2.
  const Case cases[] = {
      {TypeItems::jetpack, &Modules::useRocket, "Rocket", TypeAniRun::runRocket, 2, 0.9f},
      {TypeItems::hoverbike, &Modules::useCable, "Cable", TypeAniRun::runCable, 2, 0.9f},
      {TypeItems::jetball, &Modules::useJetBall, "JetBall", TypeAniRun::runJetBall, 2, 0.9f},
      {TypeItems::trampoline, &Modules::useJumper, nullptr, TypeAniRun::runJumper, 1, 1.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    FlightScene f;
    f.hero().StartFlight(c.kind, 0, false);
    EXPECT_TRUE(f.m.*c.flag);
    EXPECT_TRUE(!c.model || f.Wears(c.model));
    // The trampoline opens no panel, so clearing the set below matters to the other three only; it
    // comes down by itself.
    EXPECT_EQ(f.panels.open.count(c.kind), c.model ? 1u : 0u);
    EXPECT_EQ(f.hero().typeAniRun, c.run);
    EXPECT_FLOAT_EQ(f.m.speedAddMoreUse, c.speedAddMoreUse);
    EXPECT_FLOAT_EQ(f.m.speedGame, c.speedGame);
    f.panels.open.clear();
    f.RunToLanding();
    EXPECT_FALSE(f.m.*c.flag);
    EXPECT_TRUE(!c.model || !f.Wears(c.model));
    EXPECT_FLOAT_EQ(f.m.speedGame, 0.9f);
    EXPECT_FLOAT_EQ(f.m.speedAddMoreUse, 1);
  }
}

TEST(FlightsTest, ATrampolineDuringAJetpackEndsItAndFliesAtTheBaseSpeed) {
  FlightScene f;
  float width = f.BodyWidth();
  f.hero().StartFlight(TypeItems::jetpack, 0, false);
  f.s.Run(30);
  f.hero().StartFlight(TypeItems::trampoline, 0, false);
  // The new flight ends the old one within the same call: flag, panel, speed and width are checked
  // before another frame runs. Only the model is given one frame to go.
  EXPECT_FALSE(f.m.useRocket);
  EXPECT_TRUE(f.m.useJumper);
  EXPECT_FALSE(f.panels.open.count(TypeItems::jetpack));
  // A trampoline taken from the ground raises this to 1.2; one that cuts off another flight stays
  // at 0.9.
  EXPECT_FLOAT_EQ(f.m.speedGame, 0.9f);
  EXPECT_FLOAT_EQ(f.m.speedAddMoreUse, 1);
  EXPECT_FLOAT_EQ(f.BodyWidth(), width);
  f.s.Run(1);
  EXPECT_FALSE(f.Wears("Rocket"));
  f.RunToLanding();
  EXPECT_FALSE(f.m.useJumper);
  EXPECT_FLOAT_EQ(f.m.speedGame, 0.9f);
}

TEST(FlightsTest, AJetpackDuringATrampolineRestoresTheBaseSpeedAndFliesDouble) {
  FlightScene f;
  f.hero().StartFlight(TypeItems::trampoline, 0, false);
  EXPECT_FLOAT_EQ(f.m.speedGame, 1.2f);
  f.s.Run(20);
  f.hero().StartFlight(TypeItems::jetpack, 0, false);
  EXPECT_FALSE(f.m.useJumper);
  EXPECT_TRUE(f.m.useRocket);
  // With 1.2 left in place the jetpack would carry the trampoline's raise on top of its own factor
  // of 2.
  EXPECT_FLOAT_EQ(f.m.speedGame, 0.9f);
  EXPECT_FLOAT_EQ(f.m.speedAddMoreUse, 2);
  f.panels.open.clear();
  f.RunToLanding();
  EXPECT_FLOAT_EQ(f.m.speedGame, 0.9f);
  // The saved speed is used once: a later flight and its end leave the base speed alone.
  f.hero().StartFlight(TypeItems::hoverbike, 0, false);
  f.panels.open.clear();
  f.RunToLanding();
  EXPECT_FLOAT_EQ(f.m.speedGame, 0.9f);
}

TEST(FlightsTest, NoTrampolineLeavesTheBaseSpeedChanged) {
  struct Case {
    const char* name;
    void (*between)(FlightScene&);
  };
  // Both cases break into a jump whose raised speed is still in force. If the second trampoline
  // saved the 1.2 it finds as the base, landing would bring back 1.2 instead of 0.9.
  const Case cases[] = {
      {"a second trampoline in the air",
       [](FlightScene& f) { f.hero().StartFlight(TypeItems::trampoline, 0, false); }},
      {"a continue after a crash",
       [](FlightScene& f) {
         f.m.RebornGame();
         f.hero().ReStart(0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlightScene f;
    float width = f.BodyWidth();
    f.hero().StartFlight(TypeItems::trampoline, 0, false);
    f.s.Run(20);
    c.between(f);
    f.RunToLanding();
    EXPECT_FLOAT_EQ(f.m.speedGame, 0.9f);
    EXPECT_FLOAT_EQ(f.BodyWidth(), width);
    EXPECT_FALSE(f.m.useJumper);
  }
}

TEST(FlightsTest, AFlightHidesAndKeepsTheBoardButLosesTheBoat) {
  FlightScene f;
  f.hero().UseSkis();
  f.s.Run(60);
  f.hero().StartFlight(TypeItems::hoverbike, 0, false);
  EXPECT_TRUE(f.m.useSkis);
  // The pointer is kept through the flight, so the last check proves that this same board is shown
  // again and not a new one.
  GameObject* board = Modules::GetModelUseItem(&f.s.runner(), "Skis");
  ASSERT_NE(board, nullptr);
  EXPECT_FALSE(board->activeSelf());
  // Only the hoverbike's entry goes: clearing the set would also close any other panel, and the
  // board has to outlast the flight.
  f.panels.open.erase(TypeItems::hoverbike);
  f.RunToLanding();
  f.s.Run(60);
  EXPECT_TRUE(f.m.useSkis);
  EXPECT_EQ(f.hero().typeAniRun, TypeAniRun::runSkis);
  EXPECT_TRUE(board->activeSelf());  // shown again with the board's run

  FlightScene boat;
  boat.hero().CallBoats();
  boat.hero().StartFlight(TypeItems::jetball, 0, false);
  EXPECT_FALSE(boat.m.useBoat);
  boat.s.Run(1);
  // The boat is looked up under the board's model name. Being hidden is not enough for it: after
  // one frame the lookup has to find nothing.
  EXPECT_EQ(Modules::GetModelUseItem(&boat.s.runner(), "Skis"), nullptr);
}

TEST(FlightsTest, AWingedJetpackAndABroomAreTheirRunnersLook) {
  FlightScene f;
  for (GameObject* t : f.m.listJetpackUse) {
    const auto* jetpack = t->GetComponent<JetpackController>();
    ASSERT_NE(jetpack, nullptr);
    if (!jetpack->isBroom) continue;
    // The choice has to be made before StartFlight. The worn model is found as "Rocket" whichever
    // jetpack it came from, so isBroom is what tells them apart.
    f.hero().myJetpack = t;
    f.hero().StartFlight(TypeItems::jetpack, 0, false);
    EXPECT_EQ(f.s.runner().GetComponent<HeroController>()->typeAniRun, TypeAniRun::runRocket);
    GameObject* worn = Modules::GetModelUseItem(&f.s.runner(), "Rocket");
    ASSERT_NE(worn, nullptr);
    EXPECT_TRUE(worn->GetComponent<JetpackController>()->isBroom);
    // One broom is enough; returning here leaves the failure after the loop for a list that has
    // none.
    return;
  }
  ADD_FAILURE() << "no broom among the jetpacks";
}

}  // namespace
}  // namespace vt
