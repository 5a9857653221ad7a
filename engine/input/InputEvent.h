// One stream of input for the game: keys, pointer (mouse as touch, touch) and controller
// buttons, collected each frame before anything else runs. Owned by the app's InputQueue.
#pragma once

#include <cstdint>

namespace vt {

enum class Key : uint8_t {
  None, Left, Right, Up, Down, W, A, S, D, Space, Escape, Enter, Back, F11,
};

enum class InputEventType : uint8_t {
  KeyDown, KeyUp,
  PointerDown, PointerMove, PointerUp,  // screen pixels; mouse drags and touches alike
  FocusLost,                            // the window lost the focus or was minimised
  AutoplayOn, AutoplayOff,              // the bot takes over the runner, or hands it back
};
// The last kind: readers of recorded events check against it, so a new kind goes above this line.
inline constexpr InputEventType kLastInputEventType = InputEventType::AutoplayOff;

struct InputEvent {
  InputEventType type = InputEventType::KeyDown;
  Key key = Key::None;
  int pointerId = 0;
  float x = 0, y = 0;  // window pixels, origin top left
  bool fromController = false;
};

}  // namespace vt
