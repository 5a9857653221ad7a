/*
 * Lists the group with its world's RenderSystem while enabled; the system fills and empties
 * members_, and Prepare only reserves capacity for it.
 */
#include "engine/render/RenderGroup.h"

#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"

namespace vt {

VT_REGISTER_COMPONENT(RenderGroup)

void RenderGroup::OnEnable() {
  if (RenderSystem* s = world().Find<RenderSystem>()) s->Add(*this);
}

void RenderGroup::Prepare() {
  std::vector<MeshRenderer*> below;
  gameObject().GetComponentsInChildren(below, true);
  members_.reserve(below.size());
}

void RenderGroup::OnDisable() {
  if (link_.system) link_.system->Remove(*this);
}

}  // namespace vt
