// Turns SDL's keyboard, mouse, touch and game-controller events into the game's one input
// stream. Owned by the app; fed every SDL event of the frame.
#pragma once

#include <SDL.h>

#include <array>

#include "engine/input/InputQueue.h"

namespace vt {

class SdlInput {
 public:
  SdlInput();
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Returns true when the event was input (consumed).
  bool Handle(const SDL_Event& e, InputQueue& q);

  static Key MapKey(SDL_Keycode k);

 private:
  void OpenController(int index);
  void StickAxis(int axis, int value, InputQueue& q);

  static constexpr int kMaxControllers = 4;
  std::array<SDL_GameController*, kMaxControllers> pads_{};
  // The stick acts like the d-pad: one press when it leaves the dead zone, release on return.
  Key stickX_ = Key::None, stickY_ = Key::None;
  bool mouseDown_ = false;
  SDL_FingerID finger_ = -1;
};

}  // namespace vt
