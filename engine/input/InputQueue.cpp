/*
 * Applies events one by one to the held state, while BeginFrame clears only what belongs to a
 * single frame, so held keys and the pointer carry over.
 */
#include "engine/input/InputQueue.h"

namespace vt {

void InputQueue::BeginFrame() {
  events_.clear();
  down_.fill(false);
  up_.fill(false);
}

void InputQueue::Push(const InputEvent& e) {
  events_.push_back(e);
  size_t k = size_t(e.key);
  switch (e.type) {
    case InputEventType::KeyDown:
      // A second KeyDown without a KeyUp between is no new press, though the event stays listed.
      if (!held_[k]) down_[k] = true;
      held_[k] = true;
      break;
    case InputEventType::KeyUp:
      held_[k] = false;
      up_[k] = true;
      break;
    case InputEventType::PointerDown:
      pointerHeld_ = true;
      px_ = e.x;
      py_ = e.y;
      break;
    case InputEventType::PointerMove:
      px_ = e.x;
      py_ = e.y;
      break;
    case InputEventType::PointerUp:
      pointerHeld_ = false;
      px_ = e.x;
      py_ = e.y;
      break;
    case InputEventType::FocusLost:
    case InputEventType::AutoplayOn:
    case InputEventType::AutoplayOff:
      break;
  }
}

}  // namespace vt
