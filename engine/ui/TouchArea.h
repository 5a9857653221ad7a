// A catch-all touch surface for the game (swipes, taps on the play field): reports press, hold and
// release of the pointer that no widget above it took, by callbacks and as state. Owned by its GameObject.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/ui/UiElement.h"

namespace vt {

class TouchArea : public Behaviour<TouchArea, UiElement> {
  VT_COMPONENT(TouchArea)
 public:
  bool interactable = true;

  // Window pixels (top-left origin, y down), as the game measures swipes.
  std::function<void(Vec2)> onPress;
  std::function<void(Vec2)> onHold;  // every frame while held, after that frame's moves
  std::function<void(Vec2)> onRelease;

  static void Reflect(TypeBuilder<TouchArea>& t) { t.field("interactable", &TouchArea::interactable); }

  TouchArea() = default;
  TouchArea(const TouchArea& o);

  bool held() const { return held_; }
  bool pressedThisFrame() const;
  bool releasedThisFrame() const;
  Vec2 pressPosition() const { return pressPos_; }  // window pixels
  Vec2 position() const { return pos_; }            // window pixels, the last known
  Vec2 canvasPosition() const { return canvasPos_; }
  float heldSeconds() const;  // real time since the press, while held

  bool BlocksPointer() const override { return true; }
  bool TakesPress() const override { return true; }
  bool KeepsPointer() const override { return true; }
  void OnPointerDown(const UiPointerEvent& e) override;
  void OnPointerMove(const UiPointerEvent& e) override;
  void OnPointerHeld(const UiPointerEvent& e) override;
  void OnPointerUp(const UiPointerEvent& e) override;
  void OnDisable() override;

 private:
  bool held_ = false;
  int pointer_ = -1;
  Vec2 pressPos_, pos_, canvasPos_;
  int64_t pressFrame_ = -1, releaseFrame_ = -1;
  double pressTime_ = 0;
};

}  // namespace vt
