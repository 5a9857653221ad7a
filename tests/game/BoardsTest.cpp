// The hoverboard and the boat on the test ground: taking a board from the stock, its crash shield,
// the boat on water with its roll boost and first-time hint, and how both end.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameLayers.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/vehicles/BoatController.h"
#include "game/vehicles/CheckUseSkis.h"
#include "game/vehicles/SkisController.h"
#include "tests/game/GameScene.h"
#include "tests/game/VehicleDoubles.h"

namespace vt {
namespace {

using test::Panels;
using test::Sweep;
using test::Tasks;

// A returning player's run on the test ground, with the faces the boards call.
struct BoardScene {
  GameScene s;
  Panels panels;
  Sweep sweep;
  Tasks tasks;
  Preferences prefs;  // never opened: values live in memory
  Modules& m = s.m;
  BoardScene() {
    s.world.services().Set<Preferences>(&prefs);
    m.gameGuide = "NO";
    m.showDownBoat = 1;
    s.Run(5);
    // The recording stand-ins take the places of the game's own parts once those have started.
    s.session.timerPanels.Register(&panels);
    s.session.hazards.Register(&sweep);
    s.session.taskReporter.Register(&tasks);
  }
  HeroController& hero() { return s.hero(); }
  GameObject* Model() { return Modules::GetModelUseItem(&s.runner(), "Skis"); }
  // The hint panel of the tutorial, with the pieces the boat's hint shows and hides.
  GameObject* GuidePanel() {
    GameObject* panel = s.world.CreateObject("PanelGameGuide");
    for (const char* n : {"TextGuide", "ArrowGuide", "KeyUp", "KeyDown", "KeyLeft", "KeyRight", "KeySpace"})
      s.world.CreateObject(n, panel);
    panel->SetActive(false);
    m.panelGameGuide = panel;
    return panel;
  }
};

TEST(BoardsTest, ADoubleTapSpaceOrThePadsButtonRidesOneOfThreeAndStoresTwo) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, InputEvent>> events;  // frame offsets
  };
  const InputEvent down{InputEventType::PointerDown, Key::None, 0, 240, 400};
  const InputEvent up{InputEventType::PointerUp, Key::None, 0, 240, 400};
  const Case cases[] = {
      {"a double tap", {{2, down}, {3, up}, {8, down}, {9, up}}},
      {"Space", {{2, {InputEventType::KeyDown, Key::Space}}}},
      {"the pad's face button", {{2, {InputEventType::KeyDown, Key::Space, 0, 0, 0, true}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardScene b;
    b.m.totalSkis = 3;
    long f = b.s.frame();
    for (const auto& [at, e] : c.events) b.s.At(f + at, e);
    b.s.Run(10);
    EXPECT_TRUE(b.m.useSkis);
    EXPECT_EQ(b.m.totalSkis, 2);
    EXPECT_EQ(b.prefs.GetString("SaveSkis"), "2");
    EXPECT_TRUE(b.panels.open.count(TypeItems::hoverboard));
    EXPECT_EQ(b.tasks.events.count(TaskEvent::hoverboardUsed), 1u);
    // The run's board is under the runner and gives its speed share.
    GameObject* board = b.Model();
    ASSERT_NE(board, nullptr);
    const SkisController* skis = board->GetComponent<SkisController>();
    ASSERT_NE(skis, nullptr);
    EXPECT_EQ(skis->idSkis, b.m.codeSkisUse);
    EXPECT_FLOAT_EQ(b.m.speedPercentSkis, skis->speedPercent);
    EXPECT_EQ(b.hero().typeAniRun, TypeAniRun::runSkis);
    // A second request on a board does nothing.
    b.s.Script(std::to_string(b.s.frame() + 1) + ":space");
    b.s.Run(2);
    EXPECT_EQ(b.m.totalSkis, 2);
  }
}

TEST(BoardsTest, AHoverbikeBoardRidesWithoutTheSummon) {
  BoardScene b;
  b.m.codeSkisUse = "013";
  b.hero().ReStart(0);  // the run's board is chosen as the run starts
  b.hero().UseSkis();
  ASSERT_TRUE(b.Model()->GetComponent<SkisController>()->isHoverbike);
  EXPECT_EQ(b.hero().typeAniRun, TypeAniRun::runSkis);
  EXPECT_NE(b.hero().mesAniRunNow, TypeAniRun::callSkis);
}

TEST(BoardsTest, NoBoardIsTakenWhereTheRulesForbidIt) {
  struct Case {
    const char* name;
    void (*set)(Modules&);
  };
  const Case cases[] = {
      {"empty stock", [](Modules& m) { m.totalSkis = 0; }},
      {"paused", [](Modules& m) { m.statusGame = StatusGame::pause; }},
      {"controls locked", [](Modules& m) { m.lockControll = true; }},
      {"bonus road", [](Modules& m) { m.useBonus = true; }},
      {"on a boat", [](Modules& m) { m.useBoat = true; }},
      {"flying", [](Modules& m) { m.useRocket = true; }},
      {"tutorial at step 3", [](Modules& m) { m.gameGuide = "YES", m.stepGuide = 3; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardScene b;
    if (b.m.totalSkis == 0) b.m.totalSkis = 3;
    c.set(b.m);
    int before = b.m.totalSkis;
    b.hero().UseSkis();
    EXPECT_FALSE(b.m.useSkis);
    EXPECT_EQ(b.m.totalSkis, before);
    EXPECT_EQ(b.Model(), nullptr);
  }
}

TEST(BoardsTest, TheTutorialEndsWithItsBoardWhenNoHeadStartIsInStock) {
  BoardScene b;
  b.GuidePanel()->SetActive(true);
  b.m.gameGuide = "YES";
  b.m.stepGuide = 5;
  b.m.totalHeadStart = 0;
  b.hero().UseSkis();
  EXPECT_TRUE(b.m.useSkis);
  EXPECT_EQ(b.m.stepGuide, 6);
  EXPECT_EQ(b.m.gameGuide, "NO");
  EXPECT_EQ(b.prefs.GetString("SaveGameGuide"), "NO");
  EXPECT_FALSE(b.m.panelGameGuide->activeSelf());
}

TEST(BoardsTest, ADeadlyHitOnTheBoardSweepsAroundAndSpendsTheBoardAtOnce) {
  BoardScene b;
  b.m.speedGame = 1.0f;
  b.hero().UseSkis();
  b.s.Script(std::to_string(b.s.frame() + 1) + ":right");
  b.s.Run(30);
  ASSERT_EQ(b.hero().numberLaneNew, 1);
  b.tasks.events.clear();

  b.hero().RebornSkis(true);
  ASSERT_EQ(b.sweep.calls.size(), 1u);
  EXPECT_FLOAT_EQ(b.sweep.calls[0].second, 100);
  EXPECT_NEAR(b.sweep.calls[0].first.x, 5, 0.01f);
  // The board is gone now, not at its panel's next count, and the ride did not end well.
  EXPECT_FALSE(b.m.useSkis);
  EXPECT_EQ(b.m.speedPercentSkis, 0);
  EXPECT_EQ(b.panels.removed.back(), std::make_pair(TypeItems::hoverboard, false));
  EXPECT_EQ(b.tasks.events.count(TaskEvent::hoverboardClean), 0u);
  EXPECT_EQ(b.hero().typeAniRun, TypeAniRun::runNormal);
  // The run goes on in the middle lane, with the chaser held back.
  EXPECT_EQ(b.m.statusGame, StatusGame::play);
  EXPECT_EQ(b.hero().numberLaneNew, 0);
  EXPECT_FLOAT_EQ(b.s.runner().transform().position().x, 0);
  EXPECT_EQ(b.m.distanceEnemy(), 2);
  b.s.Run(1);
  EXPECT_EQ(b.Model(), nullptr);
}

TEST(BoardsTest, ABoardWhoseTimeRanOutInTheAirEndsCleanlyAtTheNextTakeOff) {
  BoardScene b;
  b.hero().UseSkis();
  b.s.Run(60);
  b.panels.skisTimeUp = true;
  b.s.Script(std::to_string(b.s.frame() + 1) + ":up");
  b.s.Run(1);
  EXPECT_FALSE(b.m.useSkis);
  EXPECT_EQ(b.tasks.events.count(TaskEvent::hoverboardClean), 1u);
  EXPECT_EQ(b.panels.removed.back(), std::make_pair(TypeItems::hoverboard, false));
  EXPECT_FALSE(b.hero().doneJumpHero);  // and the jump goes ahead
}

TEST(BoardsTest, WaterEndsTheBoardAndFloatsTheBoatWithItsFirstHint) {
  BoardScene b;
  GameObject* panel = b.GuidePanel();
  b.m.showDownBoat = 0;
  b.hero().UseSkis();
  b.tasks.events.clear();
  b.hero().CallBoats();
  EXPECT_FALSE(b.m.useSkis);
  EXPECT_TRUE(b.m.useBoat);
  EXPECT_EQ(b.tasks.events.count(TaskEvent::hoverboardClean), 0u);
  EXPECT_EQ(b.tasks.events.count(TaskEvent::boatRide), 1u);
  EXPECT_EQ(b.panels.removed.back(), std::make_pair(TypeItems::hoverboard, false));
  GameObject* boat = b.Model();
  ASSERT_NE(boat, nullptr);
  EXPECT_NE(boat->GetComponent<BoatController>(), nullptr);
  EXPECT_EQ(b.m.distanceEnemy(), 2);
  EXPECT_EQ(b.hero().typeAniRun, TypeAniRun::runSkis);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(Modules::SearchByName(panel, "KeySpace")->activeSelf());
  // Landing on water again afloat adds no second boat.
  b.hero().CallBoats();
  b.s.Run(1);
  EXPECT_EQ(Modules::SearchByName(&b.s.runner(), "BoneSkis")->childCount(), 1);
  // Land ends the boat; the hint that was never used goes with it.
  b.hero().RemoveSkisItem(true, false);
  EXPECT_FALSE(b.m.useBoat);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(b.hero().typeAniRun, TypeAniRun::runNormal);
  // Later boats show no hint once it has been used.
  b.m.showDownBoat = 1;
  b.hero().CallBoats();
  EXPECT_FALSE(panel->activeSelf());
}

TEST(BoardsTest, ARollOnTheBoatBoostsItForTenSeconds) {
  BoardScene b;
  GameObject* panel = b.GuidePanel();
  b.m.showDownBoat = 0;
  b.hero().CallBoats();
  ASSERT_TRUE(panel->activeSelf());
  b.s.Script(std::to_string(b.s.frame() + 1) + ":down");
  b.s.Run(1);
  EXPECT_FLOAT_EQ(b.m.speedBoatUp, 0.18f);
  EXPECT_EQ(b.m.showDownBoat, 1);
  EXPECT_EQ(b.prefs.GetInt("ShowDownBoat"), 1);
  EXPECT_FALSE(panel->activeSelf());
  b.s.Run(590);  // 9.85 s
  EXPECT_FLOAT_EQ(b.m.speedBoatUp, 0.18f);
  b.s.Run(20);
  EXPECT_FLOAT_EQ(b.m.speedBoatUp, 0);
}

TEST(BoardsTest, ARunThatStartsOnWaterStartsOnTheBoat) {
  BoardScene b;
  GameObject* piece = b.s.world.Find("TestGround/Piece0");
  GameObject* water = b.s.world.CreateObject("Water", piece);
  water->setLayer(GameLayers::kTerrain);
  water->setTag("WaterSurface");
  water->transform().setPosition({0, -3, 10});
  water->AddComponent<BoxCollider>()->size = {16, 1, 30};
  b.s.Run(1);
  b.hero().ReStart(0);
  EXPECT_TRUE(b.m.useBoat);
}

TEST(BoardsTest, TheSpareBoardShowsOnlyWhenOneCouldBeTaken) {
  struct Case {
    const char* name;
    int stock;
    bool ridden, jetpack;
    const char* code;
    bool show;
  };
  const Case cases[] = {
      {"boards in stock", 3, false, false, "003", true},
      {"none in stock", 0, false, false, "003", false},
      {"one is ridden", 3, true, false, "003", false},
      {"a jetpack flies", 3, false, true, "003", false},
      {"the board is a hoverbike", 3, false, false, "013", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Modules m;
    m.totalSkis = c.stock;
    m.useRocket = c.jetpack;
    m.codeSkisUse = c.code;
    EXPECT_EQ(CheckUseSkis::ShowSpare(m, c.ridden), c.show);
  }
  // On the runner the spare goes as soon as a board is under the feet.
  BoardScene b;
  GameObject* spare = Modules::SearchByName(&b.s.runner(), "SpareSkis");
  ASSERT_NE(spare, nullptr);
  EXPECT_TRUE(spare->activeSelf());
  b.hero().UseSkis();
  b.s.Run(2);
  EXPECT_FALSE(spare->activeSelf());
}

}  // namespace
}  // namespace vt
