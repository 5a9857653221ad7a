// A pooled pop-up effect played again and again: each Play sounds audioPlay (the coin treatment
// on request) and hides hideObjects for timeParticle seconds. Owned by its GameObject.
#pragma once

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class PlayParticle : public Behaviour<PlayParticle> {
  VT_COMPONENT(PlayParticle)
 public:
  AssetRef audioPlay;
  GameObject* hideObjects = nullptr;
  float timeParticle = 1;

  static void Reflect(TypeBuilder<PlayParticle>& t) {
    t.field("audioPlay", &PlayParticle::audioPlay)
        .field("hideObjects", &PlayParticle::hideObjects)
        .field("timeParticle", &PlayParticle::timeParticle)
        .method("ShowObjects", &PlayParticle::ShowObjects);
  }

  void Play(bool isCoins, bool playAudio);
  void ShowObjects();

 private:
  SessionRef session_;
};

}  // namespace vt
