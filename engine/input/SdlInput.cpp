/*
 * Translates SDL events into InputEvents and pushes them on the queue, so that keys, d-pad and
 * stick all reach the game as Key presses and releases, and mouse and touch as one pointer. Handle
 * does the dispatching and keeps just enough state to drop what doesn't belong: whether the left
 * button is down, which finger leads, and which key each stick axis holds. Opened controllers sit
 * in fixed slots until they are unplugged or the object is destroyed.
 */
#include "engine/input/SdlInput.h"

namespace vt {

namespace {
// Two thresholds keep a stick resting near one of them from flickering: it presses at 16000, still
// holds at 12000 and lets go below 8000.
constexpr int kStickPress = 16000;    // of 32767
constexpr int kStickRelease = 8000;
}  // namespace

SdlInput::SdlInput() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenController(i);
}

SdlInput::~SdlInput() {
  for (auto*& p : pads_)
    if (p) {
      SDL_GameControllerClose(p);
      p = nullptr;
    }
}

void SdlInput::OpenController(int index) {
  // The index is SDL's device index. Joysticks without a controller mapping are skipped, and so is
  // a controller that finds every slot taken.
  if (!SDL_IsGameController(index)) return;
  for (auto*& p : pads_)
    if (!p) {
      p = SDL_GameControllerOpen(index);
      return;
    }
}

Key SdlInput::MapKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_a: return Key::A;
    case SDLK_d: return Key::D;
    case SDLK_w: return Key::W;
    case SDLK_s: return Key::S;
    case SDLK_SPACE: return Key::Space;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_RETURN: return Key::Enter;
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_F11: return Key::F11;
    default: return Key::None;
  }
}

void SdlInput::StickAxis(int axis, int value, InputQueue& q) {
  // Each axis remembers its own key, so a diagonal can hold one horizontal and one vertical key
  // together.
  Key& held = axis == SDL_CONTROLLER_AXIS_LEFTX ? stickX_ : stickY_;
  Key neg = axis == SDL_CONTROLLER_AXIS_LEFTX ? Key::Left : Key::Up;  // stick up is negative
  Key pos = axis == SDL_CONTROLLER_AXIS_LEFTX ? Key::Right : Key::Down;
  // Between the two thresholds no branch below applies, and the key held so far stays.
  Key want = held;
  if (value <= -kStickPress) want = neg;
  else if (value >= kStickPress) want = pos;
  else if (value > -kStickRelease && value < kStickRelease) want = Key::None;
  if (want == held) return;
  // The release goes first, so a stick flicked from 20000 to -20000 in one event gives Right up,
  // then Left down, and never both held.
  if (held != Key::None) q.Push({InputEventType::KeyUp, held, 0, 0, 0, true});
  if (want != Key::None) q.Push({InputEventType::KeyDown, want, 0, 0, 0, true});
  held = want;
}

bool SdlInput::Handle(const SDL_Event& e, InputQueue& q) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is swallowed here, so holding a key gives a single KeyDown.
      if (e.key.repeat) return true;
      Key k = MapKey(e.key.keysym.sym);
      if (k == Key::None) return false;
      q.Push({e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp, k});
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
      // SDL can also report touches as mouse events under SDL_TOUCH_MOUSEID; the finger cases
      // below handle those touches, so taking both would double them.
      if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) return false;
      mouseDown_ = true;
      q.Push({InputEventType::PointerDown, Key::None, 0, float(e.button.x), float(e.button.y)});
      return true;
    case SDL_MOUSEMOTION:
      // Motion counts only as a drag, after a left press that was taken above.
      if (!mouseDown_ || e.motion.which == SDL_TOUCH_MOUSEID) return false;
      q.Push({InputEventType::PointerMove, Key::None, 0, float(e.motion.x), float(e.motion.y)});
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_ || e.button.which == SDL_TOUCH_MOUSEID) return false;
      mouseDown_ = false;
      q.Push({InputEventType::PointerUp, Key::None, 0, float(e.button.x), float(e.button.y)});
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // One finger drives the pointer; others are ignored, as a swipe needs one.
      if (e.type == SDL_FINGERDOWN && finger_ == -1) finger_ = e.tfinger.fingerId;
      // Events of the other fingers count as consumed but push nothing.
      if (e.tfinger.fingerId != finger_) return true;
      // SDL gives touch positions as fractions of the window, so 0.5 on a 480 pixel wide screen
      // becomes 240, matching the mouse's pixels.
      float x = e.tfinger.x * float(q.screenWidth()), y = e.tfinger.y * float(q.screenHeight());
      InputEventType t = e.type == SDL_FINGERDOWN   ? InputEventType::PointerDown
                         : e.type == SDL_FINGERUP ? InputEventType::PointerUp
                                                  : InputEventType::PointerMove;
      // Cleared only after the comparison above. A finger still resting on the screen does not
      // take over, since only a new FINGERDOWN claims the pointer.
      if (e.type == SDL_FINGERUP) finger_ = -1;
      // Touch uses pointer id 1, the mouse 0.
      q.Push({t, Key::None, 1, x, y});
      return true;
    }
    case SDL_WINDOWEVENT:
      // A desktop habit: a game left for another window, or minimised, pauses.
      if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST && e.window.event != SDL_WINDOWEVENT_MINIMIZED)
        return false;
      q.Push({InputEventType::FocusLost});
      return true;
    case SDL_CONTROLLERDEVICEADDED:
      OpenController(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      // On removal `which` is the joystick's instance id, not the device index an added event
      // carries, so the slot is found by comparing ids.
      for (auto*& p : pads_)
        if (p && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == e.cdevice.which) {
          SDL_GameControllerClose(p);
          p = nullptr;
        }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Key k = Key::None;
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: k = Key::Left; break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: k = Key::Right; break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: k = Key::Up; break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: k = Key::Down; break;
        case SDL_CONTROLLER_BUTTON_A: k = Key::Space; break;  // the hoverboard
        case SDL_CONTROLLER_BUTTON_START: k = Key::Escape; break;  // pause
        case SDL_CONTROLLER_BUTTON_B: k = Key::Back; break;
        default: return false;
      }
      q.Push({e.type == SDL_CONTROLLERBUTTONDOWN ? InputEventType::KeyDown : InputEventType::KeyUp, k, 0, 0, 0,
              true});
      return true;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        StickAxis(e.caxis.axis, e.caxis.value, q);
        return true;
      }
      return false;
    default: return false;
  }
}

}  // namespace vt
