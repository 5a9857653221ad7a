// A box collider: `center` and `size` in the object's local space, scaled by its transform.
// Owned by its GameObject.
#pragma once

#include "engine/physics/Collider.h"

namespace vt {

class BoxCollider : public Behaviour<BoxCollider, Collider> {
  VT_COMPONENT(BoxCollider)
 public:
  Vec3 center;
  Vec3 size{1, 1, 1};

  static void Reflect(TypeBuilder<BoxCollider>& t) {
    t.field("center", &BoxCollider::center).field("size", &BoxCollider::size);
  }
  ShapeDesc Describe(Vec3 lossyScale) const override;
  Vec3 localCenter() const override { return center; }
  void ShapeFields(float (&out)[kShapeFields]) const override {
    out[0] = size.x, out[1] = size.y, out[2] = size.z, out[3] = 0;
  }
};

}  // namespace vt
