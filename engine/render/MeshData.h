// Vertex and index lists of one mesh, and the procedural shapes every renderer builds once and
// shares by name. Plain data: the Renderer copies it to the GPU and keeps only bounds and counts.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/scene/Math.h"

namespace vt {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

struct MeshLevel;

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles

  int triangleCount() const { return int(indices.size() / 3); }
  Vec3 boundsMin() const;
  Vec3 boundsMax() const;
  // Radius of the sphere around the origin that holds every vertex.
  float boundingRadius() const;
  // Indices in range, a whole number of triangles, at least one of them.
  bool Valid() const;
  // Every triangle's three normals are the same: lighting is constant across each face, which
  // lets the renderer light it per vertex.
  bool HasFlatFaces() const;

  // Turns every triangle so that its front (counter-clockwise seen from outside, in raw
  // coordinates) faces the way its vertex normals point.
  void OrientToNormals();

  // Unit shapes centred on the origin (1 x 1 x 1 unless said); scale them with the transform.
  static MeshData Box();
  static MeshData BevelBox(float bevel = 0.08f);
  static MeshData Cylinder(int segments = 20);  // along y
  static MeshData Sphere(int segments = 20, int rings = 12);
  static MeshData Capsule(int segments = 20, int rings = 6);  // 1 wide, 2 tall, along y
  static MeshData Cone(int segments = 20);                    // apex up
  static MeshData Wedge();                                    // ramp rising towards +z
  static MeshData Plane(int columns = 8, int rows = 8);       // facing up, at y = 0; cells across x and z
  static MeshData Torus(int segments = 32, int sides = 12);   // ring round y, 1 across, 0.25 thick
  static MeshData Quad();                                     // facing -z (towards a default camera)

  // The names of the shared shapes, in the order renderers create them.
  static std::span<const std::string_view> BuiltinNames();
  // An empty mesh for a name that is not built in.
  static MeshData Builtin(std::string_view name);
  // Coarser versions of a round built-in shape, for when it is seen small, finest first; for the
  // plane, grids with fewer cells across an axis; none for the other shapes made of flat faces.
  static std::vector<MeshLevel> BuiltinLevels(std::string_view name);
};

// A coarser stand-in for a mesh: a round one's with the most its surface strays from the full one's,
// in mesh units; a grid's with the local axes (bit 0: x, bit 1: z) it has fewer cells across.
struct MeshLevel {
  MeshData mesh;
  float error = 0;
  uint8_t fewerCells = 0;
};

}  // namespace vt
