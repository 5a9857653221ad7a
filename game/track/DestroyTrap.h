// Blows up a trap when the trap's own content says so (an animation event or a timer): a small coin
// penalty and an explosion where it lay. On a part of the trap; owned by its GameObject.
#pragma once

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class DestroyTrap : public Behaviour<DestroyTrap> {
  VT_COMPONENT(DestroyTrap)
 public:
  GameObject* effectDestroy = nullptr;
  GameObject* parentTrap = nullptr;

  static void Reflect(TypeBuilder<DestroyTrap>& t) {
    t.field("effectDestroy", &DestroyTrap::effectDestroy)
        .field("parentTrap", &DestroyTrap::parentTrap)
        .method("DestroyMyTrap", &DestroyTrap::DestroyMyTrap);
  }

  void DestroyMyTrap();

 private:
  SessionRef session_;
};

}  // namespace vt
