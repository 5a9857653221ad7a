#include "engine/render/MeshData.h"

#include <array>
#include <cmath>
#include <utility>

namespace vt {

namespace {

constexpr float kH = 0.5f;

uint32_t Push(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
  m.vertices.push_back({p, n, uv});
  return uint32_t(m.vertices.size() - 1);
}

// Texture coordinates for a flat face: project onto the plane across its strongest axis.
Vec2 PlanarUv(Vec3 p, Vec3 n) {
  float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  if (ax >= ay && ax >= az) return {p.z + kH, kH - p.y};
  if (ay >= az) return {p.x + kH, p.z + kH};
  return {p.x + kH, kH - p.y};
}

// A flat convex polygon given in order around its edge; fanned into triangles.
void AddFlat(MeshData& m, std::initializer_list<Vec3> pts, Vec3 normal) {
  uint32_t first = uint32_t(m.vertices.size());
  for (Vec3 p : pts) Push(m, p, normal, PlanarUv(p, normal));
  uint32_t n = uint32_t(pts.size());
  for (uint32_t i = 1; i + 1 < n; ++i) {
    m.indices.push_back(first);
    m.indices.push_back(first + i);
    m.indices.push_back(first + i + 1);
  }
}

// Triangles between row r and r + 1 of a (cols + 1)-wide grid starting at vertex `first`.
void StitchGrid(MeshData& m, uint32_t first, int cols, int rows) {
  uint32_t w = uint32_t(cols + 1);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      uint32_t a = first + uint32_t(r) * w + uint32_t(c), b = a + 1, d = a + w, e = d + 1;
      m.indices.insert(m.indices.end(), {a, b, e, a, e, d});
    }
}

// Drops zero-area triangles (grid poles) and turns the rest to face their normals.
MeshData Finish(MeshData m) {
  std::vector<uint32_t> kept;
  kept.reserve(m.indices.size());
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
         c = m.vertices[m.indices[i + 2]].position;
    if (Vec3::Cross(b - a, c - a).SqrLength() < 1e-12f) continue;
    kept.insert(kept.end(), {m.indices[i], m.indices[i + 1], m.indices[i + 2]});
  }
  m.indices = std::move(kept);
  m.OrientToNormals();
  return m;
}

// A ring of `segments` + 1 vertices (the seam is doubled so texture u can wrap).
Vec3 Ring(int i, int segments, float radius, float y) {
  float a = 2 * kPi * float(i) / float(segments);
  return {std::cos(a) * radius, y, std::sin(a) * radius};
}

void AddCap(MeshData& m, int segments, float radius, float y, float ny) {
  uint32_t centre = Push(m, {0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
  uint32_t first = uint32_t(m.vertices.size());
  for (int i = 0; i <= segments; ++i) {
    Vec3 p = Ring(i, segments, radius, y);
    Push(m, p, {0, ny, 0}, {p.x + kH, p.z + kH});
  }
  for (int i = 0; i < segments; ++i)
    m.indices.insert(m.indices.end(), {centre, first + uint32_t(i), first + uint32_t(i) + 1});
}

}  // namespace

Vec3 MeshData::boundsMin() const {
  if (vertices.empty()) return {};
  Vec3 r = vertices[0].position;
  for (auto& v : vertices)
    r = {std::min(r.x, v.position.x), std::min(r.y, v.position.y), std::min(r.z, v.position.z)};
  return r;
}

Vec3 MeshData::boundsMax() const {
  if (vertices.empty()) return {};
  Vec3 r = vertices[0].position;
  for (auto& v : vertices)
    r = {std::max(r.x, v.position.x), std::max(r.y, v.position.y), std::max(r.z, v.position.z)};
  return r;
}

float MeshData::boundingRadius() const {
  float r2 = 0;
  for (auto& v : vertices) r2 = std::max(r2, v.position.SqrLength());
  return std::sqrt(r2);
}

bool MeshData::Valid() const {
  if (indices.empty() || indices.size() % 3 != 0) return false;
  for (uint32_t i : indices)
    if (i >= vertices.size()) return false;
  return true;
}

bool MeshData::HasFlatFaces() const {
  if (!Valid()) return false;
  auto same = [](Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    Vec3 n = vertices[indices[i]].normal;
    if (!same(n, vertices[indices[i + 1]].normal) || !same(n, vertices[indices[i + 2]].normal)) return false;
  }
  return true;
}

void MeshData::OrientToNormals() {
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const MeshVertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]], &c = vertices[indices[i + 2]];
    Vec3 face = Vec3::Cross(b.position - a.position, c.position - a.position);
    if (Vec3::Dot(face, a.normal + b.normal + c.normal) < 0) std::swap(indices[i + 1], indices[i + 2]);
  }
}

