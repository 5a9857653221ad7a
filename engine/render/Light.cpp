/*
 * Registers a light with the world's RenderSystem on enable and removes it on disable.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderSystem.h"

namespace vt {

VT_REGISTER_COMPONENT(Light)

void Light::OnEnable() {
  if (RenderSystem* s = world().Find<RenderSystem>()) s->Add(*this);
}

void Light::OnDisable() {
  // Uses the stored link, not a second world lookup; null means nothing to leave.
  if (link_.system) link_.system->Remove(*this);
}

}  // namespace vt
