// The 2D layer's quads in window pixels, turned into vertices and draws that share a texture and a
// clip rectangle. Owned by the Renderer, refilled every frame with reused buffers.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Math.h"

namespace vt {

using TextureId = uint32_t;  // 0: none (plain white)

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const Rect&) const = default;
};

// One textured, tinted rectangle. Window pixels, origin at the top left, y down.
struct Quad2D {
  Rect rect;
  Rect uv{0, 0, 1, 1};  // texture coordinates of the top-left corner and the size
  Color color;
  TextureId texture = 0;
  float rotation = 0;      // degrees, clockwise on screen, about the pivot
  Vec2 pivot{0.5f, 0.5f};  // fraction of the rect
  bool clipped = false;    // when set, only the part inside clip shows
  Rect clip;
};

struct QuadVertex {
  float x, y, u, v;
  uint32_t rgba;  // 8 bits a channel, red in the low byte
};

struct QuadDraw {
  TextureId texture = 0;
  bool clipped = false;
  int clipX = 0, clipY = 0, clipW = 0, clipH = 0;  // whole pixels, top-left origin
  int firstQuad = 0, quadCount = 0;
};

class QuadBatch {
 public:
  static constexpr int kMaxQuadsPerDraw = 16384;  // 16-bit indices, four vertices a quad

  QuadBatch();
  void Clear();
  // Queues a quad; false (and nothing queued) when it cannot show: empty, fully clipped or off screen.
  bool Add(const Quad2D& q, int viewportW, int viewportH);
  const std::vector<QuadVertex>& vertices() const { return vertices_; }
  const std::vector<QuadDraw>& draws() const { return draws_; }
  int quadCount() const { return int(vertices_.size() / 4); }

  static uint32_t PackColor(Color c);

 private:
  std::vector<QuadVertex> vertices_;
  std::vector<QuadDraw> draws_;
};

}  // namespace vt
