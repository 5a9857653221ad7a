/*
 * Animates a reusable effect by its age, starting over at each enabling.
 */
#include "game/track/EffectBurst.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace vt {

// Posing at once keeps a reused burst from appearing at its last size.
void EffectBurst::OnEnable() {
  age_ = 0;
  Pose();
}

void EffectBurst::Pose() {
  const float t = lifeTime > 0 ? std::min(age_ / lifeTime, 1.0f) : 1.0f;
  // Fast at first, slowing as it opens out.
  const float eased = 1 - (1 - t) * (1 - t);
  // At half the lifetime eased is 0.75, so 0.3 to 1.4 gives 1.125.
  const float s = startScale + (endScale - startScale) * eased;
  transform().setLocalScale({s, s, s});
  transform().setLocalEulerAngles({0, spin * age_, 0});
}

void EffectBurst::Update() {
  age_ += world().clock().deltaTime;
  if (age_ >= lifeTime) {
    gameObject().SetActive(false);
    return;
  }
  Pose();
}

VT_REGISTER_COMPONENT(EffectBurst)

}  // namespace vt
