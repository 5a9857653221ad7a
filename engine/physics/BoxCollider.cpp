/*
 * Describes the box by half extents: each side of `size` times its axis scale, halved and passed
 * through SafeLength.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace vt {

VT_REGISTER_COMPONENT(BoxCollider)

ShapeDesc BoxCollider::Describe(Vec3 s) const {
  ShapeDesc d;
  d.kind = ShapeKind::Box;
  d.halfExtents = {ShapeDesc::SafeLength(size.x * s.x * 0.5f), ShapeDesc::SafeLength(size.y * s.y * 0.5f),
                   ShapeDesc::SafeLength(size.z * s.z * 0.5f)};
  return d;
}

}  // namespace vt
