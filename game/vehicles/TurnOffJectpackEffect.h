// Keeps a jetpack's flames and smoke hidden where it is only shown (the menu, the shop), not
// flown. On the jetpack model; owned by its object.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class TurnOffJectpackEffect : public Behaviour<TurnOffJectpackEffect> {
  VT_COMPONENT(TurnOffJectpackEffect)
 public:
  std::vector<GameObject*> listEffect;

  static void Reflect(TypeBuilder<TurnOffJectpackEffect>& t) {
    t.field("listEffect", &TurnOffJectpackEffect::listEffect);
  }

  void Start() override;

 private:
  SessionRef session_;
};

}  // namespace vt
