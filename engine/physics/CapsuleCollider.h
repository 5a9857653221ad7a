// A capsule collider along a local axis (`direction` 0 x, 1 y, 2 z); `height` is end to end, caps
// included. Owned by its GameObject.
#pragma once

#include "engine/physics/Collider.h"

namespace vt {

class CapsuleCollider : public Behaviour<CapsuleCollider, Collider> {
  VT_COMPONENT(CapsuleCollider)
 public:
  Vec3 center;
  float radius = 0.5f;
  float height = 2;
  int direction = 1;

  static void Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
  }
  ShapeDesc Describe(Vec3 lossyScale) const override;
  Vec3 localCenter() const override { return center; }
  void ShapeFields(float (&out)[kShapeFields]) const override;
};

}  // namespace vt
