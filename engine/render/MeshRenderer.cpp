/*
 * Puts the component into its world's RenderSystem while enabled; link_.system is null when no
 * system took it.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderSystem.h"

namespace vt {

VT_REGISTER_COMPONENT(MeshRenderer)

void MeshRenderer::OnEnable() {
  if (RenderSystem* s = world().Find<RenderSystem>()) s->Add(*this);
}

void MeshRenderer::OnDisable() {
  if (link_.system) link_.system->Remove(*this);
}

}  // namespace vt
