// The task list's pages in the headless game: the list opened from the menu, its icons and rows,
// the skip buttons, and the pop-ups of the run.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/run/PageMainGame.h"
#include "game/tasks/DailyGoalBox.h"
#include "game/tasks/DailyGoals.h"
#include "game/tasks/MessageListTask.h"
#include "game/tasks/MessageTaskController.h"
#include "tests/game/TrackGame.h"

namespace vt {
namespace {

using test::TrackGame;

// Plays a whole headless game to check the task list, the pop-ups of a run and the daily goals.
// Each test builds its own Pages, steps frames until the menu stands, then clicks real buttons or
// sets the session's data directly and reads back texts and active flags. The references m and t
// are taken from the session inside g, so g has to be declared before them. Objects are found by
// name, so renaming one in the content breaks the lookups here.
struct Pages {
  TrackGame g{1, "", GameStart{}};
  Modules& m = g.session.modules;
  TaskData& t = g.session.tasks;

  // Tests the condition before each frame, so one that already holds costs no frame, and once more
  // at the end, so one met by the last frame still counts. The default limit of 900 frames is
  // fifteen seconds at sixty a second.
  bool Until(const std::function<bool()>& done, int limit = 900) {
    for (int i = 0; i < limit && !done(); ++i) g.Frame();
    return done();
  }
  // The status alone is not enough, since the tests click buttons under the menu's container: that
  // has to be active along with its parents. The null checks let the wait begin before the page is
  // there.
  bool UntilMenu() {
    return Until([&] {
      PageMainGame* p = m.pageMainGame;
      return m.statusGame == StatusGame::menu && p && p->containUIMenu &&
             p->containUIMenu->activeInHierarchy();
    });
  }
  GameObject* Find(GameObject* root, std::string_view name) { return Modules::SearchByName(root, name); }
  // Gives null if either the object or its button is missing, so a test can assert on the result
  // before it clicks.
  UiButton* ButtonOf(GameObject* root, std::string_view name) {
    GameObject* o = Find(root, name);
    return o ? o->GetComponent<UiButton>() : nullptr;
  }
  GameObject* listBox() { return m.listTaskBox; }
  // Dereferences without a check, so the list box must exist before this or Skip is called.
  MessageListTask& list() { return *listBox()->GetComponent<MessageListTask>(); }
  // Reads the child's own flag, not its parents', so a tick counts as shown even inside a hidden
  // box. A child that is not found counts as not shown.
  bool Shown(GameObject* root, std::string_view child) {
    GameObject* o = Find(root, child);
    return o && o->activeSelf();
  }
  UiButton* Skip(int slot) { return ButtonOf(list().rows[size_t(slot)], "ButtonSkip"); }
};

// Page 2 is made the current one, which splits the list in three: lower pages are finished, higher
// ones locked, and only page 2 has rows that can be skipped. The skip is then tried without the
// coins, with exactly enough, and on the last page.
TEST(TaskPagesTest, TheListShowsPagesByStateAndSkipsOnlyWhatMayBeSkipped) {
  Pages p;
  ASSERT_TRUE(p.UntilMenu());
  p.t.pageTask = 2;
  p.t.listTask[4] = 1;
  UiButton* open = p.ButtonOf(p.m.pageMainGame->containUIMenu, "ButtonTask");
  ASSERT_NE(open, nullptr);
  ASSERT_NE(p.listBox(), nullptr);
  open->Click();
  ASSERT_TRUE(p.listBox()->activeSelf());
  MessageListTask& list = p.list();
  struct Icon {
    int page;
    bool lock, tick;
  };
  // Samples both sides of the current page 2 and the far end, 15: a tick below it, neither mark on
  // it, a lock above it.
  for (const Icon& i : {Icon{0, false, true}, Icon{1, false, true}, Icon{2, false, false},
                        Icon{3, true, false}, Icon{15, true, false}}) {
    EXPECT_EQ(p.Shown(list.pageIcons[size_t(i.page)], "Lock"), i.lock) << i.page;
    EXPECT_EQ(p.Shown(list.pageIcons[size_t(i.page)], "Tick"), i.tick) << i.page;
  }
  list.ClickShowList(3);
  EXPECT_FALSE(list.RowsShowing()) << "a locked page does not open";

  list.ClickShowList(2);
  ASSERT_TRUE(list.RowsShowing());
  EXPECT_TRUE(p.Skip(0)->interactable);
  EXPECT_FALSE(p.Skip(4)->interactable) << "a done task";
  EXPECT_TRUE(p.Shown(list.rows[4], "Tick"));
  EXPECT_EQ(list.RowTextOf(0)->text, "Buy 1 Safe Box (5000 diamonds to skip)");

  // Slot 0 is still open in listTask, yet here it reads as done: the flags belong to the current
  // page, and a lower page counts as finished whatever they hold.
  list.ClickShowList(1);
  for (int slot = 0; slot < 10; ++slot) EXPECT_FALSE(p.Skip(slot)->interactable) << "an earlier page";
  EXPECT_EQ(list.RowTextOf(0)->text, "Collect 100 diamonds with a jetpack") << "done, so no price";

  // Without the coins the row says so for two seconds, then shows its task again.
  list.ClickShowList(2);
  p.m.totalCoin = 100;
  p.Skip(0)->Click();
  EXPECT_EQ(list.RowTextOf(0)->text, "Not enough DIAMOND");
  // 150 frames are two and a half seconds, enough to outlast the notice.
  for (int i = 0; i < 150; ++i) p.g.Frame();
  EXPECT_EQ(list.RowTextOf(0)->text, "Buy 1 Safe Box (5000 diamonds to skip)");
  // Exactly the price is enough: 5000 less 5000 leaves 0. The slot is then marked done and its
  // button goes dead, so it cannot be paid for twice.
  p.m.totalCoin = 5000;
  p.Skip(0)->Click();
  EXPECT_EQ(p.m.totalCoin, 0);
  EXPECT_EQ(p.t.listTask[0], 1);
  EXPECT_FALSE(p.Skip(0)->interactable);
  EXPECT_TRUE(p.Shown(list.rows[0], "Tick"));

  // Page 15 has to become the current one first, or it would be locked as page 3 was above.
  p.t.pageTask = 15;
  list.ClickShowList(15);
  EXPECT_FALSE(p.Skip(3)->interactable) << "the last page cannot be skipped";
  EXPECT_NE(list.RowTextOf(3)->text.find("Can't skip"), std::string::npos);

  list.ButtonCloseMessage();
  EXPECT_FALSE(list.RowsShowing()) << "back to the pages first";
  EXPECT_TRUE(p.listBox()->activeSelf());
  list.ButtonCloseMessage();
  EXPECT_FALSE(p.listBox()->activeSelf());
}

// A task finished outside a run is held in newTaskDone until the run shows, while one finished
// during the run pops up at once. The announcement and the reminder take turns, the announcement
// first.
TEST(TaskPagesTest, ATaskDoneInTheRunPopsUpAndOneDoneInTheMenuWaitsForTheRun) {
  Pages p;
  ASSERT_TRUE(p.UntilMenu());
  auto* pop = p.m.containMainGame->GetComponent<MessageTaskController>();
  ASSERT_NE(pop, nullptr);
  p.t.Report(TaskEvent::rolls, 10);  // task 6, done in the menu
  EXPECT_FALSE(pop->taskBox->activeSelf());
  EXPECT_EQ(p.t.newTaskDone, 6);

  p.m.pageMainGame->buttonPlay->Click();
  ASSERT_TRUE(p.Until([&] { return p.m.statusGame == StatusGame::play; }));
  EXPECT_TRUE(pop->taskBox->activeSelf()) << "the task done in the menu is announced as the run shows";
  EXPECT_EQ(pop->textTask->text, "Roll 10 times");
  // The value -1 means no announcement is waiting, so the same task is not announced again.
  EXPECT_EQ(p.t.newTaskDone, -1);
  EXPECT_FALSE(pop->remindBox->activeSelf()) << "the announcement has the place";
  for (int i = 0; i < 330; ++i) p.g.Frame();  // 5 s on: the reminder of the next open task
  EXPECT_TRUE(pop->remindBox->activeSelf());
  EXPECT_EQ(pop->textRemind->text, "Collect 100 diamonds");
  // No frame is stepped between the report and the checks: the pop-up opens within the call
  // itself.
  p.t.Report(TaskEvent::jumps, 20);  // task 3
  EXPECT_TRUE(pop->taskBox->activeSelf());
  EXPECT_EQ(pop->textTask->text, "Jump 20 times");
  EXPECT_EQ(pop->textHeading->text, "Task complete");
}

// Both goals are offered in the menu and followed through the run, where each token or letter
// taken has to change its panel at once, without a frame in between.
TEST(TaskPagesTest, TheDaysMissionAndChallengeShowInTheRun) {
  Pages p;
  p.m.gameGuide = "NO";
  ASSERT_TRUE(p.UntilMenu());
  DailyGoals& d = p.g.session.daily;
  // Two fields of the mission come back below: 3 as the count to reach and 500 as the coins paid.
  // From the challenge it is the word GO, one slot for each letter.
  ASSERT_TRUE(d.OfferMission("M01;20261224;2;3;0;500"));
  ASSERT_TRUE(d.OfferChallenge("C01;20261224;GO;1;5,6"));
  p.m.pageMainGame->buttonPlay->Click();
  ASSERT_TRUE(p.Until([&] { return p.m.statusGame == StatusGame::play; }));
  GameObject* mission = p.m.panelMissions;
  GameObject* challenge = p.m.panelChallenge;
  ASSERT_TRUE(mission->activeSelf());
  // Looks the label up anew on each call, so the same lambda serves before and after a token is
  // taken.
  auto count = [&] {
    return Modules::SearchByName(Modules::SearchByName(mission, "TextMissions"), "TextMissions")
        ->GetComponent<UiText>()
        ->text;
  };
  EXPECT_EQ(count(), "0/3");
  EXPECT_TRUE(challenge->activeSelf()) << "the challenge shows as the run starts";
  for (int i = 0; i < 130; ++i) p.g.Frame();
  EXPECT_FALSE(challenge->activeSelf()) << "and goes after two seconds";

  d.MissionTokenTaken();
  EXPECT_EQ(count(), "1/3");
  std::string letter;
  int pos = -1;
  // NextLetter fills in a letter still wanted and its place in the word, and LetterTaken wants the
  // place back. The colour checks below rely on that being the first one, G.
  ASSERT_TRUE(d.NextLetter(letter, pos));
  d.LetterTaken(pos);
  ASSERT_TRUE(challenge->activeSelf()) << "a letter taken shows the word";
  GameObject* content = Modules::SearchByName(challenge, "Content");
  auto* g = content->GetChild(0)->GetComponent<UiText>();
  auto* o = content->GetChild(1)->GetComponent<UiText>();
  EXPECT_EQ(g->text + o->text, "GO");
  EXPECT_GT(g->color.g, 0.5f) << "taken: yellow";
  EXPECT_LT(o->color.r, 0.1f) << "still wanted: dark";
  EXPECT_FALSE(content->GetChild(2)->activeSelf()) << "no slot past the word";
  // With the one taken above these make 3 of 3, which closes the panel and pays the reward.
  d.MissionTokenTaken();
  d.MissionTokenTaken();
  EXPECT_FALSE(mission->activeSelf()) << "the mission is done";
  EXPECT_EQ(p.m.totalCoin, 500);
  EXPECT_TRUE(p.m.panelBonus->activeSelf()) << "and its reward shows";
  GameObject* paid = Modules::SearchByName(p.m.panelBonus, "Content");
  EXPECT_EQ(Modules::SearchByName(paid, "Amount")->GetComponent<UiText>()->text, "x500");
  EXPECT_EQ(Modules::SearchByName(paid, "Kind")->GetComponent<UiText>()->text, "coins")
      << "what the disc cannot tell";
}

// One button does three jobs, depending on state: it takes the offer, cancels the one taken, or
// closes the dialog when nothing is left.
TEST(TaskPagesTest, TheMenusMissionDialogAppliesTheOfferAndCancelsTheRecordTaken) {
  Pages p;
  ASSERT_TRUE(p.UntilMenu());
  // Set before the offer is made, because dataMissionsUse must still be empty when the dialog
  // opens.
  p.m.autoGetMissions = false;  // a later menu: the player decides
  ASSERT_TRUE(p.g.session.daily.OfferMission("M02;20261224;1;15;0;3000"));
  p.ButtonOf(p.m.pageMainGame->containUIMenu, "ButtonMissions")->Click();
  DailyGoalBox* goal = nullptr;
  // Missions and challenges use the same dialog type, so isChallenge has to tell them apart.
  for (GameObject* o : p.g.world.roots())
    if (auto* g = o->GetComponent<DailyGoalBox>(); g && !g->isChallenge) goal = g;
  ASSERT_NE(goal, nullptr);
  ASSERT_TRUE(goal->gameObject().activeSelf());
  EXPECT_TRUE(goal->parentContent->activeSelf());
  EXPECT_EQ(goal->textInfo->text, "Collect x15");
  EXPECT_EQ(goal->textResult->text, "x3000 coins");
  EXPECT_EQ(goal->textApplyCancel->text, "Apply");
  EXPECT_TRUE(p.m.dataMissionsUse.empty());

  goal->ButtonApplyCancelClick();
  EXPECT_EQ(p.m.dataMissionsUse, "M02;20261224;1;15;0;3000") << "taken";
  EXPECT_EQ(goal->textApplyCancel->text, "Cancel");

  // Cancelling clears the record and the offer with it: the dialog falls back to its empty text,
  // not to the offer it showed before.
  goal->ButtonApplyCancelClick();
  EXPECT_TRUE(p.m.dataMissionsUse.empty()) << "cancelled";
  EXPECT_EQ(goal->textApplyCancel->text, "Apply");
  EXPECT_FALSE(goal->parentContent->activeSelf());
  EXPECT_TRUE(goal->textNoContent->gameObject().activeSelf());
  EXPECT_EQ(goal->textNoContent->text, "No missions");
  goal->ButtonApplyCancelClick();  // with nothing offered the button closes the dialog
  EXPECT_FALSE(goal->gameObject().activeSelf());
}

}  // namespace
}  // namespace vt
