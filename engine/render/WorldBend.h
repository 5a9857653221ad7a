// Turns the curving world on while its object is active and sets its bend; game code drives the
// four values. The first active one is in force over RenderSettings::bend. Owned by its GameObject.
#pragma once

#include "engine/render/RenderLink.h"
#include "engine/scene/Component.h"

namespace vt {

class WorldBend : public Behaviour<WorldBend> {
  VT_COMPONENT(WorldBend)
 public:
  // Offset per square unit of distance ahead on x and y, and the distance the bend starts at.
  float bendX = 0, bendY = -0.002f;
  float biasX = 0, biasY = 0;

  static void Reflect(TypeBuilder<WorldBend>& t) {
    t.field("bendX", &WorldBend::bendX)
        .field("bendY", &WorldBend::bendY)
        .field("biasX", &WorldBend::biasX)
        .field("biasY", &WorldBend::biasY);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  RenderLink link_;
};

}  // namespace vt