MeshData MeshData::Box() {
  MeshData m;
  for (int axis = 0; axis < 3; ++axis)
    for (float s : {-1.0f, 1.0f}) {
      // Corners of the face: the axis fixed at s * 0.5, the other two going round.
      auto corner = [&](float u, float v) {
        float c[3];
        c[axis] = s * kH;
        c[(axis + 1) % 3] = u * kH;
        c[(axis + 2) % 3] = v * kH;
        return Vec3{c[0], c[1], c[2]};
      };
      Vec3 n{axis == 0 ? s : 0, axis == 1 ? s : 0, axis == 2 ? s : 0};
      AddFlat(m, {corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1)}, n);
    }
  return Finish(std::move(m));
}

MeshData MeshData::BevelBox(float bevel) {
  bevel = math::Clamp(bevel, 0.001f, 0.49f);
  const float in = kH - bevel;
  // Each corner of the box splits into three points, one pushed out along each axis.
  auto P = [&](float sx, float sy, float sz, int axis) {
    Vec3 p{sx * in, sy * in, sz * in};
    if (axis == 0) p.x = sx * kH;
    if (axis == 1) p.y = sy * kH;
    if (axis == 2) p.z = sz * kH;
    return p;
  };
  auto S = [](int a, float s, float t, float u) {  // signs with axis a = s and the others t, u
    std::array<float, 3> r{};
    r[size_t(a)] = s;
    r[size_t((a + 1) % 3)] = t;
    r[size_t((a + 2) % 3)] = u;
    return r;
  };
  auto Pa = [&](std::array<float, 3> s, int axis) { return P(s[0], s[1], s[2], axis); };
  MeshData m;
  for (int a = 0; a < 3; ++a)
    for (float s : {-1.0f, 1.0f}) {
      Vec3 n{a == 0 ? s : 0, a == 1 ? s : 0, a == 2 ? s : 0};
      AddFlat(m, {Pa(S(a, s, -1, -1), a), Pa(S(a, s, 1, -1), a), Pa(S(a, s, 1, 1), a), Pa(S(a, s, -1, 1), a)},
              n);
    }
  // Chamfers along the twelve edges: between faces a and b, running along the third axis c.
  for (int a = 0; a < 3; ++a) {
    int b = (a + 1) % 3, c = (a + 2) % 3;
    for (float sa : {-1.0f, 1.0f})
      for (float sb : {-1.0f, 1.0f}) {
        auto corner = [&](float sc) {
          std::array<float, 3> s{};
          s[size_t(a)] = sa;
          s[size_t(b)] = sb;
          s[size_t(c)] = sc;
          return s;
        };
        Vec3 n{};
        float nv[3] = {0, 0, 0};
        nv[a] = sa;
        nv[b] = sb;
        n = Vec3{nv[0], nv[1], nv[2]}.Normalized();
        AddFlat(m, {Pa(corner(-1), a), Pa(corner(1), a), Pa(corner(1), b), Pa(corner(-1), b)}, n);
      }
  }
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f})
        AddFlat(m, {P(sx, sy, sz, 0), P(sx, sy, sz, 1), P(sx, sy, sz, 2)}, Vec3{sx, sy, sz}.Normalized());
  return Finish(std::move(m));
}

MeshData MeshData::Cylinder(int segments) {
  segments = std::max(segments, 3);
  MeshData m;
  uint32_t first = uint32_t(m.vertices.size());
  for (float y : {-kH, kH})
    for (int i = 0; i <= segments; ++i) {
      Vec3 p = Ring(i, segments, kH, y);
      Push(m, p, Vec3{p.x, 0, p.z}.Normalized(), {float(i) / float(segments), kH - y});
    }
  StitchGrid(m, first, segments, 1);
  AddCap(m, segments, kH, kH, 1);
  AddCap(m, segments, kH, -kH, -1);
  return Finish(std::move(m));
}

