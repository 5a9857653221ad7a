/*
 * Plays a burst on one side and hides both sides when its timer ends.
 */
#include "game/vehicles/PlaySparksSkis.h"

#include "engine/scene/GameObject.h"

namespace vt {

void RestartEffect(GameObject* effect) {
  if (!effect) return;
  effect->SetActive(false);
  effect->SetActive(true);
}

void PlaySparksSkis::PlayParticle(bool left) {
  RestartEffect(left ? parLeft : parRight);
  // Drops the pending end first, so a burst that follows quickly still gets its full timeBurst.
  CancelInvoke("EndBurst");
  Invoke("EndBurst", timeBurst);
}

void PlaySparksSkis::EndBurst() {
  for (GameObject* p : {parLeft, parRight})
    if (p) p->SetActive(false);
}

VT_REGISTER_COMPONENT(PlaySparksSkis)

}  // namespace vt
