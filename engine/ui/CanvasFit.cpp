#include "engine/ui/CanvasFit.h"

#include <algorithm>
#include <cmath>

namespace vt {

CanvasFit CanvasFit::For(float windowW, float windowH, float refW, float refH) {
  CanvasFit f;
  if (!(refW > 0) || !(refH > 0) || !std::isfinite(refW) || !std::isfinite(refH)) {
    refW = kReferenceWidth;
    refH = kReferenceHeight;
  }
  f.width = refW;
  f.height = refH;
  if (!(windowW > 0) || !(windowH > 0) || !std::isfinite(windowW) || !std::isfinite(windowH)) return f;
  f.scale = std::min(windowW / refW, windowH / refH);
  // The spare side of the window belongs to the canvas: a wide window makes a wide canvas.
  f.width = std::max(refW, windowW / f.scale);
  f.height = std::max(refH, windowH / f.scale);
  return f;
}

Vec2 CanvasFit::ToCanvas(Vec2 window) const {
  if (!valid()) return {};
  return {(window.x - offsetX) / scale, height - (window.y - offsetY) / scale};
}

}  // namespace vt
