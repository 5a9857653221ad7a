// Something that draws 2D quads over the scene each frame (the UI canvas). Registered with the
// RenderSystem by its owner, which keeps it alive while registered.
#pragma once

namespace vt {

class Renderer;

class Overlay {
 public:
  virtual ~Overlay() = default;
  // Called after the 3D scene, before the frame ends; submit with Renderer::DrawQuad.
  virtual void Draw2D(Renderer& renderer) = 0;
};

}  // namespace vt
