// The sun: a directional light shining along its object's forward. The first enabled one lights
// the scene; without one the RenderSettings' default sun does. Owned by its GameObject.
#pragma once

#include "engine/render/RenderLink.h"
#include "engine/scene/Component.h"

namespace vt {

class Light : public Behaviour<Light> {
  VT_COMPONENT(Light)
 public:
  Color color{1, 0.97f, 0.9f, 1};
  float intensity = 1;

  static void Reflect(TypeBuilder<Light>& t) {
    t.field("color", &Light::color).field("intensity", &Light::intensity);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  RenderLink link_;
};

}  // namespace vt
