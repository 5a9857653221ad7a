/*
 * Answers ray, overlap, closest-point and bounds queries on a placed box, sphere or capsule with
 * plain arithmetic, without asking Bullet. Boxes are handled by turning the query into their own
 * frame, capsules as a segment with a radius around it. ClosestPoint carries OverlapsSphere, and
 * the two helpers at the top serve the round shapes. Ray directions must have unit length, as the
 * formulas leave out the division by it.
 */
#include "engine/physics/ColliderGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vt {

namespace {

// Below this a ray counts as parallel, to a box's faces or to a capsule's axis, which avoids
// dividing by nearly zero.
constexpr float kParallel = 1e-9f;

// Closest point to p on the segment a-b.
Vec3 ClosestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
  Vec3 ab = b - a;
  float len2 = ab.SqrLength();
  // A capsule with no straight part has both ends in one place; returning a avoids the division by
  // zero length.
  if (len2 <= 1e-12f) return a;
  float t = math::Clamp01(Vec3::Dot(p - a, ab) / len2);
  return a + ab * t;
}

// Entry distance of a ray into a sphere, or false; the origin is known to be outside.
bool RaySphere(Vec3 o, Vec3 d, Vec3 c, float r, float& t) {
  Vec3 m = o - c;
  float b = Vec3::Dot(m, d);
  float cc = m.SqrLength() - r * r;
  // Outside the sphere and heading away from its centre.
  if (cc > 0 && b > 0) return false;
  float disc = b * b - cc;
  if (disc < 0) return false;
  // The smaller root is the entry point; rounding can push it just below zero when the origin
  // touches the surface.
  t = std::max(0.0f, -b - std::sqrt(disc));
  return true;
}

}  // namespace

float ShapeDesc::Thickness() const {
  // The full width at the thinnest side, not half of it.
  if (kind == ShapeKind::Box) return 2 * std::min({halfExtents.x, halfExtents.y, halfExtents.z});
  return 2 * radius;
}

float ShapeDesc::BoundingRadius() const {
  if (kind == ShapeKind::Box) return halfExtents.Length();
  if (kind == ShapeKind::Sphere) return radius;
  // From the centre to the tip of a cap: a half segment of 0.5 with radius 0.5 reaches 1.
  return halfSegment + radius;
}

bool Bounds::Contains(Vec3 p) const {
  Vec3 d = p - center;
  return std::fabs(d.x) <= extents.x && std::fabs(d.y) <= extents.y && std::fabs(d.z) <= extents.z;
}

bool Bounds::Intersects(const Bounds& o) const {
  Vec3 d = o.center - center;
  return std::fabs(d.x) <= extents.x + o.extents.x && std::fabs(d.y) <= extents.y + o.extents.y &&
         std::fabs(d.z) <= extents.z + o.extents.z;
}

Vec3 ColliderGeometry::Axis() const {
  Vec3 a = shape.axis == 0 ? Vec3::Right() : (shape.axis == 2 ? Vec3::Forward() : Vec3::Up());
  return rotation * a;
}

