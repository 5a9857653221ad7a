// A 2D affine map (rotation, scale, translation) between the UI's spaces: an element's own space,
// its canvas and the window. A plain value; nobody owns it.
#pragma once

#include <cmath>

#include "engine/scene/Math.h"

namespace vt {

struct UiAffine {
  // x' = a x + c y + tx,  y' = b x + d y + ty
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // This map applied after `o`.
  constexpr UiAffine operator*(const UiAffine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  constexpr float Determinant() const { return a * d - b * c; }
  // False (and `out` untouched) when the map squashes everything onto a line or a point.
  bool Invert(UiAffine& out) const {
    float det = Determinant();
    if (!(std::fabs(det) > 1e-12f) || !std::isfinite(det)) return false;
    float inv = 1.0f / det;
    out.a = d * inv;
    out.b = -b * inv;
    out.c = -c * inv;
    out.d = a * inv;
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
  }
  static constexpr UiAffine Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  // Scale, then a counter-clockwise turn (y up), then the move.
  static UiAffine TRS(Vec2 t, float degrees, Vec2 s) {
    // Most of the UI is not turned: no sine or cosine for it.
    float cs = 1, sn = 0;
    if (degrees != 0) {
      float r = degrees * kDeg2Rad;
      cs = std::cos(r);
      sn = std::sin(r);
    }
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }
};

}  // namespace vt