MeshData MeshData::Sphere(int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  MeshData m;
  for (int r = 0; r <= rings; ++r) {
    float phi = kPi * float(r) / float(rings);  // 0 at the top pole
    for (int i = 0; i <= segments; ++i) {
      Vec3 dir = Ring(i, segments, std::sin(phi), std::cos(phi));
      Push(m, dir * kH, dir.Normalized(), {float(i) / float(segments), float(r) / float(rings)});
    }
  }
  StitchGrid(m, 0, segments, rings);
  return Finish(std::move(m));
}

MeshData MeshData::Capsule(int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 1);
  MeshData m;
  // Rows from the top pole to the top equator, then from the bottom equator to the bottom pole;
  // the step between the two equators is the straight middle.
  int rows = 0;
  for (int half = 0; half < 2; ++half)
    for (int r = 0; r <= rings; ++r, ++rows) {
      float phi = kPi * 0.5f * float(half == 0 ? r : rings + r) / float(rings);
      float centre = half == 0 ? kH : -kH;
      for (int i = 0; i <= segments; ++i) {
        Vec3 dir = Ring(i, segments, std::sin(phi), std::cos(phi));
        Vec3 p = dir * kH + Vec3{0, centre, 0};
        Push(m, p, dir.Normalized(), {float(i) / float(segments), (1 - p.y) * 0.5f});
      }
    }
  StitchGrid(m, 0, segments, rows - 1);
  return Finish(std::move(m));
}

MeshData MeshData::Cone(int segments) {
  segments = std::max(segments, 3);
  MeshData m;
  for (int i = 0; i < segments; ++i) {
    Vec3 a = Ring(i, segments, kH, -kH), b = Ring(i + 1, segments, kH, -kH);
    // Slant normal of a cone 1 tall and 0.5 in radius.
    auto slant = [](Vec3 p) { return Vec3{p.x * 2, 0.5f, p.z * 2}.Normalized(); };
    Vec3 mid = Ring(2 * i + 1, 2 * segments, kH, -kH);
    uint32_t ia = Push(m, a, slant(a), {float(i) / float(segments), 1});
    uint32_t ib = Push(m, b, slant(b), {float(i + 1) / float(segments), 1});
    uint32_t apex = Push(m, {0, kH, 0}, slant(mid), {(float(i) + 0.5f) / float(segments), 0});
    m.indices.insert(m.indices.end(), {ia, ib, apex});
  }
  AddCap(m, segments, kH, -kH, -1);
  return Finish(std::move(m));
}

MeshData MeshData::Wedge() {
  MeshData m;
  const Vec3 slope = Vec3{0, 1, -1}.Normalized();
  AddFlat(m, {{-kH, -kH, -kH}, {kH, -kH, -kH}, {kH, -kH, kH}, {-kH, -kH, kH}}, {0, -1, 0});
  AddFlat(m, {{-kH, -kH, kH}, {kH, -kH, kH}, {kH, kH, kH}, {-kH, kH, kH}}, {0, 0, 1});
  AddFlat(m, {{-kH, -kH, -kH}, {kH, -kH, -kH}, {kH, kH, kH}, {-kH, kH, kH}}, slope);
  for (float s : {-1.0f, 1.0f})
    AddFlat(m, {{s * kH, -kH, -kH}, {s * kH, -kH, kH}, {s * kH, kH, kH}}, {s, 0, 0});
  return Finish(std::move(m));
}

MeshData MeshData::Plane(int columns, int rows) {
  // Subdivided so the world bend, worked out per vertex, curves it smoothly.
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
  MeshData m;
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= columns; ++c) {
      float u = float(c) / float(columns), v = float(r) / float(rows);
      Push(m, {u - kH, 0, v - kH}, {0, 1, 0}, {u, 1 - v});
    }
  StitchGrid(m, 0, columns, rows);
  return Finish(std::move(m));
}

