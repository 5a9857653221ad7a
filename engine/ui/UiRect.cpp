/*
 * Turns anchors, pivot, offset and size into a rectangle, and maps points between that rectangle
 * and the canvas. Place is pure arithmetic on its arguments, so a layout pass can call it before
 * any result is stored. The conversions, the containment test and the bounds read the rectangle
 * and transform kept from the last pass, so edits to the public fields do not show in them until
 * the next one.
 */
#include "engine/ui/UiRect.h"

#include <cmath>

#include "engine/scene/GameObject.h"

namespace vt {

namespace {
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }
Vec2 Finite(Vec2 v) { return {Finite(v.x), Finite(v.y)}; }
}  // namespace

// A copy is a new element: it has not been laid out yet and carries no runtime tint.
UiRect::UiRect(const UiRect& o)
    : Behaviour<UiRect>(o),
      anchorMin(o.anchorMin),
      anchorMax(o.anchorMax),
      pivot(o.pivot),
      anchoredPosition(o.anchoredPosition),
      sizeDelta(o.sizeDelta),
      alpha(o.alpha),
      clipChildren(o.clipChildren) {}

// In a parent 200 wide, insets of 10 left and 30 right give a size delta of -40 and an offset of
// -10: width 160, centred at 90, so it spans 10 to 170.
void UiRect::Stretch(Vec2 minInset, Vec2 maxInset) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  sizeDelta = {-(minInset.x + maxInset.x), -(minInset.y + maxInset.y)};
  anchoredPosition = {(minInset.x - maxInset.x) * 0.5f, (minInset.y - maxInset.y) * 0.5f};
}

void UiRect::Place(const Rect& parent, Vec2 aMin, Vec2 aMax, Vec2 pv, Vec2 pos, Vec2 delta,
                   Vec2& pivotInParent, Rect& own) {
  aMin = Finite(aMin);
  aMax = Finite(aMax);
  pv = Finite(pv);
  pos = Finite(pos);
  delta = Finite(delta);
  float x0 = parent.x + parent.w * aMin.x, x1 = parent.x + parent.w * aMax.x;
  float y0 = parent.y + parent.h * aMin.y, y1 = parent.y + parent.h * aMax.y;
  float w = std::fmax(0.0f, x1 - x0 + delta.x), h = std::fmax(0.0f, y1 - y0 + delta.y);
  // The anchored position is measured from the point of the anchor span that matches the pivot.
  pivotInParent = {x0 + (x1 - x0) * pv.x + pos.x, y0 + (y1 - y0) * pv.y + pos.y};
  // The origin is the pivot: width 160 with pivot 0.5 starts at x = -80.
  own = {-pv.x * w, -pv.y * h, w, h};
}

bool UiRect::CanvasToLocal(Vec2 canvas, Vec2& local) const {
  UiAffine inv;
  // On failure `local` is left unwritten, so callers must test the result first.
  if (!toCanvas_.Invert(inv)) return false;
  local = inv.Apply(canvas);
  return true;
}

bool UiRect::ContainsCanvasPoint(Vec2 canvas) const {
  Vec2 p;
  if (!CanvasToLocal(canvas, p)) return false;
  return p.x >= rect_.x && p.x <= rect_.x + rect_.w && p.y >= rect_.y && p.y <= rect_.y + rect_.h;
}

Rect UiRect::canvasBounds() const {
  // A turn can make any corner the outermost one, so all four are mapped.
  Vec2 c[4] = {LocalToCanvas({rect_.x, rect_.y}), LocalToCanvas({rect_.x + rect_.w, rect_.y}),
               LocalToCanvas({rect_.x, rect_.y + rect_.h}),
               LocalToCanvas({rect_.x + rect_.w, rect_.y + rect_.h})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::fmin(x0, p.x);
    x1 = std::fmax(x1, p.x);
    y0 = std::fmin(y0, p.y);
    y1 = std::fmax(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

VT_REGISTER_COMPONENT(UiRect)

}  // namespace vt
