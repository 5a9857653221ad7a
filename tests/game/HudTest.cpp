// The in-run display on a whole headless game: the read-outs, the timer panels, the item buttons and
// the score post, with recording stand-ins for the parts that land separately (power-ups, posts).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Numbers.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/core/Modules.h"
#include "game/run/ButtonItemBuy.h"
#include "game/run/EffectUpScore.h"
#include "game/run/PageMainGame.h"
#include "game/run/PanelShowUseItem.h"
#include "game/run/PlayHud.h"
#include "game/runner/HeroPowerUps.h"
#include "tests/game/TrackGame.h"

namespace vt {
namespace {

using test::TrackGame;

// Applies the in-run buttons' items as the power-ups do for them, and records panel expiries.
struct PowerUpsStandIn : PowerUpLink {
  Modules& m;
  // Both lists keep the order of the calls and any repeats, so comparing a whole list also shows
  // that nothing else was asked for.
  std::vector<TypeItems> applied, timeUps;
  explicit PowerUpsStandIn(Modules& modules) : m(modules) {}
  void RunFunctionItem(TypeItems codeItem, float, bool useBuy) override {
    applied.push_back(codeItem);
    // Only a bought booster changes the run's numbers, by one on the multiplier and one on the use
    // count. The booster test depends on this: seven taps take the multiplier from 1 to 8.
    if (codeItem == TypeItems::scoreBooster && useBuy) {
      m.xPointPlayer += 1;
      m.countScoreUse += 1;
    }
  }
  void PanelTimeUp(TypeItems codeItem) override { timeUps.push_back(codeItem); }
  void RemoveBlueArrow() override {}
  void RemoveBoatSpeedUp() override {}
  void ResetItemUse() override {}
};

// Counts the calls and sends nothing. Assigning {} sets both counts to zero while the object keeps
// its address, so it stays registered between cases.
struct PostsStandIn : ScorePoster {
  int week = 0, doge = 0;
  void PostScore() override { ++week; }
  void PostScoreDC() override { ++doge; }
};

// Start options with the tutorial switched off, so that the tests get an ordinary run.
GameStart ReturningPlayer() {
  GameStart s;
  s.tutorial = GameStart::Tutorial::no;
  return s;
}

struct Hud {
  TrackGame g{1, "", ReturningPlayer()};
  Modules& m = g.session.modules;
  // Declared after g because it holds a reference into the game's session. Members go in reverse
  // order, so it is also destroyed before the game.
  PowerUpsStandIn powerUps{m};