MeshData MeshData::Torus(int segments, int sides) {
  segments = std::max(segments, 3);
  sides = std::max(sides, 3);
  constexpr float kMajor = 0.375f, kMinor = 0.125f;
  MeshData m;
  for (int s = 0; s <= sides; ++s) {
    float b = 2 * kPi * float(s) / float(sides);
    for (int i = 0; i <= segments; ++i) {
      Vec3 out = Ring(i, segments, 1, 0);  // unit direction from the axis
      Vec3 n = out * std::cos(b) + Vec3{0, std::sin(b), 0};
      Push(m, out * kMajor + n * kMinor, n, {float(i) / float(segments), float(s) / float(sides)});
    }
  }
  StitchGrid(m, 0, segments, sides);
  return Finish(std::move(m));
}

MeshData MeshData::Quad() {
  MeshData m;
  Push(m, {-kH, -kH, 0}, {0, 0, -1}, {0, 1});
  Push(m, {kH, -kH, 0}, {0, 0, -1}, {1, 1});
  Push(m, {kH, kH, 0}, {0, 0, -1}, {1, 0});
  Push(m, {-kH, kH, 0}, {0, 0, -1}, {0, 0});
  m.indices = {0, 1, 2, 0, 2, 3};
  return Finish(std::move(m));
}

std::span<const std::string_view> MeshData::BuiltinNames() {
  static constexpr std::string_view kNames[] = {"box",  "bevelbox", "cylinder", "sphere", "capsule",
                                                "cone", "wedge",    "plane",    "torus",  "quad"};
  return kNames;
}

namespace {
// How far the edges of an n-sided polygon fall inside the circle through its corners.
float Sagitta(float radius, int sides) { return radius * (1 - std::cos(kPi / float(sides))); }
}  // namespace

// Each level's corners lie on the true surface, as the full mesh's do, so the full mesh lies between
// it and the surface: the level strays from the full mesh by at most its own sagittas.
std::vector<MeshLevel> MeshData::BuiltinLevels(std::string_view name) {
  std::vector<MeshLevel> levels;
  if (name == "sphere") {
    // Rings span half a circle each: the polygon they trace has twice as many sides.
    for (auto [seg, rings] : {std::pair{12, 8}, {8, 6}, {6, 4}})
      levels.push_back({Sphere(seg, rings), Sagitta(kH, seg) + Sagitta(kH, 2 * rings)});
  } else if (name == "capsule") {
    for (auto [seg, rings] : {std::pair{12, 4}, {8, 3}, {6, 2}})
      levels.push_back({Capsule(seg, rings), Sagitta(kH, seg) + Sagitta(kH, 4 * rings)});
  } else if (name == "cylinder") {
    for (int seg : {12, 8, 6}) levels.push_back({Cylinder(seg), Sagitta(kH, seg)});
  } else if (name == "cone") {
    for (int seg : {12, 8, 6}) levels.push_back({Cone(seg), Sagitta(kH, seg)});
  } else if (name == "plane") {
    // The bend moves a point by its distance ahead alone: a cell across an axis that does not run
    // ahead stays flat, so that axis needs no cuts.
    levels.push_back({Plane(1, 8), 0, 1});
    levels.push_back({Plane(8, 1), 0, 2});
    levels.push_back({Plane(1, 1), 0, 3});
  } else if (name == "torus") {
    // Across the ring the outer edge is 0.5 out; round the tube, 0.125.
    for (auto [seg, sides] : {std::pair{20, 8}, {12, 6}, {8, 4}})
      levels.push_back({Torus(seg, sides), Sagitta(kH, seg) + Sagitta(0.125f, sides)});
  }
  return levels;
}

MeshData MeshData::Builtin(std::string_view name) {
  if (name == "box") return Box();
  if (name == "bevelbox") return BevelBox();
  if (name == "cylinder") return Cylinder();
  if (name == "sphere") return Sphere();
  if (name == "capsule") return Capsule();
  if (name == "cone") return Cone();
  if (name == "wedge") return Wedge();
  if (name == "plane") return Plane();
  if (name == "torus") return Torus();
  if (name == "quad") return Quad();
  return {};
}

}  // namespace vt
