// The coarse state of the game that every system reads: menu, play, over and the in-between states.
// A plain enumeration; the value lives in Modules::statusGame.
#pragma once

#include <cstdint>

namespace vt {

enum class StatusGame : int32_t {
  menu = 0,
  start = 1,
  play = 2,
  pause = 3,  // never set: a pause freezes the clock and leaves the status at play
  flyScene = 4,
  over = 5,
  bonusEffect = 6,
  stop = 7,
};

}  // namespace vt
