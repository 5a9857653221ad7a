/*
 * Lets a sweep be asked of a component, forwarding it to Reborn's clearing.
 */
#include "game/run/HazardSweeper.h"

#include "game/run/Reborn.h"

namespace vt {

void HazardSweeper::SweepHazards(Vec3 center, float range) {
  Reborn::ClearAround(world(), center, range, true);
}

VT_REGISTER_COMPONENT(HazardSweeper)

}  // namespace vt
