/*
 * Describes a sphere for the physics from its radius and the transform's scale.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace vt {

VT_REGISTER_COMPONENT(SphereCollider)

ShapeDesc SphereCollider::Describe(Vec3 s) const {
  ShapeDesc d;
  d.kind = ShapeKind::Sphere;
  // Mirrored axes count by size: radius 0.5 at scale (1, -3, 2) gives 1.5.
  d.radius = ShapeDesc::SafeLength(radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}));
  return d;
}

}  // namespace vt
