/*
 * Registers an enabled canvas with the world's UiSystem and routes button sounds, the canvas's own
 * hook first and the system's as fallback.
 */
#include "engine/ui/Canvas.h"

#include "engine/ui/UiSystem.h"

namespace vt {

// fit_, system_ and order_ stay at their defaults, so a copy is not registered until its own
// OnEnable.
Canvas::Canvas(const Canvas& o)
    : Behaviour<Canvas>(o),
      referenceSize(o.referenceSize),
      sortOrder(o.sortOrder),
      buttonSound(o.buttonSound),
      onButtonSound(o.onButtonSound) {}

void Canvas::PlayButtonSound() {
  if (onButtonSound) {
    onButtonSound();
  } else if (system_ && system_->onButtonSound) {
    system_->onButtonSound(buttonSound);
  }
}

void Canvas::OnEnable() {
  if (UiSystem* s = world().Find<UiSystem>()) s->Add(*this);
}

void Canvas::OnDisable() {
  if (system_) system_->Remove(*this);
}

VT_REGISTER_COMPONENT(Canvas)

}  // namespace vt
