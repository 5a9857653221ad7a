// An in-run item button (head start, score booster) under the HUD's containButtonBuy.
// Made from the main page's button template; owned by its GameObject.
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace vt {

class ButtonItemBuy : public Behaviour<ButtonItemBuy> {
  VT_COMPONENT(ButtonItemBuy)
 public:
  std::string codeItem;  // "headStart" or "scoreBooster": the names of those item kinds

  static void Reflect(TypeBuilder<ButtonItemBuy>& t) { t.field("codeItem", &ButtonItemBuy::codeItem); }

  // Shows or hides the lock (its picture and what hangs under it) on the head-start buttons among
  // the container's children. A null container changes nothing.
  static void ShowHeadStartLock(GameObject* containButtonBuy, bool locked);
};

}  // namespace vt
