// A sphere collider: `center` in the object's local space and `radius`, scaled by the largest axis
// of its transform's scale. Owned by its GameObject.
#pragma once

#include "engine/physics/Collider.h"

namespace vt {

class SphereCollider : public Behaviour<SphereCollider, Collider> {
  VT_COMPONENT(SphereCollider)
 public:
  Vec3 center;
  float radius = 0.5f;

  static void Reflect(TypeBuilder<SphereCollider>& t) {
    t.field("center", &SphereCollider::center).field("radius", &SphereCollider::radius);
  }
  ShapeDesc Describe(Vec3 lossyScale) const override;
  Vec3 localCenter() const override { return center; }
  void ShapeFields(float (&out)[kShapeFields]) const override {
    out[0] = radius, out[1] = out[2] = out[3] = 0;
  }
};

}  // namespace vt
