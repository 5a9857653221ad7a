// The HUD hoverboard button's reminder: shows how many boards are in stock for a few seconds. On
// the button's warning object; owned by it.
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
