// A boat template of the roster: its code, price and speed share on the water. On each boat
// template and on its copy under the runner; owned by it.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace vt {

class BoatController : public Behaviour<BoatController> {
  VT_COMPONENT(BoatController)
 public:
  std::string idBoat = "001";
  float costBoat = 10000;
  std::string noteBoat;
  AssetRef iconSale;
  float speedPercent = 0;
  GameObject* effectUnlock = nullptr;

  static void Reflect(TypeBuilder<BoatController>& t) {
    t.field("idBoat", &BoatController::idBoat)
        .field("costBoat", &BoatController::costBoat)
        .field("noteBoat", &BoatController::noteBoat)
        .field("iconSale", &BoatController::iconSale)
        .field("speedPercent", &BoatController::speedPercent)
        .field("effectUnlock", &BoatController::effectUnlock);
  }
};

}  // namespace vt
