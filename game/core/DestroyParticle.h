// A pop-up effect that plays its sound as it starts (one drawn from listSound when that has any)
// and removes itself after its lifetime, hiding hideObjects meanwhile. Owned by its GameObject.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class DestroyParticle : public Behaviour<DestroyParticle> {
  VT_COMPONENT(DestroyParticle)
 public:
  AssetRef sound;
  std::vector<AssetRef> listSound;
  float timeMore = 0;  // extra lifetime in seconds; negative keeps the object
  GameObject* hideObjects = nullptr;

  static void Reflect(TypeBuilder<DestroyParticle>& t) {
    t.field("sound", &DestroyParticle::sound)
        .field("listSound", &DestroyParticle::listSound)
        .field("timeMore", &DestroyParticle::timeMore)
        .field("hideObjects", &DestroyParticle::hideObjects)
        .method("DestroyNow", &DestroyParticle::DestroyNow);
  }

  void Start() override;
  void OnDestroy() override;
  void DestroyNow();

 private:
  SessionRef session_;
};

}  // namespace vt
