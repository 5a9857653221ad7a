// Lets the world's bend wander during play: four channels (bend x, bend y, bias x, bias y) move in
// straight runs between their bounds, with a slope drawn anew at every bound. Owned by its object.
#pragma once

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class Random;
class WorldBend;

class CurvedController : public Behaviour<CurvedController> {
  VT_COMPONENT(CurvedController)
 public:
  WorldBend* worldBend = nullptr;  // the bend it drives; its own object's when left empty
  float maxXBend = 0, minXBend = 0, maxYBend = 0, minYBend = 0;
  float maxXBias = 0, minXBias = 0, maxYBias = 0, minYBias = 0;
  Vec2 speedXBend{-0.01f, 0.01f}, speedYBend{-0.01f, 0.01f};
  Vec2 speedXBias{-0.01f, 0.01f}, speedYBias{-0.01f, 0.01f};
  bool mesRunXBend = false, mesRunYBend = false, mesRunXBias = false, mesRunYBias = false;
  float valueXBend = 0, valueYBend = 0, valueXBias = 0, valueYBias = 0;

  static void Reflect(TypeBuilder<CurvedController>& t) {
    t.field("worldBend", &CurvedController::worldBend)
        .field("maxXBend", &CurvedController::maxXBend)
        .field("minXBend", &CurvedController::minXBend)
        .field("maxYBend", &CurvedController::maxYBend)
        .field("minYBend", &CurvedController::minYBend)
        .field("maxXBias", &CurvedController::maxXBias)
        .field("minXBias", &CurvedController::minXBias)
        .field("maxYBias", &CurvedController::maxYBias)
        .field("minYBias", &CurvedController::minYBias)
        .field("speedXBend", &CurvedController::speedXBend)
        .field("speedYBend", &CurvedController::speedYBend)
        .field("speedXBias", &CurvedController::speedXBias)
        .field("speedYBias", &CurvedController::speedYBias);
  }

  void Start() override;
  void FixedUpdate() override;

 private:
  // One channel's step; value is the bend value it drives.
  void Advance(float& value, float minValue, float maxValue, Vec2 speed, bool& running, float& increment);

  Random* random_ = nullptr;  // the World's, kept from Start
  // The World's game state, looked up on first use.
  Modules& modules() const { return session_(*this).modules; }
  SessionRef session_;
};

}  // namespace vt
