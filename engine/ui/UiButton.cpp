/*
 * Turns pointer events into a press state, callbacks and named calls on the target. Each event
 * runs its std::function first, then the method named by content. The tint is not set by the
 * events: LateUpdate derives it from the state they leave.
 */
#include "engine/ui/UiButton.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace vt {

// A copy is a fresh button: wiring and look, not the press in progress or the count.
UiButton::UiButton(const UiButton& o)
    : Behaviour<UiButton, UiElement>(o),
      interactable(o.interactable),
      target(o.target),
      onClick(o.onClick),
      onDown(o.onDown),
      onUp(o.onUp),
      pressedTint(o.pressedTint),
      disabledTint(o.disabledTint),
      playSound(o.playSound),
      onPressed(o.onPressed),
      onReleased(o.onReleased),
      onClicked(o.onClicked) {}

// Components are tried in order until one's CallMethod returns true; an empty name or a destroyed
// target does nothing.
void UiButton::CallTarget(const std::string& method) {
  if (method.empty() || !target || target->destroyed()) return;
  for (const auto& c : target->components())
    if (!c->destroyed() && c->CallMethod(method)) return;
}

void UiButton::Click() {
  if (!interactable) return;
  // Counted first, so a callback reading clickCount() sees this click included.
  ++clicks_;
  if (onClicked) onClicked();
  CallTarget(onClick);
}

void UiButton::OnPointerDown(const UiPointerEvent&) {
  if (!interactable) return;
  pressed_ = true;
  inside_ = true;
  if (playSound)
    if (Canvas* c = canvas()) c->PlayButtonSound();
  if (onPressed) onPressed();
  CallTarget(onDown);
}

// Sliding off makes pressed() false while pressed_ stays set, so sliding back restores the pressed
// tint.
void UiButton::OnPointerMove(const UiPointerEvent& e) { inside_ = e.inside; }

void UiButton::OnPointerUp(const UiPointerEvent&) {
  // Tests the press, not interactable: a button switched off mid-press still reports its release.
  if (!pressed_) return;
  pressed_ = false;
  inside_ = false;
  if (onReleased) onReleased();
  CallTarget(onUp);
}

void UiButton::OnPointerClick(const UiPointerEvent&) { Click(); }

void UiButton::LateUpdate() {
  if (UiRect* r = rect()) r->SetStateTint(!interactable ? disabledTint : pressed() ? pressedTint : Color{});
}

// Drops the press and tint without calling onReleased or onUp.
void UiButton::OnDisable() {
  pressed_ = inside_ = false;
  if (UiRect* r = rect()) r->SetStateTint({});
}

VT_REGISTER_COMPONENT(UiButton)

}  // namespace vt
