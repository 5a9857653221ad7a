#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/CanvasFit.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiVerticalLayout.h"
#include "tests/ui/UiFixture.h"

namespace vt {
namespace {

struct FitCase {
  const char* name;
  float w, h;
  float scale, width, height;  // the canvas's size in its own units
};

TEST(CanvasFitTest, TheCanvasFillsTheWindowAtTheReferenceScale) {
  const FitCase cases[] = {
      {"reference", 480, 800, 1, 480, 800},
      {"double", 960, 1600, 2, 480, 800},
      {"landscape: scaled by height, widened", 1280, 720, 0.9f, 1280 / 0.9f, 800},
      {"tall phone: scaled by width, heightened", 1080, 2400, 2.25f, 480, 2400 / 2.25f},
      {"square", 800, 800, 1, 800, 800},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    CanvasFit f = CanvasFit::For(c.w, c.h);
    EXPECT_NEAR(f.scale, c.scale, 1e-5f);
    EXPECT_NEAR(f.width, c.width, 1e-2f);
    EXPECT_NEAR(f.height, c.height, 1e-2f);
    // The canvas's corners are the window's: bottom left is low on the window, top right high; y flips.
    Vec2 bl = f.ToWindow({0, 0}), tr = f.ToWindow({f.width, f.height});
    EXPECT_NEAR(bl.x, 0, 1e-3f);
    EXPECT_NEAR(bl.y, c.h, 1e-2f);
    EXPECT_NEAR(tr.x, c.w, 1e-2f);
    EXPECT_NEAR(tr.y, 0, 1e-2f);
    // The reference column stays centred: its middle is the window's.
    Vec2 mid = f.ToWindow({f.width / 2, f.height / 2});
    EXPECT_NEAR(mid.x, c.w / 2, 1e-2f);
    EXPECT_NEAR(mid.y, c.h / 2, 1e-2f);
    Vec2 back = f.ToCanvas(f.ToWindow({123, 456}));
    EXPECT_NEAR(back.x, 123, 1e-3f);
    EXPECT_NEAR(back.y, 456, 1e-3f);
  }
}

TEST(CanvasFitTest, AWindowOfNoSizeGivesNoCanvasInsteadOfDividingByZero) {
  for (Vec2 size : {Vec2{0, 800}, Vec2{480, 0}, Vec2{-5, -5}, Vec2{NAN, 800}}) {
    CanvasFit f = CanvasFit::For(size.x, size.y);
    EXPECT_FALSE(f.valid());
    Vec2 p = f.ToCanvas({10, 10});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  }
}

class LayoutTest : public UiFixture {};

struct PlaceCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, pos, size;
  Rect expected;  // canvas units, bottom-left corner and size
};

TEST_F(LayoutTest, AnchorsAndPivotsPlaceTheRectangleInItsParent) {
  // The parent spans (100, 200) to (300, 300) of the canvas.
  GameObject* parent = Element("parent", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 200}, {200, 100});
  const PlaceCase cases[] = {
      {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {180, 240, 40, 20}},
      {"bottom-left pivot at the top-right anchor",
       {1, 1},
       {1, 1},
       {0, 0},
       {0, 0},
       {40, 20},
       {300, 300, 40, 20}},
      {"top-right pivot moved", {1, 1}, {1, 1}, {1, 1}, {-10, -5}, {40, 20}, {250, 275, 40, 20}},
      {"stretched full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 200, 200, 100}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {5, 0}, {-20, -10}, {115, 205, 180, 90}},
      {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {100, 270, 200, 30}},
      {"left half, pivot ignored on the stretched axis",
       {0, 0},
       {0.5f, 1},
       {0, 0.5f},
       {0, 0},
       {0, 0},
       {100, 200, 100, 100}},
      {"size below zero stops at zero",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {-50, 10},
       {200, 245, 0, 10}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* o = Element(c.name, parent, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
    ui->Layout();
    Rect b = o->GetComponent<UiRect>()->canvasBounds();
    EXPECT_NEAR(b.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(b.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(b.w, c.expected.w, 1e-3f);
    EXPECT_NEAR(b.h, c.expected.h, 1e-3f);
    o->SetActive(false);
  }
}

TEST_F(LayoutTest, ScaleAndTurnApplyAboutThePivotAndReachTheChildren) {
  GameObject* box = Box("box", {240, 400}, {100, 50});
  GameObject* child = Element("child", box, {1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  box->transform().setLocalScale({2, 2, 1});
  ui->Layout();
  Rect b = box->GetComponent<UiRect>()->canvasBounds();
  EXPECT_NEAR(b.x, 140, 1e-3f);
  EXPECT_NEAR(b.w, 200, 1e-3f);
  EXPECT_NEAR(b.h, 100, 1e-3f);
  // The child sits on the parent's top-right corner, which moved out with the scale.
  Rect cb = child->GetComponent<UiRect>()->canvasBounds();
  EXPECT_NEAR(cb.x + cb.w / 2, 340, 1e-3f);
  EXPECT_NEAR(cb.y + cb.h / 2, 450, 1e-3f);

  // A quarter turn stands the box up: the hit area follows.
  box->transform().setLocalScale({1, 1, 1});
  box->transform().setLocalEulerAngles({0, 0, 90});
  ui->Layout();
  UiRect* r = box->GetComponent<UiRect>();
  EXPECT_TRUE(r->ContainsCanvasPoint({240, 440}));
  EXPECT_FALSE(r->ContainsCanvasPoint({280, 400}));
}

TEST_F(LayoutTest, ALandscapeWindowKeepsACentredElementCentredAndMapsThePointerBack) {
  GameObject* box = Element("box", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100});
  SetScreen(1280, 720);
  UiRect* r = box->GetComponent<UiRect>();
  Rect b = r->canvasBounds();
  Vec2 centre = At({b.x + b.w / 2, b.y + b.h / 2});
  EXPECT_NEAR(centre.x, 640, 1e-3f);
  EXPECT_NEAR(centre.y, 360, 1e-3f);
  // The box is 90 pixels wide on this window.
  EXPECT_TRUE(r->ContainsCanvasPoint(canvas->WindowToCanvas({640 + 44, 360 - 44})));
  EXPECT_FALSE(r->ContainsCanvasPoint(canvas->WindowToCanvas({640 + 46, 360})));
}

struct EdgeCase {
  const char* name;
  Vec2 anchor;  // also the pivot: the element hangs inside that corner
  int w, h;
};

// Score, coins, pause and the item columns hang on the canvas's corners: on any window shape they
// sit on the window's edges, and a tap there reaches them.
TEST_F(LayoutTest, CornerElementsTouchTheWindowsEdgesAndTakeTheTapThere) {
  const EdgeCase cases[] = {
      {"top right, wide", {1, 1}, 1280, 720},    {"top left, wide", {0, 1}, 1280, 720},
      {"bottom right, wide", {1, 0}, 1280, 720}, {"top right, tall", {1, 1}, 720, 1280},
      {"bottom left, tall", {0, 0}, 720, 1280},  {"top left, reference", {0, 1}, 480, 800},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* o = Element(c.name, nullptr, c.anchor, c.anchor, c.anchor, {}, {120, 40});
    auto* button = o->AddComponent<UiButton>();
    int clicks = 0;
    button->onClicked = [&clicks] { ++clicks; };
    SetScreen(c.w, c.h);
    Rect b = o->GetComponent<UiRect>()->canvasBounds();
    Vec2 lo = At({b.x, b.y}), hi = At({b.x + b.w, b.y + b.h});  // window pixels, y down
    // The edge the element hangs on, in window pixels: left or right, bottom or top.
    EXPECT_NEAR(c.anchor.x == 0 ? lo.x : hi.x, c.anchor.x * float(c.w), 1e-2f);
    EXPECT_NEAR(c.anchor.y == 0 ? lo.y : hi.y, (1 - c.anchor.y) * float(c.h), 1e-2f);
    // A tap a few pixels in from the window's corner, pushed in window pixels.
    Vec2 corner{c.anchor.x * float(c.w), (1 - c.anchor.y) * float(c.h)};
    Vec2 in{corner.x + (c.anchor.x == 0 ? 4.0f : -4.0f), corner.y + (c.anchor.y == 1 ? 4.0f : -4.0f)};
    Push(InputEventType::PointerDown, in);
    Frame();
    Push(InputEventType::PointerUp, in);
    Frame();
    EXPECT_EQ(clicks, 1);
    button->onClicked = nullptr;
    o->SetActive(false);
  }
}

TEST_F(LayoutTest, AVerticalListStacksItsShownRowsAndTakesTheirHeight) {
  // A 300 wide list pinned by its top to y = 700.
  GameObject* list = Element("list", nullptr, {0, 0}, {0, 0}, {0.5f, 1}, {240, 700}, {300, 0});
  auto* layout = list->AddComponent<UiVerticalLayout>();
  layout->spacing = 10;
  layout->paddingTop = 5;
  layout->paddingBottom = 15;
  layout->paddingLeft = 20;
  layout->paddingRight = 40;
  GameObject* rows[3];
  const float heights[3] = {50, 80, 30};
  for (int i = 0; i < 3; ++i) {
    rows[i] = Element("row" + std::to_string(i), list, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.2f, 0.5f}, {},
                      {10, heights[i]});
  }
  ui->Layout();
  auto bounds = [](GameObject* o) { return o->GetComponent<UiRect>()->canvasBounds(); };
  // Tops at 700 - 5, then 50 + 10 lower, then 80 + 10 lower; every row spans the padded width.
  const float tops[3] = {695, 635, 545};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Rect b = bounds(rows[i]);
    EXPECT_NEAR(b.y + b.h, tops[i], 1e-3f);
    EXPECT_NEAR(b.h, heights[i], 1e-3f);
    EXPECT_NEAR(b.x, 90 + 20, 1e-3f);
    EXPECT_NEAR(b.w, 300 - 60, 1e-3f);
  }
  EXPECT_NEAR(bounds(list).h, 5 + 50 + 10 + 80 + 10 + 30 + 15, 1e-3f);

  // A hidden row leaves no gap.
  rows[1]->SetActive(false);
  ui->Layout();
  EXPECT_NEAR(bounds(rows[2]).y + bounds(rows[2]).h, 635, 1e-3f);
  EXPECT_NEAR(layout->contentHeight(), 5 + 50 + 10 + 30 + 15, 1e-3f);
}

}  // namespace
}  // namespace vt
