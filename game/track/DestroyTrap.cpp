/*
 * Applies the trap penalty, even when no parentTrap is set, then replaces the trap with its
 * effect.
 */
#include "game/track/DestroyTrap.h"

#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/track/TrapController.h"

namespace vt {

void DestroyTrap::DestroyMyTrap() {
  TrapController::ExploTrapBoom(session_(*this), world(), world().Get<Random>().Range(10, 29));
  if (!parentTrap) return;
  // Placed under the trap's parent, so hiding the trap leaves the effect visible.
  if (effectDestroy)
    world().Instantiate(*effectDestroy, parentTrap->transform().position(), Quat{}, parentTrap->parent());
  parentTrap->SetActive(false);
}

VT_REGISTER_COMPONENT(DestroyTrap)

}  // namespace vt
