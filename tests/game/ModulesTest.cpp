// The session's record and its shared routines, the item kinds and the item-model helpers.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/core/GameLayers.h"
#include "game/core/GameSession.h"
#include "game/core/ItemAddHero.h"
#include "game/core/TurnOffHoverbike.h"
#include "game/core/TypeItems.h"
#include "game/run/ButtonItemBuy.h"

namespace vt {
namespace {

// Gives each test a new session and an empty world. They are joined in SetUp, when both members
// exist: the world is declared after the session and so is built later. Components in the world
// can then reach the session's record.
class ModulesTest : public ::testing::Test {
 protected:
  void SetUp() override { session.AttachTo(world); }
  GameSession session;
  Modules& m = session.modules;
  World world;
};

TEST_F(ModulesTest, EdgeCasesOfTheSharedRoutines) {
  // The parser subtracts 48 from each UTF-16 unit and adds it to ten times the value so far,
  // without checking for digits. So "-1" is -3 * 10 + 1 = -29, "1.5" goes 1, 8, 85, and the single
  // unit 233 gives 185. Overflow wraps at 32 bits, so 4294967297, which is 2^32 + 1, comes out as
  // 1.
  struct Parse {
    const char* text;
    int32_t want;
  };
  for (Parse p : {Parse{"", 0},
                  {"0042", 42},
                  {"-1", -29},
                  {"1.5", 85},
                  {"4294967297", 1},
                  // U+00E9 is one UTF-16 unit (233), not the two UTF-8 bytes.
                  {"\xC3\xA9", 185}})
    EXPECT_EQ(Modules::IntParseFast(p.text), p.want) << '"' << p.text << '"';

  // Holds a pointer to the level field to set, so that each row can name its own upgrade. The rows
  // also pin two special cases: the sneaker stays at 22 to 26 although the skis level is 3, while
  // an unknown kind does follow the skis level.
  struct Duration {
    TypeItems kind;
    int32_t ModulesProgress::*level;
    int32_t value;
    Vec2 want;
  };
  for (Duration d : {Duration{TypeItems::hoverboard, &Modules::levelUpgradeSkis, 0, {22, 26}},
                     {TypeItems::magnet, &Modules::levelUpgradeMagnet, 10, {35, 40}},
                     {TypeItems::jetpack, &Modules::levelUpgradeRocket, 10, {20, 25}},
                     {TypeItems::hoverbike, &Modules::levelUpgradeCable, 4, {11, 16}},
                     {TypeItems::sneaker, &Modules::levelUpgradeSkis, 3, {22, 26}},
                     {TypeItems(99), &Modules::levelUpgradeSkis, 2, {28, 32}},
                     {TypeItems::doubleCoin, &Modules::levelUpgradeDouble, 1, {13, 18}}}) {
    // A new record per row keeps the level set by one row out of the next.
    Modules fresh;
    fresh.*d.level = d.value;
    Vec2 got = fresh.GetTimeItemUse(d.kind);
    EXPECT_EQ(got, d.want) << "kind " << int(d.kind) << " level " << d.value;
  }

  // Boosters lift the speed to a floor that depends on their count, and never lower it: five of
  // them take 0.8 to 1.0 but leave 1.2 alone. Counts of 1 and 9 have no floor here, so 0.5 stays
  // 0.5.
  struct Booster {
    int32_t count;
    float speed, want;
  };
  for (Booster b : {Booster{5, 0.8f, 1.0f},
                    {5, 1.2f, 1.2f},
                    {1, 0.5f, 0.5f},
                    {9, 0.5f, 0.5f},
                    {2, 0.75f, 0.8f},
                    {8, 0.75f, 1.15f}}) {
    m.countScoreUse = b.count;
    m.speedGame = b.speed;
    m.UpdateSpeedScoreBooster();
    EXPECT_FLOAT_EQ(m.speedGame, b.want) << "boosters " << b.count << " at " << b.speed;
  }

  // On a boat the chaser cannot come closer than 2.
  m.useBoat = true;
  // Written to the field itself, past the setter, so that the boat rule is tested from a known
  // distance.
  m.distanEnemy = 2;
  m.setDistanceEnemy(1);
  m.setDistanceEnemy(0);
  EXPECT_EQ(m.distanceEnemy(), 2);
  m.setDistanceEnemy(3);
  EXPECT_EQ(m.distanEnemy, 3);
  m.useBoat = false;
  m.setDistanceEnemy(0);
  EXPECT_EQ(m.distanEnemy, 0);

  // 0.02 s steps: 1 s is 50 of them, not 51 from the float step's rounding.
  for (auto [seconds, steps] : {std::pair{1, 50}, {3, 150}, {0, 0}, {-2, 0}})
    EXPECT_EQ(Modules::SecondsToTimePerFrame(seconds, 0.02f), steps) << seconds << " s";
  // The float 0.1f lies slightly above 0.1, so the exact quotient is just under 10 and cutting off
  // the fraction would give 9. The float 0.02f errs the other way, where rounding up would give 51
  // for one second. The result has to be rounded to the nearest step to get both right.
  EXPECT_EQ(Modules::SecondsToTimePerFrame(1, 0.1f), 10) << "the step is the one given";

  // Swipe sensitivity: halves never arise; out-of-range settings are held to 0..100.
  for (auto [sensitivity, offset] : {std::pair{92, -8}, {50, 0}, {100, -10}, {0, 10}, {150, -10}, {-20, 10}})
    EXPECT_EQ(Modules::SensitivityOffset(sensitivity), offset) << "sensitivity " << sensitivity;
}

// ResetTrialItems handles each code that is being tried: it takes the code out of its list, asks
// the store to save that list and clears the code. A kind with no code set is passed over, which
// is why the skis list keeps its 5 entries in the first half.
TEST_F(ModulesTest, TrialsAreUsedUpByOneRun) {
  // Records which lists were handed over for storing, and in what order.
  struct Store final : TrialListStore {
    std::vector<Modules::TrialList> stored;
    void StoreTrialList(Modules::TrialList l) override { stored.push_back(l); }
  } store;
  session.trialStore.Register(&store);
  m.codeHeroTrying = "002";
  m.codeBoatTrying = "xyz";  // not in the list: nothing to remove, still stored and cleared
  session.ResetTrialItems();
  // The store is a local while the session belongs to the fixture and outlives it, so it is
  // unregistered before the test body ends. This also sets up the second half, which runs without
  // a store.
  session.trialStore.Clear(&store);

  EXPECT_EQ(m.listHeroTrial, (std::vector<std::string>{"xxx", "003", "004", "007"}));
  EXPECT_EQ(m.codeHeroTrying, "");
  EXPECT_EQ(m.codeBoatTrying, "");
  EXPECT_EQ(m.listSkisTrial.size(), 5u);
  // Hero comes before boat, and there is no entry for skis because no skis were being tried.
  EXPECT_EQ(store.stored,
            (std::vector<Modules::TrialList>{Modules::TrialList::hero, Modules::TrialList::boat}));

  m.codeSkisTrying = "007";
  session.ResetTrialItems();  // no store: the trial is still used up
  EXPECT_EQ(m.codeSkisTrying, "");
  EXPECT_EQ(m.listSkisTrial.size(), 4u);
}

// The fields set first are one each of progress, settings, tuning and scene, and must survive;
// those after them belong to the run and must go back to their starting values.
TEST_F(ModulesTest, TheRunResetPutsBackTheRunAloneAndEachSessionHasItsOwnRecord) {
  m.totalCoin = 500;
  m.valueSensitivity = 10;
  m.timeUseMagnet = {1, 1};
  m.mainCharacter = world.CreateObject("Runner");
  m.coinPlayer = 42;
  m.speedGame = 1.4f;
  m.statusGame = StatusGame::play;
  m.nextPageOpenBox = "Elsewhere";
  m.countScoreNoJump = 99;
  m.ResetRun();
  EXPECT_EQ(m.coinPlayer, 0);
  EXPECT_FLOAT_EQ(m.speedGame, 0.75f);
  EXPECT_EQ(m.statusGame, StatusGame::menu);
  // ResetRun restores the starting value of this field, whereas ResetGame leaves it empty, so the
  // two resets cannot stand in for each other.
  EXPECT_EQ(m.nextPageOpenBox, "ShowAchievement");
  EXPECT_EQ(m.countScoreNoJump, 0);
  EXPECT_EQ(m.totalCoin, 500) << "progress stays";
  EXPECT_EQ(m.valueSensitivity, 10) << "settings stay";
  EXPECT_EQ(m.timeUseMagnet, (Vec2{1, 1})) << "tuning stays";
  EXPECT_NE(m.mainCharacter, nullptr) << "the scene stays";

  // Created after the first record was changed, so any value shared between sessions would show up
  // here.
  GameSession other;
  EXPECT_EQ(other.modules.totalCoin, 0);
  EXPECT_EQ(other.modules.mainCharacter, nullptr);
  EXPECT_EQ(other.modules.gameGuide, "YES");
}

TEST_F(ModulesTest, ItemKindsKeepTheirNumbersAndNames) {
  // Going from number to name and back must return the same number, which fails if two kinds share
  // a name or one has none.
  for (int i = 0; i < kTypeItemsCount; ++i) {
    TypeItems back{};
    ASSERT_TRUE(TypeItemsFromName(TypeItemsName(TypeItems(i)), back)) << i;
    EXPECT_EQ(int(back), i);
  }
  // The in-run buttons carry these names; content and saved rewards carry the numbers.
  EXPECT_EQ(TypeItemsName(TypeItems(9)), "headStart");
  EXPECT_EQ(TypeItemsName(TypeItems(8)), "scoreBooster");
  EXPECT_EQ(TypeItemsName(TypeItems(21)), "doubleCoin");
  EXPECT_EQ(TypeItemsName(TypeItems(32)), "endBag");
  // A number past the last name gives an empty name instead of reading beyond the table.
  EXPECT_EQ(TypeItemsName(TypeItems(33)), "");
  TypeItems unused{};
  // The record's fields say rocket for this item, but the kind's name is jetpack, so a lookup by
  // the field's word must fail.
  EXPECT_FALSE(TypeItemsFromName("rocket", unused));
}

TEST_F(ModulesTest, HeadStartLockShowsOnTheHeadStartButtonOnly) {
  // The return value tells whether the setting changed, not what it is now, so setting the value
  // it already has gives false.
  EXPECT_FALSE(m.SetAllowHoverbike(true)) << "allowed from the start";
  EXPECT_TRUE(m.SetAllowHoverbike(false));
  EXPECT_FALSE(m.allowUseHoverbike);
  EXPECT_FALSE(m.SetAllowHoverbike(false));
  EXPECT_TRUE(m.SetAllowHoverbike(true));

  GameObject* buttons = world.CreateObject("ContainButtonBuy");
  struct Lock {
    UiImage* picture;
    GameObject* chain;
  };
  // Builds a button with its lock switched off. The lock has two parts, a picture that is enabled
  // and a chain object that is activated, and ShowHeadStartLock must switch both.
  auto makeButton = [&](const char* code) {
    GameObject* b = world.CreateObject(code, buttons);
    b->AddComponent<ButtonItemBuy>()->codeItem = code;
    GameObject* lock = world.CreateObject("IconLock", b);
    auto* picture = lock->AddComponent<UiImage>();
    picture->setEnabled(false);
    GameObject* chain = world.CreateObject("Chain", lock);
    chain->SetActive(false);
    return Lock{picture, chain};
  };
  Lock head = makeButton("headStart");
  // The second button is the control: its lock has to stay off while the other one is shown.
  Lock booster = makeButton("scoreBooster");

  ButtonItemBuy::ShowHeadStartLock(buttons, true);
  EXPECT_TRUE(head.chain->activeSelf());
  EXPECT_TRUE(head.picture->enabled());
  EXPECT_FALSE(booster.chain->activeSelf());
  EXPECT_FALSE(booster.picture->enabled());
  ButtonItemBuy::ShowHeadStartLock(buttons, false);
  EXPECT_FALSE(head.chain->activeSelf());
  EXPECT_FALSE(head.picture->enabled());
  ButtonItemBuy::ShowHeadStartLock(nullptr, true);  // no buttons yet: nothing to show
}

// SetModelUseItem takes the template's first setup for the character's code, puts a copy under the
// bone named there and applies the offset, rotation and scale relative to that bone. It returns
// null when the template has no setup for the character.
TEST_F(ModulesTest, ItemModelsAttachToTheBoneTheTemplateNames) {
  GameObject* hero = world.CreateObject("Hero");
  GameObject* hips = world.CreateObject("Hips", hero);
  GameObject* hand = world.CreateObject("Hand.R", hips);
  hero->transform().setPosition({5, 0, 0});

  GameObject* board = world.CreateTemplate("BoardTemplate");
  auto* fit = board->AddComponent<ItemAddHero>();
  fit->AddSetup({"002", "Foot.L", {}, {}, {1, 1, 1}});
  fit->AddSetup({"001", "Hand.R", {0, 0.1f, 0}, {0, 90, 0}, {2, 2, 2}});
  fit->AddSetup({"001", "Head", {}, {}, {1, 1, 1}});  // a later entry for the same character is not used
  GameObject* cap = world.CreateTemplate("CapTemplate");
  cap->AddComponent<ItemAddHero>()->AddSetup({"001", "NoSuchBone", {0, 2, 0}, {}, {1, 1, 1}});

  GameObject* copy = Modules::SetModelUseItem(hero, "001", board, "Skis");
  ASSERT_NE(copy, nullptr);
  // The bone lies two levels below the hero, so the search must go deeper than direct children.
  // Had the later Head entry been taken, the copy would hang on the hero itself, since there is no
  // such bone.
  EXPECT_EQ(copy->parent(), hand);
  EXPECT_EQ(copy->name(), "Skis");
  EXPECT_NEAR(copy->transform().localPosition().y, 0.1f, 1e-5f);
  EXPECT_NEAR(copy->transform().localEulerAngles().y, 90, 1e-3f);
  EXPECT_EQ(copy->transform().localScale(), (Vec3{2, 2, 2}));

  EXPECT_EQ(Modules::SetModelUseItem(hero, "003", board, "Skis2"), nullptr);  // does not fit
  GameObject* plain = world.CreateTemplate("Plain");
  EXPECT_EQ(Modules::SetModelUseItem(hero, "001", plain, "Plain"), nullptr);  // no fitting table
  GameObject* onRoot = Modules::SetModelUseItem(hero, "001", cap, "Cap");     // bone missing
  ASSERT_NE(onRoot, nullptr);
  // A model whose bone does not exist is still attached, to the hero's root, instead of being
  // dropped.
  EXPECT_EQ(onRoot->parent(), hero);

  EXPECT_EQ(Modules::GetModelUseItem(hero, "Skis"), copy);
  EXPECT_EQ(Modules::HideModelUseItem(hero, "Skis"), copy);
  EXPECT_FALSE(copy->activeSelf());
  // Removed models are gone for the rest of the frame too, so a new one of that name can be found.
  Modules::RemoveModelUseItem(hero, "Skis");
  // The model was hidden before it was removed, so removal must find inactive models as well.
  EXPECT_EQ(Modules::GetModelUseItem(hero, "Skis"), nullptr);
  GameObject* again = Modules::SetModelUseItem(hero, "001", board, "Skis");
  EXPECT_EQ(Modules::GetModelUseItem(hero, "Skis"), again);
  Modules::RemoveModelUseItem(hero, "Nothing");  // no such model: nothing happens
}

TEST_F(ModulesTest, LayersAndTheHoverbikeSwitch) {
  // The layer names used below are resolved through this registration, so it has to come first.
  GameLayers::Register();
  GameObject* root = world.CreateObject("Root");
  GameObject* child = world.CreateObject("Child", root);
  GameObject* grandchild = world.CreateObject("Grandchild", child);
  // The last argument decides whether the layer is passed on to all descendants. A name that is
  // not registered changes nothing, even with that argument set.
  Modules::SetLayer(root, "MCG-Hero", false);
  EXPECT_EQ(root->layer(), GameLayers::kHero);
  EXPECT_EQ(child->layer(), 0);
  Modules::SetLayer(root, "MCG-Item", true);
  EXPECT_EQ(grandchild->layer(), GameLayers::kItem);
  Modules::SetLayer(root, "NoSuchLayer", true);
  EXPECT_EQ(grandchild->layer(), GameLayers::kItem);

  GameObject* icon = world.CreateObject("HoverbikeIcon");
  // The icon is off while the component is added, because the component checks the setting when
  // its object is activated. With hoverbikes not allowed it switches the object off again at once,
  // so SetActive(true) leaves it inactive.
  icon->SetActive(false);
  icon->AddComponent<TurnOffHoverbike>();
  m.allowHoverbike = false;
  icon->SetActive(true);
  EXPECT_FALSE(icon->activeSelf());
  m.allowHoverbike = true;
  icon->SetActive(true);
  EXPECT_TRUE(icon->activeSelf());
}

// One base ends in a slash and the other does not, and both must give exactly one slash before the
// path. The second call also shows that a new base replaces the old one in the links.
TEST_F(ModulesTest, ServerAddressesJoinTheBase) {
  m.SetServerBase("http://example.test:8080");
  EXPECT_EQ(m.linkPost, "http://example.test:8080/Quillomat/Kestrune/PostScoreQV.php");
  m.SetServerBase("http://other.test/");
  EXPECT_EQ(m.linkGetMissions, "http://other.test/Quillomat/Kestrune/GetMissions.php");
}

struct XCase {
  const char* name;
  const char* shown;  // the read-out's text; null: the HUD has none
  int32_t multiplier, want;
};

// The runner doubles what the read-out shows, so GetXScoreNow is the number after the "x".
TEST_F(ModulesTest, TheShownMultiplierIsTheReadOutsNumber) {
  const XCase cases[] = {
      {"plain", "x1", 1, 1},
      {"boosted", "x8", 8, 8},
      {"a secret box on top", "x158", 158, 158},
      {"not yet refreshed: the read-out wins", "x4", 5, 4},
      {"just the x", "x", 3, 0},
      {"empty", "", 3, 0},
      {"no read-out: the multiplier itself", nullptr, 6, 6},
  };
  for (const XCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Hides the fixture's record on purpose: a read-out set in one case would otherwise still be
    // there in the last one, which needs none.
    Modules m;
    m.xPointPlayer = c.multiplier;
    if (c.shown) {
      m.textXPointPlay = world.CreateObject("textXPointPlay");
      m.textXPointPlay->AddComponent<UiText>()->text = c.shown;
    }
    // The text wins over the multiplier whenever there is a read-out: "x4" gives 4 although the
    // multiplier is 5. A read-out without digits gives 0, and only when there is no read-out at
    // all is the multiplier used.
    EXPECT_EQ(m.GetXScoreNow(), c.want);
    // Also called in the case without a read-out, where it must do nothing.
    m.UpdateXPointText();
    if (c.shown) {
      EXPECT_EQ(m.textXPointPlay->GetComponent<UiText>()->text, "x" + std::to_string(c.multiplier));
      EXPECT_EQ(m.GetXScoreNow(), c.multiplier) << "refreshed";
    }
  }
}

struct BadgeCase {
  int32_t score;
  const char* badge;  // "" for none
};

TEST_F(ModulesTest, TheBadgeFollowsTheBestScoresBand) {
  Modules m;
  for (int i = 1; i <= 7; ++i) m.listBadge.push_back(AssetRef{"b" + std::to_string(i)});
  // Each band starts at its lower bound, so 999 has no badge while 1000 has the first, and 4999
  // still has the first while 5000 has the second. The last band has no upper end; 2000000000 is
  // close to the largest int32_t.
  const BadgeCase cases[] = {{0, ""},         {999, ""},       {1000, "b1"},     {4999, "b1"},
                             {5000, "b2"},    {10000, "b3"},   {50000, "b4"},    {100000, "b5"},
                             {1000000, "b6"}, {9999999, "b6"}, {10000000, "b7"}, {2000000000, "b7"}};
  for (const BadgeCase& c : cases) EXPECT_EQ(m.GetBadgesSprite(c.score).name, c.badge) << c.score;
  // Three pictures remain, and 50000 falls into the fourth band, so the lookup must check the
  // list's size before it picks an entry.
  m.listBadge.resize(3);
  EXPECT_TRUE(m.GetBadgesSprite(50000).empty()) << "a band without its picture shows none";
}

}  // namespace
}  // namespace vt
