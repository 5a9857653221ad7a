// Whole runs of the headless game on the track: the menu, the start, the end of a run and the pages
// after it, driven through the buttons a player presses; and the run reset's state side.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Adverts.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/core/Modules.h"
#include "game/run/ColorBGWinLose.h"
#include "game/run/PageMainGame.h"
#include "game/runner/HeroController.h"
#include "tests/game/TrackGame.h"

namespace vt {
namespace {

using test::TrackGame;

// A default GameStart leaves the game waiting on the menu, so a test must call TapToPlay() to get
// a run. The play-flag test passes TrackGame::PressPlay() instead and reaches play without a tap.
GameStart Menu() { return {}; }

// Wraps one headless game with the steps the tests share. The usual order is UntilMenu(),
// TapToPlay(), UntilPlay(), then FallOut() or a direct call of the page's end-of-run decision. The
// tests write run values such as coins and score straight into m between those steps, so no test
// has to earn them by playing.
struct Lifecycle {
  TrackGame g;
  // Bound to the record inside g, so g has to stay declared above it: members are initialised in
  // declaration order.
  Modules& m = g.session.modules;

  explicit Lifecycle(GameStart start = Menu(), uint64_t seed = 1) : g(seed, "", start) {}

  // Dereferences without a check, so it may only be called once pageMainGame is set.
  PageMainGame& page() { return *m.pageMainGame; }
  std::string shown() { return std::string(page().ShownPage()); }
  // Steps until `done` holds; false if it never did in `limit` frames.
  bool Until(const std::function<bool()>& done, int limit = 900) {
    // The condition is tested before each frame, so one that already holds costs no frame. With
    // limit 120 that makes at most 120 frames and 121 tests, the last of them after the final
    // frame.
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      g.Frame();
    }
    return done();
  }
  bool UntilMenu() {
    return Until([&] {
      // The status alone is not enough: it is still menu during the transition after a tap, when
      // the menu is already hidden. The menu must really show and the runner must exist, because
      // callers use both right away.
      return m.statusGame == StatusGame::menu && page().containUIMenu &&
             page().containUIMenu->activeInHierarchy() && m.mainCharacter;
    });
  }
  bool UntilPlay() {
    return Until([&] { return m.statusGame == StatusGame::play; });
  }
  // The button called `name` on `container` pressed as a player presses it.
  void Press(GameObject* container, std::string_view name) {
    // The click goes straight to the button component, with no pointer position and no look at
    // whether the container shows. That is what lets a test press a button of a dialog that has
    // already closed.
    GameObject* o = Modules::SearchByName(container, name);
    // A fatal assertion in a void helper returns from the helper only. The test that called Press
    // goes on to its next line with the failure recorded.
    ASSERT_NE(o, nullptr) << name;
    o->GetComponent<UiButton>()->Click();
  }
  void TapToPlay() { page().buttonPlay->Click(); }
  // The runner drops below the world: the next frame ends the run.
  void FallOut() {
    // Read anew on each call, because a run reset replaces the runner and an older pointer would
    // name the wrong object.
    GameObject* runner = m.mainCharacter;
    Vec3 p = runner->transform().position();
    runner->transform().setPosition({p.x, -60, p.z});
    // The runner is set down at y -60 in one jump instead of moving there, and the physics is told
    // so before the frame that has to notice the fall.
    g.physics.MarkTeleported(*runner);
    g.Frame();
  }
  // A run from a menu that shows, to the frame after the fall.
  void PlayAndFall() {
    // Waiting for the menu first is what allows calls in a loop, as long as the caller leaves the
    // result page with Home in between.
    ASSERT_TRUE(UntilMenu());
    TapToPlay();
    ASSERT_TRUE(UntilPlay());
    FallOut();
  }
};

// One player's path through three runs: a first run from the menu, a second after Home, and a
// third started by Play on the results page. The two ways off the results page are compared: both
// reset the run, but only Play goes on into the next one without a tap.
TEST(LifecycleTest, MenuToPlayToFallToResultsToMenuAndAgainFromTheResults) {
  Lifecycle t;
  ASSERT_TRUE(t.UntilMenu()) << "the game opens on the menu once the track is laid";
  EXPECT_EQ(t.shown(), "containMainGame");
  EXPECT_FALSE(t.page().containUIPlay->activeSelf());
  // Kept for the comparison after Home, where a different pointer proves that the runner was
  // rebuilt.
  GameObject* menuRunner = t.m.mainCharacter;
  for (int i = 0; i < 30; ++i) t.g.Frame();
  EXPECT_NEAR(menuRunner->transform().eulerAngles().y, 180, 1) << "the menu runner faces the camera";

  t.TapToPlay();
  EXPECT_FALSE(t.page().containUIMenu->activeSelf()) << "the menu hides as the transition starts";
  EXPECT_EQ(t.m.statusGame, StatusGame::menu) << "the transition plays before the run starts";
  // The transition has to hand over to the start-up scene within 120 frames, a tighter limit than
  // the 900 that Until uses by default.
  ASSERT_TRUE(t.Until([&] { return t.m.statusGame == StatusGame::start; }, 120));
  EXPECT_TRUE(t.page().mesAniStart) << "the start-up scene runs";
  ASSERT_TRUE(t.UntilPlay());
  EXPECT_EQ(t.g.session.runsStarted, 1);
  EXPECT_TRUE(t.page().containUIPlay->activeSelf());
  Vec3 p = t.m.mainCharacter->transform().position();
  EXPECT_NEAR(p.x, 0, 1e-3) << "the runner stands where it walked to";

  t.g.Frame();
  // Written directly so that the sum is known: the total starts at 0, and the fall must bring it
  // to exactly 7.
  t.m.coinPlayer = 7;
  t.FallOut();
  EXPECT_EQ(t.m.statusGame, StatusGame::over);
  EXPECT_EQ(t.g.session.runsEnded, 1);
  EXPECT_EQ(t.m.totalCoin, 7) << "game over adds the run's coins";
  EXPECT_EQ(t.m.gameGuide, "NO") << "the tutorial run is behind the player";
  EXPECT_EQ(t.shown(), "containAchievement") << "nothing in stock and no new best: the results";
  // The runner stays below the world for these 30 frames. If each of them ended the run again,
  // runsEnded would climb to 31 and the 7 coins would be added over and over.
  for (int i = 0; i < 30; ++i) t.g.Frame();
  EXPECT_EQ(t.g.session.runsEnded, 1) << "lying below the world ends the run once";
  EXPECT_EQ(t.m.totalCoin, 7);

  t.Press(t.m.containAchievement, "ButtonHome");
  EXPECT_EQ(t.shown(), "containMainGame");
  EXPECT_EQ(t.m.statusGame, StatusGame::menu);
  EXPECT_EQ(t.m.coinPlayer, 0);
  EXPECT_TRUE(t.page().containUIMenu->activeSelf()) << "Home leaves the menu showing";
  EXPECT_NE(t.m.mainCharacter, menuRunner) << "the run reset rebuilt the runner";
  // Long enough for a start request left over from the reset to show itself as a change of status.
  for (int i = 0; i < 120; ++i) t.g.Frame();
  EXPECT_EQ(t.m.statusGame, StatusGame::menu) << "and no run starts by itself";

  t.TapToPlay();
  ASSERT_TRUE(t.UntilPlay());
  t.FallOut();
  EXPECT_EQ(t.shown(), "containAchievement");
  // Play on the results page needs a reset and then a start. ResetGame keeps autoTapPlay, as the
  // field table further down checks, so the request outlives the reset, and it is already cleared
  // when the click returns, before another frame has run.
  t.Press(t.m.containAchievement, "ButtonPlay");
  EXPECT_EQ(t.shown(), "containMainGame");
  EXPECT_FALSE(t.m.autoTapPlay) << "the reset took the request";
  EXPECT_FALSE(t.page().containUIMenu->activeSelf()) << "the run starts at once, the menu stays hidden";
  ASSERT_TRUE(t.UntilPlay());
  // The first tap, the tap after Home and Play on the results page make three. A reset that
  // started a run of its own would make it four.
  EXPECT_EQ(t.g.session.runsStarted, 3);
}

// Play on a page opened from the menu returns to the main page and starts the run there. No run
// has been played, so nothing needs resetting, and the unchanged runner pointer is the proof: a
// reset would have replaced it.
TEST(LifecycleTest, PlayOnAMenuPageStartsAtOnceWithoutAReset) {
  Lifecycle t;
  ASSERT_TRUE(t.UntilMenu());
  GameObject* runner = t.m.mainCharacter;
  t.Press(t.page().containUIMenu, "ButtonHero");
  EXPECT_EQ(t.shown(), "containHeroConstruct");
  t.Press(t.m.containHeroConstruct, "ButtonPlay");
  EXPECT_EQ(t.shown(), "containMainGame");
  EXPECT_FALSE(t.m.autoTapPlay);
  ASSERT_TRUE(t.UntilPlay());
  EXPECT_EQ(t.m.mainCharacter, runner) << "from the menu the runner is kept";
}

// After a new best, the high-score page comes first, then one page for each kind of item in stock,
// then the results. Every stock is 1 here, so the full order shows: scratch card, wheel, box,
// results. Each page holds the name of its successor in a nextPage field, and the test reads those
// names on the way.
TEST(LifecycleTest, ANewBestOpensTheHighScorePageThenTheChainInStockOrder) {
  Lifecycle t;
  ASSERT_TRUE(t.UntilMenu());
  t.TapToPlay();
  ASSERT_TRUE(t.UntilPlay());
  // The best score starts at 100, as the next test relies on, so 500 is a new best and must become
  // totalScore.
  t.m.scorePlayer = 500;
  t.m.totalScratchCard = t.m.totalWheelSpin = t.m.totalMysteryBox = 1;
  t.FallOut();
  EXPECT_EQ(t.shown(), "containHighScore");
  EXPECT_EQ(t.m.totalScore, 500);
  EXPECT_FALSE(t.m.containMainGame->activeSelf());

  t.Press(t.m.containHighScore, "TapArea");
  EXPECT_EQ(t.shown(), "containScratchCard");
  EXPECT_EQ(t.m.nextPageScratchCard, "ShowWheelSpin");
  // Nothing is scratched, spun or opened before ButtonNext is pressed, so the chain moves on even
  // when the player leaves the item unused.
  t.Press(t.m.containScratchCard, "ButtonNext");
  EXPECT_EQ(t.shown(), "containWheelSpin");
  EXPECT_EQ(t.m.nextPageWheelSpin, "ShowOpenBox");
  t.Press(t.m.containWheelSpin, "ButtonNext");
  EXPECT_EQ(t.shown(), "containOpenBox");
  t.Press(t.m.containOpenBox, "ButtonNext");
  EXPECT_EQ(t.shown(), "containAchievement");
}

TEST(LifecycleTest, ARunThatMissesTheBestGoesStraightToTheChain) {
  Lifecycle t;
  ASSERT_TRUE(t.UntilMenu());
  t.TapToPlay();
  ASSERT_TRUE(t.UntilPlay());
  t.m.scorePlayer = 100;  // equal is not better
  // With only a wheel spin in stock the scratch card page is skipped, and the wheel's successor is
  // the results page instead of the box page.
  t.m.totalWheelSpin = 1;
  t.FallOut();
  EXPECT_EQ(t.shown(), "containWheelSpin");
  EXPECT_EQ(t.m.nextPageWheelSpin, "ShowAchievement");
  EXPECT_EQ(t.m.totalScore, 100);
}

// The bonus of 5000 coins and the skis "006" are given as the dialog opens, while the run's own
// coins wait until it closes: first 5000, then 5000 + 3 = 5003. The field bonusFirst remembers the
// payment across runs, so the second run must change neither the total nor the skis list.
TEST(LifecycleTest, TheFirstPlayBonusIsPaidOncePerPlayer) {
  Lifecycle t;
  ASSERT_TRUE(t.UntilMenu());
  t.TapToPlay();
  ASSERT_TRUE(t.UntilPlay());
  t.m.coinPlayer = 3;
  // A fall would not reach this decision: in the first test it led straight to the results with 7
  // coins and no bonus. So the status is set by hand and EndOfRunDecision called directly.
  t.m.statusGame = StatusGame::over;  // a crash whose continue offer ran out
  t.page().EndOfRunDecision();
  EXPECT_TRUE(t.m.bonusFirstBox->activeSelf());
  EXPECT_EQ(t.m.totalCoin, 5000);
  EXPECT_EQ(t.m.bonusFirst, 1);
  // Counted instead of searched, so that a second unlock adding a duplicate entry would fail here
  // and again after the second run.
  EXPECT_EQ(std::count(t.m.listSkisUnlock.begin(), t.m.listSkisUnlock.end(), "006"), 1);
  EXPECT_EQ(t.shown(), "containMainGame") << "the dialog comes before any result page";

  t.Press(t.m.bonusFirstBox, "ButtonClose");
  // Were the closed dialog to act again, the 3 coins would be added twice and the total would read
  // 5006.
  t.Press(t.m.bonusFirstBox, "ButtonClose");  // a second press of a closed dialog
  EXPECT_FALSE(t.m.bonusFirstBox->activeSelf());
  EXPECT_EQ(t.shown(), "containAchievement");
  EXPECT_EQ(t.m.totalCoin, 5003) << "the bonus and the run's coins, each once";

  t.Press(t.m.containAchievement, "ButtonHome");
  // No wait for the menu is needed here: Home resets the run, rebuilds the runner and shows the
  // menu within the click itself.
  t.TapToPlay();
  ASSERT_TRUE(t.UntilPlay());
  t.m.statusGame = StatusGame::over;
  t.page().EndOfRunDecision();
  EXPECT_FALSE(t.m.bonusFirstBox->activeSelf()) << "the second run goes straight to game over";
  EXPECT_EQ(t.shown(), "containAchievement");
  EXPECT_EQ(t.m.totalCoin, 5003);
  EXPECT_EQ(std::count(t.m.listSkisUnlock.begin(), t.m.listSkisUnlock.end(), "006"), 1);
}

TEST(LifecycleTest, EscapeWhileADialogIsOpenDoesNothingElse) {
  Lifecycle t;
  ASSERT_TRUE(t.UntilMenu());
  t.TapToPlay();
  ASSERT_TRUE(t.UntilPlay());
  for (int i = 0; i < 10; ++i) t.g.Frame();
  auto* hero = t.m.mainCharacter->GetComponent<HeroController>();
  // Steps the world by hand so that the events lie between BeginFrame and the step that reads
  // them. All keys go down in one step and up in the next, so they arrive together and none is
  // still held when the next call pushes it again.
  auto frameWith = [&](std::vector<Key> keys) {
    t.g.services.input.BeginFrame();
    for (Key k : keys) t.g.services.input.Push({InputEventType::KeyDown, k});
    t.g.world.Step(1.0f / 60.0f);
    t.g.services.input.BeginFrame();
    for (Key k : keys) t.g.services.input.Push({InputEventType::KeyUp, k});
    t.g.world.Step(1.0f / 60.0f);
  };
  t.m.bonusFirstBox->SetActive(true);  // any of the page's dialogs
  frameWith({Key::Escape, Key::Left});
  // Left came in the same step as Escape. If the dialog held back only Escape, the lane would
  // already be -1 here.
  EXPECT_EQ(hero->numberLaneNew, 0) << "the move rode along with Escape";
  t.m.bonusFirstBox->SetActive(false);
  frameWith({Key::Left});
  EXPECT_EQ(hero->numberLaneNew, -1) << "without a dialog the same key moves";

  // On the new-high-score page Escape is a tap, except under a dialog.
  t.m.scorePlayer = 1000;
  // The score of 1000 beats the starting best of 100, so the fall opens the high-score page, where
  // the rest of the test needs to be.
  t.FallOut();
  ASSERT_EQ(t.shown(), "containHighScore");
  t.m.bonusFirstBox->SetActive(true);
  frameWith({Key::Escape});
  EXPECT_EQ(t.shown(), "containHighScore");
  t.m.bonusFirstBox->SetActive(false);
  frameWith({Key::Escape});
  // Nothing is in stock, so the tap made by Escape leads from the high score straight to the
  // results.
  EXPECT_EQ(t.shown(), "containAchievement");
}

// The play flag replaces the tap, so the test waits for play without touching the menu. The
// tutorial flag decides the rest: with no, the guide is hidden and the chaser is at distance 1;
// with yes, the guide shows, the head start is locked and the chaser is at distance 2.
TEST(LifecycleTest, PlayFlagStartsARunThroughTheMenuAndTheTutorialFlagSetsTheGuide) {
  GameStart start = TrackGame::PressPlay();
  start.tutorial = GameStart::Tutorial::no;
  Lifecycle t(start);
  ASSERT_TRUE(t.UntilPlay());
  EXPECT_EQ(t.g.session.runsStarted, 1);
  EXPECT_EQ(t.m.gameGuide, "NO");
  EXPECT_FALSE(t.m.panelGameGuide->activeSelf());
  EXPECT_EQ(t.m.distanceEnemy(), 1);

  GameStart yes = TrackGame::PressPlay();
  yes.tutorial = GameStart::Tutorial::yes;
  // The second game runs while the first is still alive, which works because each session owns its
  // own Modules record.
  Lifecycle u(yes);
  ASSERT_TRUE(u.UntilPlay());
  EXPECT_EQ(u.m.gameGuide, "YES");
  EXPECT_TRUE(u.m.panelGameGuide->activeSelf()) << "the tutorial run shows its guide";
  EXPECT_FALSE(u.m.allowUseHoverbike) << "and locks the head start";
  EXPECT_EQ(u.m.distanceEnemy(), 2) << "and the chaser starts far";
}

// Game over asks for an interstitial through the advert service, paced by timeShowInterstitial.
struct CountingProvider : AdProvider {
  // In the initialiser the outer name is the member and the inner one the parameter, so the member
  // refers to the caller's int.
  explicit CountingProvider(int& shown) : shown(shown) {}
  int& shown;
  bool ShowInterstitial() override {
    ++shown;
    return true;
  }
  void ShowRewardedVideo(uint32_t, AdReports&) override {}
};

// The pace keeps counting when there is nobody to show the advert. Run 2 is due without a service
// and is simply passed over, so with the service present from run 3 the next one comes at run 5.
// Had the due advert been held back, it would have shown at run 3.
TEST(LifecycleTest, GameOverRequestsAnInterstitialAtItsPaceAndRunsOnWithoutAService) {
  Lifecycle t;
  t.m.timeShowInterstitial = 4;  // every third game over
  int shown = 0;
  // Declared after the game and the counter, so it is destroyed before both: the service refers to
  // the game's world, and its provider refers to the counter.
  std::optional<Adverts> ads;
  std::vector<int> shownAfter;
  for (int run = 0; run < 6; ++run) {
    if (run == 3) ads.emplace(t.g.world, std::make_unique<CountingProvider>(shown));
    t.PlayAndFall();
    shownAfter.push_back(shown);
    EXPECT_EQ(t.shown(), "containAchievement") << "run " << run;
    // Each pass has to end on the menu, because PlayAndFall starts the next one by waiting for it.
    t.Press(t.m.containAchievement, "ButtonHome");
  }
  // Runs 0..2 without a service: the third was due and skipped; runs 3..5 with it: the sixth shows.
  EXPECT_EQ(shownAfter, (std::vector<int>{0, 0, 0, 0, 0, 1}));
}

// The run reset's state side against the reset values, field by field; what crosses runs stays.
TEST(LifecycleTest, TheRunResetPutsEveryRunFieldBackAndKeepsWhatCrossesRuns) {
  // A bare record is enough, since ResetGame is checked here on fields alone, with no world, page
  // or runner.
  Modules m;
  // The reset takes maxSpeedGame from this field, so the row for it expects 2.5 and not a fixed
  // number.
  m.maxSpeedOrigin = 2.5f;
  m.gameGuide = "YES";
  // One row of the table: spoil writes a value the reset must deal with, and reset tells whether
  // the field is right afterwards. In the rows marked as kept, it checks that the spoiled value is
  // still there.
  struct Field {
    const char* name;
    std::function<void(Modules&)> spoil;
    std::function<bool(const Modules&)> reset;
  };
  // All rows are spoiled before the single reset, so each field may belong to one row only; a
  // second row writing it would replace the value the first one meant to test. A new run field
  // needs a spoiled value that differs from its reset value, or its row proves nothing.
  const Field fields[] = {
      {"maxSpeedGame", [](Modules& x) { x.maxSpeedGame = 9; },
       [](const Modules& x) { return x.maxSpeedGame == 2.5f; }},
      {"statusGame", [](Modules& x) { x.statusGame = StatusGame::over; },
       [](const Modules& x) { return x.statusGame == StatusGame::menu; }},
      {"startBonusRoad", [](Modules& x) { x.startBonusRoad = true; },
       [](const Modules& x) { return !x.startBonusRoad; }},
      {"speedGame", [](Modules& x) { x.speedGame = 3; },
       [](const Modules& x) { return x.speedGame == 0.75f; }},
      {"speedAddMoreUse", [](Modules& x) { x.speedAddMoreUse = 3; },
       [](const Modules& x) { return x.speedAddMoreUse == 1; }},
      {"speedBoatUp", [](Modules& x) { x.speedBoatUp = x.speedSneakerJump = x.speedBuleArrow = 2; },
       [](const Modules& x) {
         return x.speedBoatUp == 0 && x.speedSneakerJump == 0 && x.speedBuleArrow == 0;
       }},
      {"coinPlayer", [](Modules& x) { x.coinPlayer = 40; },
       [](const Modules& x) { return x.coinPlayer == 0; }},
      {"scorePlayer", [](Modules& x) { x.scorePlayer = 40; },
       [](const Modules& x) { return x.scorePlayer == 0; }},
      {"xPointPlayer", [](Modules& x) { x.xPointPlayer = 6; },
       [](const Modules& x) { return x.xPointPlayer == 1; }},
      {"xPointSecretBox", [](Modules& x) { x.xPointSecretBox = 6; },
       [](const Modules& x) { return x.xPointSecretBox == 0; }},
      {"countScoreUse", [](Modules& x) { x.countScoreUse = 6; },
       [](const Modules& x) { return x.countScoreUse == 1; }},
      {"use*",
       [](Modules& x) {
         x.useSkis = x.usePower = x.useMagnet = x.useRocket = x.useJumper = x.useXPoint = x.useCable =
             x.useJetBall = x.useBonus = x.useTemple = x.useDouble = x.useBoat = true;
       },
       [](const Modules& x) {
         // One flag left on fails the whole row, and the message then names only the group.
         return !(x.useSkis || x.usePower || x.useMagnet || x.useRocket || x.useJumper || x.useXPoint ||
                  x.useCable || x.useJetBall || x.useBonus || x.useTemple || x.useDouble || x.useBoat);
       }},
      {"allowUseHoverbike", [](Modules& x) { x.allowUseHoverbike = false; },
       [](const Modules& x) { return x.allowUseHoverbike; }},
      {"distanceEnemy", [](Modules& x) { x.distanEnemy = 2; },
       [](const Modules& x) { return x.distanceEnemy() == 1; }},
      {"timeSaveMe", [](Modules& x) { x.timeSaveMe = 2; },
       [](const Modules& x) { return x.timeSaveMe == 0; }},
      {"totalMysteryBox", [](Modules& x) { x.totalMysteryBox = 2; },
       [](const Modules& x) { return x.totalMysteryBox == 0; }},
      {"pitchCoin", [](Modules& x) { x.pitchCoin = 0.5f; },
       [](const Modules& x) { return x.pitchCoin == 0.95f; }},
      {"oldTime", [](Modules& x) { x.oldTime = 5; }, [](const Modules& x) { return x.oldTime == 0; }},
      {"run flags",
       [](Modules& x) { x.showScorePlay = x.runGameOverEffect = x.getPointFirst = x.effectBonusCard = true; },
       [](const Modules& x) {
         return !(x.showScorePlay || x.runGameOverEffect || x.getPointFirst || x.effectBonusCard);
       }},
      {"stepGuide", [](Modules& x) { x.stepGuide = 3; }, [](const Modules& x) { return x.stepGuide == 0; }},
      {"praise",
       [](Modules& x) {
         x.mesNormalTextGood = x.mesNormalTextExellent = x.mesBonusTextPerfect = true;
         x.scoreBonusRoadRun = 9;
       },
       [](const Modules& x) {
         return !x.mesNormalTextGood && !x.mesNormalTextExellent && !x.mesBonusTextPerfect &&
                x.scoreBonusRoadRun == 0;
       }},
      {"buy flags", [](Modules& x) { x.useSkisAfterBuy = x.reloadItemBuy = true; },
       [](const Modules& x) { return !x.useSkisAfterBuy && !x.reloadItemBuy; }},
      {"tokens", [](Modules& x) { x.nextPageOpenBox = x.nextPageScratchCard = "ShowWheelSpin"; },
       [](const Modules& x) { return x.nextPageOpenBox.empty() && x.nextPageScratchCard.empty(); }},
      {"winRunning", [](Modules& x) { x.winRunning = 3; },
       [](const Modules& x) { return x.winRunning == 0; }},
      {"modes", [](Modules& x) { x.playDogecoinMode = x.lockControll = x.useTakeBag = true; },
       [](const Modules& x) { return !x.playDogecoinMode && !x.lockControll && !x.useTakeBag; }},
      // What a run reset must keep.
      {"autoTapPlay kept", [](Modules& x) { x.autoTapPlay = true; },
       [](const Modules& x) { return x.autoTapPlay; }},
      {"advert pacing kept", [](Modules& x) { x.runTimeShowInterstitial = 1; },
       [](const Modules& x) { return x.runTimeShowInterstitial == 1; }},
      {"totals kept",
       [](Modules& x) {
         x.totalCoin = 77;
         x.totalScore = 500;
       },
       [](const Modules& x) { return x.totalCoin == 77 && x.totalScore == 500; }},
      {"wheel token kept", [](Modules& x) { x.nextPageWheelSpin = "MenuGame"; },
       [](const Modules& x) { return x.nextPageWheelSpin == "MenuGame"; }},
  };
  for (const Field& f : fields) f.spoil(m);
  m.ResetGame();
  for (const Field& f : fields) EXPECT_TRUE(f.reset(m)) << f.name;

  // With the guide at YES the same call took stepGuide from 3 to 0, so the guide setting alone
  // decides whether the step is put back.
  m.gameGuide = "NO";
  m.stepGuide = 3;
  m.ResetGame();
  EXPECT_EQ(m.stepGuide, 3) << "after the tutorial the step stays";
}

// A continue resumes the same run, so unlike ResetGame it leaves score, coins and speed alone. It
// ends the power-ups, sets the chaser to distance 2 and counts itself in timeSaveMe, which goes
// from 1 to 2.
TEST(LifecycleTest, AContinueKeepsTheRunsScoreAndEndsItsPowerUps) {
  Modules m;
  m.statusGame = StatusGame::over;
  m.scorePlayer = 300;
  m.coinPlayer = 12;
  m.speedGame = 1.2f;
  m.useMagnet = m.useBoat = true;
  m.useTakeBag = m.lockControll = true;
  m.timeSaveMe = 1;
  m.runGameOverEffect = true;
  m.RebornGame();
  EXPECT_EQ(m.statusGame, StatusGame::play);
  EXPECT_EQ(m.scorePlayer, 300);
  EXPECT_EQ(m.coinPlayer, 12);
  EXPECT_EQ(m.speedGame, 1.2f);
  EXPECT_FALSE(m.useMagnet || m.useBoat);
  EXPECT_TRUE(m.useTakeBag && m.lockControll) << "the bag and the lock are not the continue's";
  EXPECT_EQ(m.distanceEnemy(), 2);
  EXPECT_EQ(m.timeSaveMe, 2);
  EXPECT_FALSE(m.runGameOverEffect);
}

TEST(LifecycleTest, AWinningRunShowsTheResultBoxWhoseButtonsEndTheRunEitherWay) {
  // Each button gets a fresh game, since pressing one closes the box and ends the run. The trace
  // names the button in a failure message.
  for (const bool okay : {true, false}) {
    SCOPED_TRACE(okay ? "okay" : "close");
    Lifecycle t;
    ASSERT_TRUE(t.UntilMenu());
    // Marks the first-play bonus as already paid; otherwise EndOfRunDecision would open that
    // dialog instead of the result box.
    t.m.bonusFirst = 1;
    t.TapToPlay();
    ASSERT_TRUE(t.UntilPlay());
    t.m.coinPlayer = 40;
    t.m.winRunning = 3;
    t.m.statusGame = StatusGame::over;
    // Taken before the decision, so the final check measures only what the run's end adds.
    const int coins = t.m.totalCoin;
    t.page().EndOfRunDecision();
    ASSERT_TRUE(t.m.resultOnlineBox->activeSelf()) << "the run beat a board entry";
    EXPECT_FALSE(t.page().containUIPlay->activeSelf());
    EXPECT_TRUE(t.m.parentResultOnline->activeInHierarchy());
    auto* back = Modules::SearchByName(t.m.parentResultOnline, "Background")->GetComponent<UiImage>();
    auto* colors = t.m.parentResultOnline->GetComponent<ColorBGWinLose>();
    // Compared with the colour held by the component itself, so changing the palette does not
    // break the test.
    EXPECT_EQ(back->color, colors->winBackground) << "in the win colours";
    EXPECT_FALSE(t.page().CheckNoMessageShow()) << "Escape belongs to the box";
    t.Press(t.m.resultOnlineBox, okay ? "ButtonOkay" : "ButtonClose");
    EXPECT_FALSE(t.m.resultOnlineBox->activeSelf());
    EXPECT_EQ(t.m.totalCoin, coins + 40) << "the run's coins are kept once";
    if (okay) {
      EXPECT_EQ(t.m.statusGame, StatusGame::menu) << "okay goes back to the menu";
      EXPECT_EQ(t.shown(), "containMainGame");
    } else {
      // The count is used up when the box closes, so it cannot bring the box back on the way to
      // the result pages.
      EXPECT_EQ(t.m.winRunning, 0);
      EXPECT_EQ(t.shown(), "containAchievement") << "close goes on to the after-run pages";
    }
  }
}

}  // namespace
}  // namespace vt
