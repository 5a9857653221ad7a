/*
 * Drives a dialog through opening and closing and checks its state, scale and fade at chosen
 * times. The fixture starts with the box hidden and counts calls of the closed hook, so a test can
 * tell a finished closing from one still running or turned back. Time passes only through Frame,
 * directly or in the 0.05 s steps of Run, which makes the moments between start and end exact.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiButton.h"
#include "engine/ui/UiDialog.h"
#include "tests/ui/UiFixture.h"

namespace vt {
namespace {

class DialogTest : public UiFixture {
 protected:
  DialogTest() {
    box = Box("settings", {240, 400}, {300, 300});
    dialog = box->AddComponent<UiDialog>();
    dialog->onClosedHook = [this] { ++closed; };
    box->SetActive(false);
    Frame();
  }
  // Frames of 0.05 s for the given real time.
  void Run(float seconds) {
    // Adding 0.5 rounds to the nearest frame, so 0.3 s gives 6 frames even if the float division
    // lands just under 6.
    for (int i = 0; i < int(seconds / 0.05f + 0.5f); ++i) Frame(0.05f);
  }
  float Fade() const { return box->GetComponent<UiRect>()->fade(); }

  GameObject* box = nullptr;
  UiDialog* dialog = nullptr;
  int closed = 0;
};

TEST_F(DialogTest, TriCloseHidesTheDialogWhenItsAnimationEndsAndNotBefore) {
  box->SetActive(true);
  ASSERT_TRUE(dialog->SetTrigger("TriOpen"));
  EXPECT_LT(Fade(), 0.01f);  // it starts from nothing, so it never flashes at full size first
  Run(0.1f);
  EXPECT_EQ(dialog->state(), UiDialog::State::Opening);
  EXPECT_GT(box->transform().localScale().x, dialog->closedScale);
  EXPECT_LT(box->transform().localScale().x, 1);
  Run(0.2f);
  EXPECT_EQ(dialog->state(), UiDialog::State::Shown);
  EXPECT_EQ(box->transform().localScale().x, 1);
  EXPECT_EQ(Fade(), 1);

  ASSERT_TRUE(dialog->SetTrigger("TriClose"));
  Run(0.2f);
  EXPECT_TRUE(box->activeSelf());
  EXPECT_EQ(closed, 0);
  EXPECT_LT(Fade(), 0.5f);
  Run(0.1f);
  EXPECT_FALSE(box->activeSelf());
  EXPECT_EQ(closed, 1);
  // Hidden, it is whole again for the next plain show.
  EXPECT_EQ(box->transform().localScale().x, 1);
  Run(0.5f);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(dialog->SetTrigger("TriWobble"));
}

TEST_F(DialogTest, ItAnimatesOnRealTimeWhileTheGameClockIsStopped) {
  world.clock().timeScale = 0;
  // Open also activates the hidden box, whereas the test above activates it before using the
  // trigger.
  dialog->Open();
  EXPECT_TRUE(box->activeSelf());
  Run(0.3f);
  EXPECT_EQ(dialog->state(), UiDialog::State::Shown);
  dialog->Close();
  Run(0.3f);
  EXPECT_FALSE(box->activeSelf());
}

TEST_F(DialogTest, AButtonCanCloseItByNameAndAClosingCanTurnRound) {
  box->SetActive(true);
  Frame();
  // The position counts from the parent's bottom left corner at (90, 250), so the button's centre
  // is canvas (240, 400), where the tap below lands.
  GameObject* closeObject = Box("close", {150, 150}, {60, 60}, box);
  auto* close = closeObject->AddComponent<UiButton>();
  close->target = box;
  close->onClick = "TriClose";
  Frame();
  Push(InputEventType::PointerDown, At({240, 400}));
  Frame();
  Push(InputEventType::PointerUp, At({240, 400}));
  Frame();
  EXPECT_EQ(dialog->state(), UiDialog::State::Closing);

  Run(0.1f);
  float before = dialog->openness();
  dialog->Open();
  Frame(0.05f);
  EXPECT_GT(dialog->openness(), before);  // from where it was, not from the start
  Run(0.3f);
  EXPECT_EQ(dialog->state(), UiDialog::State::Shown);
  // A closing that is turned round never reaches its end, so the hook must not have run.
  EXPECT_EQ(closed, 0);
}

}  // namespace
}  // namespace vt
