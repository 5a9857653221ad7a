// Exact ray, overlap and closest-point tests of box, sphere and capsule shapes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/ColliderGeometry.h"

namespace vt {
namespace {

// Builds ColliderGeometry values by hand, without a world, and compares their answers with
// distances known in advance. The makers fill in kind, dimensions and place, in half extents and
// half segments, so a box of half 1 is 2 across. RayTest casts one ray per table row and checks
// hit, distance and normal; the ShapeGeometry tests cover closest points, bounds, sphere overlap
// and the repair of bad lengths.
ColliderGeometry MakeBox(Vec3 pos, Vec3 half, Quat rot = {}) {
  ColliderGeometry g;
  g.shape.kind = ShapeKind::Box;
  g.shape.halfExtents = half;
  g.position = pos;
  g.rotation = rot;
  return g;
}

ColliderGeometry MakeSphere(Vec3 pos, float r) {
  ColliderGeometry g;
  g.shape.kind = ShapeKind::Sphere;
  g.shape.radius = r;
  g.position = pos;
  return g;
}

// Along y, radius 0.5, end sphere centres at y = +-1.
ColliderGeometry MakeCapsule(Vec3 pos, int axis = 1, Quat rot = {}) {
  ColliderGeometry g;
  g.shape.kind = ShapeKind::Capsule;
  g.shape.radius = 0.5f;
  g.shape.halfSegment = 1;
  g.shape.axis = axis;
  g.position = pos;
  g.rotation = rot;
  return g;
}

// The direction may have any length, as the test normalises it. When hits is false, distance and
// normal are not read. A ray that starts inside the shape counts as a miss.
struct RayCase {
  const char* name;
  ColliderGeometry shape;
  Vec3 origin, dir;
  float maxDistance;
  bool hits;
  float distance;
  Vec3 normal;
};

class RayTest : public ::testing::TestWithParam<RayCase> {};

TEST_P(RayTest, EntryDistanceAndNormal) {
  const RayCase& c = GetParam();
  float t = -1;
  Vec3 n;
  // Normalising makes t a world distance. In the slanted case the ray meets x = -1 after 2 units
  // in both x and z, so t is the root of 8, not 2.
  bool hit = c.shape.Raycast(c.origin, c.dir.Normalized(), c.maxDistance, t, n);
  ASSERT_EQ(hit, c.hits) << c.name;
  if (!hit) return;
  EXPECT_NEAR(t, c.distance, 1e-4f) << c.name;
  EXPECT_NEAR(n.x, c.normal.x, 1e-4f) << c.name;
  EXPECT_NEAR(n.y, c.normal.y, 1e-4f) << c.name;
  EXPECT_NEAR(n.z, c.normal.z, 1e-4f) << c.name;
}

const float kInf = std::numeric_limits<float>::infinity();
// A quarter turn about y swaps the x and z extents: half sizes {2, 1, 0.5} reach 2 along z, so a
// box at z 5 is entered at 3.
const Quat kYaw90 = Quat::AngleAxis(90, Vec3::Up());

// The capsule reaches 1 + 0.5 = 1.5 along its axis and 0.5 across it. From z 5 that gives 4.5 on
// the side and 3.5 end on; a ray at height 1.51 passes just over the cap. A sphere of radius 2
// whose centre is 2 off the ray is still touched, at the tangent point.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RayTest,
    ::testing::Values(
        RayCase{
            "box front face", MakeBox({0, 0, 5}, {1, 1, 1}), {0, 0, 0}, {0, 0, 1}, kInf, true, 4, {0, 0, -1}},
        RayCase{"box from above",
                MakeBox({0, 0, 0}, {1, 2, 1}),
                {0.5f, 10, 0},
                {0, -1, 0},
                kInf,
                true,
                8,
                {0, 1, 0}},
        RayCase{"box rotated",
                MakeBox({0, 0, 5}, {2, 1, 0.5f}, kYaw90),
                {0, 0, 0},
                {0, 0, 1},
                kInf,
                true,
                3,
                {0, 0, -1}},
        RayCase{"box slanted",
                MakeBox({0, 0, 0}, {1, 1, 1}),
                {-3, 0, -2.5f},
                {1, 0, 1},
                kInf,
                true,
                std::sqrt(8.0f),
                {-1, 0, 0}},
        RayCase{"box beyond max", MakeBox({0, 0, 5}, {1, 1, 1}), {0, 0, 0}, {0, 0, 1}, 3.9f, false, 0, {}},
        RayCase{"box beside", MakeBox({0, 0, 5}, {1, 1, 1}), {1.01f, 0, 0}, {0, 0, 1}, kInf, false, 0, {}},
        RayCase{"box from inside", MakeBox({0, 0, 0}, {1, 1, 1}), {0, 0, 0}, {0, 0, 1}, kInf, false, 0, {}},
        RayCase{"box behind", MakeBox({0, 0, -5}, {1, 1, 1}), {0, 0, 0}, {0, 0, 1}, kInf, false, 0, {}},
        RayCase{"sphere", MakeSphere({0, 0, 10}, 2), {0, 0, 0}, {0, 0, 1}, kInf, true, 8, {0, 0, -1}},
        RayCase{"sphere grazed", MakeSphere({0, 2, 10}, 2), {0, 0, 0}, {0, 0, 1}, kInf, true, 10, {0, -1, 0}},
        RayCase{"sphere missed", MakeSphere({0, 2.1f, 10}, 2), {0, 0, 0}, {0, 0, 1}, kInf, false, 0, {}},
        RayCase{"sphere from inside", MakeSphere({0, 0, 0}, 2), {0, 0, 1}, {0, 0, 1}, kInf, false, 0, {}},
        RayCase{
            "capsule side", MakeCapsule({0, 0, 5}), {0, 0.5f, 0}, {0, 0, 1}, kInf, true, 4.5f, {0, 0, -1}},
        RayCase{"capsule cap", MakeCapsule({0, 0, 0}), {0, 10, 0}, {0, -1, 0}, kInf, true, 8.5f, {0, 1, 0}},
        RayCase{"capsule cap edge", MakeCapsule({0, 0, 5}), {0, 1.51f, 0}, {0, 0, 1}, kInf, false, 0, {}},
        RayCase{
            "capsule along z", MakeCapsule({0, 0, 5}, 2), {0, 0, 0}, {0, 0, 1}, kInf, true, 3.5f, {0, 0, -1}},
        RayCase{"capsule rotated",
                MakeCapsule({5, 0, 0}, 1, Quat::AngleAxis(90, Vec3::Forward())),
                {0, 0, 0},
                {1, 0, 0},
                kInf,
                true,
                3.5f,
                {-1, 0, 0}},
        RayCase{"capsule from inside", MakeCapsule({0, 0, 0}), {0, 1.2f, 0}, {0, 0, 1}, kInf, false, 0, {}}),
    [](const auto& info) {
      // GoogleTest does not accept spaces in parameter names, and the names must differ within the
      // suite.
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST(ShapeGeometry, ClosestPointsOverlapsAndBounds) {
  ColliderGeometry box = MakeBox({0, 0, 0}, {1, 2, 3}, kYaw90);  // x extent 3, z extent 1 in the world
  Vec3 q = box.ClosestPoint({10, 0, 0});
  EXPECT_NEAR(q.x, 3, 1e-4f);
  // A point inside the box is its own closest point; it is not pushed out to a face.
  Vec3 inside = box.ClosestPoint({0.5f, 0.5f, 0.5f});
  EXPECT_NEAR((inside - Vec3{0.5f, 0.5f, 0.5f}).Length(), 0, 1e-5f);
  Bounds b = box.bounds();
  EXPECT_NEAR(b.extents.x, 3, 1e-4f);
  EXPECT_NEAR(b.extents.z, 1, 1e-4f);
  // The gap is 3.9 - 3 = 0.9 along x, within radius 1, but 2.1 - 1 = 1.1 along z, out of reach.
  EXPECT_TRUE(box.OverlapsSphere({3.9f, 0, 0}, 1));
  EXPECT_FALSE(box.OverlapsSphere({0, 0, 2.1f}, 1));

  ColliderGeometry capsule = MakeCapsule({0, 0, 0}, 0);  // along x
  EXPECT_NEAR(capsule.ClosestPoint({5, 0, 0}).x, 1.5f, 1e-4f);
  EXPECT_NEAR(capsule.ClosestPoint({0.5f, 3, 0}).y, 0.5f, 1e-4f);
  EXPECT_NEAR(capsule.bounds().extents.x, 1.5f, 1e-4f);
  EXPECT_NEAR(capsule.bounds().extents.y, 0.5f, 1e-4f);
  // The tip is at x 1.5, so the gap is 0.4: a radius of 0.45 bridges it and 0.35 does not.
  EXPECT_TRUE(capsule.OverlapsSphere({1.9f, 0, 0}, 0.45f));
  EXPECT_FALSE(capsule.OverlapsSphere({1.9f, 0, 0}, 0.35f));

  ColliderGeometry sphere = MakeSphere({1, 1, 1}, 1);
  EXPECT_NEAR(sphere.ClosestPoint({1, 5, 1}).y, 2, 1e-4f);
  // The centres are 2 apart and the radii add up to 2, so mere touching counts as overlap.
  EXPECT_TRUE(sphere.OverlapsSphere({1, 3, 1}, 1));
}

TEST(ShapeGeometry, SafeLengthsAreFinitePositiveAndBounded) {
  // Zero and NaN must turn into some positive length, a negative one loses its sign, and infinity
  // is brought down to a finite value.
  EXPECT_GT(ShapeDesc::SafeLength(0), 0);
  EXPECT_EQ(ShapeDesc::SafeLength(-2), 2);
  EXPECT_GT(ShapeDesc::SafeLength(std::nanf("")), 0);
  EXPECT_TRUE(std::isfinite(ShapeDesc::SafeLength(std::numeric_limits<float>::infinity())));
}

}  // namespace
}  // namespace vt
