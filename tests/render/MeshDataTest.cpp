/*
 * Checks the built-in shapes and their coarser levels: index lists, bounds, winding, normals, and
 * how far a level's surface strays from the full shape. A table of shapes with their expected
 * bounds drives the parameterised tests, which build each mesh by name and hand it to shared
 * helpers for facing and distance. The other tests cover traits of single shapes, the plane's
 * thinned grids, broken index lists and the detection of flat faces.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/render/MeshData.h"

namespace vt {
namespace {

struct ShapeCase {
  std::string name;
  Vec3 min, max;  // expected bounds
  bool convex;    // normals point away from the centre
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShapeCase; without it failures would print the parameter as raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class BuiltinMesh : public ::testing::TestWithParam<ShapeCase> {};

void ExpectFacesOutwards(const MeshData& m, const ShapeCase& c) {
  // The mean of the vertices lies inside a convex solid (the middle of the bounds need not: the ramp's
  // slope runs through it).
  Vec3 centre;
  for (const MeshVertex& v : m.vertices) centre += v.position / float(m.vertices.size());
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                     &d = m.vertices[m.indices[i + 2]];
    Vec3 face = Vec3::Cross(b.position - a.position, d.position - a.position);
    // The cross product's length is twice the triangle's area. A zero face would also fail the
    // sign checks below, so stop here with the clearer message; this leaves only the helper, and
    // the calling test goes on.
    ASSERT_GT(face.Length(), 1e-7f) << c.name << " has a degenerate triangle at " << i;
    // Front faces (counter-clockwise by the right-hand rule) agree with the normals...
    EXPECT_GT(Vec3::Dot(face, a.normal + b.normal + d.normal), 0) << c.name << " triangle " << i;
    // ...and the normals point out of the solid.
    if (c.convex) {
      // From a point inside a convex solid, the way to a face's middle agrees with that face's
      // outward normal. This fails for the torus, whose inner side faces the centre, and for flat
      // shapes, whose centre lies in the face's own plane and gives zero.
      Vec3 mid = (a.position + b.position + d.position) / 3.0f - centre;
      EXPECT_GT(Vec3::Dot(face, mid), 0) << c.name << " triangle " << i << " faces inwards";
    }
  }
}

// Nearest point of triangle abc to p, by the region p projects into.
Vec3 ClosestOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
  // Corners are ruled out before the edges that meet there, so the order of the returns matters.
  // With a (0,0,0), b (2,0,0), c (0,2,0) and p (1,-1,0): d1 = 2, d2 = -2, d3 = -2, d4 = -2, so
  // neither a nor b is nearest; vc = -8 picks edge ab at 2 / (2 + 2), giving (1,0,0).
  Vec3 ab = b - a, ac = c - a, ap = p - a;
  float d1 = Vec3::Dot(ab, ap), d2 = Vec3::Dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  Vec3 bp = p - b;
  float d3 = Vec3::Dot(ab, bp), d4 = Vec3::Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  float vc = d1 * d4 - d3 * d2;
  // d1 - d3 equals the squared length of ab, so the division holds as long as a and b differ; the
  // other two edges work alike.
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  Vec3 cp = p - c;
  float d5 = Vec3::Dot(ab, cp), d6 = Vec3::Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  float va = d3 * d6 - d5 * d4;
  if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // The projection falls inside, and va, vb and vc are the unscaled weights of a, b and c. For the
  // same triangle and p (0.5,0.5,3) they are 8, 4 and 4, giving a + ab/4 + ac/4 = (0.5,0.5,0).
  // Their sum is zero only for a triangle without area.
  float denom = 1 / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

// Tries every triangle, so the cost grows with the triangle count for each point asked. A mesh
// without triangles gives infinity, which fails any error limit.
float DistanceToMesh(Vec3 p, const MeshData& m) {
  float best = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Vec3 q = ClosestOnTriangle(p, m.vertices[m.indices[i]].position, m.vertices[m.indices[i + 1]].position,
                               m.vertices[m.indices[i + 2]].position);
    best = std::min(best, (p - q).Length());
  }
  return best;
}

TEST_P(BuiltinMesh, IsWholeUnitSizedAndFacesOutwards) {
  const ShapeCase& c = GetParam();
  MeshData m = MeshData::Builtin(c.name);
  // The checks below follow indices into the vertex list without testing them, so a broken list
  // has to end the test here.
  ASSERT_TRUE(m.Valid()) << c.name;
  constexpr float kEps = 1e-4f;
  Vec3 lo = m.boundsMin(), hi = m.boundsMax();
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(lo[a], c.min[a], kEps) << c.name << " axis " << a;
    EXPECT_NEAR(hi[a], c.max[a], kEps) << c.name << " axis " << a;
  }
  for (const MeshVertex& v : m.vertices) {
    EXPECT_NEAR(v.normal.Length(), 1.0f, 1e-4f) << c.name;
    EXPECT_TRUE(v.uv.x >= -kEps && v.uv.x <= 1 + kEps && v.uv.y >= -kEps && v.uv.y <= 1 + kEps) << c.name;
  }
  ExpectFacesOutwards(m, c);
}

// Every vertex of the full shape lies within a level's stated error of the level's surface, so the
// screen-size choice can trust it; levels go coarser as their error grows.
TEST_P(BuiltinMesh, CoarserLevelsStayWithinTheirStatedError) {
  const ShapeCase& c = GetParam();
  MeshData full = MeshData::Builtin(c.name);
  std::vector<MeshLevel> levels = MeshData::BuiltinLevels(c.name);
  if (full.HasFlatFaces() && c.name != "plane") {
    EXPECT_TRUE(levels.empty()) << c.name;
  }
  // Both values carry over from the level before, starting at the full shape with no error. The
  // list must therefore run from fine to coarse, and even its first level needs an error above
  // zero.
  int triangles = full.triangleCount();
  float error = 0;
  for (const MeshLevel& l : levels) {
    if (l.fewerCells) continue;  // grids: below
    ASSERT_TRUE(l.mesh.Valid()) << c.name;
    EXPECT_LT(l.mesh.triangleCount(), triangles) << c.name;
    EXPECT_GT(l.error, error) << c.name;
    triangles = l.mesh.triangleCount();
    error = l.error;
    ExpectFacesOutwards(l.mesh, c);
    float worst = 0;
    // Measured one way only, from the full shape's vertices to the level's triangles; points
    // between those vertices are not sampled.
    for (const MeshVertex& v : full.vertices) worst = std::max(worst, DistanceToMesh(v.position, l.mesh));
    EXPECT_LE(worst, l.error + 1e-5f) << c.name << " level of " << l.mesh.triangleCount() << " triangles";
  }
}

// The plane's grids keep the full grid's cuts across every axis they do not thin out.
TEST(MeshData, PlaneGridsDropCutsOnlyAcrossTheirThinnedAxes) {
  // Collects the distinct coordinates along x (axis 0) or z (axis 1). Floats are compared exactly,
  // so a thinned grid must compute its kept cuts to the same bits as the full grid.
  auto cuts = [](const MeshData& m, int axis) {
    std::set<float> at;
    for (const MeshVertex& v : m.vertices) at.insert(axis == 0 ? v.position.x : v.position.z);
    return at;
  };
  MeshData full = MeshData::Plane();
  std::vector<MeshLevel> levels = MeshData::BuiltinLevels("plane");
  ASSERT_EQ(levels.size(), 3u);
  for (const MeshLevel& l : levels) {
    ASSERT_TRUE(l.mesh.Valid());
    EXPECT_EQ(l.mesh.boundsMin(), full.boundsMin());
    EXPECT_EQ(l.mesh.boundsMax(), full.boundsMax());
    for (int axis = 0; axis < 2; ++axis) {
      // Bit 0 of fewerCells stands for x and bit 1 for z: a value of 2 leaves just the two outer
      // edges across z and all the cuts across x.
      if (l.fewerCells & (1 << axis)) {
        EXPECT_EQ(cuts(l.mesh, axis).size(), 2u) << "axis " << axis;
      } else {
        EXPECT_EQ(cuts(l.mesh, axis), cuts(full, axis)) << "axis " << axis;
      }
    }
  }
}

// The shape names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BuiltinMesh,
    ::testing::Values(ShapeCase{"box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      ShapeCase{"bevelbox", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      ShapeCase{"cylinder", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      ShapeCase{"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      ShapeCase{"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                      ShapeCase{"cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      ShapeCase{"wedge", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      ShapeCase{"plane", {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, false},
                      ShapeCase{"torus", {-0.5f, -0.125f, -0.5f}, {0.5f, 0.125f, 0.5f}, false},
                      ShapeCase{"quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false}),
    [](const auto& info) { return info.param.name; });

TEST(MeshData, BoxIsSixFlatFaces) {
  MeshData m = MeshData::Box();
  // Faces share no corners, since each needs its own normal: 6 faces of 4 vertices and 2
  // triangles. The radius is the distance to a corner, the root of 3 times 0.25.
  EXPECT_EQ(m.vertices.size(), 24u);
  EXPECT_EQ(m.triangleCount(), 12);
  EXPECT_NEAR(m.boundingRadius(), std::sqrt(0.75f), 1e-5f);
  int perAxis[3] = {0, 0, 0};
  for (const MeshVertex& v : m.vertices)
    for (int a = 0; a < 3; ++a)
      if (std::fabs(v.normal[a]) == 1.0f) ++perAxis[a];
  EXPECT_EQ(perAxis[0], 8);
  EXPECT_EQ(perAxis[1], 8);
  EXPECT_EQ(perAxis[2], 8);
}

TEST(MeshData, OneSidedShapesFaceTheirStatedWay) {
  // Looping over the member itself keeps the temporary mesh alive until the loop ends; going
  // through a function that returns a reference would not guarantee that.
  for (const MeshVertex& v : MeshData::Plane().vertices) EXPECT_EQ(v.normal, (Vec3{0, 1, 0}));
  for (const MeshVertex& v : MeshData::Quad().vertices) EXPECT_EQ(v.normal, (Vec3{0, 0, -1}));
  // The ramp's sloped face rises towards +z: its normal leans back towards -z.
  bool slope = false;
  // A rise of 1 over a run of 1 gives a normal near (0, 0.707, -0.707), which clears both limits,
  // while a face square to an axis cannot.
  for (const MeshVertex& v : MeshData::Wedge().vertices)
    if (v.normal.y > 0.5f && v.normal.z < -0.5f) slope = true;
  EXPECT_TRUE(slope);
}

TEST(MeshData, TorusNormalsPointAwayFromTheTubeCentre) {
  MeshData m = MeshData::Torus();
  for (const MeshVertex& v : m.vertices) {
    Vec3 flat{v.position.x, 0, v.position.z};
    // The middle of the tube runs at the outer radius less the tube's own: 0.5 - 0.125, as in the
    // bounds above.
    Vec3 tube = flat.Normalized() * 0.375f;
    EXPECT_GT(Vec3::Dot(v.normal, v.position - tube), 0);
  }
}

TEST(MeshData, ValidRejectsBrokenIndexLists) {
  MeshData m = MeshData::Box();
  EXPECT_TRUE(m.Valid());
  MeshData partial = m;
  partial.indices.pop_back();
  EXPECT_FALSE(partial.Valid());
  MeshData outOfRange = m;
  // The first index past the end: 24 for the box, whose valid ones are 0 to 23.
  outOfRange.indices[4] = uint32_t(m.vertices.size());
  EXPECT_FALSE(outOfRange.Valid());
  EXPECT_FALSE(MeshData{}.Valid());
  EXPECT_FALSE(MeshData::Builtin("no such shape").Valid());
}

// Flat-faced meshes are lit per vertex; a curved one caught as flat would lose its shading.
TEST(MeshData, FlatFacesAreTheShapesWithOneNormalPerTriangle) {
  for (const char* name : {"box", "plane", "bevelbox", "wedge", "quad"})
    EXPECT_TRUE(MeshData::Builtin(name).HasFlatFaces()) << name;
  for (const char* name : {"sphere", "cylinder", "capsule", "torus", "cone"})
    EXPECT_FALSE(MeshData::Builtin(name).HasFlatFaces()) << name;
  MeshData bent = MeshData::Box();
  // Tilts one corner of the first triangle, so its three normals no longer match; even this small
  // difference must count as curved.
  bent.vertices[bent.indices[2]].normal.y += 0.01f;
  EXPECT_FALSE(bent.HasFlatFaces());
  EXPECT_FALSE(MeshData{}.HasFlatFaces());
}

}  // namespace
}  // namespace vt
