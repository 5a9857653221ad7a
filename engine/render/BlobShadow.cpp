/*
 * Adds the shadow to its world's RenderSystem while it is enabled and works out where the disc
 * lies.
 */
#include "engine/render/BlobShadow.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"

namespace vt {

VT_REGISTER_COMPONENT(BlobShadow)

void BlobShadow::SetGroundHeight(float y) {
  // A NaN or infinite height is ignored and the earlier state stays.
  if (!std::isfinite(y)) return;
  hasGround_ = true;
  groundY_ = y;
}

Vec3 BlobShadow::DiscPosition() const {
  Vec3 p = transform().position();
  p.y = (hasGround_ ? groundY_ : p.y) + offsetY;
  return p;
}

void BlobShadow::OnEnable() {
  if (RenderSystem* s = world().Find<RenderSystem>()) s->Add(*this);
}

void BlobShadow::OnDisable() {
  if (link_.system) link_.system->Remove(*this);
}

}  // namespace vt
