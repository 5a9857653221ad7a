// The frame's input events and the held state of keys and pointers, filled before each frame
// by the app (window events, scripted input) and read by the game during the frame. Owned by whoever
// composes the World, which carries it as a service.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/input/InputEvent.h"

namespace vt {

class InputQueue {
 public:
  InputQueue() { events_.reserve(64); }

  // Screen size in pixels; pointer positions are in this frame.
  void SetScreenSize(int w, int h) {
    screenW_ = w;
    screenH_ = h;
  }
  int screenWidth() const { return screenW_; }
  int screenHeight() const { return screenH_; }

  // Called by the app between frames.
  void BeginFrame();
  void Push(const InputEvent& e);

  // What happened this frame, in order.
  const std::vector<InputEvent>& events() const { return events_; }
  bool KeyDown(Key k) const { return down_[size_t(k)]; }        // pressed this frame
  bool KeyHeld(Key k) const { return held_[size_t(k)]; }
  bool KeyUp(Key k) const { return up_[size_t(k)]; }
  // An event of this kind came this frame (focus loss, the bot's switch).
  bool Has(InputEventType type) const {
    for (const InputEvent& e : events_)
      if (e.type == type) return true;
    return false;
  }
  bool pointerHeld() const { return pointerHeld_; }
  float pointerX() const { return px_; }
  float pointerY() const { return py_; }

 private:
  static constexpr size_t kKeys = size_t(Key::F11) + 1;
  std::vector<InputEvent> events_;
  std::array<bool, kKeys> down_{}, held_{}, up_{};
  bool pointerHeld_ = false;
  float px_ = 0, py_ = 0;
  int screenW_ = 480, screenH_ = 800;
};

}  // namespace vt
