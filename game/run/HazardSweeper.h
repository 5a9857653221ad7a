// Answers a board's crash shield: the hazards around a point are reset and hidden through their
// descriptions, and what cannot fell the runner stays. On the main game container; owned by it.
#pragma once

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class HazardSweeper : public Behaviour<HazardSweeper>, public HazardSweep {
  VT_COMPONENT(HazardSweeper)
 public:
  static void Reflect(TypeBuilder<HazardSweeper>&) {}

  void Start() override { session_(*this).hazards.Register(this); }
  void OnDestroy() override { session_(*this).hazards.Clear(this); }
  void SweepHazards(Vec3 center, float range) override;

 private:
  SessionRef session_;
};

}  // namespace vt
