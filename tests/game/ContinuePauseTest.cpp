// The continue offer after a crash and the pause, on the whole headless game: prices, the timeout
// counted in fixed steps, the advert's answers, the revive's clearing, the pause's frozen clock, the
// countdown, Home and a lost focus.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/platform/Adverts.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/ScriptedAdProvider.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/core/GameLayers.h"
#include "game/run/MessageBuyKeys.h"
#include "game/run/MessagePauseGame.h"
#include "game/run/MessageSaveMe.h"
#include "game/run/MessageTimeCount.h"
#include "game/run/PageMainGame.h"
#include "game/run/Reborn.h"
#include "game/runner/HeroController.h"
#include "game/track/BarrierInformation.h"
#include "game/track/ItemInformation.h"
#include "tests/game/TrackGame.h"
#include "tests/platform/ScratchDir.h"

namespace vt {
namespace {

using test::TrackGame;

// An advert provider the test answers by hand, whenever it likes.
class HandAdProvider : public AdProvider {
 public:
  bool ShowInterstitial() override { return false; }
  // Only remembers the request and where to report it, so the advert stays unanswered until the
  // test calls Answer.
  void ShowRewardedVideo(uint32_t request, AdReports& reports) override {
    last = request;
    to = &reports;
  }
  // Needs an earlier ShowRewardedVideo, since the report target is null until then. It can be
  // called late or repeatedly, always for the last request.
  void Answer(AdResult r) { to->Report(last, r); }
  uint32_t last = 0;
  AdReports* to = nullptr;
};

struct InRun {
  TrackGame g;
  Modules& m = g.session.modules;
  // Borrowed from the provider that ads owns; null when a scripted provider is used.
  HandAdProvider* hand = nullptr;
  std::unique_ptr<Adverts> ads;

  // An advert answer of the scripted provider, or none for one answered by hand.
  explicit InRun(std::optional<ScriptedAdProvider::Answer> answer = ScriptedAdProvider::Answer::watched,
                 std::string_view keys = "")
      : g(1, keys, Scoring()) {
    std::unique_ptr<AdProvider> provider;
    if (answer) {
      provider = std::make_unique<ScriptedAdProvider>(*answer);
    } else {
      auto h = std::make_unique<HandAdProvider>();
      // The plain pointer is taken before ownership moves on, as h is empty afterwards.
      hand = h.get();
      provider = std::move(h);
    }
    ads = std::make_unique<Adverts>(g.world, std::move(provider));
    m.bonusFirst = 1;  // the run ends in game over, not in the first-play bonus
    // A constructor cannot use ASSERT, which returns from the function, so a run that fails to
    // start is reported here and the test still goes on.
    EXPECT_TRUE(Until([&] { return m.statusGame == StatusGame::play; }, 1200));
    // Scripted input counts from the start of play, so after this wait an event at play+10 has
    // already happened, while one at play+60 is still about 30 frames away.
    Frames(30);
  }
  ~InRun() { ads.reset(); }  // before the World
  // Past the tutorial, so the run scores.
  static GameStart Scoring() {
    GameStart s = TrackGame::PressPlay();
    s.tutorial = GameStart::Tutorial::no;
    return s;
  }

  bool Until(const std::function<bool()>& done, int limit = 900) {
    // The condition is tested before each frame and once more after the last. If it already holds
    // no frame runs, and a limit of 10 means at most 10 frames.
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      g.Frame();
    }
    return done();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) g.Frame();
  }
  MessageSaveMe& offer() { return *m.mesSaveMeBox->GetComponent<MessageSaveMe>(); }
  PageMainGame& page() { return *m.pageMainGame; }
  MessagePauseGame& pause() { return *page().pauseGame; }
  HeroController& hero() { return *m.mainCharacter->GetComponent<HeroController>(); }
  // A crash as the collisions hand it over: the run is over and the offer opens.
  void Crash() {
    // Nothing is actually hit: the status is set and the offer opened through the session, as a
    // collision would do, while the runner keeps the state it had.
    m.statusGame = StatusGame::over;
    ASSERT_EQ(g.session.continueOffer.get(), &offer()) << "the dialog answers the crash's face";
    g.session.continueOffer->StartShowMessage();
    g.Frame();
  }
  void Press(GameObject* root, std::string_view name) {
    GameObject* o = Modules::SearchByName(root, name);
    ASSERT_NE(o, nullptr) << name;
    // Clicks the component directly, so neither the pointer's position nor anything lying over the
    // button matters.
    o->GetComponent<UiButton>()->Click();
  }
};

