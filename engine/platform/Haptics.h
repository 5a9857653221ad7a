// The three vibration cues the game gives (success, warning, failure), as a World service. Owned
// by whoever composes the World; a headless World runs without one, so its cues are felt nowhere.
#pragma once

#include <array>

namespace vt {

enum class HapticCue { success = 0, warning = 1, failure = 2 };

class Haptics {
 public:
  virtual ~Haptics() = default;
  // Plays the cue's pattern; there is no plain-vibration fallback.
  void Play(HapticCue cue) {
    ++played_[size_t(cue)];
    Feel(cue);
  }
  // Cues asked for so far, of one kind.
  int played(HapticCue cue) const { return played_[size_t(cue)]; }

 protected:
  virtual void Feel(HapticCue) {}

 private:
  std::array<int, 3> played_{};
};

}  // namespace vt
