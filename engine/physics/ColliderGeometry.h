// A collider's shape in world space (box, sphere or capsule at a pose) with the exact ray, sphere-overlap
// and closest-point tests that physics queries use. A plain value, owned by whoever computed it.
#pragma once

#include <cmath>

#include "engine/scene/Math.h"

namespace vt {

enum class ShapeKind { Box, Sphere, Capsule };

// A shape's size once the transform's scale is applied, centred on its own origin.
struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box
  float radius = 0.5f;                 // sphere and capsule
  float halfSegment = 0;               // capsule: half the distance between the centres of its end spheres
  int axis = 1;                        // capsule: 0 x, 1 y, 2 z of the collider's frame
  bool operator==(const ShapeDesc&) const = default;

  // Smallest width across the shape: how far it may move in one step without being skipped over.
  float Thickness() const;
  float BoundingRadius() const;
  // A length from content or game code made safe for the solver: finite, positive and not absurd.
  // Inline: every sync asks each moved collider for its shape.
  static float SafeLength(float v) {
    constexpr float kMin = 1e-4f, kMax = 1e5f;
    if (!std::isfinite(v)) return kMin;
    return math::Clamp(std::fabs(v), kMin, kMax);
  }
};

// An axis-aligned box in world space.
struct Bounds {
  Vec3 center;
  Vec3 extents;  // half sizes
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  bool Contains(Vec3 p) const;
  bool Intersects(const Bounds& o) const;
};

class ColliderGeometry {
 public:
  ShapeDesc shape;
  Vec3 position;
  Quat rotation;

  // First entry of a ray with a unit direction, within maxDistance. A ray that starts inside the shape
  // does not hit it: a ground probe starting in the floor must not report the floor at distance zero.
  bool Raycast(Vec3 origin, Vec3 dir, float maxDistance, float& distance, Vec3& normal) const;
  // True when the sphere touches or overlaps the shape.
  bool OverlapsSphere(Vec3 center, float radius) const;
  // The point of the shape nearest to p; p itself when p is inside.
  Vec3 ClosestPoint(Vec3 p) const;
  Bounds bounds() const;

 private:
  Vec3 Axis() const;
};

}  // namespace vt
