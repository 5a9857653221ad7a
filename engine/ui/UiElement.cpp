/*
 * Looks up the UiRect on each call and reaches the canvas through it.
 */
#include "engine/ui/UiElement.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UiRect.h"

namespace vt {

UiRect* UiElement::rect() const { return GetComponent<UiRect>(); }

Canvas* UiElement::canvas() const {
  UiRect* r = rect();
  return r ? r->canvas() : nullptr;
}

}  // namespace vt
