// Pickups and power-ups on the test ground: contacts, pop-in, the magnet and the item effects.
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameLayers.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/runner/HeroPowerUps.h"
#include "game/runner/MagnetController.h"
#include "game/track/EffectBurst.h"
#include "game/track/HighItemsController.h"
#include "game/track/ItemInformation.h"
#include "game/track/MoveToMagnet.h"
#include "tests/game/GameScene.h"

namespace vt {
namespace {

// The task list's side, as far as these rules report to it.
struct Tasks : TaskReporter {
  std::vector<std::pair<TaskEvent, float>> heard;
  float lost = 0;
  void Report(TaskEvent e, float amount) override { heard.emplace_back(e, amount); }
  void ReportCoinLoss(float coins, bool) override { lost += coins; }
  void HandleTask(int, float, float, float) override {}
  void HandleTaskStay(int, float, float) override {}
  float Sum(TaskEvent e) const {
    float n = 0;
    for (auto& [event, amount] : heard)
      if (event == e) n += amount;
    return n;
  }
};

// The HUD's side: which panels were opened.
struct Panels : TimerPanels {
  std::vector<TypeItems> opened;
  void SetPanelShowItem(TypeItems k) override { opened.push_back(k); }
  void RemoveProgress(TypeItems, bool) override {}
  bool LastTime(TypeItems) const override { return false; }
  bool PanelOpen(TypeItems) const override { return false; }
};

// A pickup as content lays one: a trigger on the item layer, its kind, a visible first child, and
// for coins the magnet pull that waits switched off.
GameObject* AddPickup(GameScene& s, TypeItems kind, Vec3 at, GameObject* parent = nullptr) {
  GameObject* g = s.world.CreateObject("Pickup", parent);
  g->setLayer(GameLayers::kItem);
  g->transform().setPosition(at);
  auto* c = g->AddComponent<SphereCollider>();
  c->radius = 0.6f;
  c->isTrigger = true;
  g->AddComponent<ItemInformation>()->typeItem = kind;
  if (kind == TypeItems::coin) g->AddComponent<MoveToMagnet>()->setEnabled(false);
  s.world.CreateObject("Model", g);
  return g;
}

struct PickupTest : ::testing::Test {
  GameScene s;
  Tasks tasks;
  Panels panels;
  void SetUp() override {
    s.session.taskReporter.Register(&tasks);
    s.session.timerPanels.Register(&panels);
    s.m.gameGuide = "NO";  // the tutorial run shows no pickups
    s.Run(2);              // the runner's parts have started
  }
  void TearDown() override {
    s.session.taskReporter.Clear(&tasks);
    s.session.timerPanels.Clear(&panels);
  }
  HeroPowerUps& power() { return *s.runner().GetComponent<HeroPowerUps>(); }
  void Touch(GameObject* g) { power().OnTriggerEnter(*g->GetComponent<Collider>()); }
  void Item(TypeItems k, bool useBuy = false) { s.session.powerUps->RunFunctionItem(k, 0, useBuy); }
};

TEST_F(PickupTest, ARunnerRegistersItsPowerUpsAndTakesACoinRunIntoItOnce) {
  ASSERT_EQ(s.session.powerUps.get(), &power());
  // On the scrolling ground, straight ahead in the runner's lane.
  GameObject* coin = AddPickup(s, TypeItems::coin, {0, 1, 12}, s.world.Find("TestGround/Piece0"));
  for (int i = 0; i < 240 && coin->activeSelf(); ++i) s.Run(1);
  EXPECT_FALSE(coin->activeSelf());
  EXPECT_EQ(s.m.coinPlayer, 1);
  EXPECT_EQ(s.m.itemsTaken[size_t(TypeItems::coin)], 1);
  EXPECT_FLOAT_EQ(tasks.Sum(TaskEvent::coins), 1);
}

TEST_F(PickupTest, TwoContactsInOneStepCountACoinOrAKeyOnce) {
  GameObject* coin = AddPickup(s, TypeItems::coin, {0, 1, 0});
  GameObject* key = AddPickup(s, TypeItems::key, {0, 1, 0});
  const int keys = s.m.totalKey;
  Touch(coin);
  Touch(coin);
  Touch(key);
  Touch(key);
  EXPECT_EQ(s.m.coinPlayer, 1);
  EXPECT_EQ(s.m.totalKey, keys + 1);
  EXPECT_EQ(s.m.keysRun, 1);
  // A coin already flying to a magnet is not taken by touch either.
  GameObject* pulled = AddPickup(s, TypeItems::coin, {0, 1, 0});
  pulled->GetComponent<MoveToMagnet>()->Attach(&s.runner(), 10, 0.1f);
  Touch(pulled);
  EXPECT_EQ(s.m.coinPlayer, 1);
}

TEST_F(PickupTest, ContactsOutsidePlayAndStayingPickupsFollowTheirRules) {
  GameObject* coin = AddPickup(s, TypeItems::coin, {0, 1, 0});
  s.m.statusGame = StatusGame::over;
  Touch(coin);
  EXPECT_EQ(s.m.coinPlayer, 0);
  EXPECT_TRUE(coin->activeSelf());
  s.m.statusGame = StatusGame::play;
  // A trampoline stays where it is; a key is taken away.
  GameObject* tramp = AddPickup(s, TypeItems::trampoline, {0, 0, 0});
  tramp->GetComponent<ItemInformation>()->CallStart();
  Touch(tramp);
  EXPECT_TRUE(tramp->activeSelf());
  EXPECT_EQ(s.m.itemsTaken[size_t(TypeItems::trampoline)], 1);
  Touch(tramp);  // no longer live: once is all
  EXPECT_EQ(s.m.itemsTaken[size_t(TypeItems::trampoline)], 1);
}

TEST_F(PickupTest, MarkersOnlyChangeStateAndStayWhereTheyAre) {
  GameObject* tunnel = AddPickup(s, TypeItems::startTunner, {0, 1, 0});
  Touch(tunnel);
  EXPECT_FALSE(s.m.allowUseHoverbike);
  Touch(AddPickup(s, TypeItems::endTunner, {0, 1, 0}));
  EXPECT_TRUE(s.m.allowUseHoverbike);
  Touch(AddPickup(s, TypeItems::startBridge, {0, 1, 0}));
  EXPECT_TRUE(s.m.underBridge);
  EXPECT_TRUE(tunnel->activeSelf());
  EXPECT_EQ(s.m.itemsTaken[size_t(TypeItems::startTunner)], 0);
  // A gate with a camera point swoops the camera for three quarters of a second.
  GameObject* gate = AddPickup(s, TypeItems::nextGate, {0, 1, 0});
  gate->GetComponent<ItemInformation>()->pointFllow = gate;
  Touch(gate);
  EXPECT_TRUE(s.hero().usingNextGate);
  s.Run(50);
  EXPECT_FALSE(s.hero().usingNextGate);
}

TEST_F(PickupTest, CoinGroupsPopInWithinRangeAndInFrontOnly) {
  struct Case {
    float z;
    bool rocket, high, shown;
  } cases[] = {
      {60, false, false, false}, {45, false, false, true}, {-5, false, false, false},
      {45, true, false, false},  {45, true, true, true},   {45, false, true, false},
  };
  for (const Case& c : cases) {
    s.m.useRocket = c.rocket;
    GameObject* group = s.world.CreateObject("Group");
    group->transform().setPosition({0, 1, c.z});
    auto* item = group->AddComponent<ItemInformation>();
    item->heightItem = c.high;
    GameObject* child = s.world.CreateObject("Coin", group);
    s.Run(1);
    item->CallStart();
    s.Run(2);
    EXPECT_EQ(group->activeSelf() && child->activeSelf(), c.shown) << "z " << c.z << " rocket " << c.rocket;
    s.world.Destroy(group);
  }
  s.m.useRocket = false;
}

TEST_F(PickupTest, BeforeTheStartOnlyWaterRampsAreLaidClose) {
  // A run may start just before a water stretch's end; without its ramp the boat meets the land
  // head on and the runner sinks.
  s.m.statusGame = StatusGame::start;
  for (TypeItems kind : {TypeItems::waterRamp, TypeItems::magnet, TypeItems::trap}) {
    GameObject* g = AddPickup(s, kind, {0, 1, 40});
    g->GetComponent<ItemInformation>()->CallStart();
    EXPECT_EQ(g->activeSelf(), kind == TypeItems::waterRamp) << int(kind);
    s.world.Destroy(g);
  }
  s.m.statusGame = StatusGame::play;
}

TEST_F(PickupTest, DuringAFlightOnlyHighPickupsTrapsAndWaterRampsAreLaid) {
  // A water ramp laid under a flight is the boat's way out for a runner who lands on the water.
  struct Case {
    TypeItems kind;
    bool high, laid;
  } cases[] = {
      {TypeItems::magnet, false, false},     {TypeItems::magnet, true, true},
      {TypeItems::trap, false, true},        {TypeItems::waterRamp, false, true},
      {TypeItems::trampoline, false, false},
  };
  for (bool flying : {false, true}) {
    s.m.useCable = flying;
    for (const Case& c : cases) {
      GameObject* g = AddPickup(s, c.kind, {0, 1, 40});
      auto* item = g->GetComponent<ItemInformation>();
      item->heightItem = c.high;
      item->CallStart();
      EXPECT_EQ(g->activeSelf(), !flying || c.laid) << int(c.kind) << (flying ? " flying" : " running");
      s.world.Destroy(g);
    }
  }
  s.m.useCable = false;
}

TEST_F(PickupTest, TheMagnetPullsCoinsOnlyWhileItIsActive) {
  GameObject* parent = s.world.CreateObject("Segment");
  GameObject* far = AddPickup(s, TypeItems::coin, {0, 1, 6}, parent);
  s.Run(30);
  EXPECT_TRUE(far->activeSelf());
  EXPECT_EQ(s.m.coinPlayer, 0);
  Item(TypeItems::magnet);
  ASSERT_TRUE(s.m.useMagnet);
  ASSERT_NE(Modules::GetModelUseItem(&s.runner(), "Magnet"), nullptr);
  s.m.useDouble = true;  // a magnet coin is worth what a touched one is
  for (int i = 0; i < 120 && far->activeSelf(); ++i) s.Run(1);
  EXPECT_FALSE(far->activeSelf());
  EXPECT_EQ(s.m.coinPlayer, 2);
  EXPECT_EQ(s.m.itemsTaken[size_t(TypeItems::coin)], 1);
  EXPECT_FLOAT_EQ(tasks.Sum(TaskEvent::coinsByMagnet), 2);
  // Home again, under its segment where it lay, for the segment's next pass.
  EXPECT_EQ(far->parent(), parent);
  EXPECT_NEAR(far->transform().localPosition().z, 6, 1e-4);
  s.session.powerUps->PanelTimeUp(TypeItems::magnet);
  EXPECT_FALSE(s.m.useMagnet);
  GameObject* later = AddPickup(s, TypeItems::coin, {0, 1, 6}, parent);
  s.Run(60);
  EXPECT_TRUE(later->activeSelf());
  EXPECT_EQ(s.m.coinPlayer, 2);
}

TEST_F(PickupTest, ADetectorsReachDependsOnItsKind) {
  GameObject* holder = s.world.CreateObject("Detector");
  auto* d = holder->AddComponent<MagnetController>();
  const Vec3 r = s.runner().transform().position();
  struct Case {
    TypeMagnet kind;
    Vec3 offset;
    bool taken;
  } cases[] = {
      {TypeMagnet::sneaker, {0.4f, -2, -1}, true}, {TypeMagnet::sneaker, {0, -2, 1}, false},
      {TypeMagnet::sneaker, {5, -2, -1}, false},   {TypeMagnet::hoverboard, {0.4f, -2, -1}, true},
      {TypeMagnet::magnet, {5, 2, 8}, true},
  };
  for (const Case& c : cases) {
    d->typeMagnet = c.kind;
    GameObject* coin = AddPickup(s, TypeItems::coin, r + c.offset);
    EXPECT_EQ(d->Qualifies(*coin->GetComponent<Collider>()), c.taken) << int(c.kind);
    s.world.Destroy(coin);
  }
  // The lane kinds stand down while the magnet itself runs.
  d->typeMagnet = TypeMagnet::sneaker;
  s.m.useMagnet = true;
  GameObject* coin = AddPickup(s, TypeItems::coin, r + Vec3{0, -2, -1});
  s.Run(10);
  EXPECT_FALSE(coin->GetComponent<MoveToMagnet>()->Pulling());
}

TEST_F(PickupTest, CoinsAndTheBarrelChangeTheRunsCoins) {
  struct Case {
    TypeItems kind;
    bool doubleCoins;
    int before, after;
  } cases[] = {
      {TypeItems::coin, false, 5, 6},
      {TypeItems::coin, true, 5, 7},
      {TypeItems::boomTNT, false, 10, 0},  // the loss is 15 to 37: never below none
  };
  for (const Case& c : cases) {
    s.m.useDouble = c.doubleCoins;
    s.m.coinPlayer = c.before;
    Item(c.kind);
    EXPECT_EQ(s.m.coinPlayer, c.after) << int(c.kind);
  }
  // The tasks hear the whole loss, and the doubled coin as two.
  EXPECT_GE(tasks.lost, 15);
  EXPECT_LE(tasks.lost, 37);
  EXPECT_FLOAT_EQ(tasks.Sum(TaskEvent::coins), 3);
}

TEST_F(PickupTest, StockIsCountedWithinItsCaps) {
  struct Case {
    TypeItems kind;
    int32_t Modules::*total;
    int32_t start, after;
  } cases[] = {
      {TypeItems::key, &Modules::totalKey, 3, 4},
      {TypeItems::hoverboard, &Modules::totalSkis, 9999, 9999},
      {TypeItems::scoreBooster, &Modules::totalScoreBooster, 0, 1},
      {TypeItems::headStart, &Modules::totalHeadStart, 10, 10},
      {TypeItems::mysteryBox, &Modules::totalMysteryBox, 0, 1},
      {TypeItems::spinWheel, &Modules::totalWheelSpin, 2, 3},
  };
  for (const Case& c : cases) {
    s.m.*c.total = c.start;
    Item(c.kind);
    EXPECT_EQ(s.m.*c.total, c.after) << int(c.kind);
  }
}

TEST_F(PickupTest, TimedPowerUpsOpenTheirPanelAndEndWhenItRunsOut) {
  struct Case {
    TypeItems kind;
    bool Modules::*flag;
  } cases[] = {{TypeItems::sneaker, &Modules::usePower},
               {TypeItems::magnet, &Modules::useMagnet},
               {TypeItems::xpoint, &Modules::useXPoint},
               {TypeItems::doubleCoin, &Modules::useDouble}};
  for (const Case& c : cases) {
    Item(c.kind);
    EXPECT_TRUE(s.m.*c.flag);
    ASSERT_FALSE(panels.opened.empty());
    EXPECT_EQ(panels.opened.back(), c.kind);
    s.session.powerUps->PanelTimeUp(c.kind);
    EXPECT_FALSE(s.m.*c.flag) << int(c.kind);
  }
  EXPECT_EQ(s.m.xPointPlayer, 1);
}

TEST_F(PickupTest, ASecondMagnetAddsNoModelAndKeepsTheRunClip) {
  Item(TypeItems::magnet);
  s.Run(1);
  const TypeAniRun kind = s.hero().typeAniRun;
  EXPECT_EQ(kind, TypeAniRun::runMagnet);
  Item(TypeItems::magnet);
  s.Run(1);
  int models = 0;
  std::vector<GameObject*> stack{&s.runner()};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    if (g->name() == "Magnet" && !g->destroyed()) ++models;
    for (GameObject* c : g->children()) stack.push_back(c);
  }
  EXPECT_EQ(models, 1);
  EXPECT_EQ(s.hero().typeAniRun, kind);
}

TEST_F(PickupTest, TheMultiplierIsWhatItsSourcesAddUpTo) {
  // 2X on a shown multiplier of 3 doubles it.
  s.m.countScoreUse = 3;
  s.m.xPointPlayer = 3;
  Item(TypeItems::xpoint);
  EXPECT_EQ(s.m.xPointPlayer, 6);
  s.session.powerUps->PanelTimeUp(TypeItems::xpoint);
  EXPECT_EQ(s.m.xPointPlayer, 3);

  // A secret box makes a plain 1 exactly its number, adds its number to a 2, and ends 60 s later.
  const std::set<int> bonus = {30, 50, 80, 100, 150};
  for (int base : {1, 2}) {
    s.m.countScoreUse = base;
    s.m.xPointPlayer = base;
    Item(TypeItems::secretBox);
    EXPECT_TRUE(bonus.count(s.m.xPointPlayer - (base == 1 ? 0 : base))) << s.m.xPointPlayer;
    s.Run(int(59.5f * 60));
    EXPECT_GT(s.m.xPointSecretBox, 0);
    s.Run(60);
    EXPECT_EQ(s.m.xPointPlayer, base);
    EXPECT_EQ(s.m.xPointSecretBox, 0);
  }

  // A box, then 2X, then the box ends: what is left is 2X of the plain multiplier.
  s.m.countScoreUse = 1;
  s.m.xPointPlayer = 1;
  Item(TypeItems::secretBox);
  const int withBox = s.m.xPointPlayer;
  Item(TypeItems::xpoint);
  EXPECT_EQ(s.m.xPointPlayer, 2 * withBox);
  s.Run(61 * 60);
  EXPECT_EQ(s.m.xPointPlayer, 2);
  // A booster used from the button counts from then on.
  Item(TypeItems::scoreBooster, true);
  EXPECT_EQ(s.m.countScoreUse, 2);
  EXPECT_EQ(s.m.xPointPlayer, 4);
}

TEST_F(PickupTest, ASecondBlueArrowRenewsItsFifteenSeconds) {
  Item(TypeItems::blueArrow);
  EXPECT_FLOAT_EQ(s.m.speedBuleArrow, 0.35f);
  s.Run(10 * 60);
  Item(TypeItems::blueArrow);
  s.Run(14 * 60);
  EXPECT_FLOAT_EQ(s.m.speedBuleArrow, 0.35f);
  s.Run(2 * 60);
  EXPECT_FLOAT_EQ(s.m.speedBuleArrow, 0);
}

TEST_F(PickupTest, TheBonusBoxDrawsOneOfItsRewardsAndOnlyOnTheBonusRoad) {
  s.m.allowHoverbike = false;
  const auto stock = [this] { return std::tuple{s.m.totalKey, s.m.totalSkis, s.m.totalScoreBooster}; };
  const auto before = stock();
  Item(TypeItems::boxBonus);
  EXPECT_EQ(stock(), before) << "without the bonus road nothing is given";
  s.m.useBonus = true;
  std::set<std::tuple<int, int, int>> seen;
  for (int i = 0; i < 60; ++i) {
    s.m.totalKey = s.m.totalSkis = s.m.totalScoreBooster = s.m.totalHeadStart = 0;
    Item(TypeItems::boxBonus);
    seen.insert({s.m.totalKey, s.m.totalSkis, s.m.totalScoreBooster});
    EXPECT_EQ(s.m.totalHeadStart, 0);
  }
  const std::set<std::tuple<int, int, int>> want = {{15, 0, 0}, {0, 15, 0}, {0, 0, 7}};
  EXPECT_EQ(seen, want);
}

// Flight lines: groups placed one at a time once the last has come closer, power-ups beside the
// eighth group of a lane run, and all of it cleared once the flight is over.
TEST_F(PickupTest, APickupsBurstPlaysWhereItWasTakenAndIsFreeAgainOnceDone) {
  GameObject* lines = s.world.CreateObject("Lines");
  auto* gen = lines->AddComponent<HighItemsController>();
  GameObject* burst = s.world.CreateObject("Burst", lines);
  burst->AddComponent<EffectBurst>()->lifeTime = 0.2f;
  burst->SetActive(false);
  gen->listParEatItems = {burst};
  s.Run(1);
  gen->PlayEffectEatItems({5, 1, 2});
  ASSERT_TRUE(burst->activeSelf());
  EXPECT_EQ(burst->transform().position().x, 5);
  gen->PlayEffectEatItems({-5, 1, 2});  // busy: the one effect stays where it plays
  EXPECT_EQ(burst->transform().position().x, 5);
  s.Run(15);
  EXPECT_FALSE(burst->activeSelf()) << "it hides itself after its life";
  // One left shown under a group that was hidden before it finished is free too.
  GameObject* group = s.world.CreateObject("Group", lines);
  burst->SetParent(group, false);
  gen->PlayEffectEatItems({1, 1, 1});
  group->SetActive(false);
  gen->PlayEffectEatItems({-1, 1, 1});
  EXPECT_EQ(burst->transform().position().x, -1);
}

TEST_F(PickupTest, AFlightLaysItsCoinLineGroupByGroup) {
  GameObject* lines = s.world.CreateObject("Lines");
  auto* gen = lines->AddComponent<HighItemsController>();
  std::vector<GameObject*> groups, items;
  for (int i = 0; i < 12; ++i) {
    GameObject* g = s.world.CreateObject("Group", lines);
    auto* item = g->AddComponent<ItemInformation>();
    item->heightItem = true;
    s.world.CreateObject("Coin", g);
    g->SetActive(false);
    groups.push_back(g);
  }
  for (TypeItems k : {TypeItems::magnet, TypeItems::xpoint, TypeItems::jetpack}) {
    GameObject* g = s.world.CreateObject("Item", lines);
    auto* item = g->AddComponent<ItemInformation>();
    item->typeItem = k;
    item->heightItem = true;
    g->SetActive(false);
    items.push_back(g);
  }
  gen->listCoins = groups;
  gen->listItems = items;
  s.m.useJumper = true;  // a trampoline flight: two power-ups join every lane run
  s.Run(2);              // at least one physics step
  ASSERT_TRUE(groups[0]->activeSelf());
  const Vec3 first = groups[0]->transform().position();
  EXPECT_EQ(first.y, gen->heighItems);
  EXPECT_EQ(first.z, gen->farMaxItems);
  EXPECT_GE(gen->totalCoinLane, 15);
  EXPECT_LE(gen->totalCoinLane, 29);
  s.Run(3);
  EXPECT_FALSE(groups[1]->activeSelf()) << "the last group has not come closer yet";
  // The groups travel with the track (and retire behind the runner) while the line goes on.
  int powerUps = 0;
  for (int step = 0; step < 40 && gen->runCoinLane < 8; ++step) {
    for (GameObject* g : groups)
      if (g->activeSelf()) g->transform().setPosition(g->transform().position() - Vec3{0, 0, 10});
    s.Run(2);  // at least one physics step
    powerUps = 0;
    for (GameObject* g : items) powerUps += g->activeSelf();
    if (gen->runCoinLane < 8) {
      EXPECT_EQ(powerUps, 0) << "group " << gen->runCoinLane;
    }
  }
  EXPECT_EQ(gen->runCoinLane, 8);
  EXPECT_EQ(powerUps, 2);
  s.m.useJumper = false;
  s.Run(2);
  for (GameObject* g : groups) EXPECT_FALSE(g->activeSelf());
  for (GameObject* g : items) EXPECT_FALSE(g->activeSelf());
}

}  // namespace
}  // namespace vt
