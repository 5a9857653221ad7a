/*
 * Lets a collider find its obstacle's root and clear the whole obstacle on a revive, where several
 * colliders may share one root.
 */
#include "game/track/BarrierInformation.h"

#include "engine/scene/GameObject.h"
#include "game/track/BarrierController.h"

namespace vt {

void BarrierInformation::Reflect(TypeBuilder<BarrierInformation>& t) {
  using B = BarrierInformation;
  t.field("supportSkis", &B::supportSkis)
      .field("typeBarrier", &B::typeBarrier)
      .field("typeFalling", &B::typeFalling)
      .field("isWallLeft", &B::isWallLeft)
      .field("isWallRight", &B::isWallRight)
      .field("neverDestroy", &B::neverDestroy)
      .field("parentBarrier", &B::parentBarrier);
}

void BarrierInformation::Awake() {
  if (!parentBarrier) parentBarrier = &gameObject();
}

bool BarrierInformation::ClearOnRevive() {
  if (neverDestroy) return false;
  GameObject& root = Parent();
  // Clearing startNow keeps the obstacle from driving if it is shown again before its next
  // CallStart. A root without a controller is just hidden.
  if (auto* drive = root.GetComponent<BarrierController>()) drive->ResetBarrier();
  root.SetActive(false);
  return true;
}

VT_REGISTER_COMPONENT(BarrierInformation)

}  // namespace vt
