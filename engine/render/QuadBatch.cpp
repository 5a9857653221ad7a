/*
 * Turns each quad into four screen-space vertices and groups neighbouring quads into draws. Add
 * rejects what cannot show before it touches either list, so a refused quad leaves no trace. The
 * draws index quads by their position in vertices_, so both lists are cleared together.
 */
#include "engine/render/QuadBatch.h"

#include <cmath>

namespace vt {

QuadBatch::QuadBatch() {
  vertices_.reserve(4 * 4096);
  draws_.reserve(256);
}

void QuadBatch::Clear() {
  vertices_.clear();
  draws_.clear();
}

uint32_t QuadBatch::PackColor(Color c) {
  // Clamping first keeps a channel within its 8 bits; 0.5 becomes 127.5 and rounds to 128.
  auto b = [](float v) { return uint32_t(std::lround(math::Clamp01(v) * 255.0f)); };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

bool QuadBatch::Add(const Quad2D& q, int vw, int vh) {
  // The negated comparisons also refuse NaN sizes and alpha, which a plain <= 0 would let through.
  if (!(q.rect.w > 0) || !(q.rect.h > 0) || !(q.color.a > 0)) return false;
  if (!std::isfinite(q.rect.x) || !std::isfinite(q.rect.y) || !std::isfinite(q.rotation)) return false;

  // Corners in the order top-left, top-right, bottom-right, bottom-left.
  float px = q.rect.x + q.rect.w * q.pivot.x, py = q.rect.y + q.rect.h * q.pivot.y;
  float lx[4] = {q.rect.x, q.rect.x + q.rect.w, q.rect.x + q.rect.w, q.rect.x};
  float ly[4] = {q.rect.y, q.rect.y, q.rect.y + q.rect.h, q.rect.y + q.rect.h};
  float u[4] = {q.uv.x, q.uv.x + q.uv.w, q.uv.x + q.uv.w, q.uv.x};
  float v[4] = {q.uv.y, q.uv.y, q.uv.y + q.uv.h, q.uv.y + q.uv.h};
  if (q.rotation != 0) {
    // y points down, so a positive angle in these axes turns clockwise on screen.
    float a = q.rotation * kDeg2Rad, c = std::cos(a), s = std::sin(a);
    for (int i = 0; i < 4; ++i) {
      float dx = lx[i] - px, dy = ly[i] - py;
      lx[i] = px + dx * c - dy * s;
      ly[i] = py + dx * s + dy * c;
    }
  }
  float minX = std::fmin(std::fmin(lx[0], lx[1]), std::fmin(lx[2], lx[3]));
  float maxX = std::fmax(std::fmax(lx[0], lx[1]), std::fmax(lx[2], lx[3]));
  float minY = std::fmin(std::fmin(ly[0], ly[1]), std::fmin(ly[2], ly[3]));
  float maxY = std::fmax(std::fmax(ly[0], ly[1]), std::fmax(ly[2], ly[3]));
  // Tests the box around the rotated corners; one that only touches an edge, such as maxX = 0,
  // covers nothing.
  if (maxX <= 0 || maxY <= 0 || minX >= float(vw) || minY >= float(vh)) return false;

  QuadDraw key;
  key.texture = q.texture;
  if (q.clipped) {
    // Snap outwards to whole pixels; the scissor works on pixels.
    int x0 = int(std::floor(std::fmax(q.clip.x, 0.0f))), y0 = int(std::floor(std::fmax(q.clip.y, 0.0f)));
    // A clip with x 10.4 and w 5.2 ends at 15.6, so it spans pixels 10 to 16 and clipW is 6.
    int x1 = int(std::ceil(std::fmin(q.clip.x + q.clip.w, float(vw))));
    int y1 = int(std::ceil(std::fmin(q.clip.y + q.clip.h, float(vh))));
    if (x1 <= x0 || y1 <= y0) return false;
    if (maxX <= float(x0) || minX >= float(x1) || maxY <= float(y0) || minY >= float(y1)) return false;
    key.clipped = true;
    key.clipX = x0;
    key.clipY = y0;
    key.clipW = x1 - x0;
    key.clipH = y1 - y0;
  }

  // Painter's order: only a quad that follows one with the same state joins its draw.
  bool join = !draws_.empty();
  if (join) {
    const QuadDraw& d = draws_.back();
    // A full draw has 16384 * 4 = 65536 vertices, all that 16-bit indices can reach, so the next
    // quad starts a new draw even with equal state.
    join = d.texture == key.texture && d.clipped == key.clipped && d.quadCount < kMaxQuadsPerDraw &&
           (!key.clipped ||
            (d.clipX == key.clipX && d.clipY == key.clipY && d.clipW == key.clipW && d.clipH == key.clipH));
  }
  if (!join) {
    // Must run before the vertices are pushed, since quadCount() is derived from them: after three
    // quads, a new draw starts at 3.
    key.firstQuad = quadCount();
    draws_.push_back(key);
  }
  ++draws_.back().quadCount;
  uint32_t rgba = PackColor(q.color);
  for (int i = 0; i < 4; ++i) vertices_.push_back({lx[i], ly[i], u[i], v[i], rgba});
  return true;
}

}  // namespace vt
