/*
 * Follows one pointer from press to release, for callbacks and for polling. A press latches the
 * pointer's id, and later events with another id are dropped. Press and release store the clock's
 * frame count, so the this-frame queries lapse by themselves once it moves on.
 */
#include "engine/ui/TouchArea.h"

#include "engine/scene/World.h"

namespace vt {

// Press state is left at its defaults, so a copy made mid-press starts unheld.
TouchArea::TouchArea(const TouchArea& o)
    : Behaviour<TouchArea, UiElement>(o),
      interactable(o.interactable),
      onPress(o.onPress),
      onHold(o.onHold),
      onRelease(o.onRelease) {}

bool TouchArea::pressedThisFrame() const { return pressFrame_ == world().clock().frameCount; }
bool TouchArea::releasedThisFrame() const { return releaseFrame_ == world().clock().frameCount; }

float TouchArea::heldSeconds() const {
  return held_ ? float(world().clock().unscaledTime - pressTime_) : 0.0f;
}

void TouchArea::OnPointerDown(const UiPointerEvent& e) {
  // One finger at a time: a second one on the area is ignored until the first lifts.
  if (!interactable || held_) return;
  held_ = true;
  pointer_ = e.pointerId;
  pressPos_ = pos_ = e.window;
  canvasPos_ = e.canvas;
  pressFrame_ = world().clock().frameCount;
  pressTime_ = world().clock().unscaledTime;
  if (onPress) onPress(e.window);
}

void TouchArea::OnPointerMove(const UiPointerEvent& e) {
  if (!held_ || e.pointerId != pointer_) return;
  pos_ = e.window;
  canvasPos_ = e.canvas;
}

void TouchArea::OnPointerHeld(const UiPointerEvent& e) {
  if (held_ && e.pointerId == pointer_ && onHold) onHold(pos_);
}

void TouchArea::OnPointerUp(const UiPointerEvent& e) {
  if (!held_ || e.pointerId != pointer_) return;
  // Cleared before the callback, so inside onRelease held() is false and heldSeconds() is 0.
  held_ = false;
  pointer_ = -1;
  pos_ = e.window;
  canvasPos_ = e.canvas;
  releaseFrame_ = world().clock().frameCount;
  if (onRelease) onRelease(e.window);
}

// Ends the press without onRelease or a release frame; a later up event for it is ignored.
void TouchArea::OnDisable() {
  held_ = false;
  pointer_ = -1;
}

VT_REGISTER_COMPONENT(TouchArea)

}  // namespace vt
