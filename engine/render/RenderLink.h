// A drawable component's place in its RenderSystem's lists and its cached mesh and texture ids.
// Owned by the component; a copy starts unlinked, since a copied component is a new drawable.
#pragma once

#include <string>

#include "engine/render/Renderer.h"

namespace vt {

class RenderSystem;
class RenderGroup;

struct RenderLink {
  RenderSystem* system = nullptr;
  int index = -1;
  // The names the ids were found for; a changed field is looked up again on the next frame.
  std::string meshName, textureName;
  MeshId mesh = 0;
  TextureId texture = 0;
  uint32_t generation = 0;  // the renderer's asset generation they were found in; 0: not yet
  // A renderer's group (or none) and its place in the group's members or the system's loose ones.
  RenderGroup* group = nullptr;
  int slot = -1;
  // Its transform's change stamp less its group's when the group's bounds were made: it grows only
  // when the renderer moved inside the group.
  uint64_t relStamp = 0;

  RenderLink() = default;
  RenderLink(const RenderLink&) {}
  RenderLink& operator=(const RenderLink&) { return *this; }
};

}  // namespace vt
