/*
 * Drives the task record, the task catalogue, bonus rewards and the daily goals through their
 * public calls and checks the counters, pages, stock and stored values that result. The fixture
 * tests build a launch of the game on a scratch directory, report events or change fields
 * directly, then read the session's task and module state. Tests of persistence destroy one launch
 * and start a second on the same directory, so what the second sees came from storage. Catalogue
 * and record parsing are tested without a launch, from the content file or from short texts in
 * tables.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/World.h"
#include "game/core/GameSession.h"
#include "game/tasks/BonusReward.h"
#include "game/tasks/DailyGoals.h"
#include "game/tasks/TaskData.h"
#include "tests/platform/ScratchDir.h"

namespace vt {
namespace {

namespace fs = std::filesystem;
// Points at the real content file below the build-time VT_CONTENT_DIR, so an edit to the catalogue
// can fail the tests below, which name task ids and rely on their targets.
const fs::path kCatalogue = fs::path(VT_CONTENT_DIR) / "tasks" / "catalogue.json";

// One start of the game on a data dir with the shipped catalogue and the record loaded.
struct Launch {
  // The services and the catalogue are in place before LoadDataSave runs, so the record is loaded
  // into a session that already knows its tasks. The pinned date is the same day as the 20261224
  // in the daily records further down, which keeps those tests independent of the real clock.
  explicit Launch(const fs::path& dir) {
    EXPECT_TRUE(prefs.Open(dir / Preferences::kFileName));
    device.Open(dir, 9);
    device.PinDate("2026-12-24T10:00:00");
    world.services().Set<Preferences>(&prefs);
    world.services().Set<Device>(&device);
    session.AttachTo(world);
    std::vector<ContentError> errors;
    EXPECT_TRUE(tasks().LoadCatalogue(kCatalogue, errors));
    for (const ContentError& e : errors) ADD_FAILURE() << e.Line();
    session.LoadDataSave();
  }
  TaskData& tasks() { return session.tasks; }
  Modules& m() { return session.modules; }

  // Members are destroyed in reverse order, so world goes first, while the preferences and device
  // it was given pointers to still exist. Keep world last.
  Preferences prefs;
  Device device;
  GameSession session;
  World world;
};

// The pop-up's side: whether the run shows, and what it was asked to show.
struct Announcer final : TaskAnnouncer {
  // Both flags start false, so a newly registered announcer reports that neither the run nor the
  // main game is showing.
  bool inRun = false, mainGame = false;
  std::vector<int> shown;
  bool InRunShowing() const override { return inRun; }
  bool MainGameShowing() const override { return mainGame; }
  void ShowMessageTask(int id) override { shown.push_back(id); }
};

// GoogleTest builds a new fixture for each test, so tests do not share a directory, while two
// launches inside one test do.
class TaskDataTest : public testing::Test {
 protected:
  // Returned by pointer so that a test can end a launch with reset() before it opens the same
  // directory again.
  std::unique_ptr<Launch> Start() { return std::make_unique<Launch>(dir.path()); }
  // Completes every open task of the current page but `keep` (-1 for none) through the record.
  static void FinishPage(TaskData& t, int keep = -1) {
    // A task id is page * 10 + slot, and pageTask is read again for each slot. Completing the last
    // open task turns the page, so slot 9 should still be open at the call; otherwise the
    // remaining slots would be completed on the next page.
    for (int slot = 0; slot < TaskData::kPageSize; ++slot)
      if (slot != keep && !t.listTask[size_t(slot)])
        t.UpdateTaskDone(t.pageTask * TaskData::kPageSize + slot);
  }
  ScratchDir dir;
};

TEST(TaskCatalogue, TheShippedListHasEveryTaskAndEveryEvent) {
  TaskCatalogue c;
  std::vector<ContentError> errors;
  ASSERT_TRUE(c.Load(kCatalogue, errors));
  // A set drops repeated events, so its size matches the event count only if no event is left
  // without a task.
  std::set<int> counted;
  for (int id = 0; id < TaskCatalogue::kTasks; ++id) {
    EXPECT_GE(c.task(id).target, 1) << id;
    EXPECT_FALSE(c.task(id).text.empty()) << id;
    counted.insert(int(c.task(id).event));
  }
  EXPECT_EQ(int(counted.size()), kTaskEventCount) << "every event has a task";
  // The per-run tasks by page, as the run reset restarts them.
  const std::vector<std::vector<int>> perRun = {{1, 7, 8},
                                                {12, 16, 18, 19},
                                                {25, 26, 27},
                                                {},
                                                {42, 43, 44, 45, 49},
                                                {50, 52, 55},
                                                {65},
                                                {74, 76, 78},
                                                {85},
                                                {99},
                                                {107, 109},
                                                {119},
                                                {120, 122, 123, 125},
                                                {130, 136},
                                                {140, 148, 149},
                                                {151, 152, 155, 157}};
  for (int page = 0; page < TaskCatalogue::kPages; ++page) {
    std::vector<int> got;
    for (int slot = 0; slot < 10; ++slot)
      if (c.task(page * 10 + slot).perRun) got.push_back(page * 10 + slot);
    // Compares the whole row, so a task wrongly marked per-run fails just as a missing one does.
    EXPECT_EQ(got, perRun[size_t(page)]) << "page " << page;
  }
  EXPECT_TRUE(c.task(95).stored && c.task(114).stored);
  EXPECT_FALSE(c.task(32).perRun) << "task 32 counts across runs whatever its text says";
}

// Each text must be refused, leave the catalogue unloaded and produce the expected words.
TEST(TaskCatalogue, ABrokenListIsRefusedWithAClearLine) {
  struct Case {
    const char* name;
    const char* text;
    const char* expect;
  };
  const Case cases[] = {
      {"not json", "{", "catalogue"},
      {"no lists", "{}", "needs an \"events\" list"},
      {"unknown event", R"({"events":[{"name":"flying","mode":"add"}],"tasks":[]})",
       "not an event of the game"},
      {"bad mode", R"({"events":[{"name":"coins","mode":"sometimes"}],"tasks":[]})", "must be \"add\""},
      {"too few tasks", R"({"events":[],"tasks":[{"id":0,"text":"a","event":"coins","target":1}]})",
       "exactly 160 tasks"},
      {"zero target", R"({"events":[],"tasks":[{"id":3,"text":"a","event":"coins","target":0}]})",
       "from 1 up"},
      {"id out of range", R"({"events":[],"tasks":[{"id":160,"text":"a","event":"coins","target":1}]})",
       "from 0 to 159"},
  };
  for (const Case& c : cases) {
    TaskCatalogue cat;
    std::vector<ContentError> errors;
    EXPECT_FALSE(cat.Parse(c.text, "catalogue.json", errors)) << c.name;
    EXPECT_FALSE(cat.loaded()) << c.name;
    bool found = false;
    // Searches all the lines because one text can break several rules: the zero target entry, for
    // example, also has far fewer than 160 tasks.
    for (const ContentError& e : errors) found |= e.Line().find(c.expect) != std::string::npos;
    EXPECT_TRUE(found) << c.name << ": " << (errors.empty() ? "no error" : errors.front().Line());
  }
}

TEST_F(TaskDataTest, EventsMoveOnlyTheCurrentPageAndCoinLossStopsAtZero) {
  auto a = Start();
  TaskData& t = a->tasks();
  t.Report(TaskEvent::jumps, 5);  // task 3 (page 0); jumps of later pages stay untouched
  EXPECT_FLOAT_EQ(t.countVar[3], 5);
  EXPECT_FLOAT_EQ(t.countVar[19], 0) << "task of another page";
  EXPECT_FLOAT_EQ(t.countVar[91], 0);
  t.HandleTask(19, 40, 30, 0);
  EXPECT_FLOAT_EQ(t.countVar[19], 0) << "a direct move on another page changes nothing";

  t.Report(TaskEvent::coins, 30);
  // 30 - 37 would give -7; the counter stops at 0.
  t.ReportCoinLoss(37, false);
  EXPECT_FLOAT_EQ(t.countVar[0], 0) << "never below zero";
  t.Report(TaskEvent::coins, 100);
  EXPECT_EQ(t.listTask[0], 1);
  t.ReportCoinLoss(50, false);
  EXPECT_FLOAT_EQ(t.countVar[0], 100) << "a done task does not move";

  // Implied events: a roll on a ground train is also a roll on any train.
  t.pageTask = 6;
  // Task 69 is slot 9 of page 6, so the page is moved first; the event reported is the narrower
  // one and the counter read belongs to the wider one.
  t.Report(TaskEvent::rollsOnGroundTrain, 1);
  EXPECT_FLOAT_EQ(t.countVar[69], 1);
}

TEST_F(TaskDataTest, StreakAndEarlyCatchTasksCompareTheirValue) {
  auto a = Start();
  TaskData& t = a->tasks();
  t.pageTask = 1;
  // Each tick adds half a second: 11 ticks make 5.5 s, just short of the 6 s that 12 ticks reach.
  for (int i = 0; i < 11; ++i) t.TickHalfSecond();
  EXPECT_EQ(t.listTask[1], 0) << "5.5 s in one lane";
  t.StayReset();
  for (int i = 0; i < 12; ++i) t.TickHalfSecond();
  EXPECT_EQ(t.listTask[1], 1) << "task 11: 6 s in one lane";
  t.pageTask = 2;
  // Assigning pageTask does not clear the done flags, so slot 1 would still be marked from page 1.
  t.listTask.fill(0);
  // This task is met by a value at or below its target, not by a sum: 10.5 misses and exactly 10
  // counts.
  t.Report(TaskEvent::caughtEarly, 10.5f);
  EXPECT_EQ(t.listTask[9], 0);
  t.Report(TaskEvent::caughtEarly, 10);
  EXPECT_EQ(t.listTask[9], 1) << "task 29: caught within 10 s";
}

TEST_F(TaskDataTest, APageDonePaysOneCardAndOpensTheNextOrRestartsTheLast) {
  auto a = Start();
  TaskData& t = a->tasks();
  Announcer shown;
  shown.mainGame = true;
  t.announcer.Register(&shown);
  FinishPage(t);
  EXPECT_EQ(t.pageTask, 1);
  EXPECT_EQ(a->m().totalScratchCard, 1);
  EXPECT_TRUE(a->m().effectBonusCard);

  t.pageTask = t.maxPage;
  t.listTask.fill(0);
  // 50 already counted plus the 70 reported next make 120, enough to finish the task.
  t.countVar[151] = 50;            // part of the way
  t.Report(TaskEvent::jumps, 70);  // task 151 done
  FinishPage(t);
  EXPECT_EQ(t.pageTask, 15) << "the last page stays";
  EXPECT_EQ(t.listTask, (std::array<int32_t, 10>{})) << "and starts again";
  EXPECT_EQ(a->m().totalScratchCard, 2);
  // If the counter had kept its 120, this single jump would finish the task again at once.
  t.Report(TaskEvent::jumps, 1);
  EXPECT_EQ(t.listTask[1], 0) << "its counters start again too: no second card for one jump";

  // Away from the main game the card is still paid and stored; only its panel waits.
  shown.mainGame = false;
  FinishPage(t);
  EXPECT_TRUE(t.newTaskPage);
  EXPECT_EQ(a->m().totalScratchCard, 3);
  // The announcer is a local declared after the launch, so it dies first; it is taken out before
  // the session could be left with a pointer to it.
  t.announcer.Clear(&shown);
  a.reset();
  auto b = Start();
  EXPECT_EQ(b->m().totalScratchCard, 3) << "owed cards survive a restart";
  EXPECT_EQ(b->tasks().pageTask, 15);
}

TEST_F(TaskDataTest, ATaskDoneAwayFromTheRunIsAnnouncedWhenTheRunShows) {
  auto a = Start();
  TaskData& t = a->tasks();
  Announcer shown;
  t.announcer.Register(&shown);
  t.Report(TaskEvent::rolls, 10);  // task 6, done in the menu
  EXPECT_TRUE(shown.shown.empty());
  // The id is kept here while the run is not showing, and -1 means nothing is owed.
  EXPECT_EQ(t.newTaskDone, 6);
  t.ShowOwedAnnouncements();
  EXPECT_TRUE(shown.shown.empty()) << "not until the run's display is up";
  shown.inRun = true;
  t.ShowOwedAnnouncements();
  EXPECT_EQ(shown.shown, std::vector<int>{6});
  EXPECT_EQ(t.newTaskDone, -1);
  t.Report(TaskEvent::jumps, 20);  // task 3, during the run
  EXPECT_EQ(shown.shown, (std::vector<int>{6, 3}));
  t.announcer.Clear(&shown);
}

TEST_F(TaskDataTest, SkipsAreForOpenTasksOfTheCurrentPageAndCostCoins) {
  auto a = Start();
  TaskData& t = a->tasks();
  // One coin below the price of 5000, which the later drop from 12000 to 7000 confirms. A refused
  // skip takes nothing.
  a->m().totalCoin = 4999;
  EXPECT_EQ(t.SkipTask(2), TaskData::Skip::notEnough);
  EXPECT_EQ(t.listTask[2], 0);
  EXPECT_EQ(a->m().totalCoin, 4999);
  a->m().totalCoin = 12000;
  EXPECT_EQ(t.SkipTask(2), TaskData::Skip::done);
  EXPECT_EQ(t.listTask[2], 1);
  EXPECT_EQ(a->m().totalCoin, 7000);
  EXPECT_FALSE(t.CanSkip(2)) << "a done task";
  // Slot 3 is still open, so the refusal comes from the shown page differing from the current one.
  t.pageTaskShow = 1;
  EXPECT_FALSE(t.CanSkip(3)) << "another page than the current one";
  t.pageTask = t.pageTaskShow = 15;
  EXPECT_FALSE(t.CanSkip(3)) << "the last page";

  // Skipping on the page whose coin-spending task the price completes.
  t.pageTask = t.pageTaskShow = 5;
  t.listTask.fill(1);
  t.listTask[3] = t.listTask[7] = 0;  // 53 "Spend 50,000 diamonds" and one other
  // Paying 5000 lifts this counter from 49000 to 54000, past its 50000, so task 53 completes in
  // the middle of the skip of slot 7. The page must turn once, and the skip must not mark slot 7
  // of the new page.
  t.countVar[53] = 49000;
  a->m().totalCoin = 6000;
  EXPECT_EQ(t.SkipTask(7), TaskData::Skip::done);
  EXPECT_EQ(t.pageTask, 6) << "the price finished 53, the skip finished 57: one page turn";
  EXPECT_EQ(t.listTask, (std::array<int32_t, 10>{})) << "the new page is untouched";
}

TEST_F(TaskDataTest, TheRecordSurvivesARestartAndDamagedValuesAreClamped) {
  {
    auto a = Start();
    TaskData& t = a->tasks();
    t.pageTask = 9;
    t.Report(TaskEvent::challengeDone, 1);  // task 95 is stored
    t.Report(TaskEvent::challengeDone, 1);
    t.UpdateTaskDone(91);
    t.countVar[93] = 400;  // an unstored counter
  }
  {
    auto b = Start();
    TaskData& t = b->tasks();
    EXPECT_EQ(t.pageTask, 9);
    EXPECT_EQ(t.listTask[1], 1);
    EXPECT_FLOAT_EQ(t.countVar[95], 2);
    EXPECT_FLOAT_EQ(t.countVar[93], 0) << "only tasks 95 and 114 keep their counters";
    SaveLoadData& store = b->session.save().store();
    EXPECT_EQ(store.LoadData("SaveTask95", true), "2") << "written as a whole number";
    // Writes values out of range straight to the store: page 99 comes back as 15, twelve flags as
    // the ten that fit, and -8 as 0.
    store.SaveData("SaveTaskPage", "99", true);
    store.SaveData("SaveTaskList", "1;1;1;1;1;1;1;1;1;1;1;1", true);
    store.SaveData("SaveTask114", "-8", true);
  }
  auto c = Start();
  TaskData& t = c->tasks();
  EXPECT_EQ(t.pageTask, 15);
  EXPECT_EQ(t.listTask, (std::array<int32_t, 10>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_FLOAT_EQ(t.countVar[114], 0);
}

TEST_F(TaskDataTest, ARunStartClearsOnlyThePagesPerRunCounters) {
  auto a = Start();
  TaskData& t = a->tasks();
  // Tasks 1 and 3 are both on page 0, but only task 1 is per-run, so the reset clears 900 and
  // keeps 12.
  t.countVar[1] = 900;
  t.countVar[3] = 12;
  t.countTimeRun = 40;
  t.ResetOneRun();
  EXPECT_FLOAT_EQ(t.countVar[1], 0);
  EXPECT_FLOAT_EQ(t.countVar[3], 12);
  EXPECT_FLOAT_EQ(t.countTimeRun, 0);
}

TEST_F(TaskDataTest, RewardsRoundCoinsCapStockAndSaturate) {
  auto a = Start();
  Modules& m = a->m();
  struct Case {
    int amount, credited;
  };
  // Coins go to the nearest hundred and ties to the even one: 250 gives 200 while 350 gives 400.
  // The exception is 50, which gives 100 instead of 0.
  for (const Case& c : {Case{50, 100}, Case{150, 200}, Case{250, 200}, Case{350, 400}, Case{449, 400},
                        Case{451, 500}, Case{2000, 2000}}) {
    // Starts each case from zero so the balance equals that case's credit. The last case leaves
    // the 2000 that the second launch reads back.
    m.totalCoin = 0;
    EXPECT_EQ(BonusMissionsChallenge(a->session, BonusKind::coins, "", c.amount, false), c.credited)
        << c.amount;
    EXPECT_EQ(m.totalCoin, c.credited) << c.amount;
  }
  // 9 + 5 would be 14; the stock stops at its maximum.
  m.totalHeadStart = 9;
  ApplyBonusReward(a->session, BonusKind::headStarts, 5);
  EXPECT_EQ(m.totalHeadStart, m.maxHeadstart);
  // Adding 5 here would overflow a signed int, which is undefined in C++, so the sum has to be
  // limited before it is stored.
  m.totalKey = INT_MAX - 1;
  ApplyBonusReward(a->session, BonusKind::keys, 5);
  EXPECT_EQ(m.totalKey, INT_MAX) << "saturates";
  BonusKind k;
  EXPECT_FALSE(BonusKindFromInt(7, k));
  EXPECT_FALSE(BonusKindFromInt(-1, k));
  // m refers into this launch and must not be used after the reset.
  a.reset();
  auto b = Start();
  EXPECT_EQ(b->m().totalKey, INT_MAX);
  EXPECT_EQ(b->m().totalCoin, 2000);
}

TEST(DailyGoals, RecordsAreCheckedBeforeTheyCount) {
  struct Case {
    const char* record;
    bool mission, challenge;
  };
  // Both parsers get each record, so a valid mission must also be refused as a challenge and the
  // reverse. The end of a range is excluded: 100,101 holds one value and 200,200 none.
  const Case cases[] = {
      {"M01;20261224;3;10;0;2000", true, false},
      {"M01;20261224;4;10;0;2000", false, false},    // no such token kind
      {"M01;20261224;3;10;7;2000", false, false},    // no such reward kind
      {"M01;20261224;3;0;0;2000", false, false},     // nothing to collect
      {"M01;20261224;3;10;0", false, false},         // a field short
      {"M01;20261224;3;10;0;2000;9", false, false},  // a field too many
      {"M01;20261224;x3;10;0;2000", false, false},
      {"C01;20261224;VOLT;0;100,101", false, true},
      {"C01;20261224;;0;100,200", false, false},         // no word
      {"C01;20261224;VO<b>LT;0;100,200", false, false},  // markup in the word
      {"C01;20261224;VOLT;0;100", false, false},         // no range
      {"C01;20261224;VOLT;0;200,200", false, false},     // empty range
      {"C01;20261224;VOLT;9;100,200", false, false},
      {"null", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    DailyGoals::Mission m;
    DailyGoals::Challenge ch;
    EXPECT_EQ(DailyGoals::ParseMission(c.record, m), c.mission) << c.record;
    EXPECT_EQ(DailyGoals::ParseChallenge(c.record, ch), c.challenge) << c.record;
  }
}

TEST_F(TaskDataTest, AMissionIsTakenPlayedAndPaidOnceAndNotOfferedAgainToday) {
  auto a = Start();
  Modules& m = a->m();
  DailyGoals& d = a->session.daily;
  m.newMissions = false;
  const std::string record = "M01;20261224;3;10;0;2000";
  EXPECT_FALSE(d.OfferMission("M01;20261224;3;10"));
  EXPECT_TRUE(m.dataMissionsUse.empty()) << "a broken reply keeps nothing";
  ASSERT_TRUE(d.OfferMission(record));
  EXPECT_EQ(m.dataMissionsUse, record) << "taken by itself on the first menu";
  EXPECT_FALSE(m.autoGetMissions);
  // Nine of the ten tokens needed, so the reset comes one short of the reward and the next run has
  // to collect all ten.
  for (int i = 0; i < 9; ++i) d.MissionTokenTaken();
  d.ResetMissions();  // the run ended: the next one starts from nothing
  EXPECT_EQ(m.runItemMissions, 0);
  for (int i = 0; i < 10; ++i) d.MissionTokenTaken();
  EXPECT_EQ(m.totalCoin, 2000);
  EXPECT_TRUE(m.dataMissionsUse.empty());
  d.MissionTokenTaken();
  EXPECT_EQ(m.totalCoin, 2000) << "paid once";
  EXPECT_FALSE(d.OfferMission(record)) << "the completed record, on the same day";
  a.reset();
  auto b = Start();
  EXPECT_EQ(b->m().dataMissionsOld, record) << "the completed record is stored";
  // With this flag false the same record was refused as already completed; setting it stands for
  // the change of day, since the pinned date stays the same.
  b->m().newMissions = true;
  EXPECT_TRUE(b->session.daily.OfferMission(record)) << "a new day may offer it again";
}

TEST_F(TaskDataTest, AChallengeTakesItsLettersInOrderAndCountsForTheTasks) {
  auto a = Start();
  Modules& m = a->m();
  DailyGoals& d = a->session.daily;
  // Task 17 is slot 7 of page 1, and reports move only the current page.
  a->tasks().pageTask = 1;
  // The range 100,101 leaves 100 as the one possible amount, which makes the later key count
  // exact. Reward kind 1 pays keys.
  ASSERT_TRUE(d.OfferChallenge("C01;20261224;RUN;1;100,101"));
  EXPECT_EQ(m.totalBonusChallenge, 100) << "the range's end is left out";
  std::string letter;
  int first = -1, stale = -1, pos = -1;
  ASSERT_TRUE(d.NextLetter(letter, first));
  EXPECT_EQ(letter, "R");
  d.NextLetter(letter, stale);  // placed before the R was taken: it carries the R's place too
  // Taking R moves the challenge on to the next place, so the second letter, which carries the
  // same place, no longer matches and is not added.
  d.LetterTaken(first);
  d.LetterTaken(stale);
  EXPECT_EQ(m.listTextColect.size(), 1u) << "the stale letter is ignored";
  // Two letters, U and N, remain; taking the last one pays the keys and reports the finished
  // challenge to the tasks.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(d.NextLetter(letter, pos));
    d.LetterTaken(pos);
  }
  EXPECT_EQ(m.totalKey, 100);
  EXPECT_EQ(a->tasks().listTask[7], 1) << "task 17: one challenge done";
  EXPECT_FALSE(d.NextLetter(letter, pos));
}

}  // namespace
}  // namespace vt
