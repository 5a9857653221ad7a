/*
 * Scrolls a content rectangle by writing its anchored y, from drags while a pointer holds it and
 * from Update once it is let go. Measure takes the geometry of the last layout pass, and
 * OvershootAt shifts it to any other y, so limits can be tested before the next layout. Drag
 * events set the position directly; Update derives a speed from that movement, then spends it as
 * inertia or on the spring back to an end.
 */
#include "engine/ui/UiScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiRect.h"

namespace vt {

namespace {
// Past an end the content follows the finger less and less, never more than the view's height.
float Rubber(float over, float viewSize) {
  // With a view of 100, a pull of 100 past the end shows as (1 - 1/1.55) * 100, about 35.5, and
  // longer pulls approach 100 without reaching it.
  if (!(viewSize > 0)) return 0;
  return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring step; `e` approximates exp(-x), which keeps long frames stable. The
// velocity is carried between calls through the reference.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime, x = omega * dt;
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // Never overshoot the target.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}
}  // namespace

UiScrollView::UiScrollView(const UiScrollView& o)
    : Behaviour<UiScrollView, UiElement>(o),
      content(o.content),
      inertia(o.inertia),
      decelerationRate(o.decelerationRate),
      elasticity(o.elasticity) {}

UiScrollView::Span UiScrollView::Measure() const {
  Span s;
  UiRect* view = rect();
  UiRect* c = content && !content->destroyed() ? content->GetComponent<UiRect>() : nullptr;
  // Without a layout of both rectangles there is nothing to measure, and `ok` stays false.
  if (!view || !c || view->layoutFrame() < 0 || c->layoutFrame() < 0) return s;
  Rect cr = c->rect(), vr = view->rect();
  float mid = cr.x + cr.w * 0.5f;
  Vec2 top, bottom;
  if (!view->CanvasToLocal(c->LocalToCanvas({mid, cr.y + cr.h}), top) ||
      !view->CanvasToLocal(c->LocalToCanvas({mid, cr.y}), bottom))
    return s;
  s.ok = true;
  s.top = top.y;
  s.height = std::fabs(top.y - bottom.y);
  s.laidOut = c->laidOutPosition().y;
  s.viewTop = vr.y + vr.h;
  s.viewHeight = vr.h;
  return s;
}

// With the view top at 0, a view height of 300 and content of 500, the content top may lie from 0
// to 200: 230 gives 30, -20 gives -20. Content shorter than the view has a single resting place.
float UiScrollView::OvershootAt(const Span& s, float y) const {
  if (!s.ok) return 0;
  float top = s.top + (y - s.laidOut);
  float minTop = s.viewTop, maxTop = s.viewTop + std::max(0.0f, s.height - s.viewHeight);
  if (top < minTop) return top - minTop;
  if (top > maxTop) return top - maxTop;
  return 0;
}

float UiScrollView::overshoot() const { return OvershootAt(Measure(), contentY()); }

float UiScrollView::contentY() const {
  UiRect* c = content && !content->destroyed() ? content->GetComponent<UiRect>() : nullptr;
  return c ? c->anchoredPosition.y : 0.0f;
}

void UiScrollView::SetContentY(float y) {
  if (!std::isfinite(y)) return;
  if (UiRect* c = content && !content->destroyed() ? content->GetComponent<UiRect>() : nullptr)
    c->anchoredPosition.y = y;
}

float UiScrollView::verticalNormalizedPosition() const {
  Span s = Measure();
  float range = s.height - s.viewHeight;
  if (!s.ok || !(range > 0)) return 1;
  float top = s.top + (contentY() - s.laidOut);
  // A content top 50 above the view top in a range of 200 gives 1 - 0.25 = 0.75.
  return std::clamp(1 - (top - s.viewTop) / range, 0.0f, 1.0f);
}

void UiScrollView::SetVerticalNormalizedPosition(float t) {
  Span s = Measure();
  if (!s.ok || !std::isfinite(t)) return;
  float range = std::max(0.0f, s.height - s.viewHeight);
  float top = s.viewTop + (1 - std::clamp(t, 0.0f, 1.0f)) * range;
  SetContentY(s.laidOut + (top - s.top));
  velocity_ = 0;
}

bool UiScrollView::PointerY(const UiPointerEvent& e, float& y) const {
  UiRect* view = rect();
  Vec2 local;
  if (!view || !view->CanvasToLocal(e.canvas, local)) return false;
  y = local.y;
  return true;
}

void UiScrollView::OnDragCandidate(const UiPointerEvent&) { velocity_ = 0; }

void UiScrollView::OnBeginDrag(const UiPointerEvent& e) {
  float y;
  if (!PointerY(e, y)) return;
  dragging_ = true;
  velocity_ = 0;
  dragPointer_ = y;
  // Seeding previousY_ here keeps the first dragged frame from reading an old position as speed.
  dragContent_ = previousY_ = contentY();
}

void UiScrollView::OnDrag(const UiPointerEvent& e) {
  float y;
  if (!dragging_ || !PointerY(e, y)) return;
  Span s = Measure();
  // Measured from the start of the drag, not the last event, so the rubber band applies to the
  // full pull and is not compounded.
  float want = dragContent_ + (y - dragPointer_);
  float over = OvershootAt(s, want);
  if (over != 0) want = elasticity > 0 ? want - over + Rubber(over, s.viewHeight) : want - over;
  SetContentY(want);
}

void UiScrollView::OnEndDrag(const UiPointerEvent&) { dragging_ = false; }

void UiScrollView::OnDisable() {
  dragging_ = false;
  velocity_ = 0;
}

// Real time, so lists still move while the game clock is stopped.
void UiScrollView::Update() {
  float dt = world().clock().unscaledDeltaTime;
  if (!(dt > 0)) return;
  float y = contentY();
  if (dragging_) {
    float v = (y - previousY_) / dt;
    // Blends towards the newest speed: a frame of 0.02 s moves a fifth of the way, one of 0.1 s or
    // longer replaces it.
    velocity_ = velocity_ + (v - velocity_) * std::min(1.0f, dt * 10);
    previousY_ = y;
    return;
  }
  Span s = Measure();
  if (!s.ok) return;
  float over = OvershootAt(s, y);
  if (elasticity > 0 && over != 0) {
    // y - over is the nearest end.
    y = SmoothDamp(y, y - over, velocity_, elasticity, dt);
  } else if (inertia && velocity_ != 0) {
    // Raising to dt makes the decay independent of frame rate: two half-second steps at 0.135 each
    // keep about 0.367, together 0.135.
    velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    if (std::fabs(velocity_) < 1) velocity_ = 0;
    y += velocity_ * dt;
  }
  if (!inertia && over == 0) velocity_ = 0;
  if (elasticity <= 0) {
    // Checked again because the inertia step may just have crossed an end.
    float past = OvershootAt(s, y);
    if (past != 0) {
      y -= past;
      velocity_ = 0;
    }
  }
  SetContentY(y);
}

VT_REGISTER_COMPONENT(UiScrollView)

}  // namespace vt
