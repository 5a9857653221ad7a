// The sparks a ridden board throws against a wall: one burst on the left or the right side. On
// the board model; owned by its object.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace vt {

class PlaySparksSkis : public Behaviour<PlaySparksSkis> {
  VT_COMPONENT(PlaySparksSkis)
 public:
  GameObject* parLeft = nullptr;
  GameObject* parRight = nullptr;
  float timeBurst = 0.4f;  // how long a burst shows

  static void Reflect(TypeBuilder<PlaySparksSkis>& t) {
    t.field("parLeft", &PlaySparksSkis::parLeft)
        .field("parRight", &PlaySparksSkis::parRight)
        .field("timeBurst", &PlaySparksSkis::timeBurst)
        .method("EndBurst", &PlaySparksSkis::EndBurst);
  }

  void PlayParticle(bool left);
  void EndBurst();
};

// Starts an effect object over from its beginning: hidden and shown again, so whatever plays on it
// when it wakes plays from the start.
void RestartEffect(GameObject* effect);

}  // namespace vt
