// A soft dark disc on the ground under a character, drawn with the transparent objects. Placed
// below its object by offsetY, or on a ground height that a downward ray reports. Owned by its GameObject.
#pragma once

#include "engine/render/RenderLink.h"
#include "engine/scene/Component.h"

namespace vt {

class BlobShadow : public Behaviour<BlobShadow> {
  VT_COMPONENT(BlobShadow)
 public:
  float size = 1;         // diameter in world units
  float opacity = 0.6f;   // darkness at the centre
  float offsetY = 0.02f;  // above the ground (or below the object without a ground height)

  static void Reflect(TypeBuilder<BlobShadow>& t) {
    t.field("size", &BlobShadow::size)
        .field("opacity", &BlobShadow::opacity)
        .field("offsetY", &BlobShadow::offsetY);
  }

  // Where the disc lies: the ground height if one was set, else the object's height, plus offsetY.
  void SetGroundHeight(float y);
  void ClearGroundHeight() { hasGround_ = false; }
  Vec3 DiscPosition() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  RenderLink link_;
  bool hasGround_ = false;
  float groundY_ = 0;
};

}  // namespace vt
