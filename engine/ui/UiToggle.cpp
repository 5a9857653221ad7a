/*
 * Flips a switch on click, shows or hides its graphic to match, and then reports the change to the
 * callback and the named target method.
 */
#include "engine/ui/UiToggle.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace vt {

void UiToggle::SetIsOn(bool on, bool notify) {
  if (on == isOn) return;
  isOn = on;
  ShowState();
  if (!notify) return;
  if (onValueChanged) onValueChanged(isOn);
  // Components are tried in order until one accepts the call.
  if (!onChanged.empty() && target && !target->destroyed())
    for (const auto& c : target->components())
      if (!c->destroyed() && c->CallMethod(onChanged)) break;
}

void UiToggle::OnPointerDown(const UiPointerEvent&) {
  if (!interactable || !playSound) return;
  if (Canvas* c = canvas()) c->PlayButtonSound();
}

void UiToggle::OnPointerClick(const UiPointerEvent&) {
  if (interactable) Toggle();
}

void UiToggle::ShowState() {
  if (graphic && !graphic->destroyed() && graphic->activeSelf() != isOn) graphic->SetActive(isOn);
}

// Picks up isOn written directly, without running the change hooks.
void UiToggle::LateUpdate() { ShowState(); }

VT_REGISTER_COMPONENT(UiToggle)

}  // namespace vt
