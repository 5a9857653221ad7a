/*
 * Walks the active children in order, pinning each to the top at a running offset, then stores the
 * total height and may apply it to its own rectangle.
 */
#include "engine/ui/UiVerticalLayout.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/UiRect.h"

namespace vt {

namespace {
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }
}  // namespace

void UiVerticalLayout::ArrangeChildren() {
  float y = Finite(paddingTop);
  int shown = 0;
  for (GameObject* ch : gameObject().children()) {
    if (!ch->activeSelf() || ch->destroyed()) continue;
    UiRect* r = ch->GetComponent<UiRect>();
    if (!r) continue;
    if (shown++ > 0) y += Finite(spacing);
    r->anchorMin.y = r->anchorMax.y = 1;
    r->pivot.y = 1;
    // With top padding 10, spacing 5 and heights 40 and 30, the children land at -10 and -55.
    r->anchoredPosition.y = -y;
    if (stretchWidth) {
      r->anchorMin.x = 0;
      r->anchorMax.x = 1;
      r->sizeDelta.x = -(Finite(paddingLeft) + Finite(paddingRight));
      // The left edge lands on the left padding whatever the child's pivot.
      r->anchoredPosition.x = Finite(paddingLeft) - r->pivot.x * (Finite(paddingLeft) + Finite(paddingRight));
    }
    // A negative height counts as zero, so later children never move up over earlier ones.
    y += std::fmax(0.0f, Finite(r->sizeDelta.y));
  }
  height_ = y + Finite(paddingBottom);
  if (fitHeight)
    if (UiRect* self = GetComponent<UiRect>()) self->sizeDelta.y = height_;
}

VT_REGISTER_COMPONENT(UiVerticalLayout)

}  // namespace vt
