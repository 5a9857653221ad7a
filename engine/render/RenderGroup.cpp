#include "engine/render/RenderGroup.h"

#include "engine/render/RenderSystem.h"

namespace vt {

VT_REGISTER_COMPONENT(RenderGroup)

void RenderGroup::OnEnable() {
  if (RenderSystem* s = world().Find<RenderSystem>()) s->Add(*this);
}

void RenderGroup::OnDisable() {
  if (link_.system) link_.system->Remove(*this);
}

}  // namespace vt
