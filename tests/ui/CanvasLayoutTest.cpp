#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/CanvasFit.h"
#include "engine/ui/UiVerticalLayout.h"
#include "tests/ui/UiFixture.h"

namespace vt {
namespace {

struct FitCase {
  const char* name;
  float w, h;
  float scale, offsetX, offsetY;
};

TEST(CanvasFitTest, LetterboxesTheReferenceCanvasIntoAnyWindow) {
  const FitCase cases[] = {
      {"reference", 480, 800, 1, 0, 0},
      {"double", 960, 1600, 2, 0, 0},
      {"landscape: bars left and right", 1280, 720, 0.9f, 424, 0},
      {"tall phone: bars above and below", 1080, 2400, 2.25f, 0, 300},
      {"square", 800, 800, 1, 160, 0},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    CanvasFit f = CanvasFit::For(c.w, c.h);
    EXPECT_NEAR(f.scale, c.scale, 1e-5f);
    EXPECT_NEAR(f.offsetX, c.offsetX, 1e-3f);
    EXPECT_NEAR(f.offsetY, c.offsetY, 1e-3f);
    // The canvas's corners: bottom left is low on the window, top right high; y flips.
    Vec2 bl = f.ToWindow({0, 0}), tr = f.ToWindow({480, 800});
    EXPECT_NEAR(bl.x, c.offsetX, 1e-3f);
    EXPECT_NEAR(bl.y, c.h - c.offsetY, 1e-2f);
    EXPECT_NEAR(tr.x, c.w - c.offsetX, 1e-2f);
    EXPECT_NEAR(tr.y, c.offsetY, 1e-3f);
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

TEST_F(LayoutTest, ALandscapeWindowCentresTheCanvasAndMapsThePointerBack) {
  GameObject* box = Box("box", {240, 400}, {100, 100});
  SetScreen(1280, 720);
  Vec2 centre = At({240, 400});
  EXPECT_NEAR(centre.x, 640, 1e-3f);
  EXPECT_NEAR(centre.y, 360, 1e-3f);
  Vec2 back = canvas->WindowToCanvas({640 + 45, 360 - 45});
  EXPECT_NEAR(back.x, 290, 1e-3f);
  EXPECT_NEAR(back.y, 450, 1e-3f);
  // The box is 90 pixels wide on this window.
  UiRect* r = box->GetComponent<UiRect>();
  EXPECT_TRUE(r->ContainsCanvasPoint(canvas->WindowToCanvas({640 + 44, 360 - 44})));
  EXPECT_FALSE(r->ContainsCanvasPoint(canvas->WindowToCanvas({640 + 46, 360})));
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
