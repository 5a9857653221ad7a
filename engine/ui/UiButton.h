// A pressable UI element: press, release and click callbacks, by-name methods on a target object
// for content, a press tint over its subtree and the button sound on every press. Owned by its GameObject.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/UiElement.h"

namespace vt {

class UiButton : public Behaviour<UiButton, UiElement> {
  VT_COMPONENT(UiButton)
 public:
  bool interactable = true;
  // Content wiring: methods called by name on the first component of `target` that has them.
  GameObject* target = nullptr;
  std::string onClick;
  std::string onDown;  // as the press begins
  std::string onUp;    // as it ends, inside or not
  Color pressedTint{0.78f, 0.78f, 0.78f, 1};
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
  bool playSound = true;

  static void Reflect(TypeBuilder<UiButton>& t) {
    t.field("interactable", &UiButton::interactable)
        .field("target", &UiButton::target)
        .field("onClick", &UiButton::onClick)
        .field("onDown", &UiButton::onDown)
        .field("onUp", &UiButton::onUp)
        .field("pressedTint", &UiButton::pressedTint)
        .field("disabledTint", &UiButton::disabledTint)
        .field("playSound", &UiButton::playSound)
        .method("Click", &UiButton::Click);
  }

  std::function<void()> onPressed;
  std::function<void()> onReleased;
  std::function<void()> onClicked;

  UiButton() = default;
  UiButton(const UiButton& o);

  // Held down by a pointer that is still over it.
  bool pressed() const { return pressed_ && inside_; }
  int clickCount() const { return clicks_; }
  // Clicks as if tapped (callbacks and target method), without the sound; ignored when not interactable.
  void Click();

  bool BlocksPointer() const override { return true; }
  bool TakesPress() const override { return true; }
  void OnPointerDown(const UiPointerEvent& e) override;
  void OnPointerMove(const UiPointerEvent& e) override;
  void OnPointerUp(const UiPointerEvent& e) override;
  void OnPointerClick(const UiPointerEvent& e) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void CallTarget(const std::string& method);

  bool pressed_ = false;
  bool inside_ = false;
  int clicks_ = 0;
};

}  // namespace vt
