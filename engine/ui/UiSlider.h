// A value between a minimum and a maximum set by pressing or dragging along a track, shown by
// stretching a fill and moving a handle. Owned by its GameObject.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/UiElement.h"

namespace vt {

class UiSlider : public Behaviour<UiSlider, UiElement> {
  VT_COMPONENT(UiSlider)
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  // Children moved to show the value: the fill's right anchor and the handle's anchors follow it.
  GameObject* fillRect = nullptr;
  GameObject* handleRect = nullptr;
  // Content wiring: a method called by name on `target` after the value changed.
  GameObject* target = nullptr;
  std::string onChanged;

  static void Reflect(TypeBuilder<UiSlider>& t) {
    t.field("minValue", &UiSlider::minValue)
        .field("maxValue", &UiSlider::maxValue)
        .field("wholeNumbers", &UiSlider::wholeNumbers)
        .field("interactable", &UiSlider::interactable)
        .field("fillRect", &UiSlider::fillRect)
        .field("handleRect", &UiSlider::handleRect)
        .field("target", &UiSlider::target)
        .field("onChanged", &UiSlider::onChanged)
        .field("value", &UiSlider::value_);
  }

  std::function<void(float)> onValueChanged;

  float value() const { return value_; }
  // Clamped (and rounded with wholeNumbers); calls the change hooks only when the value changes,
  // and not at all with notify off (for code that sets it from stored settings).
  void SetValue(float v, bool notify = true);
  float normalizedValue() const;
  void SetNormalizedValue(float t, bool notify = true);

  bool BlocksPointer() const override { return true; }
  bool TakesPress() const override { return true; }
  bool TakesDrag() const override { return true; }
  void OnPointerDown(const UiPointerEvent& e) override;
  void OnDrag(const UiPointerEvent& e) override;
  void LateUpdate() override;

 private:
  void SetFromPointer(const UiPointerEvent& e);
  void ShowValue();

  float value_ = 0;
};

}  // namespace vt
