// The runner's coarse state: running, in a jump, falling, or one of the three crash states.
// A plain enumeration held by HeroController::statusHero.
#pragma once

#include <cstdint>

namespace vt {

enum class StatusHero : int32_t {
  idle = 0,
  run = 1,
  jump = 2,
  down = 3,
  left = 4,
  right = 5,
  fall = 6,
  fallA = 7,
  fallB = 8,
  fallC = 9,
};

}  // namespace vt
