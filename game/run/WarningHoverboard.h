// The hoverboard button's hint: shows the button with the stock for a few seconds, then hides it.
// On the HUD's hoverboard button; owned by its GameObject.
#pragma once

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class UiText;

class WarningHoverboard : public Behaviour<WarningHoverboard> {
  VT_COMPONENT(WarningHoverboard)
 public:
  float timeShow = 3;
  UiText* textNumber = nullptr;

  static void Reflect(TypeBuilder<WarningHoverboard>& t) {
    t.field("timeShow", &WarningHoverboard::timeShow)
        .field("textNumber", &WarningHoverboard::textNumber)
        .method("DisableMe", &WarningHoverboard::DisableMe);
  }

  void ShowWarning();
  void DisableMe();

 private:
  SessionRef session_;
};

}  // namespace vt