TEST(ContinueOfferTest, PricesDoubleWithEachContinueAndStartAgainAtOneAfterTheRunReset) {
  InRun r;
  // More than the four continues cost together: 1 + 2 + 4 + 8 = 15, which leaves 85.
  r.m.totalKey = 100;
  int keys = 100;
  for (int price : {1, 2, 4, 8}) {
    r.Crash();
    EXPECT_EQ(r.offer().textKey->text, std::to_string(price));
    EXPECT_EQ(r.offer().totalTextKey->text, std::to_string(keys));
    r.Press(r.m.mesSaveMeBox, "ButtonSaveMe");
    keys -= price;
    EXPECT_EQ(r.m.totalKey, keys) << "price " << price;
    EXPECT_EQ(r.m.statusGame, StatusGame::play);
    // No frame has run since the press, so the stored time must equal the clock exactly.
    EXPECT_FLOAT_EQ(r.m.timeSaveMeLatest, float(r.g.world.clock().time)) << "a key continue opens the grace";
    // The next crash reopens the same dialog, so this one has to finish closing first.
    r.Frames(30);
    EXPECT_FALSE(r.offer().Showing()) << "the dialog closed after its animation";
  }
  // The price is 2 to the power of the continues already made, so a fifth would cost 16; the reset
  // brings the count back to 0 and the price to 1.
  EXPECT_EQ(r.m.timeSaveMe, 4);
  r.page().ResetGame();
  EXPECT_EQ(Reborn::Price(r.m.timeSaveMe), 1);
}

TEST(ContinueOfferTest, TooFewKeysLeaveTheOfferCountingAndTheTimeoutEndsTheRunOnStep150) {
  InRun r;
  r.m.totalKey = 0;
  r.Crash();
  // Crash has already run a frame, so the steps the offer has counted are taken off to find the
  // step it opened on. If the clock stands at 1000 with 1 counted, it opened at 999 and must end
  // at 1149.
  const int64_t opened = r.g.world.clock().fixedStepCount - r.offer().tunTime;
  const Color calm = r.offer().textCooldown->color;
  EXPECT_EQ(r.offer().textCooldown->text, "3");
  r.Press(r.m.mesSaveMeBox, "ButtonSaveMe");
  EXPECT_TRUE(r.offer().mesShow) << "no message, and the offer goes on";
  EXPECT_EQ(r.m.totalKey, 0);
  // 150 fixed steps are shown as 3 seconds, which makes 50 steps a second.
  EXPECT_EQ(r.offer().totalTime, 150);
  ASSERT_TRUE(r.Until([&] { return r.offer().textCooldown->text == "2"; }, 90));
  EXPECT_NE(r.offer().textCooldown->color, calm) << "below 6 s the seconds turn to the warning colour";
  // With 50 steps to 60 frames, no more than one step falls in a frame, so looking after each
  // frame is fine enough to catch the exact step.
  ASSERT_TRUE(r.Until([&] { return !r.offer().open(); }, 400));
  EXPECT_EQ(r.g.world.clock().fixedStepCount - opened, 150);
  EXPECT_EQ(r.g.session.runsEnded, 1);
  EXPECT_FALSE(r.m.mesSaveMeBox->activeSelf()) << "hidden at once";
  EXPECT_EQ(r.m.timeSaveMe, 0);
}

