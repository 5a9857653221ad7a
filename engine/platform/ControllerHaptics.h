// Haptic cues as a rumble of the first game controller that can rumble; without one the first cue
// says so in one log line and the rest pass quietly. Owned by the app of a windowed game.
#pragma once

#include <functional>
#include <string>

#include "engine/platform/Haptics.h"

namespace vt {

class ControllerHaptics : public Haptics {
 public:
  // Where the one line goes; stderr by default.
  std::function<void(const std::string&)> log;

  // Strength (0..1 of the low and high motors) and length of each cue's pattern.
  struct Pattern {
    float low, high;
    int milliseconds;
  };
  static Pattern PatternOf(HapticCue cue);

  bool logged() const { return logged_; }

 protected:
  void Feel(HapticCue cue) override;

 private:
  bool Rumble(const Pattern& p);
  bool logged_ = false;
};

}  // namespace vt
