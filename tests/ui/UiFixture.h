// A World with one canvas and a UiSystem fed from its own input queue, plus helpers that build
// elements and play pointer gestures frame by frame. Owned by each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/InputQueue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace vt {

class UiFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  UiFixture() {
    world.services().Set<InputQueue>(&input);
    ui = std::make_unique<UiSystem>(world);
    ui->SetScreenSize(480, 800);
    canvasObject = world.CreateObject("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    ui->Layout();
  }
  void SetScreen(int w, int h) {
    ui->SetScreenSize(w, h);
    ui->Layout();
  }
  ~UiFixture() override { ui.reset(); }

  // An element with its rectangle placed by anchors, pivot, position and size.
  GameObject* Element(const std::string& name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                      Vec2 pos, Vec2 size) {
    GameObject* o = world.CreateObject(name, parent ? parent : canvasObject);
    UiRect* r = o->AddComponent<UiRect>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->pivot = pivot;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return o;
  }
  // A centred box of the given size whose centre is at `centre` in canvas units (y up).
  GameObject* Box(const std::string& name, Vec2 centre, Vec2 size, GameObject* parent = nullptr) {
    return Element(name, parent, {0, 0}, {0, 0}, {0.5f, 0.5f}, centre, size);
  }

  // Canvas units to window pixels for the current screen (y flips).
  Vec2 At(Vec2 canvasPoint) const { return canvas->fit().ToWindow(canvasPoint); }

  void Frame(float dt = kFrame) {
    world.Step(dt);
    input.BeginFrame();
  }
  void Push(InputEventType type, Vec2 window, int id = 0) {
    InputEvent e;
    e.type = type;
    e.pointerId = id;
    e.x = window.x;
    e.y = window.y;
    input.Push(e);
  }
  // Each gesture step is its own frame, at a canvas point.
  void Press(Vec2 c, int id = 0) {
    Push(InputEventType::PointerDown, At(c), id);
    Frame();
  }
  void MoveTo(Vec2 c, int id = 0) {
    Push(InputEventType::PointerMove, At(c), id);
    Frame();
  }
  void Release(Vec2 c, int id = 0) {
    Push(InputEventType::PointerUp, At(c), id);
    Frame();
  }
  void Tap(Vec2 c) {
    Press(c);
    Release(c);
  }
  // A drag in even steps, one move a frame, ending with the release.
  void Drag(Vec2 from, Vec2 to, int steps = 10) {
    Press(from);
    for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (float(i) / float(steps)));
    Release(to);
  }

  InputQueue input;  // the World's; declared first so it outlives it
  World world;
  std::unique_ptr<UiSystem> ui;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace vt