bool ColliderGeometry::Raycast(Vec3 origin, Vec3 dir, float maxDistance, float& distance,
                               Vec3& normal) const {
  switch (shape.kind) {
    case ShapeKind::Box: {
      // The conjugate undoes the rotation only for a unit quaternion, which Collider::geometry()
      // provides by normalizing.
      Quat inv = rotation.Conjugate();
      Vec3 o = inv * (origin - position);
      Vec3 d = inv * dir;
      float tNear = -std::numeric_limits<float>::infinity();
      float tFar = std::numeric_limits<float>::infinity();
      int hitAxis = -1;
      float hitSign = 0;
      for (int i = 0; i < 3; ++i) {
        float oi = o[i], di = d[i], h = shape.halfExtents[i];
        // A ray running along this pair of faces never crosses them, so it misses unless it starts
        // between them.
        if (std::fabs(di) < kParallel) {
          if (oi < -h || oi > h) return false;
          continue;
        }
        float t1 = (-h - oi) / di, t2 = (h - oi) / di;
        float sign = -1;  // entering through the -h face
        if (t1 > t2) {
          std::swap(t1, t2);
          sign = 1;
        }
        // The ray is inside the box once it has entered all three slabs, so the latest entry
        // counts. With half extents of 1, from x = -5 along +x, t1 is 4 and t2 is 6: distance 4,
        // normal -x.
        if (t1 > tNear) {
          tNear = t1;
          hitAxis = i;
          hitSign = sign;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
      }
      // No axis is set when the direction is nearly zero on all three.
      if (hitAxis < 0 || tNear < 0 || tNear > maxDistance) return false;  // inside, behind or too far
      Vec3 n{hitAxis == 0 ? hitSign : 0, hitAxis == 1 ? hitSign : 0, hitAxis == 2 ? hitSign : 0};
      distance = tNear;
      normal = rotation * n;
      return true;
    }
    case ShapeKind::Sphere: {
      Vec3 m = origin - position;
      // A ray starting inside hits nothing, as with the other shapes; one starting exactly on the
      // surface still can.
      if (m.SqrLength() < shape.radius * shape.radius) return false;
      float t;
      if (!RaySphere(origin, dir, position, shape.radius, t) || t > maxDistance) return false;
      distance = t;
      normal = (origin + dir * t - position).Normalized();
      return true;
    }
    case ShapeKind::Capsule: {
      Vec3 axis = Axis();
      Vec3 a = position - axis * shape.halfSegment, b = position + axis * shape.halfSegment;
      float r = shape.radius;
      if ((origin - ClosestOnSegment(origin, a, b)).SqrLength() < r * r) return false;
      float best = std::numeric_limits<float>::infinity();
      // The side: solve |(o + d t - a) x axis| = r, keeping hits between the end spheres.
      Vec3 oa = origin - a;
      float len = 2 * shape.halfSegment;
      float dAxis = Vec3::Dot(dir, axis), oAxis = Vec3::Dot(oa, axis);
      // The squared sine of the angle between ray and axis. Near zero the ray runs along the
      // capsule, and only the end spheres can stop it.
      float qa = 1 - dAxis * dAxis;
      if (len > 0 && qa > kParallel) {
        float qb = Vec3::Dot(oa, dir) - oAxis * dAxis;
        float qc = oa.SqrLength() - oAxis * oAxis - r * r;
        float disc = qb * qb - qa * qc;
        if (disc >= 0) {
          float t = (-qb - std::sqrt(disc)) / qa;
          // Position of the hit along the axis, measured from a; outside 0 to len it lies on the
          // endless cylinder but not on the capsule, and the spheres decide.
          float y = oAxis + t * dAxis;
          if (t >= 0 && y >= 0 && y <= len) best = t;
        }
      }
      float t;
      if (RaySphere(origin, dir, a, r, t)) best = std::min(best, t);
      if (RaySphere(origin, dir, b, r, t)) best = std::min(best, t);
      if (best == std::numeric_limits<float>::infinity() || !(best <= maxDistance)) return false;
      Vec3 p = origin + dir * best;
      distance = best;
      normal = (p - ClosestOnSegment(p, a, b)).Normalized();
      return true;
    }
  }
  return false;
}

bool ColliderGeometry::OverlapsSphere(Vec3 center, float radius) const {
  // Touching counts as overlap. A centre within the shape is its own closest point, so it overlaps
  // at any radius.
  Vec3 q = ClosestPoint(center);
  return (q - center).SqrLength() <= radius * radius;
}

Vec3 ColliderGeometry::ClosestPoint(Vec3 p) const {
  switch (shape.kind) {
    case ShapeKind::Box: {
      Vec3 l = rotation.Conjugate() * (p - position);
      Vec3 h = shape.halfExtents;
      Vec3 c{math::Clamp(l.x, -h.x, h.x), math::Clamp(l.y, -h.y, h.y), math::Clamp(l.z, -h.z, h.z)};
      return position + rotation * c;
    }
    case ShapeKind::Sphere: {
      Vec3 d = p - position;
      float len = d.Length();
      // Points inside come back unchanged, which also keeps a point at the very centre from
      // dividing by zero.
      return len <= shape.radius ? p : position + d * (shape.radius / len);
    }
    case ShapeKind::Capsule: {
      Vec3 axis = Axis();
      Vec3 q = ClosestOnSegment(p, position - axis * shape.halfSegment, position + axis * shape.halfSegment);
      Vec3 d = p - q;
      float len = d.Length();
      return len <= shape.radius ? p : q + d * (shape.radius / len);
    }
  }
  return p;
}

Bounds ColliderGeometry::bounds() const {
  switch (shape.kind) {
    case ShapeKind::Box: {
      Vec3 ax = rotation * Vec3::Right(), ay = rotation * Vec3::Up(), az = rotation * Vec3::Forward();
      Vec3 h = shape.halfExtents;
      // Each world axis adds up how far the three turned half sides reach along it. A box with
      // half extents of 1 turned 45 degrees about y gets about 1.414 in x and z, and 1 in y.
      Vec3 e{std::fabs(ax.x) * h.x + std::fabs(ay.x) * h.y + std::fabs(az.x) * h.z,
             std::fabs(ax.y) * h.x + std::fabs(ay.y) * h.y + std::fabs(az.y) * h.z,
             std::fabs(ax.z) * h.x + std::fabs(ay.z) * h.y + std::fabs(az.z) * h.z};
      return {position, e};
    }
    case ShapeKind::Sphere:
      return {position, {shape.radius, shape.radius, shape.radius}};
    case ShapeKind::Capsule: {
      // The two segment ends lie at plus and minus a, so its absolute values plus the radius cover
      // both caps.
      Vec3 a = Axis() * shape.halfSegment;
      float r = shape.radius;
      return {position, {std::fabs(a.x) + r, std::fabs(a.y) + r, std::fabs(a.z) + r}};
    }
  }
  return {position, {}};
}

}  // namespace vt