TEST(ContinueOfferTest, OneContinuePerOfferHoweverItIsAskedFor) {
  // A second tap while the dialog closes.
  {
    InRun r;
    // The first continue costs 1 and leaves 9. A second one would cost 2 and leave 7, so the total
    // shows whether the later taps were paid for.
    r.m.totalKey = 10;
    r.Crash();
    r.Frames(20);  // fully open, so its closing takes a while
    r.Press(r.m.mesSaveMeBox, "ButtonSaveMe");
    r.g.Frame();
    ASSERT_TRUE(r.m.mesSaveMeBox->activeSelf()) << "still closing";
    r.Press(r.m.mesSaveMeBox, "ButtonSaveMe");
    r.Press(r.m.mesSaveMeBox, "Shade");
    r.Frames(60);
    EXPECT_EQ(r.m.totalKey, 9);
    EXPECT_EQ(r.m.timeSaveMe, 1);
    EXPECT_EQ(r.g.session.runsEnded, 0) << "a tap outside a closing offer ends nothing";
  }
  // Keys paid while a watched advert's revive is on its way.
  {
    InRun r(ScriptedAdProvider::Answer::twice);
    r.m.totalKey = 10;
    r.Crash();
    r.Press(r.m.mesSaveMeBox, "ButtonFree");
    // The press below must fall between the advert's report and its delayed revive, or the two
    // ways to continue would not overlap.
    r.Frames(2);  // reported, the revive half a second away
    r.Press(r.m.mesSaveMeBox, "ButtonSaveMe");
    // Two seconds, well past the delayed revive, which must find the run already going and add no
    // second continue.
    r.Frames(120);
    EXPECT_EQ(r.m.totalKey, 9);
    EXPECT_EQ(r.m.timeSaveMe, 1);
    EXPECT_EQ(r.m.statusGame, StatusGame::play);
  }
}

TEST(ContinueOfferTest, TheAdvertsAnswers) {
  using A = ScriptedAdProvider::Answer;
  // 200 frames are 3.3 seconds, just over the 3 second offer. The 34 seconds for an advert that
  // never answers hold the 30 second wait, the rest of the offer and some margin.
  struct Case {
    A answer;
    bool revived;
    int framesToEnd;  // frames after the advert button within which the run must have ended, if it ends
  } cases[] = {
      {A::watched, true, 0},   {A::twice, true, 0},        {A::skipped, false, 200},
      {A::nofill, false, 200}, {A::never, false, 60 * 34},  // given up after 30 s, then the rest of the offer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.answer));
    InRun r(c.answer);
    r.m.totalKey = 5;
    r.Crash();
    r.Frames(30);
    const int32_t stepsGone = r.offer().tunTime;
    // Kept to show the difference from a key continue, which sets this time to the moment of the
    // press.
    const float grace = r.m.timeSaveMeLatest;
    r.Press(r.m.mesSaveMeBox, "ButtonFree");
    EXPECT_FALSE(r.offer().mesShow) << "the bar stops for the advert";
    r.Press(r.m.mesSaveMeBox, "Shade");
    EXPECT_TRUE(r.offer().open()) << "outside taps wait for the advert";
    if (c.revived) {
      // A second and a half, as the revive comes only half a second after the report.
      r.Frames(90);
      EXPECT_EQ(r.m.statusGame, StatusGame::play);
      EXPECT_EQ(r.m.timeSaveMe, 1) << "an advert continue still doubles the next price";
      EXPECT_EQ(r.m.totalKey, 5);
      EXPECT_EQ(r.m.timeSaveMeLatest, grace) << "and opens no crash grace";
      continue;
    }
    // Three frames add only a few steps to the roughly 25 already gone. A countdown begun again
    // from 0 would fall below stepsGone, and one that ran on too far would pass the upper bound.
    r.Frames(3);
    if (c.answer != A::never) {
      EXPECT_TRUE(r.offer().mesShow) << "the countdown resumes";
      EXPECT_GE(r.offer().tunTime, stepsGone) << "from where it stopped";
      EXPECT_LT(r.offer().tunTime, stepsGone + 10);
    }
    ASSERT_TRUE(r.Until([&] { return !r.offer().open(); }, c.framesToEnd));
    EXPECT_EQ(r.g.session.runsEnded, 1);
    EXPECT_EQ(r.m.timeSaveMe, 0);
  }
}

TEST(ContinueOfferTest, AWatchedReportAfterTheOfferEndedPaysNothing) {
  // Without a scripted answer the provider is the one answered by hand, so the report can be held
  // back until the offer is over.
  InRun r(std::nullopt);
  r.Crash();
  r.Press(r.m.mesSaveMeBox, "ButtonFree");
  r.g.Frame();
  // A tap on the shade is ignored while an advert is out, but this call with false ends the offer
  // at once.
  r.offer().PanelOutsideClick(false);  // a control that gives up the offer
  EXPECT_EQ(r.g.session.runsEnded, 1);
  r.hand->Answer(AdResult::watched);
  // Twice the usual half second delay, so a revive that was only postponed would show as well.
  r.Frames(60);
  EXPECT_EQ(r.m.timeSaveMe, 0);
  EXPECT_NE(r.m.statusGame, StatusGame::play);
}

