/*
 * Keeps one number within a range and mirrors it in the anchors of a fill and a handle. A pointer
 * position becomes a fraction of the track, then a value through SetValue, which limits it, stores
 * it, moves the visuals and finally calls the hooks. LateUpdate repeats the visual step without
 * calling any hook.
 */
#include "engine/ui/UiSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/UiRect.h"

namespace vt {

namespace {
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

float UiSlider::normalizedValue() const {
  float lo = Finite(minValue, 0), hi = Finite(maxValue, 1);
  if (lo == hi) return 0;
  // A reversed range works too: minimum 10, maximum 0 and value 2 give -8 / -10 = 0.8.
  return std::clamp((value_ - lo) / (hi - lo), 0.0f, 1.0f);
}

void UiSlider::SetValue(float v, bool notify) {
  float lo = Finite(minValue, 0), hi = Finite(maxValue, 1);
  if (lo > hi) std::swap(lo, hi);
  v = std::clamp(Finite(v, lo), lo, hi);
  // Rounding can leave the range, so it is clamped to the whole numbers inside: with 0.5 to 3.5,
  // 3.5 rounds to 4 and ends at 3.
  if (wholeNumbers) v = std::clamp(std::nearbyint(v), std::ceil(lo), std::floor(hi));
  if (v == value_) return;
  // Stored and shown before the hooks run, so they read the new value.
  value_ = v;
  ShowValue();
  if (!notify) return;
  if (onValueChanged) onValueChanged(value_);
  if (!onChanged.empty() && target && !target->destroyed())
    for (const auto& c : target->components())
      if (!c->destroyed() && c->CallMethod(onChanged)) break;
}

void UiSlider::SetNormalizedValue(float t, bool notify) {
  float lo = Finite(minValue, 0), hi = Finite(maxValue, 1);
  SetValue(lo + (hi - lo) * std::clamp(Finite(t, 0), 0.0f, 1.0f), notify);
}

void UiSlider::SetFromPointer(const UiPointerEvent& e) {
  UiRect* r = rect();
  Vec2 local;
  if (!interactable || !r || !r->CanvasToLocal(e.canvas, local)) return;
  Rect box = r->rect();
  if (!(box.w > 0)) return;
  SetNormalizedValue((local.x - box.x) / box.w);
}

void UiSlider::OnPointerDown(const UiPointerEvent& e) { SetFromPointer(e); }
void UiSlider::OnDrag(const UiPointerEvent& e) { SetFromPointer(e); }

void UiSlider::ShowValue() {
  float t = normalizedValue();
  if (fillRect)
    if (UiRect* f = fillRect->GetComponent<UiRect>()) f->anchorMax.x = t;
  if (handleRect)
    if (UiRect* h = handleRect->GetComponent<UiRect>()) h->anchorMin.x = h->anchorMax.x = t;
}

// Content may set the value field directly; the fill and handle follow it.
void UiSlider::LateUpdate() { ShowValue(); }

VT_REGISTER_COMPONENT(UiSlider)

}  // namespace vt
