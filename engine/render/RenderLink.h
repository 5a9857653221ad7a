// A drawable component's place in its RenderSystem's lists and its cached mesh and texture ids.
// Owned by the component; a copy starts unlinked, since a copied component is a new drawable.
#pragma once

#include <string>

#include "engine/render/Renderer.h"

namespace vt {

class RenderSystem;

struct RenderLink {
  RenderSystem* system = nullptr;
  int index = -1;
  // The names the ids were found for; a changed field is looked up again on the next frame.
  std::string meshName, textureName;
  MeshId mesh = 0;
  TextureId texture = 0;
  uint32_t generation = 0;  // the renderer's asset generation they were found in; 0: not yet

  RenderLink() = default;
  RenderLink(const RenderLink&) {}
  RenderLink& operator=(const RenderLink&) { return *this; }
};

}  // namespace vt
