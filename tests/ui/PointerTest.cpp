/*
 * Plays pointer gestures through whole UI frames and checks which widget takes the press, what it
 * reports and how it looks afterwards. PointerTest builds buttons that append their object's name
 * to one shared click list, and counts the canvas's button sounds; ScrollTest adds a clipped list
 * with two button rows. Gestures are given in canvas units with y up, turned into window pixels,
 * queued, and consumed by one world step per call, so state read after a call is the state at the
 * end of that frame. Elements made later under the same parent lie above earlier ones, so creation
 * order matters here.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/TouchArea.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "tests/ui/UiFixture.h"

namespace vt {
namespace {

// Receives content-wired calls by name.
class ClickSink : public Behaviour<ClickSink> {
  VT_COMPONENT(ClickSink)
 public:
  int hits = 0;
  // Registers Hit under the same string that a button's onClick holds, which is how a target and a
  // method name lead to this call.
  static void Reflect(TypeBuilder<ClickSink>& t) { t.method("Hit", &ClickSink::Hit); }
  void Hit() { ++hits; }
};

class PointerTest : public UiFixture {
 protected:
  PointerTest() {
    canvas->onButtonSound = [this] { ++sounds; };
  }
  UiButton* Button(const std::string& name, Vec2 centre, Vec2 size = {100, 60},
                   GameObject* parent = nullptr) {
    return MakeButton(Box(name, centre, size, parent));
  }
  UiButton* MakeButton(GameObject* o) {
    auto* b = o->AddComponent<UiButton>();
    // The name is copied into the lambda, so recording a click needs nothing from the object
    // itself. One list for all buttons also keeps the order of clicks across them.
    b->onClicked = [this, name = o->name()] { clicks.push_back(name); };
    return b;
  }
  int sounds = 0;
  std::vector<std::string> clicks;
};

struct Gesture {
  const char* name;
  std::vector<Vec2> path;  // press at the first point, a move to each next, release at the last
  int clicks;
  int sounds;
};

// The button spans x 190 to 290 and y 370 to 430, so in and in2 are both inside and out is 70
// units below its lower edge. The sound belongs to the press and the click to the release: sliding
// out and letting go gives one sound and no click.
TEST_F(PointerTest, AClickNeedsThePressAndTheReleaseInside) {
  UiButton* b = Button("ok", {240, 400});
  GameObject* sinkObject = world.CreateObject("sink");
  auto* sink = sinkObject->AddComponent<ClickSink>();
  b->target = sinkObject;
  b->onClick = "Hit";
  const Vec2 in{240, 400}, in2{270, 410}, out{240, 300};
  const Gesture cases[] = {
      {"tap", {in, in}, 1, 1},
      {"slide out and let go", {in, out, out}, 0, 1},
      {"press outside, slide in", {out, in, in}, 0, 0},
      {"out and back in", {in, out, in2}, 1, 1},
  };
  for (const Gesture& g : cases) {
    SCOPED_TRACE(g.name);
    // One button serves all the cases, so the three counters start from zero for each gesture.
    clicks.clear();
    sounds = 0;
    sink->hits = 0;
    Press(g.path.front());
    // Starts at 1 because the press used the first point. The last point gets a move and then the
    // release, so even the tap has one move frame, without any change of position.
    for (size_t i = 1; i < g.path.size(); ++i) MoveTo(g.path[i]);
    Release(g.path.back());
    EXPECT_EQ(int(clicks.size()), g.clicks);
    // A click must reach both routes once: the onClicked callback and the method named by target
    // and onClick.
    EXPECT_EQ(sink->hits, g.clicks);
    EXPECT_EQ(sounds, g.sounds);
    EXPECT_FALSE(b->pressed());
  }
}

TEST_F(PointerTest, APressTintsTheButtonOnlyWhileThePointerIsOverIt) {
  UiButton* b = Button("ok", {240, 400});
  UiRect* r = b->GetComponent<UiRect>();
  Press({240, 400});
  EXPECT_TRUE(b->pressed());
  EXPECT_EQ(r->stateTint(), b->pressedTint);
  // The pointer is still down but 270 units below the button's lower edge, so pressed() follows
  // the pointer's position and not only the finger being down.
  MoveTo({240, 100});
  EXPECT_FALSE(b->pressed());
  EXPECT_EQ(r->stateTint(), Color{});
  Release({240, 100});
  b->interactable = false;
  // The frame gives the UI a chance to turn the changed flag into a tint before it is read.
  Frame();
  EXPECT_EQ(r->stateTint(), b->disabledTint);
}

TEST_F(PointerTest, ADisabledButtonNeitherClicksNorSoundsButStillCoversWhatIsUnder) {
  // Anchors from 0 to 1 with no extra size make the area fill the canvas. It is made before the
  // button and so lies under it; a release heard here would mean the disabled button had let the
  // tap through.
  auto* area = Element("area", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})->AddComponent<TouchArea>();
  UiButton* b = Button("off", {240, 400});
  b->interactable = false;
  Tap({240, 400});
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(sounds, 0);
  EXPECT_FALSE(area->releasedThisFrame());
  // Calling Click() directly must respect interactable too, not just the pointer path.
  b->Click();
  EXPECT_TRUE(clicks.empty());
}

// Under spans x 190 to 290 and over spans 210 to 310, so 250 hits both and 200 hits only the
// first. The child's centre is measured from its parent's lower-left corner at (25, 525), which
// puts it at (100, 600), the parent's own centre.
TEST_F(PointerTest, TheTopmostElementTakesThePress) {
  Button("under", {240, 400});
  Button("over", {260, 400});  // a later sibling draws later
  UiButton* parent = Button("parent", {100, 600}, {150, 150});
  Button("child", {75, 75}, {40, 40}, &parent->gameObject());

  Tap({250, 400});
  Tap({200, 400});  // only the lower one is here
  Tap({100, 600});  // the child covers the parent's middle
  Tap({40, 540});   // the parent's corner
  EXPECT_EQ(clicks, (std::vector<std::string>{"over", "under", "child", "parent"}));

  clicks.clear();
  world.Find("over")->SetActive(false);
  Tap({250, 400});
  EXPECT_EQ(clicks, (std::vector<std::string>{"under"}));

  // A canvas with a higher sort order is above, whatever the creation order.
  GameObject* top = world.CreateObject("TopCanvas");
  // The shield covers x 40 to 440 and y 200 to 600, so the button under the tap is wholly behind
  // it. Its image takes the press, and no click is recorded.
  top->AddComponent<Canvas>()->sortOrder = 5;
  canvas->sortOrder = 0;
  Box("shield", {240, 400}, {400, 400}, top)->AddComponent<UiImage>();
  clicks.clear();
  Tap({250, 400});
  EXPECT_TRUE(clicks.empty());
}

// The area fills the canvas and is made first, so everything else lies above it. The callbacks
// receive window pixels, which is why the expected points go through At().
TEST_F(PointerTest, ATouchAreaHearsOnlyWhatNoWidgetAboveItTook) {
  auto* area = Element("area", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})->AddComponent<TouchArea>();
  std::vector<Vec2> presses, releases;
  int holds = 0;
  area->onPress = [&](Vec2 p) { presses.push_back(p); };
  area->onHold = [&](Vec2) { ++holds; };
  area->onRelease = [&](Vec2 p) { releases.push_back(p); };
  Button("pause", {400, 740});
  auto* label = Box("label", {240, 200}, {200, 50})->AddComponent<UiText>();  // text lets the pointer through
  label->text = "score";
  Box("panel", {80, 200}, {100, 100})->AddComponent<UiImage>();  // a picture does not

  Tap({400, 740});
  Tap({80, 200});
  EXPECT_TRUE(presses.empty());
  EXPECT_EQ(clicks, (std::vector<std::string>{"pause"}));

  Press({240, 200});
  EXPECT_TRUE(area->held());
  EXPECT_TRUE(area->pressedThisFrame());
  MoveTo({240, 260});  // sliding over the button keeps the swipe with the area
  MoveTo({400, 740});
  EXPECT_FALSE(area->pressedThisFrame());
  Release({400, 740});
  EXPECT_FALSE(area->held());
  EXPECT_TRUE(area->releasedThisFrame());
  ASSERT_EQ(presses.size(), 1u);
  ASSERT_EQ(releases.size(), 1u);
  EXPECT_EQ(presses[0], At({240, 200}));
  EXPECT_EQ(releases[0], At({400, 740}));
  EXPECT_EQ(area->pressPosition(), presses[0]);
  // The release frame does not count as a hold, otherwise this would be 4.
  EXPECT_EQ(holds, 3);  // the press frame and two move frames
  // Still only the earlier tap on pause: a release over a button does not click it when the press
  // began elsewhere.
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(PointerTest, AButtonDestroyedOrHiddenWhilePressedIsLetGoSafely) {
  UiButton* gone = Button("gone", {240, 400});
  // The button asks for its own destruction from inside its press callback, so the later move and
  // release must cope with a press target that has gone away.
  gone->onPressed = [this, gone] { world.Destroy(&gone->gameObject()); };
  Press({240, 400});
  MoveTo({250, 400});
  Release({250, 400});
  UiButton* hidden = Button("hidden", {240, 600});
  Press({240, 600});
  // Hidden between frames, while the press is still held; the release at a point inside its
  // rectangle must then not click.
  hidden->gameObject().SetActive(false);
  MoveTo({240, 610});
  Release({240, 610});
  EXPECT_TRUE(clicks.empty());
  // PressTargetAt takes window pixels. Null means nothing is left at that point to take a press.
  EXPECT_EQ(ui->PressTargetAt(At({240, 400})), nullptr);
}

TEST_F(PointerTest, AToggleFlipsOnEachClickAndShowsItsMark) {
  auto* t = Box("sound", {240, 400}, {60, 60})->AddComponent<UiToggle>();
  GameObject* mark = Box("mark", {30, 30}, {40, 40}, &t->gameObject());
  t->graphic = mark;
  std::vector<bool> changes;
  t->onValueChanged = [&](bool on) { changes.push_back(on); };
  // Lets the toggle apply its initial off state to the mark before the check.
  Frame();
  EXPECT_FALSE(mark->activeSelf());
  Tap({240, 400});
  EXPECT_TRUE(t->isOn);
  EXPECT_TRUE(mark->activeSelf());
  Tap({240, 400});
  EXPECT_FALSE(t->isOn);
  // With false as the second argument the value changes without calling onValueChanged, so changes
  // keeps two entries. No sound is added either, since those come from the two taps.
  t->SetIsOn(true, false);
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  EXPECT_EQ(sounds, 2);
}

TEST_F(PointerTest, ASliderMapsThePointerAlongItsTrackToTheValue) {
  // The track runs from x = 140 to x = 340.
  auto* s = Box("sensitivity", {240, 400}, {200, 40})->AddComponent<UiSlider>();
  GameObject* fill = Element("fill", &s->gameObject(), {0, 0}, {0, 1}, {0, 0.5f}, {}, {});
  s->fillRect = fill;
  s->minValue = 0;
  s->maxValue = 100;
  std::vector<float> seen;
  s->onValueChanged = [&](float v) { seen.push_back(v); };

  // 190 is 50 units along a track of 200, a quarter of the range 0 to 100, giving 25. Likewise 290
  // gives 75, and points beyond either end are held to 100 and 0.
  Press({190, 400});
  EXPECT_NEAR(s->value(), 25, 1e-3f);
  MoveTo({290, 420});  // off the track vertically still drags
  EXPECT_NEAR(s->value(), 75, 1e-3f);
  MoveTo({500, 400});
  EXPECT_NEAR(s->value(), 100, 1e-3f);
  MoveTo({0, 400});
  EXPECT_NEAR(s->value(), 0, 1e-3f);
  Release({0, 400});
  // One callback for each of the four changes; the release at the same place adds none.
  EXPECT_EQ(seen.size(), 4u);

  s->wholeNumbers = true;
  s->maxValue = 10;
  // 67 of 200 units on a range of 10 is 3.35, which becomes 3. The fill ends at 0.3 and not 0.335,
  // so it shows the rounded value.
  Tap({207, 400});  // a third of the way
  EXPECT_EQ(s->value(), 3);
  EXPECT_NEAR(fill->GetComponent<UiRect>()->anchorMax.x, 0.3f, 1e-5f);
}

class ScrollTest : public PointerTest {
 protected:
  // A 200 x 200 view centred on (240, 400), so its top is at y = 500, holding a 600 tall list.
  ScrollTest() {
    view = Box("view", {240, 400}, {200, 200})->AddComponent<UiScrollView>();
    content = Element("content", &view->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 600});
    view->content = content;
    // No elasticity means the list cannot be pulled past its ends unless a test turns it on.
    view->elasticity = 0;
    // Rows placed from the content's top-left corner: one just under the view's top, one far below its
    // bottom.
    row = MakeButton(Element("row", content, {0, 1}, {0, 1}, {0.5f, 0.5f}, {100, -30}, {180, 50}));
    far = MakeButton(Element("far", content, {0, 1}, {0, 1}, {0.5f, 0.5f}, {100, -400}, {180, 50}));
    row->gameObject().AddComponent<UiImage>();
    far->gameObject().AddComponent<UiImage>();
  }
  // Zero at the top of the list and growing as the content moves up, to 600 - 200 = 400 at the
  // bottom.
  float Y() const { return content->GetComponent<UiRect>()->anchoredPosition.y; }

  UiScrollView* view = nullptr;
  GameObject* content = nullptr;
  UiButton* row = nullptr;
  UiButton* far = nullptr;
};

TEST_F(ScrollTest, ATapOnARowClicksItButADragScrollsAndCancelsThePress) {
  Tap({240, 470});
  EXPECT_EQ(clicks, (std::vector<std::string>{"row"}));
  clicks.clear();
  int released = 0;
  row->onReleased = [&] { ++released; };
  // Ten moves of 5 units each. The list must follow at least 30 of the 50 units and may not run
  // past the finger by more than half a unit. Taking over the press fires onReleased once, without
  // a click.
  Drag({240, 470}, {240, 520});
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(released, 1);
  EXPECT_FALSE(row->pressed());
  EXPECT_GT(Y(), 30);
  EXPECT_LT(Y(), 50.5f);

  // Up and back down again: the release is on the row, but the press went to the list.
  view->SetVerticalNormalizedPosition(1);
  Frame();
  Press({240, 470});
  for (float y : {490.0f, 510.0f, 490.0f, 470.0f}) MoveTo({240, y});
  Release({240, 470});
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(released, 2);
}

TEST_F(ScrollTest, ContentOutsideTheViewIsNeitherHitNorDrawnThere) {
  Tap({240, 100});  // where the far row is, outside the view
  EXPECT_TRUE(clicks.empty());
  ui->BuildDrawList(true);
  for (const Quad2D& q : ui->drawList().quads()) {
    ASSERT_TRUE(q.clipped);
    // Clip rectangles are in window pixels, where y runs down, so the view's upper edge at canvas
    // y = 500 gives the smaller window y.
    Vec2 topLeft = At({140, 500}), bottomRight = At({340, 300});
    EXPECT_NEAR(q.clip.x, topLeft.x, 1e-3f);
    EXPECT_NEAR(q.clip.y, topLeft.y, 1e-3f);
    EXPECT_NEAR(q.clip.x + q.clip.w, bottomRight.x, 1e-3f);
    EXPECT_NEAR(q.clip.y + q.clip.h, bottomRight.y, 1e-3f);
  }
}

TEST_F(ScrollTest, ADragStopsHardAtBothEnds) {
  // Without inertia the list stops with the pointer, so the positions below depend on the drags
  // alone.
  view->inertia = false;
  Press({240, 400});  // pulling the top down
  MoveTo({240, 350});
  MoveTo({240, 300});
  EXPECT_EQ(Y(), 0);
  Release({240, 300});
  // Each drag covers 180 units, so three ask for 540 and the list has to stop at its limit of 400.
  // The normalized position runs from 1 at the top to 0 at the bottom.
  Drag({240, 310}, {240, 490});
  Drag({240, 310}, {240, 490});
  Drag({240, 310}, {240, 490});
  EXPECT_NEAR(Y(), 400, 1e-3f);  // 600 of content in a 200 view
  EXPECT_NEAR(view->verticalNormalizedPosition(), 0, 1e-4f);
  view->SetVerticalNormalizedPosition(1);
  Frame();
  EXPECT_NEAR(Y(), 0, 1e-3f);
}

TEST_F(ScrollTest, AnElasticListStretchesPastTheEndAndSpringsBack) {
  view->elasticity = 0.1f;
  view->inertia = false;
  Press({240, 450});
  for (int i = 1; i <= 10; ++i) MoveTo({240, 450 - 10.0f * i});
  EXPECT_LT(Y(), -5);
  EXPECT_GT(Y(), -100);  // it gives less than the finger moved
  Release({240, 350});
  // Sixty frames are one second of simulated time. The spring has to work with inertia off.
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_NEAR(Y(), 0, 0.5f);
  EXPECT_NEAR(view->overshoot(), 0, 0.5f);
}

TEST_F(ScrollTest, AFlickCarriesOnAfterTheReleaseAndComesToRestInRange) {
  // Four moves of 20 units in a sixtieth of a second each are about 1200 units a second. The
  // release frame itself has no movement, and the speed must survive it.
  Drag({240, 350}, {240, 430}, 4);
  float atRelease = Y();
  EXPECT_GT(view->velocity(), 100);
  Frame();
  EXPECT_GT(Y(), atRelease);
  for (int i = 0; i < 300; ++i) Frame();
  // After five seconds the speed must be exactly zero, not merely small, so the list really comes
  // to rest.
  EXPECT_EQ(view->velocity(), 0);
  EXPECT_GE(Y(), 0);
  EXPECT_LE(Y(), 400 + 1e-3f);
}

}  // namespace
}  // namespace vt
