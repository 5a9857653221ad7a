/*
 * Hides the listed effects once at start unless the run's container is active; a missing container
 * counts as no run.
 */
#include "game/vehicles/TurnOffJectpackEffect.h"

#include "engine/scene/GameObject.h"

namespace vt {

void TurnOffJectpackEffect::Start() {
  const GameObject* run = session_(*this).modules.containMainGame;
  if (run && run->activeInHierarchy()) return;
  for (GameObject* e : listEffect)
    if (e) e->SetActive(false);
}

VT_REGISTER_COMPONENT(TurnOffJectpackEffect)

}  // namespace vt
