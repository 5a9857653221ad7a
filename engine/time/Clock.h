// The game clock (scaled), the real clock and the frame counters of one World.
#pragma once

#include <cstdint>

namespace vt {

struct Clock {
  // Scaled seconds of this frame; during a fixed step it is the fixed step.
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  // Longest frame the game clock will take, so a stall does not run hundreds of fixed steps.
  float maximumDeltaTime = 1.0f / 3.0f;
  float timeScale = 1;
  double time = 0;             // game time since start
  double fixedTime = 0;        // game time of the last fixed step
  double unscaledTime = 0;     // real time since start, from the frame times the loop is given
  int64_t frameCount = 0;      // frames started
  int64_t fixedStepCount = 0;  // fixed steps run
  bool inFixedStep = false;

  float realtimeSinceStartup() const { return float(unscaledTime); }
};

}  // namespace vt
