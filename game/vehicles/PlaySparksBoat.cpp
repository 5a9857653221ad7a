/*
 * Switches the effects' container and, on showing, restarts each child, even if the container was
 * already active.
 */
#include "game/vehicles/PlaySparksBoat.h"

#include "engine/scene/GameObject.h"
#include "game/vehicles/PlaySparksSkis.h"

namespace vt {

void PlaySparksBoat::ShowHideSparks(bool show) {
  if (!containSparks) return;
  containSparks->SetActive(show);
  if (!show) return;
  for (GameObject* child : containSparks->children()) RestartEffect(child);
}

VT_REGISTER_COMPONENT(PlaySparksBoat)

}  // namespace vt
