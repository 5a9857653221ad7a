// The in-run page's swipe detector and double tap, fed through the InputQueue as the window does.
#include <gtest/gtest.h>

#include "engine/input/InputQueue.h"
#include "engine/scene/World.h"
#include "game/core/GameSession.h"
#include "game/run/PageMainGame.h"

namespace vt {
namespace {

class SpyPage : public PageMainGame {
 public:
  int hoverboards = 0;
  void UseHoverboard() override { ++hoverboards; }
};

class PageMainGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session_.AttachTo(world_);
    world_.services().Set<InputQueue>(&input_);
  }
  InputQueue& Input() { return input_; }

  // Builds the page at a sensitivity and screen size, as the page wakes.
  SpyPage& Page(int sensitivity = 92, int w = 480, int h = 800) {
    session_.modules.valueSensitivity = sensitivity;
    Input().SetScreenSize(w, h);
    page_ = world_.CreateObject("Page")->AddComponent<SpyPage>();
    return *page_;
  }
  // One frame with these pointer events (window pixels, y down).
  void Frame(std::initializer_list<InputEvent> events) {
    Input().BeginFrame();
    for (const InputEvent& e : events) Input().Push(e);
    world_.Step(1.0f / 60.0f);
  }
  static InputEvent Press(float x, float y) { return {InputEventType::PointerDown, Key::None, 0, x, y}; }
  static InputEvent Move(float x, float y) { return {InputEventType::PointerMove, Key::None, 0, x, y}; }
  static InputEvent Release(float x, float y) { return {InputEventType::PointerUp, Key::None, 0, x, y}; }
  void Idle(int frames) {
    for (int i = 0; i < frames; ++i) Frame({});
  }

  InputQueue input_;
  GameSession session_;
  World world_;
  SpyPage* page_ = nullptr;
};

TEST_F(PageMainGameTest, SwipeThresholdsScaleWithSensitivityAndScreen) {
  struct Case {
    int sensitivity, w, h;
    float dx, dy;  // drag in window pixels; dy > 0 drags down the window
    std::string_view want;
  };
  const Case cases[] = {
      {92, 480, 800, -42, 0, ""},
      {92, 480, 800, -43, 0, "left"},
      {92, 960, 1600, 84, 0, ""},
      {92, 960, 1600, 85, 0, "right"},
      {50, 480, 800, 50, 0, ""},
      {50, 480, 800, 51, 0, "right"},
      {100, 480, 800, 41, 0, "right"},
      {0, 480, 800, 60, 0, ""},
      {0, 480, 800, 61, 0, "right"},
      {92, 480, 1600, 0, -84, ""},
      {92, 480, 1600, 0, -85, "up"},
      {92, 480, 800, 0, 43, "down"},
      // A tie between the axes counts as vertical.
      {92, 480, 800, -60, -60, "up"},
      {92, 480, 800, 60, 60, "down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sensitivity " << c.sensitivity << " screen " << c.w << "x" << c.h
                                    << " drag " << c.dx << "," << c.dy);
    SpyPage& page = Page(c.sensitivity, c.w, c.h);
    Frame({Press(200, 400)});
    Frame({Move(200 + c.dx, 400 + c.dy)});
    EXPECT_EQ(page.oldSwipe, c.want);
    EXPECT_EQ(page.firstSwipe, c.want.empty());  // a recognised swipe ends the press's chance
    Frame({Release(200 + c.dx, 400 + c.dy)});
    world_.Destroy(&page.gameObject());
  }
}

TEST_F(PageMainGameTest, OnePressGivesOneSwipe) {
  SpyPage& page = Page();
  Frame({Press(240, 400)});
  Frame({Move(180, 400)});
  EXPECT_EQ(page.oldSwipe, "left");
  Frame({Move(100, 400)});
  Frame({Move(100, 300)});
  EXPECT_EQ(page.oldSwipe, "left");  // still held: nothing new, not even the upward drag
  EXPECT_FALSE(page.firstSwipe);
  Frame({Release(100, 300)});
  EXPECT_EQ(page.oldSwipe, "");
  Frame({Press(100, 300)});
  Frame({Move(100, 200)});
  EXPECT_EQ(page.oldSwipe, "up");
}

TEST_F(PageMainGameTest, HeldPointerWithoutMovesStillCompletesTheSwipe) {
  // A flick whose last move arrives with the release still counts before the finger leaves.
  SpyPage& page = Page();
  Frame({Press(240, 400)});
  Idle(3);
  EXPECT_TRUE(page.firstSwipe);
  Frame({Release(300, 400)});
  EXPECT_EQ(page.oldSwipe, "");  // release clears it again ...
  EXPECT_FALSE(page.firstSwipe);
  EXPECT_EQ(page.pressDown, 0);  // ... but the swipe happened: it cancelled the tap count
}

TEST_F(PageMainGameTest, DoubleTapWithinAQuarterSecondStartsTheHoverboard) {
  SpyPage& page = Page();
  Frame({Press(240, 400), Release(240, 400)});
  Idle(10);  // 11 frames apart: 0.183 s
  Frame({Press(240, 400), Release(240, 400)});
  EXPECT_EQ(page.hoverboards, 1);
  EXPECT_EQ(page.pressDown, 0);

  Idle(30);
  Frame({Press(240, 400), Release(240, 400)});
  Idle(16);  // 17 frames: 0.283 s, too slow
  Frame({Press(240, 400), Release(240, 400)});
  EXPECT_EQ(page.hoverboards, 1);
  EXPECT_EQ(page.pressDown, 0);  // the late second press still ends the count

  // A swipe between the presses cancels the pending double tap.
  Idle(30);
  Frame({Press(240, 400)});
  Frame({Move(150, 400)});
  Frame({Release(150, 400)});
  Frame({Press(240, 400), Release(240, 400)});
  EXPECT_EQ(page.hoverboards, 1);
  EXPECT_EQ(page.pressDown, 1);
}

TEST_F(PageMainGameTest, FrozenClockDropsThePress) {
  SpyPage& page = Page();
  world_.clock().timeScale = 0;
  Frame({Press(240, 400)});
  Frame({Move(100, 400)});
  EXPECT_EQ(page.oldSwipe, "");
  EXPECT_FALSE(page.firstSwipe);
  world_.clock().timeScale = 1;
}

}  // namespace
}  // namespace vt
