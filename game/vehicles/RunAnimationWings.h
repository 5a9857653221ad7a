// Flaps a winged jetpack: plays its clips once each in the order listIndex gives, over and over,
// while the run shows. Beside a clip player on the wings; owned by their object.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class Animation;

class RunAnimationWings : public Behaviour<RunAnimationWings> {
  VT_COMPONENT(RunAnimationWings)
 public:
  std::vector<std::string> listAnimations;
  std::vector<int> listIndex;
  float speedAni = 1;

  static void Reflect(TypeBuilder<RunAnimationWings>& t) {
    t.field("listAnimations", &RunAnimationWings::listAnimations)
        .field("listIndex", &RunAnimationWings::listIndex)
        .field("speedAni", &RunAnimationWings::speedAni);
  }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  int position() const { return position_; }

 private:
  void PlayAt(int position);

  Animation* player_ = nullptr;
  bool running_ = false;
  int position_ = 0;
  SessionRef session_;
};

}  // namespace vt
