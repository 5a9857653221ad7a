/*
 * Registers with the world's RenderSystem, if there is one, on enable and leaves through link_ on
 * disable.
 */
#include "engine/render/WorldBend.h"

#include "engine/render/RenderSystem.h"

namespace vt {

VT_REGISTER_COMPONENT(WorldBend)

void WorldBend::OnEnable() {
  if (RenderSystem* s = world().Find<RenderSystem>()) s->Add(*this);
}

void WorldBend::OnDisable() {
  if (link_.system) link_.system->Remove(*this);
}

}  // namespace vt
