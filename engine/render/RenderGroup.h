// Marks a subtree (a track piece) whose renderers are culled together, by the bounds they had when last
// looked at, before any of them is looked at one by one. Owned by its GameObject.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/RenderLink.h"
#include "engine/scene/Component.h"

namespace vt {

class MeshRenderer;

class RenderGroup final : public Behaviour<RenderGroup> {
  VT_COMPONENT(RenderGroup)
 public:
  static void Reflect(TypeBuilder<RenderGroup>&) {}

  RenderGroup() = default;
  // A copy is a new group: its members join it as they are enabled.
  RenderGroup(const RenderGroup& o) : Behaviour(o) {}

  void OnEnable() override;
  void OnDisable() override;

  int memberCount() const { return int(members_.size()); }
  // Makes room for every renderer in its tree now (while loading), so its first pass in view takes
  // nothing from the heap.
  void Prepare();

 private:
  friend class RenderSystem;
  RenderLink link_;
  std::vector<MeshRenderer*> members_;
  // A sphere around every member, in this object's frame; valid while no member moved here, changed
  // mesh or came or went.
  Vec3 center_;
  float radius_ = 0;
  bool boundsValid_ = false;
};

}  // namespace vt
