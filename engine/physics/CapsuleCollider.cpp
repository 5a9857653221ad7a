#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vt {

VT_REGISTER_COMPONENT(CapsuleCollider)

void CapsuleCollider::ShapeFields(float (&out)[kShapeFields]) const {
  out[0] = radius;
  out[1] = height;
  std::memcpy(&out[2], &direction, sizeof direction);  // its bits: any two directions stay apart
  out[3] = 0;
}

ShapeDesc CapsuleCollider::Describe(Vec3 s) const {
  ShapeDesc d;
  d.kind = ShapeKind::Capsule;
  d.axis = direction >= 0 && direction <= 2 ? direction : 1;
  Vec3 a{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  float along = a[d.axis];
  float across = std::max(a[(d.axis + 1) % 3], a[(d.axis + 2) % 3]);
  d.radius = ShapeDesc::SafeLength(radius * across);
  // A capsule shorter than its width is a sphere.
  float h = std::isfinite(height * along) ? std::fabs(height * along) : 0.0f;
  d.halfSegment = std::min(std::max(0.0f, h * 0.5f - d.radius), 1e5f);
  return d;
}

}  // namespace vt
