// Draws one of the shared meshes at its object's transform with a colour, an optional texture and
// glow; transparent ones are drawn after the opaque ones, far to near. Owned by its GameObject.
#pragma once

#include <string>

#include "engine/render/RenderLink.h"
#include "engine/scene/Component.h"

namespace vt {

class MeshRenderer : public Behaviour<MeshRenderer> {
  VT_COMPONENT(MeshRenderer)
 public:
  std::string mesh = "box";  // a built-in shape or a mesh created on the renderer by name
  Color color;
  Color emissive{0, 0, 0, 1};
  AssetRef texture;          // a texture loaded or created on the renderer under this name
  bool transparent = false;  // colour alpha (times the texture's) blends over what is behind

  static void Reflect(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh)
        .field("color", &MeshRenderer::color)
        .field("emissive", &MeshRenderer::emissive)
        .field("texture", &MeshRenderer::texture)
        .field("transparent", &MeshRenderer::transparent);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  RenderLink link_;
};

}  // namespace vt
