// Hides its object whenever it becomes active while the hoverbike feature is switched off
// (Modules::allowHoverbike). Lives on the hoverbike's buttons, pickups and icons.
#pragma once

#include "engine/scene/Component.h"

namespace vt {

class TurnOffHoverbike : public Behaviour<TurnOffHoverbike> {
  VT_COMPONENT(TurnOffHoverbike)
 public:
  void OnEnable() override;
};

}  // namespace vt