TEST(ContinueOfferTest, TheReviveClearsWithinARadiusThatGrowsWithTheSpeedAndKeepsMarkers) {
  // What stands ahead, and whether its description lets a revive clear it.
  enum Kind { marker, coin, obstacle, keeper };
  struct Thing {
    float z;
    Kind kind;
  };
  const Thing things[] = {{10, marker}, {60, coin},     {70, obstacle},
                          {75, keeper}, {90, obstacle}, {120, obstacle}};
  // The expected results bracket the radius. At speed 0.75 the obstacle at 70 goes and the one at
  // 90 stays; at speed 1 the one at 90 goes and the one at 120 stays. The keeper at 75 is then
  // clearly within reach and survives only by its flag.
  struct Case {
    float speedGame;
    std::vector<bool> gone;  // by the things above
  } cases[] = {{0.75f, {false, true, true, false, false, false}},
               {1.0f, {false, true, true, false, true, false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speedGame);
    InRun r;
    r.m.totalKey = 5;
    Vec3 at = r.m.mainCharacter->transform().position();
    std::vector<GameObject*> made;
    for (const Thing& t : things) {
      GameObject* o = r.g.world.CreateObject("Thing");
      const bool item = t.kind == marker || t.kind == coin;
      // Layer and component have to agree: items carry ItemInformation, and obstacles carry
      // BarrierInformation.
      o->setLayer(item ? GameLayers::kItem : GameLayers::kBarrier);
      o->transform().setPosition({at.x, at.y, at.z + t.z});
      o->AddComponent<BoxCollider>();
      if (item) {
        o->AddComponent<ItemInformation>()->typeItem =
            t.kind == marker ? TypeItems::nextGate : TypeItems::coin;
      } else {
        o->AddComponent<BarrierInformation>()->neverDestroy = t.kind == keeper;
      }
      made.push_back(o);
    }
    // Gives the new colliders a frame to enter the world before the revive looks for them.
    r.g.Frame();
    r.m.speedGame = c.speedGame;
    r.Crash();
    r.Press(r.m.mesSaveMeBox, "ButtonSaveMe");
    // The clearing happens within the press itself. Cleared things are switched off rather than
    // destroyed, so the pointers in made can still be read.
    for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(!made[i]->activeSelf(), c.gone[i]) << things[i].z;
  }
}

TEST(ContinueOfferTest, ABoardsSweepClearsOnlyWhatCanFellTheRunner) {
  InRun r;
  ASSERT_NE(r.g.session.hazards.get(), nullptr) << "the track answers the sweep";
  Vec3 at = r.m.mainCharacter->transform().position();
  struct Thing {
    float z;
    bool item;
    TypeItems kind;     // for an item
    bool neverDestroy;  // for an obstacle
    bool gone;
  };
  // Unlike a revive, the sweep leaves coins alone. Within 60 units only the plain obstacle at 20
  // and the TNT at 30 go; the obstacle at 90 is out of reach. The kind given for obstacles is not
  // used.
  const Thing things[] = {
      {20, false, TypeItems::coin, false, true},     {25, false, TypeItems::coin, true, false},
      {30, true, TypeItems::boomTNT, false, true},   {35, true, TypeItems::coin, false, false},
      {40, true, TypeItems::nextGate, false, false}, {90, false, TypeItems::coin, false, false}};
  std::vector<GameObject*> made;
  for (const Thing& t : things) {
    GameObject* o = r.g.world.CreateObject("Thing");
    o->setLayer(t.item ? GameLayers::kItem : GameLayers::kBarrier);
    o->transform().setPosition({at.x, at.y, at.z + t.z});
    o->AddComponent<BoxCollider>();
    if (t.item)
      o->AddComponent<ItemInformation>()->typeItem = t.kind;
    else
      o->AddComponent<BarrierInformation>()->neverDestroy = t.neverDestroy;
    made.push_back(o);
  }
  r.g.Frame();
  // The position is read again because a frame has run since the things were placed.
  r.g.session.hazards->SweepHazards(r.m.mainCharacter->transform().position(), 60);
  for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(!made[i]->activeSelf(), things[i].gone) << things[i].z;
}

TEST(ContinueOfferTest, TheRunnerGoesOnFromTheCrashOnItsLane) {
  InRun r(ScriptedAdProvider::Answer::watched, "play+10:right");
  // The swipe at play+10 came during the constructor's wait; these frames let the lane change
  // finish, so the runner stands at x = 5 in lane 1.
  r.Frames(30);
  ASSERT_EQ(r.hero().numberLaneNew, 1);
  r.Crash();
  r.Press(r.m.mesSaveMeBox, "ButtonSaveMe");
  // Checked before another frame runs: the revive itself must keep the lane, not put the runner
  // back in lane 0 and let it drift over.
  EXPECT_EQ(r.hero().numberLaneNew, 1);
  EXPECT_FLOAT_EQ(r.m.mainCharacter->transform().position().x, 5);
  EXPECT_EQ(r.hero().statusHero, StatusHero::run);
  EXPECT_EQ(r.m.distanceEnemy(), 2);
}

TEST(ContinueOfferTest, TheKeyDialogRevivesOrEndsTheRunAndIsAnOpenDialog) {
  // The key count doubles as the expected number of continues: 1 key gives one continue and no
  // ended run, 0 keys give none and one ended run.
  for (int keys : {1, 0}) {
    SCOPED_TRACE(keys);
    InRun r;
    r.m.totalKey = keys;
    r.Crash();
    // The key dialog is a sibling of the offer, so the search starts from their common parent.
    MessageBuyKeys& buy =
        *Modules::SearchByName(r.m.mesSaveMeBox->parent(), "mesBuyKeys")->GetComponent<MessageBuyKeys>();
    buy.StartShowMessage();
    EXPECT_FALSE(r.page().CheckNoMessageShow());
    EXPECT_EQ(buy.textNeedKeys->text, "Keys needed: 1");
    buy.ButtonApply();
    // With one key the first answer has spent it, so a second answer taken seriously could end the
    // run that was just revived.
    buy.ButtonApply();  // the closing dialog answers once
    r.Frames(200);      // past the offer's own timeout
    EXPECT_EQ(r.m.timeSaveMe, keys);
    EXPECT_EQ(r.g.session.runsEnded, 1 - keys);
    EXPECT_EQ(r.m.totalKey, 0);
    EXPECT_FALSE(buy.gameObject().activeSelf());
  }
  InRun r;
  for (GameObject* d : {r.m.mesSaveMeFullBox, r.m.mesNotEnoughKey}) {
    d->SetActive(true);
    EXPECT_FALSE(r.page().CheckNoMessageShow()) << d->name();
    // Closed again before the next one opens, so each dialog has to block the page by itself.
    d->SetActive(false);
  }
}

// ---------------------------------------------------------------------------------------------
// The pause

struct Snapshot {
  float score;
  int coins;
  Vec3 runner;
  double time;
  float speed;
  // Compares every field exactly, floats included, so even the smallest drift during a pause
  // counts as a change.
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(InRun& r) {
  return {r.m.scorePlayer, r.m.coinPlayer, r.m.mainCharacter->transform().position(), r.g.world.clock().time,
          r.m.speedGame};
}

TEST(PauseTest, TenSecondsOfPauseChangeNothingAndEscapeTwiceGivesOneCountdown) {
  InRun r(ScriptedAdProvider::Answer::watched, "play+60:escape,play+660:escape,play+700:escape");
  ASSERT_TRUE(r.Until([&] { return r.pause().Paused(); }, 120));
  const Snapshot before = Take(r);
  EXPECT_EQ(r.m.statusGame, StatusGame::play) << "the pause changes only the clock";
  // Ten seconds bring the game to about the scripted Escape at play+660, so the wait for the
  // countdown below needs only a few frames.
  r.Frames(600);
  EXPECT_EQ(Take(r), before);
  // Resumed at play+660; Escape again at play+700 and the pause button during the countdown.
  ASSERT_TRUE(r.Until([&] { return r.page().pauseGame->countTimeResume->Counting(); }, 10));
  // Frames are counted because they go on while the game's own time stands still.
  const int64_t resumedAt = r.g.world.clock().frameCount;
  // Passes play+700, so the second Escape has already been handled when the pause button is
  // clicked.
  r.Frames(45);
  r.page().ButtonPauseGameClick();
  EXPECT_FALSE(r.pause().gameObject().activeSelf());
  ASSERT_TRUE(r.Until([&] { return r.g.world.clock().timeScale == 1; }, 400));
  // Three seconds at 60 frames each. A countdown begun again by the Escape about 40 frames in
  // would have ended at around 220.
  EXPECT_EQ(r.g.world.clock().frameCount - resumedAt, 180) << "3, 2, 1 on real time, once";
  EXPECT_EQ(Take(r), before);
  r.Frames(60);
  EXPECT_GT(r.m.scorePlayer, before.score) << "the run goes on";
  EXPECT_FALSE(r.pause().Paused());
}

TEST(PauseTest, PressesDuringThePauseStillCountButNeverMoveTheRunner) {
  InRun r(ScriptedAdProvider::Answer::watched,
          "play+60:escape,play+70:press 240 500,play+71:move 350 500,play+72:release 350 500");
  // Runs well past the release at play+72. The pointer has then been dragged 110 pixels sideways
  // while the game was paused.
  r.Frames(80);
  EXPECT_EQ(r.page().pressDown, 1) << "the press counted";
  EXPECT_EQ(r.hero().numberLaneNew, 0) << "the drag changed no lane";
}

TEST(PauseTest, HomeKeepsTheBestScoreAndCoinsAndShowsNoAfterRunPage) {
  // Locals are destroyed in reverse order: the game goes first, then the preferences, then the
  // folder that holds their database.
  ScratchDir dir;
  Preferences prefs;
  InRun r(ScriptedAdProvider::Answer::watched, "play+60:escape");
  ASSERT_TRUE(prefs.Open(dir / "prefs.db"));
  r.g.world.services().Set<Preferences>(&prefs);
  r.m.codeSkisTrying = "007";
  r.Frames(40);
  ASSERT_TRUE(r.pause().Paused());
  // Set while paused, so the run cannot add to either number before Home saves them.
  r.m.scorePlayer = 5000;
  r.m.coinPlayer = 42;
  // The coins owned before Home, to which the run's 42 must be added rather than replace them.
  const int coins = r.m.totalCoin;
  r.Press(&r.pause().gameObject(), "ButtonHome");
  // Leaving for the menu needs no countdown: the clock runs again as soon as the button is
  // pressed.
  EXPECT_EQ(r.g.world.clock().timeScale, 1);
  EXPECT_EQ(r.m.totalScore, 5000);
  EXPECT_EQ(r.m.totalCoin, coins + 42);
  EXPECT_EQ(prefs.GetString("SaveScore"), "5000");
  EXPECT_EQ(prefs.GetString("SaveCoin"), std::to_string(coins + 42));
  EXPECT_EQ(r.m.statusGame, StatusGame::menu);
  EXPECT_EQ(std::string(r.page().ShownPage()), "containMainGame");
  EXPECT_EQ(r.g.session.runsEnded, 0) << "no game over";
  EXPECT_EQ(r.m.codeSkisTrying, "007") << "the run's trial stays";
  EXPECT_NE(std::find(r.m.listSkisTrial.begin(), r.m.listSkisTrial.end(), "007"), r.m.listSkisTrial.end());
  r.g.world.services().Set<Preferences>(nullptr);
}

TEST(PauseTest, ALostFocusPausesAndNeverResumesByItself) {
  InRun r(ScriptedAdProvider::Answer::watched, "play+60:focus-lost,play+300:escape,play+360:focus-lost");
  ASSERT_TRUE(r.Until([&] { return r.pause().Paused(); }, 120));
  EXPECT_TRUE(r.pause().gameObject().activeSelf());
  // Escape at play+300 starts the countdown; the focus goes again at play+360, in the middle of it.
  ASSERT_TRUE(r.Until([&] { return r.page().pauseGame->countTimeResume->Counting(); }, 400));
  // The countdown began at about play+300 and lost the focus 60 frames later. At play+420 its 180
  // frames would not be over yet, so it can have stopped only by being broken off.
  r.Frames(120);
  EXPECT_FALSE(r.page().pauseGame->countTimeResume->Counting());
  EXPECT_TRUE(r.pause().gameObject().activeSelf()) << "back to the dialog";
  // Much longer than a whole countdown, so one still running unseen would have set the clock going
  // by now.
  r.Frames(600);
  EXPECT_EQ(r.g.world.clock().timeScale, 0);
}

}  // namespace
}  // namespace vt
