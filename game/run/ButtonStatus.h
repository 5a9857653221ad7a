// The look of a button that can be switched off (the menu's wheel button while no spin is left):
// interactive and coloured, or not and greyed. On the button's object; owned by it.
#pragma once

#include "engine/scene/Component.h"

namespace vt {

class UiButton;
class UiImage;
class UiText;

class ButtonStatus : public Behaviour<ButtonStatus> {
  VT_COMPONENT(ButtonStatus)
 public:
  UiImage* myBackground = nullptr;
  UiText* myText = nullptr;   // optional
  UiImage* myIcon = nullptr;  // optional
  Color enableColorBackground{1, 1, 1, 1}, disableColorBackground{0.5f, 0.5f, 0.5f, 1};
  Color enableColorText{1, 1, 1, 1}, disableColorText{0.7f, 0.7f, 0.7f, 1};

  static void Reflect(TypeBuilder<ButtonStatus>& t) {
    t.field("enableColorBackground", &ButtonStatus::enableColorBackground)
        .field("disableColorBackground", &ButtonStatus::disableColorBackground)
        .field("enableColorText", &ButtonStatus::enableColorText)
        .field("disableColorText", &ButtonStatus::disableColorText)
        .method("Enable", &ButtonStatus::Enable)
        .method("Disable", &ButtonStatus::Disable);
  }

  void Enable() { Apply(true); }
  void Disable() { Apply(false); }

 private:
  void Apply(bool on);
};

}  // namespace vt
