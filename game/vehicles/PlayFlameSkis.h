// The speed flame of a ridden board: a roll stretches every flame to its speed length, and it
// settles back after timeReset seconds. On the board model; owned by its object.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace vt {

class PlayFlameSkis : public Behaviour<PlayFlameSkis> {
  VT_COMPONENT(PlayFlameSkis)
 public:
  // The flames as parallel lists: effect i burns normalValue[i] long, speedValue[i] after a roll.
  std::vector<GameObject*> listEffect;
  std::vector<float> listNormalValue;
  std::vector<float> listSpeedValue;
  float timeReset = 3;

  static void Reflect(TypeBuilder<PlayFlameSkis>& t) {
    t.field("listEffect", &PlayFlameSkis::listEffect)
        .field("listNormalValue", &PlayFlameSkis::listNormalValue)
        .field("listSpeedValue", &PlayFlameSkis::listSpeedValue)
        .field("timeReset", &PlayFlameSkis::timeReset)
        .method("ResetStatus", &PlayFlameSkis::ResetStatus);
  }

  void PlaySpeedFlame();
  void ResetStatus();

 private:
  void SetLengths(const std::vector<float>& values);
};

}  // namespace vt
