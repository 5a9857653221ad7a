// A coin detector on a power-up's model: the magnet draws every coin in reach to itself; the sneaker
// and hoverboard kinds collect the coins of the lane the runner has just passed over. Owned by the
// model it sits on, so it works exactly as long as that model is on the runner.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class Collider;

enum class TypeMagnet : int32_t { magnet = 0, sneaker = 1, hoverboard = 2 };

class MagnetController : public Behaviour<MagnetController> {
  VT_COMPONENT(MagnetController)
 public:
  float radiusMagnet = 10;
  float speedMove = 10;
  float radiusEnd = 0.1f;
  TypeMagnet typeMagnet = TypeMagnet::magnet;
  float oldTime = 0;

  static void Reflect(TypeBuilder<MagnetController>& t) {
    t.field("radiusMagnet", &MagnetController::radiusMagnet)
        .range(0, 100)
        .field("speedMove", &MagnetController::speedMove)
        .field("radiusEnd", &MagnetController::radiusEnd)
        .field("typeMagnet", &MagnetController::typeMagnet)
        .range(0, 2);
  }

  MagnetController() = default;
  MagnetController(const MagnetController& o)
      : Behaviour(o),
        radiusMagnet(o.radiusMagnet),
        speedMove(o.speedMove),
        radiusEnd(o.radiusEnd),
        typeMagnet(o.typeMagnet) {}

  void Start() override;
  void FixedUpdate() override;
  // Sends one coin flying to objectFollow.
  void SetupCoins(GameObject* coinSet, GameObject* objectFollow);
  // Whether this detector would send that coin now (kind, lane and place; not the search timer).
  bool Qualifies(const Collider& c) const;

 private:
  std::vector<Collider*> found_;
  Modules& modules() const { return session_(*this).modules; }
  SessionRef session_;
};

}  // namespace vt