  ~Hud() { g.session.powerUps.Clear(&powerUps); }
  PlayHud& hud() { return *m.containMainGame->GetComponent<PlayHud>(); }
  // The condition is tested before each frame, so nothing is stepped if it already holds, and once
  // more at the end, so one met on the very last frame still counts.
  bool Until(const std::function<bool()>& done, int limit = 900) {
    for (int i = 0; i < limit && !done(); ++i) g.Frame();
    return done();
  }
  // From the menu into play, with the stocks the test wants for its buttons.
  void Play(int headStarts, int boosters, bool withPowerUps = true) {
    // The menu shows once the track is laid.
    ASSERT_TRUE(Until([&] {
      PageMainGame* page = m.pageMainGame;
      return m.statusGame == StatusGame::menu && page->containUIMenu->activeInHierarchy() && m.mainCharacter;
    }));
    // The stocks are in place before Play is clicked, so the run starts with them.
    m.totalHeadStart = headStarts;
    m.totalScoreBooster = boosters;
    m.pageMainGame->buttonPlay->Click();
    ASSERT_TRUE(Until([&] { return m.statusGame == StatusGame::play; }));
    // The recording stand-in takes the runner's place, or nobody answers for the power-ups.
    g.session.powerUps.Register(withPowerUps ? &powerUps : nullptr);
    g.Frame();
  }
  // The item buttons gone (closed or used up): the panels have both columns.
  void NoButtons() {
    for (GameObject* o : m.containButtonBuy->children()) g.world.Destroy(o);
    g.Frame();
  }
  // Matches on the item's name, since the button keeps its item as text. A button destroyed but
  // still in the child list is passed over, so null means that it is gone or was never made.
  ButtonItemBuy* Button(TypeItems kind) {
    for (GameObject* o : m.containButtonBuy->children())
      if (auto* b = o->GetComponent<ButtonItemBuy>();
          b && !o->destroyed() && b->codeItem == TypeItemsName(kind))
        return b;
    return nullptr;
  }
  // Live panels in child order, not slot order. The tests take back() as the panel opened last,
  // whichever slot it was given.
  std::vector<PanelShowUseItem*> Panels() {
    std::vector<PanelShowUseItem*> out;
    for (GameObject* o : m.containMesItems->children())
      if (auto* p = o->GetComponent<PanelShowUseItem>(); p && !o->destroyed()) out.push_back(p);
    return out;
  }
  // Frames until the next fixed step has run (a 1/60 s frame runs one now and then none).
  void Steps(int n) {
    // Counts fixed steps and not frames, because the panels' timers move once a fixed step. At
    // 0.02 s a step and 1/60 s a frame, ten steps take about twelve frames.
    for (int i = 0; i < n; ++i) {
      const int64_t before = g.world.clock().fixedStepCount;
      while (g.world.clock().fixedStepCount == before) g.Frame();
    }
  }
};

TEST(HudTest, TheScoreReadOutIsTheRoundedScoreAndTheMultiplierShowsItsValue) {
  Hud t;
  t.Play(0, 0);
  UiText* score = t.hud().textScorePlay;
  ASSERT_NE(score, nullptr);
  // Halves go to the even neighbour, as every rounding in the game.
  for (float value : {0.4f, 1234.5f, 1235.5f, 99999.6f}) {
    // Update is called directly, without stepping the World, so the score is still the value just
    // set. 1234.5 reads 1234 and 1235.5 reads 1236, both going to the even side.
    t.m.scorePlayer = value;
    t.hud().Update();
    EXPECT_EQ(score->text, std::to_string(RoundToInt(value))) << value;
  }
  t.m.xPointPlayer = 6;
  t.m.UpdateXPointText();
  EXPECT_EQ(t.hud().ShownMultiplier(), "x6");
}

TEST(HudTest, ATimerPanelCountsFixedStepsClosesAndFreesItsSlot) {
  Hud t;
  t.Play(0, 0);
  t.NoButtons();
  t.g.session.timerPanels->SetPanelShowItem(TypeItems::magnet);
  t.g.Frame();
  ASSERT_EQ(t.Panels().size(), 1u);
  PanelShowUseItem* magnet = t.Panels()[0];
  EXPECT_EQ(magnet->numberSlot, 0);
  // The magnet's 5 to 10 s at its level, in 0.02 s steps.
  EXPECT_GE(magnet->totalTime, 250);
  EXPECT_LE(magnet->totalTime, 500);
  const int32_t before = magnet->runTimeCool;
  t.Steps(10);
  EXPECT_EQ(magnet->runTimeCool - before, 10);
  // The bar shows the share of time left: with a total of 250 steps and 10 of them run it stands
  // at 240 / 250 = 0.96.
  EXPECT_NEAR(magnet->imgProgressBar->fillAmount,
              float(magnet->totalTime - magnet->runTimeCool) / float(magnet->totalTime), 1e-6f);

  // A second kind opens beside it, in the right column; the magnet again renews in place.
  t.g.session.timerPanels->SetPanelShowItem(TypeItems::sneaker);
  t.g.Frame();
  t.g.session.timerPanels->SetPanelShowItem(TypeItems::magnet);
  t.g.Frame();
  ASSERT_EQ(t.Panels().size(), 2u);
  // The magnet had already run at least ten steps, so a count of two or less can only come from a
  // renewal. A little slack is left for the steps of the frame just run.
  EXPECT_EQ(magnet->runTimeCool <= 2, true) << "renewed: it counts from the start again";
  EXPECT_EQ(t.Panels()[1]->numberSlot, 1);

  // Frozen while a flight runs, but the flight's own panel counts.
  t.g.session.timerPanels->SetPanelShowItem(TypeItems::jetpack);
  t.g.Frame();
  PanelShowUseItem* jetpack = t.Panels().back();
  // The flight is only a flag here: the test sets it by hand and no item is used, so the panels'
  // reaction is seen by itself.
  t.m.useRocket = true;
  const int32_t frozenAt = magnet->runTimeCool, flownAt = jetpack->runTimeCool;
  t.Steps(5);
  EXPECT_EQ(magnet->runTimeCool, frozenAt);
  EXPECT_EQ(jetpack->runTimeCool, flownAt + 5);
  t.m.useRocket = false;
  // The second argument decides whether the power-ups are told. With false the jetpack's panel
  // closes without a PanelTimeUp call, which is why the list checked below holds the magnet alone.
  t.g.session.timerPanels->RemoveProgress(TypeItems::jetpack, false);

  // Ended early: the expiry asks the power-ups to end the magnet, then the panel goes after its
  // closing look and its slot is the next panel's.
  t.g.session.timerPanels->RemoveProgress(TypeItems::magnet, true);
  t.Steps(1);
  EXPECT_EQ(t.powerUps.timeUps, std::vector<TypeItems>{TypeItems::magnet}) << "the jetpack was ended without";
  EXPECT_TRUE(magnet->removingPanel);
  // Half a second of frames, enough for the closing look of both panels to finish and for their
  // objects to go.
  for (int i = 0; i < 30; ++i) t.g.Frame();
  ASSERT_EQ(t.Panels().size(), 1u) << "the magnet and the jetpack are gone";
  t.g.session.timerPanels->SetPanelShowItem(TypeItems::xpoint);
  t.g.Frame();
  // The sneaker still holds slot 1, so the new panel takes the freed slot 0 and not slot 2. The
  // list of timers then names it first although it opened last.
  EXPECT_EQ(t.Panels().back()->numberSlot, 0);
  EXPECT_EQ(t.hud().ShownTimers(), (std::vector<std::string>{"xpoint", "sneaker"}));
}

TEST(HudTest, APanelRunsOutWithoutThePowerUpsPartByClosingOnly) {
  Hud t;
  t.Play(0, 0, false);
  t.g.session.timerPanels->SetPanelShowItem(TypeItems::jetpack);
  t.g.Frame();
  PanelShowUseItem* p = t.Panels().at(0);
  // A range from 1 to 1 second leaves no choice of length: 1 / 0.02 gives exactly 50 steps.
  p->ResetTime({1, 1});
  EXPECT_EQ(p->totalTime, 50);
  // After all 50 steps the panel is on its last time but still open; it begins to close on the
  // step after that, the 51st.
  t.Steps(50);
  ASSERT_EQ(t.m.statusGame, StatusGame::play);
  EXPECT_TRUE(t.g.session.timerPanels->LastTime(TypeItems::jetpack));
  t.Steps(1);
  EXPECT_TRUE(p->removingPanel);
  EXPECT_TRUE(t.powerUps.timeUps.empty());
}

struct SlotCase {
  const char* name;
  // The slots in use, in any order; ChooseSlot must not count on them being sorted.
  std::vector<int32_t> used;
  bool buttons;
  int32_t slot;
};

TEST(HudTest, ANewPanelTakesTheFirstFreeSlotOddOnlyBesideTheItemButtons) {
  const SlotCase cases[] = {
      {"none on show", {}, false, 0},       {"none on show, buttons too", {}, true, 0},
      {"left taken", {0}, false, 1},        {"a gap is filled", {0, 1, 3}, false, 2},
      {"buttons: odd only", {0}, true, 1},  {"buttons: past the odd ones in use", {0, 1, 3}, true, 5},
      {"unsorted", {3, 0, 1, 2}, false, 4},
  };
  // With {0, 1, 3} in use the first gap is 2, but beside the buttons only 1, 3, 5 and so on are
  // tried, which gives 5. With no panel on show the answer is 0 even when the buttons are there.
  for (const SlotCase& c : cases) EXPECT_EQ(PlayHud::ChooseSlot(c.used, c.buttons), c.slot) << c.name;
}

TEST(HudTest, AClosingPanelLetsTheHigherOnesOfItsColumnDownARow) {
  Hud t;
  t.Play(0, 0);
  t.NoButtons();
  // Six kinds fill slots 0 to 5 in this order. Even slots are one column and odd slots the other,
  // so sneaker, jetpack and hoverbike stand above one another in 1, 3 and 5.
  for (TypeItems kind : {TypeItems::magnet, TypeItems::sneaker, TypeItems::xpoint, TypeItems::jetpack,
                         TypeItems::doubleCoin, TypeItems::hoverbike})
    t.g.session.timerPanels->SetPanelShowItem(kind);
  t.g.Frame();
  // Gives -1 for a kind with no panel, so a panel that vanished fails the comparison instead of
  // passing for one that has moved.
  auto slotOf = [&](TypeItems kind) {
    for (PanelShowUseItem* p : t.Panels())
      if (p->codeItemNow == kind) return p->numberSlot;
    return -1;
  };
  ASSERT_EQ(slotOf(TypeItems::sneaker), 1);
  ASSERT_EQ(slotOf(TypeItems::jetpack), 3);
  ASSERT_EQ(slotOf(TypeItems::hoverbike), 5);
  // Closing slot 1 moves the rest of its column down by two, 3 to 1 and 5 to 3, since one row
  // holds two slots.
  t.g.session.timerPanels->RemoveProgress(TypeItems::sneaker, false);
  for (int i = 0; i < 30; ++i) t.g.Frame();
  EXPECT_EQ(slotOf(TypeItems::jetpack), 1);
  EXPECT_EQ(slotOf(TypeItems::hoverbike), 3);
  EXPECT_EQ(slotOf(TypeItems::magnet), 0) << "the other column stays";
  EXPECT_EQ(slotOf(TypeItems::doubleCoin), 4);
}

TEST(HudTest, BoostersRaiseTheSpeedFloorUntilTheEighthTapClosesTheButton) {
  Hud t;
  t.Play(0, 20);
  ButtonItemBuy* booster = t.Button(TypeItems::scoreBooster);
  ASSERT_NE(booster, nullptr);
  // The use count starts at 1, so it is one ahead of the taps. The floor rises evenly over the six
  // steps between the first and seventh boosters: the fourth expects 0.80 + 0.35 * 3 / 6 = 0.975.
  for (int used = 1; used <= 7; ++used) {
    booster->ClickButton();
    EXPECT_EQ(t.m.countScoreUse, used + 1);
    // 0.80 for the first booster up to 1.15 for the seventh.
    EXPECT_GE(t.m.speedGame, 0.80f + 0.35f * float(used - 1) / 6.0f - 1e-4f) << used;
    EXPECT_TRUE(t.hud().meterShown());
  }
  EXPECT_EQ(t.m.totalScoreBooster, 13);
  booster->ClickButton();
  EXPECT_EQ(t.m.totalScoreBooster, 13) << "the eighth is refused";
  EXPECT_EQ(t.m.xPointPlayer, 8);
  EXPECT_TRUE(booster->closing());
  for (int i = 0; i < 30; ++i) t.g.Frame();
  EXPECT_EQ(t.Button(TypeItems::scoreBooster), nullptr);
}

TEST(HudTest, TheLastBoosterShowsTheBuyLabelAndAnEmptyStockClosesAfterTenSeconds) {
  Hud t;
  t.Play(0, 1);
  ButtonItemBuy* booster = t.Button(TypeItems::scoreBooster);
  ASSERT_NE(booster, nullptr);
  // This tap uses up the only booster, so the label turns from a number to the offer to buy and
  // the ten seconds begin.
  booster->ClickButton();
  GameObject* number = Modules::SearchByName(&booster->gameObject(), "Number");
  EXPECT_EQ(number->GetComponent<UiText>()->text, "Buy");
  // Nine seconds of frames stay short of the limit; two more pass it and leave time for the
  // closing look, after which the button must be gone.
  for (int i = 0; i < 60 * 9; ++i) t.g.Frame();
  EXPECT_FALSE(booster->closing());
  for (int i = 0; i < 60 * 2; ++i) t.g.Frame();
  EXPECT_EQ(t.Button(TypeItems::scoreBooster), nullptr);
}

TEST(HudTest, TheHeadStartIsLockedUntilTheSkyIsOpenAndGreyWithoutThePowerUps) {
  Hud t;
  // No power-ups are registered at first, so the two reasons for a refusal, nobody to act and a
  // closed sky, can be tried one at a time.
  t.Play(2, 0, false);
  ButtonItemBuy* head = t.Button(TypeItems::headStart);
  ASSERT_NE(head, nullptr);
  EXPECT_FALSE(head->usable());
  t.m.allowUseHoverbike = true;
  head->ClickButton();
  EXPECT_EQ(t.m.totalHeadStart, 2) << "nothing acts without the power-ups";

  t.g.session.powerUps.Register(&t.powerUps);
  // Now someone answers but the sky is closed, so a refusal here can only come from the lock.
  t.m.SetAllowHoverbike(false);
  head->ClickButton();
  EXPECT_EQ(t.m.totalHeadStart, 2) << "locked";
  EXPECT_TRUE(t.powerUps.applied.empty());
  t.m.SetAllowHoverbike(true);
  head->ClickButton();
  EXPECT_EQ(t.m.totalHeadStart, 1);
  EXPECT_EQ(t.powerUps.applied, std::vector<TypeItems>{TypeItems::hoverbike});
}

struct PostCase {
  const char* name;
  bool dogecoin;
  // The score of the run, then the two best scores before it; weekAfter and dogeAfter are what
  // those bests must be once the keeper has decided.
  float score, week, doge;
  int weekPosts, dogePosts;
  float weekAfter, dogeAfter;
};

TEST(HudTest, ARunPostsItsScoreOnlyWhenItBeatsTheBestPostedSinceStart) {
  const PostCase cases[] = {
      {"beats the week's best", false, 500, 300, 0, 1, 0, 500, 0},
      {"below the week's best", false, 200, 300, 0, 0, 0, 300, 0},
      {"equal is no better", false, 300, 300, 0, 0, 0, 300, 0},
      {"dogecoin mode beats its own best only", true, 500, 900, 100, 0, 1, 900, 500},
      {"dogecoin mode below", true, 50, 0, 100, 0, 0, 0, 100},
  };
  Hud t;
  t.Play(0, 0);
  PostsStandIn posts;
  t.g.session.scorePoster.Register(&posts);
  ScoreKeeper* keeper = t.g.session.scoreKeeper.get();
  ASSERT_NE(keeper, nullptr);
  for (const PostCase& c : cases) {
    SCOPED_TRACE(c.name);
    posts = {};
    t.m.playDogecoinMode = c.dogecoin;
    t.m.scorePlayer = c.score;
    // Both bests are written afresh for each case, since a post raises the one it beats and would
    // carry over into the next case.
    t.m.totalScoreWeek = c.week;
    t.m.totalScoreDoge = c.doge;
    // One call does both halves: if the score is strictly above the best of the current mode it
    // posts once and stores the score as the new best. The other mode's best stays as it was, as
    // with 900 in the fourth case.
    keeper->UpdateScoreNow();
    EXPECT_EQ(posts.week, c.weekPosts);
    EXPECT_EQ(posts.doge, c.dogePosts);
    EXPECT_EQ(t.m.totalScoreWeek, c.weekAfter);
    EXPECT_EQ(t.m.totalScoreDoge, c.dogeAfter);
  }
  // A device without an identifier ("Null") still makes the decision; the client sends nothing.
  t.m.fbID = "Null";
  t.m.playDogecoinMode = false;
  t.m.scorePlayer = 1000;
  posts = {};
  keeper->UpdateScoreNow();
  EXPECT_EQ(posts.week, 1);
  // With the poster gone, 2000 beats 1000 but the stored best does not move. A best is raised only
  // together with a post, so a score nobody took can still be posted later.
  t.g.session.scorePoster.Clear(&posts);
  t.m.scorePlayer = 2000;
  keeper->UpdateScoreNow();
  EXPECT_EQ(t.m.totalScoreWeek, 1000) << "without the online client nothing is posted";
}

TEST(HudTest, OnAWideAndATallWindowTheScoreAndTheButtonsSitOnTheEdgesAndTakeTaps) {
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Hud t;
    // Drawing, input and layout each keep their own screen size, so all three are set to the same
    // one before play begins.
    t.g.renderer.SetViewport(w, h);
    t.g.services.input.SetScreenSize(w, h);
    t.g.ui.SetScreenSize(w, h);
    t.Play(0, 3);
    t.g.Frame();
    // The smaller ratio wins, so the 480 x 800 layout fits both ways. 1280 x 720 gives 720 / 800 =
    // 0.9 and a margin of 10.8 pixels; 720 x 1280 gives 720 / 480 = 1.5 and 18 pixels.
    const float scale = std::min(float(w) / 480, float(h) / 800);
    GameObject* score = t.hud().textScorePlay->gameObject().parent();
    auto* rect = score->GetComponent<UiRect>();
    const Canvas* canvas = rect->canvas();
    ASSERT_NE(canvas, nullptr);
    Rect b = rect->canvasBounds();
    // The canvas has y going up and the window has it going down, so the top edge is b.y + b.h on
    // the canvas but a small y in window pixels.
    Vec2 topRight = canvas->CanvasToWindow({b.x + b.w, b.y + b.h});
    EXPECT_NEAR(topRight.x, float(w) - 12 * scale, 0.5f);
    EXPECT_NEAR(topRight.y, 12 * scale, 0.5f);

    ButtonItemBuy* booster = t.Button(TypeItems::scoreBooster);
    ASSERT_NE(booster, nullptr);
    Rect bb = booster->GetComponent<UiRect>()->canvasBounds();
    Vec2 bottomLeft = canvas->CanvasToWindow({bb.x, bb.y});
    EXPECT_NEAR(bottomLeft.x, 12 * scale, 0.5f);
    // The middle of the button, in window pixels, maps back inside it: a tap there is the button's.
    Vec2 mid = canvas->CanvasToWindow({bb.x + bb.w / 2, bb.y + bb.h / 2});
    EXPECT_TRUE(booster->GetComponent<UiRect>()->ContainsCanvasPoint(canvas->WindowToCanvas(mid)));
  }
}

TEST(HudTest, TheCountUpReachesItsTargetWithoutPassingItAndSettlesOnTheTwelfthStep) {
  Hud t;
  GameObject* o = t.g.world.CreateObject("Count");
  auto* text = o->AddComponent<UiText>();
  // The colour and size set here are the ones the effect has to give back when it ends; the last
  // checks compare against them.
  text->color = {1, 1, 1, 1};
  text->fontSize = 20;
  auto* count = o->AddComponent<EffectUpScore>();
  t.g.Frame();
  count->StartEffect(1000);
  std::vector<std::string> shown;
  float biggest = 0;
  for (int i = 0; i < 12; ++i) {
    // Stepped by hand so that each fixed step's text can be read. The count climbs by a tenth of
    // the target, 100 a step, reaches 1000 on the tenth and holds it for the last two.
    count->FixedUpdate();
    shown.push_back(text->text);
    biggest = std::max(biggest, text->fontSize);
  }
  const std::vector<std::string> want = {"100", "200", "300", "400",  "500",  "600",
                                         "700", "800", "900", "1000", "1000", "1000"};
  EXPECT_EQ(shown, want);
  EXPECT_FALSE(count->mesEffect);
  EXPECT_EQ(biggest, 25) << "five points larger at the peak";
  EXPECT_EQ(text->fontSize, 20);
  EXPECT_EQ(text->color.g, 1) << "its own colour again";
}

TEST(HudTest, AMenuCounterThatRisesShowsPlusNAndThenItsNewTotal) {
  Hud t;
  ASSERT_TRUE(
      t.Until([&] { return t.m.pageMainGame->containUIMenu->activeInHierarchy() && t.m.mainCharacter; }));
  PageMainGame& page = *t.m.pageMainGame;
  for (int i = 0; i < 150; ++i) t.g.Frame();  // past the first rise check
  // The text is kept from before the rise, to show that the counter holds its old number while the
  // pop-up is on show.
  const std::string before = page.textTotalSkis->text;
  t.m.totalSkis += 3;
  GameObject* pop = nullptr;
  ASSERT_TRUE(t.Until(
      [&] {
        for (GameObject* o : page.parentSkis->children())
          if (o->name() == "panelEffectAddPoint" && !o->destroyed()) pop = o;
        return pop != nullptr;
      },
      150));
  EXPECT_EQ(Modules::SearchByName(pop, "TextXPoint")->GetComponent<UiText>()->text, "+3");
  EXPECT_EQ(page.textTotalSkis->text, before) << "the number follows the rise";
  // 25 frames are a little over 0.4 s, so the pop-up's 0.3 s have passed and the counter has taken
  // the new total.
  for (int i = 0; i < 25; ++i) t.g.Frame();
  EXPECT_EQ(page.textTotalSkis->text, std::to_string(t.m.totalSkis));
  EXPECT_EQ(page.parentSkis->childCount(), 2u) << "the pop-up is gone after 0.3 s";
  // A fall (spent in the shop) shows the new total without a "+N".
  t.m.totalSkis -= 2;
  // A change is noticed by a check made from time to time and not at once, so the test allows 2.5
  // s for it, as it did for the rise.
  for (int i = 0; i < 150; ++i) t.g.Frame();
  EXPECT_EQ(page.textTotalSkis->text, std::to_string(t.m.totalSkis));
  EXPECT_EQ(page.parentSkis->childCount(), 2u);
}

// The texts under a message, joined, of the messages still live under a parent.
std::vector<std::string> Messages(GameObject* parent) {
  std::vector<std::string> out;
  for (GameObject* o : parent->children()) {
    // A destroyed object can stay in the child list for a while; counting it would show a replaced
    // banner next to the new one.
    if (o->destroyed()) continue;
    std::string all;
    std::vector<UiText*> texts;
    o->GetComponentsInChildren(texts);
    for (UiText* t : texts) all += (all.empty() ? "" : " ") + t->text;
    out.push_back(all);
  }
  return out;
}

TEST(HudTest, TheItemsMessagesShowWhatTheyGaveAndGoAfterAWhile) {
  Hud t;
  t.Play(0, 0);
  PowerUpLink& items = *t.m.mainCharacter->GetComponent<HeroPowerUps>();
  // A secret box on a plain x1 makes the multiplier its own number, which its message shows.
  items.RunFunctionItem(TypeItems::secretBox, 0, false);
  ASSERT_EQ(Messages(t.m.containMesBoom).size(), 1u);
  EXPECT_EQ(Messages(t.m.containMesBoom)[0], "x" + std::to_string(t.m.xPointPlayer) + " SECRET BOX");
  // A barrel: its loss in red, whatever the run held.
  t.m.coinPlayer = 100;
  items.RunFunctionItem(TypeItems::boomTNT, 0, false);
  ASSERT_EQ(Messages(t.m.containMesBoom).size(), 2u);
  // The loss is worked out from the coins left and not fixed in the test: with 60 left out of 100
  // the message has to read "-40".
  EXPECT_EQ(Messages(t.m.containMesBoom)[1], "-" + std::to_string(100 - t.m.coinPlayer));
  // The 2X: "+" the multiplier shown.
  const std::string shown = t.hud().ShownMultiplier().substr(1);
  // The multiplier was read before this call because the item changes it. Its leading "x" is cut
  // off, so "x3" is expected as "+3".
  items.RunFunctionItem(TypeItems::xpoint, 0, false);
  ASSERT_EQ(Messages(t.m.containEffectAddPoint).size(), 1u);
  EXPECT_EQ(Messages(t.m.containEffectAddPoint)[0], "+" + shown);
  // Double coins: one banner, a second replaces the first.
  items.RunFunctionItem(TypeItems::doubleCoin, 0, false);
  t.g.Frame();
  items.RunFunctionItem(TypeItems::doubleCoin, 0, false);
  t.g.Frame();
  EXPECT_EQ(Messages(t.m.parentTextEffect), std::vector<std::string>{"DIAMOND FRENZY"});
  // Three seconds outlast every message shown above, so all three parents must be empty of live
  // ones.
  for (int i = 0; i < 60 * 3; ++i) t.g.Frame();
  EXPECT_TRUE(Messages(t.m.containMesBoom).empty());
  EXPECT_TRUE(Messages(t.m.containEffectAddPoint).empty());
  EXPECT_TRUE(Messages(t.m.parentTextEffect).empty());
}

TEST(HudTest, TheRivalBoardShowsTheNextRivalOrThePlayersOwnBest) {
  Hud t;
  t.Play(0, 0);
  t.m.totalScore = 4321;
  UiText* name = Modules::SearchByName(t.m.panelHighScoreNow, "TextName")->GetComponent<UiText>();
  UiText* score = Modules::SearchByName(t.m.panelHighScoreNow, "TextHighScore")->GetComponent<UiText>();
  // No rival has come: the player's own best is the target.
  t.hud().UpdateAvatarEnemy();
  t.g.Frame();
  EXPECT_TRUE(t.m.panelHighScoreNow->activeSelf());
  EXPECT_EQ(t.m.totalScoreNow, 4321);
  EXPECT_EQ(name->text, "High score");
  EXPECT_EQ(score->text, "4321");
  // A queue: its last entry is the next to beat, named in capitals.
  t.m.fbHighScore = {9000, 5000};
  // Names and scores are matched by position, so the last entries, 5000 and "bo", belong together.
  // 9000 is further up the queue and is not shown yet.
  t.m.fbNameEnemy = {"ann", "bo"};
  t.hud().CheckAvatarEnemy();
  t.g.Frame();
  EXPECT_EQ(t.m.totalScoreNow, 5000);
  EXPECT_EQ(name->text, "BO");
}

TEST(HudTest, TheHoverboardHintShowsTheStockForThreeSecondsWhenFewAreLeft) {
  for (int stock : {2, 4}) {
    SCOPED_TRACE(stock);
    Hud t;
    t.Play(0, 0);
    t.m.totalSkis = stock;
    t.hud().timeShowWarning = 0;  // the hint's time has come
    t.g.Frame();
    // Showing the hint also sets the wait for the next one, somewhere from 10 to 29. This happens
    // with a stock of 4 too, where the hint itself stays hidden.
    EXPECT_GE(t.hud().timeShowWarning, 10);
    EXPECT_LE(t.hud().timeShowWarning, 29);
    EXPECT_EQ(t.m.buttonHoverboard->activeSelf(), stock < 4);
    if (stock >= 4) continue;
    EXPECT_EQ(Modules::SearchByName(t.m.buttonHoverboard, "Number")->GetComponent<UiText>()->text, "2");
    // Five frames more than three seconds, so the hint is past its end and not just at it.
    for (int i = 0; i < 60 * 3 + 5; ++i) t.g.Frame();
    EXPECT_FALSE(t.m.buttonHoverboard->activeSelf());
  }
}

TEST(HudTest, TheContinueDialogsKeyCountersReadTheTotals) {
  Hud t;
  t.Play(0, 0);
  GameObject* o = t.g.world.CreateObject("Keys");
  // The counters are pointed at labels made here, so both updates can be checked without bringing
  // up the dialog.
  t.hud().textTotalKeySave = o->AddComponent<UiText>();
  t.hud().textNeedKeys = t.g.world.CreateObject("Need")->AddComponent<UiText>();
  t.m.totalKey = 17;
  t.hud().UpdateKeys();
  t.hud().UpdateNeedKeys(4);
  EXPECT_EQ(t.hud().textTotalKeySave->text, "17");
  EXPECT_EQ(t.hud().textNeedKeys->text, "Keys needed: 4");
}

}  // namespace
}  // namespace vt
