#include "engine/platform/ControllerHaptics.h"

#include <SDL.h>

#include <cstdio>

namespace vt {

namespace {
const char* Name(HapticCue cue) {
  switch (cue) {
    case HapticCue::success:
      return "success";
    case HapticCue::warning:
      return "warning";
    case HapticCue::failure:
      return "failure";
  }
  return "?";
}
}  // namespace

ControllerHaptics::Pattern ControllerHaptics::PatternOf(HapticCue cue) {
  // Told apart by feel: a light tick, a firm bump, a long heavy shake.
  switch (cue) {
    case HapticCue::success:
      return {0.15f, 0.45f, 90};
    case HapticCue::warning:
      return {0.6f, 0.4f, 160};
    case HapticCue::failure:
      return {1.0f, 0.8f, 350};
  }
  return {0, 0, 0};
}

bool ControllerHaptics::Rumble(const Pattern& p) {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return false;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    // The input layer holds every controller open; a controller it has not opened is not in play.
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
    if (!pad) continue;
    if (SDL_GameControllerRumble(pad, Uint16(p.low * 0xFFFF), Uint16(p.high * 0xFFFF),
                                 Uint32(p.milliseconds)) == 0)
      return true;
  }
  return false;
}

void ControllerHaptics::Feel(HapticCue cue) {
  if (Rumble(PatternOf(cue)) || logged_) return;
  logged_ = true;
  std::string line = std::string("voltrush: no game controller that can rumble; haptic cues (first: ") +
                     Name(cue) + ") go unfelt";
  if (log)
    log(line);
  else
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace vt
