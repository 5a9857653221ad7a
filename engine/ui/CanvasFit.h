// How a canvas of the reference size sits in the window: one scale for both axes, the largest at
// which the reference fits, and the canvas widened (or heightened) to fill the rest of the window, so
// edge-anchored elements reach its edges while centred ones stay a centred column. A plain value;
// the UiSystem makes one a frame.
#pragma once

#include "engine/ui/UiAffine.h"

namespace vt {

struct CanvasFit {
  static constexpr float kReferenceWidth = 480;
  static constexpr float kReferenceHeight = 800;

  float scale = 0;                 // window pixels per reference unit; 0: no room to draw
  float offsetX = 0, offsetY = 0;  // window pixels from the window's top left to the canvas's
  // The canvas's size in its own units: the reference size, one side grown to the window's shape.
  float width = kReferenceWidth, height = kReferenceHeight;

  // Canvas units have their origin at the canvas's bottom left with y up; window pixels at the
  // window's top left with y down. A window of no size (or a broken one) gives scale 0.
  static CanvasFit For(float windowW, float windowH, float refW = kReferenceWidth,
                       float refH = kReferenceHeight);

  bool valid() const { return scale > 0; }
  Vec2 ToWindow(Vec2 canvas) const {
    return {offsetX + canvas.x * scale, offsetY + (height - canvas.y) * scale};
  }
  // With scale 0 every point maps to the canvas origin rather than dividing by zero.
  Vec2 ToCanvas(Vec2 window) const;
  UiAffine toWindow() const { return {scale, 0, 0, -scale, offsetX, offsetY + height * scale}; }
};

}  // namespace vt
