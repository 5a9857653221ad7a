#include "game/track/CheckUsingDouble.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace vt {

void CheckUsingDouble::FixedUpdate() {
  const bool now = modules().useDouble;
  if (now == oldStatus) return;
  oldStatus = now;
  ApplyLook(now);
}

void CheckUsingDouble::ApplyLook(bool useDouble) {
  // Each child is a coin; its first child is the visible coin.
  for (GameObject* coin : gameObject().children()) {
    GameObject* model = coin->childCount() > 0 ? coin->GetChild(0) : coin;
    if (auto* r = model->GetComponent<MeshRenderer>()) {
      r->color = useDouble ? colorDouble : colorNormal;
      r->emissive = useDouble ? emissiveDouble : emissiveNormal;
    }
  }
}

VT_REGISTER_COMPONENT(CheckUsingDouble)

}  // namespace vt
