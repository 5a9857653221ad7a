// A jetpack template of the roster: its code, price, speed share and whether it flies as wings or a
// broom (other sounds and clips). On each jetpack template and its copy on the runner; owned by it.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace vt {

class JetpackController : public Behaviour<JetpackController> {
  VT_COMPONENT(JetpackController)
 public:
  std::string idJetpack = "001";
  float costJetpack = 10000;
  std::string noteJetpack;
  AssetRef iconSale;
  float speedPercent = 0;
  bool isBroom = false;
  bool isWing = false;
  GameObject* effectUnlock = nullptr;

  static void Reflect(TypeBuilder<JetpackController>& t) {
    t.field("idJetpack", &JetpackController::idJetpack)
        .field("costJetpack", &JetpackController::costJetpack)
        .field("noteJetpack", &JetpackController::noteJetpack)
        .field("iconSale", &JetpackController::iconSale)
        .field("speedPercent", &JetpackController::speedPercent)
        .field("isBroom", &JetpackController::isBroom)
        .field("isWing", &JetpackController::isWing)
        .field("effectUnlock", &JetpackController::effectUnlock);
  }
};

}  // namespace vt
