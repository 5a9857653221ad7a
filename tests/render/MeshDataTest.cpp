#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/render/MeshData.h"

namespace vt {
namespace {

struct ShapeCase {
  std::string name;
  Vec3 min, max;  // expected bounds
  bool convex;    // normals point away from the centre
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class BuiltinMesh : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(BuiltinMesh, IsWholeUnitSizedAndFacesOutwards) {
  const ShapeCase& c = GetParam();
  MeshData m = MeshData::Builtin(c.name);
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
  // The mean of the vertices lies inside a convex solid (the middle of the bounds need not: the ramp's
  // slope runs through it).
  Vec3 centre;
  for (const MeshVertex& v : m.vertices) centre += v.position / float(m.vertices.size());
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                     &d = m.vertices[m.indices[i + 2]];
    Vec3 face = Vec3::Cross(b.position - a.position, d.position - a.position);
    ASSERT_GT(face.Length(), 1e-7f) << c.name << " has a degenerate triangle at " << i;
    // Front faces (counter-clockwise by the right-hand rule) agree with the normals...
    EXPECT_GT(Vec3::Dot(face, a.normal + b.normal + d.normal), 0) << c.name << " triangle " << i;
    // ...and the normals point out of the solid.
    if (c.convex) {
      Vec3 mid = (a.position + b.position + d.position) / 3.0f - centre;
      EXPECT_GT(Vec3::Dot(face, mid), 0) << c.name << " triangle " << i << " faces inwards";
    }
  }
}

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
  for (const MeshVertex& v : MeshData::Plane().vertices) EXPECT_EQ(v.normal, (Vec3{0, 1, 0}));
  for (const MeshVertex& v : MeshData::Quad().vertices) EXPECT_EQ(v.normal, (Vec3{0, 0, -1}));
  // The ramp's sloped face rises towards +z: its normal leans back towards -z.
  bool slope = false;
  for (const MeshVertex& v : MeshData::Wedge().vertices)
    if (v.normal.y > 0.5f && v.normal.z < -0.5f) slope = true;
  EXPECT_TRUE(slope);
}

TEST(MeshData, TorusNormalsPointAwayFromTheTubeCentre) {
  MeshData m = MeshData::Torus();
  for (const MeshVertex& v : m.vertices) {
    Vec3 flat{v.position.x, 0, v.position.z};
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
  bent.vertices[bent.indices[2]].normal.y += 0.01f;
  EXPECT_FALSE(bent.HasFlatFaces());
  EXPECT_FALSE(MeshData{}.HasFlatFaces());
}

}  // namespace
}  // namespace vt
