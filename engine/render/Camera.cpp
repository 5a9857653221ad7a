/*
 * Adds the camera to its world's RenderSystem while it is enabled and builds the matrices from its
 * transform and fields.
 */
#include "engine/render/Camera.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"

namespace vt {

VT_REGISTER_COMPONENT(Camera)

Camera* Camera::Main(const World& world) {
  RenderSystem* s = world.Find<RenderSystem>();
  return s ? s->mainCamera() : nullptr;
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  return Mat4::View(t.position(), t.rotation());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  float fov = std::isfinite(fieldOfView) ? math::Clamp(fieldOfView, 1.0f, 179.0f) : 60.0f;
  float n = std::isfinite(nearClip) && nearClip > 0 ? nearClip : 0.3f;
  // Judged against the near value repaired above: near 0.3 with far 0.1 gives 1000.3.
  float f = std::isfinite(farClip) && farClip > n ? farClip : n + 1000.0f;
  // Written as !(aspect > 0) so that NaN falls back to 1 too.
  if (!(aspect > 0) || !std::isfinite(aspect)) aspect = 1;
  return Mat4::Perspective(fov, aspect, n, f);
}

void Camera::OnEnable() {
  if (RenderSystem* s = world().Find<RenderSystem>()) s->Add(*this);
}

void Camera::OnDisable() {
  if (link_.system) link_.system->Remove(*this);
}

}  // namespace vt
