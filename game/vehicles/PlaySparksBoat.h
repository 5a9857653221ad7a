// The spray of a boat on the water, on while it runs on the surface and off in the air. On the
// boat model; owned by its object.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace vt {

class PlaySparksBoat : public Behaviour<PlaySparksBoat> {
  VT_COMPONENT(PlaySparksBoat)
 public:
  GameObject* containSparks = nullptr;  // its children are the spray effects

  static void Reflect(TypeBuilder<PlaySparksBoat>& t) {
    t.field("containSparks", &PlaySparksBoat::containSparks);
  }

  void ShowHideSparks(bool show);
};

}  // namespace vt
