/*
 * Tells whether a side road can still be turned into, judging by the rotation of the segment's
 * turning part.
 */
#include "game/track/Crossroads.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "game/track/TerrainInformation.h"

namespace vt {

void Crossroads::Awake() {
  if (terrainCrossroads) return;
  // The search starts at this object itself and stops at the first match.
  for (GameObject* o = &gameObject(); o; o = o->parent())
    if (o->GetComponent<TerrainInformation>()) {
      terrainCrossroads = o;
      return;
    }
}

GameObject* Crossroads::TurningPart() const {
  const TerrainInformation* info =
      terrainCrossroads ? terrainCrossroads->GetComponent<TerrainInformation>() : nullptr;
  return info ? info->objectRotate : nullptr;
}

bool Crossroads::Open() const {
  const GameObject* part = TurningPart();
  if (!part || !terrainCrossroads->activeInHierarchy()) return false;
  const Quat r = part->transform().localRotation();
  // w is the cosine of half the angle, so a quarter turn gives about 0.71 and fails, while
  // rounding errors of up to about 1.6 degrees pass.
  return std::fabs(r.w) > 0.9999f;  // no turn at all: the identity, either sign
}

VT_REGISTER_COMPONENT(Crossroads)

}  // namespace vt
