// An on/off switch flipped by a click, showing its check mark object only while on.
// Owned by its GameObject.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/UiElement.h"

namespace vt {

class UiToggle : public Behaviour<UiToggle, UiElement> {
  VT_COMPONENT(UiToggle)
 public:
  bool isOn = false;
  bool interactable = true;
  GameObject* graphic = nullptr;  // active while on
  GameObject* target = nullptr;   // content wiring: method called by name after a change
  std::string onChanged;
  bool playSound = true;

  static void Reflect(TypeBuilder<UiToggle>& t) {
    t.field("isOn", &UiToggle::isOn)
        .field("interactable", &UiToggle::interactable)
        .field("graphic", &UiToggle::graphic)
        .field("target", &UiToggle::target)
        .field("onChanged", &UiToggle::onChanged)
        .field("playSound", &UiToggle::playSound)
        .method("Toggle", &UiToggle::Toggle);
  }

  std::function<void(bool)> onValueChanged;

  // Calls the change hooks only when the state changes, and not at all with notify off.
  void SetIsOn(bool on, bool notify = true);
  void Toggle() { SetIsOn(!isOn); }

  bool BlocksPointer() const override { return true; }
  bool TakesPress() const override { return true; }
  void OnPointerDown(const UiPointerEvent& e) override;
  void OnPointerClick(const UiPointerEvent& e) override;
  void LateUpdate() override;

 private:
  void ShowState();
};

}  // namespace vt
