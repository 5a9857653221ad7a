// A hoverboard template of the roster: its code, price, speed share, whether it rides as a hoverbike
// and its own swipe sounds. On each board template and on its copy under the runner; owned by it.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace vt {

class SkisController : public Behaviour<SkisController> {
  VT_COMPONENT(SkisController)
 public:
  std::string idSkis = "001";
  float costSkis = 10000;
  std::string noteSkis;
  AssetRef iconSale;
  float speedPercent = 0;  // share of the base speed while riding
  bool isHoverbike = false;
  GameObject* effectUnlock = nullptr;
  bool haveSwipe = false;
  AssetRef swipeLeft, swipeRight, swipeUp, swipeDown;

  static void Reflect(TypeBuilder<SkisController>& t) {
    t.field("idSkis", &SkisController::idSkis)
        .field("costSkis", &SkisController::costSkis)
        .field("noteSkis", &SkisController::noteSkis)
        .field("iconSale", &SkisController::iconSale)
        .field("speedPercent", &SkisController::speedPercent)
        .field("isHoverbike", &SkisController::isHoverbike)
        .field("effectUnlock", &SkisController::effectUnlock)
        .field("haveSwipe", &SkisController::haveSwipe)
        .field("swipeLeft", &SkisController::swipeLeft)
        .field("swipeRight", &SkisController::swipeRight)
        .field("swipeUp", &SkisController::swipeUp)
        .field("swipeDown", &SkisController::swipeDown);
  }
};

}  // namespace vt
