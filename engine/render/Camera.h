// A perspective camera at its object's transform, looking along the object's forward. The
// RenderSystem draws through the main one (see Main). Owned by its GameObject.
#pragma once

#include "engine/render/RenderLink.h"
#include "engine/scene/Component.h"

namespace vt {

class Camera : public Behaviour<Camera> {
  VT_COMPONENT(Camera)
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;

  static void Reflect(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip);
  }

  // The first enabled camera whose object is tagged "MainCamera", else the first enabled one, in
  // the order they were enabled; nullptr when there is none or the world has no RenderSystem.
  static Camera* Main(const World& world);

  Mat4 ViewMatrix() const;
  // Clip values that make no sense (near <= 0, far <= near, a field of view outside (0, 180))
  // are brought back into range rather than producing a broken matrix.
  Mat4 ProjectionMatrix(float aspect) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  RenderLink link_;
};

}  // namespace vt
