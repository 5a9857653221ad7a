// Hides its object whenever it becomes active while the hoverbike feature is switched off
// (Modules::allowHoverbike). Lives on the hoverbike's buttons, pickups and icons.
#pragma once

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class TurnOffHoverbike : public Behaviour<TurnOffHoverbike> {
  VT_COMPONENT(TurnOffHoverbike)
 public:
  void OnEnable() override;

 private:
  // The World's game state, looked up on first use.
  Modules& modules() const { return session_(*this).modules; }
  SessionRef session_;
};

}  // namespace vt
