// The expandable list entry: opening, closing the others, opening upwards low on the screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/InputQueue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScrollView.h"
#include "game/run/ButtonDownItem.h"

namespace vt {
namespace {

// A scroll view's list of three entries: entry > AllElements > ButDown, as the lists build them.
struct List {
  // Declared before the world so that it is destroyed after it: the world's services are handed
  // its address.
  InputQueue input;
  World world;
  UiScrollView* scroll = nullptr;
  GameObject* list = nullptr;
  GameObject* moved = nullptr;
  ButtonDownItem* entries[3] = {};

  List() {
    world.services().Set<InputQueue>(&input);
    input.SetScreenSize(480, 800);
    GameObject* view = world.CreateObject("Scroll");
    scroll = view->AddComponent<UiScrollView>();
    // Kept nonzero so that a tap's drop to 0 and the later return to 0.1 can both be seen.
    scroll->elasticity = 0.1f;
    scroll->decelerationRate = 0.135f;
    list = world.CreateObject("listItems", view);
    moved = world.CreateObject("Content", view);
    for (int i = 0; i < 3; ++i) {
      GameObject* entry = world.CreateObject("Entry" + std::to_string(i), list);
      entry->AddComponent<UiRect>()->sizeDelta = {300, 80};
      GameObject* all = world.CreateObject("AllElements", entry);
      GameObject* but = world.CreateObject("ButDown", all);
      auto* b = but->AddComponent<ButtonDownItem>();
      b->listItems = list;
      b->myScrollrect = scroll;
      b->objParent = moved;
      // Lies between the two pointer heights of the last test, 100 and 500 from the bottom.
      b->pointWorld = 200;
      entries[i] = b;
    }
    // Height reads through layoutEdit, which is not assigned above, so the entries need a step to
    // start up before a test uses them.
    Frames(1);
  }
  void Frames(int n) {
    // At 250 units a second a step of 0.05 s moves an entry by 12.5, so the 80 units between
    // closed and open take 7 steps.
    for (int i = 0; i < n; ++i) world.Step(0.05f);
  }
  float Height(int i) { return entries[i]->layoutEdit->sizeDelta.y; }
};

TEST(ButtonDownItemTest, ATapOpensTheEntryAndClosesTheOtherOpenOne) {
  List l;
  l.entries[0]->ButtonClick();
  EXPECT_EQ(l.scroll->elasticity, 0) << "the list holds still while the entry grows";
  l.Frames(3);  // 250 a second: 37.5 of the 80 to grow
  EXPECT_NEAR(l.Height(0), 117.5f, 1e-3f);
  // Eight steps in all would give 100 units, so the exact 160 also shows that the growth stops at
  // its limit.
  l.Frames(5);
  EXPECT_EQ(l.Height(0), 160);
  EXPECT_TRUE(l.entries[0]->statusOpen);
  EXPECT_FLOAT_EQ(l.scroll->elasticity, 0.1f);
  EXPECT_FLOAT_EQ(l.scroll->decelerationRate, 0.135f);

  l.entries[1]->ButtonClick();
  l.Frames(8);
  EXPECT_TRUE(l.entries[1]->statusOpen);
  EXPECT_FALSE(l.entries[0]->statusOpen);
  EXPECT_EQ(l.Height(0), 80);
  EXPECT_EQ(l.Height(2), 80) << "a closed entry is left alone";

  l.entries[1]->ButtonClick();  // an open entry closes on a tap
  l.Frames(8);
  EXPECT_FALSE(l.entries[1]->statusOpen);
  EXPECT_EQ(l.Height(1), 80);
}

TEST(ButtonDownItemTest, LetGoHalfOpenTheListGetsItsSpringBack) {
  List l;
  l.entries[2]->ButtonDown();
  // Two steps open about 25 of the 80 units, so the release comes well before the entry is open.
  l.Frames(2);
  l.entries[2]->ButtonUp();
  l.Frames(8);
  EXPECT_EQ(l.Height(2), 80);
  EXPECT_FLOAT_EQ(l.scroll->elasticity, 0.1f);
  EXPECT_FLOAT_EQ(l.scroll->decelerationRate, 0.135f);
}

TEST(ButtonDownItemTest, LowOnTheScreenTheEntryOpensUpwards) {
  for (float pointerY : {700.0f, 300.0f}) {  // window pixels, y down: 100 and 500 from the bottom
    SCOPED_TRACE(pointerY);
    List l;
    InputEvent e;
    e.type = InputEventType::PointerDown;
    e.x = 240;
    e.y = pointerY;
    l.input.Push(e);
    // The step lets the queued press be taken in before ButtonDown has to choose a direction.
    l.Frames(1);
    l.entries[0]->ButtonDown();
    l.Frames(8);
    // The limit seen from the top: screen height 800 less pointWorld 200 is 600, so 700 opens
    // upwards and 300 does not.
    const bool up = pointerY > 600;
    EXPECT_EQ(l.Height(0), 160);
    EXPECT_EQ(l.entries[0]->pullUp, up);
    // Opening upwards shifts the content by the height gained, 160 - 80 = 80; opening downwards
    // leaves it where it is.
    EXPECT_NEAR(l.moved->transform().localPosition().y, up ? 80.0f : 0.0f, 1e-3f);
    l.entries[0]->ButtonClick();
    l.Frames(8);
    EXPECT_NEAR(l.moved->transform().localPosition().y, 0, 1e-3f) << "closed, back in place";
  }
}

}  // namespace
}  // namespace vt
