// One digit of the resume countdown: shows its number, pulses on real time while the game clock
// is stopped and counts down once a second. A copy made by its countdown; owned by its GameObject.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/ui/UiText.h"

namespace vt {

class UpdateCountTime : public Behaviour<UpdateCountTime> {
  VT_COMPONENT(UpdateCountTime)
 public:
  GameObject* parentMe = nullptr;  // the countdown dialog
  int32_t timeBegin = 3;
  UiText* myText = nullptr;
  // The digit grows from this scale to 1 within each count.
  float pulseScale = 1.6f;

  static void Reflect(TypeBuilder<UpdateCountTime>& t) {
    t.field("parentMe", &UpdateCountTime::parentMe)
        .field("timeBegin", &UpdateCountTime::timeBegin)
        .field("myText", &UpdateCountTime::myText)
        .field("pulseScale", &UpdateCountTime::pulseScale)
        .method("UpdateValueCount", &UpdateCountTime::UpdateValueCount);
  }

  // One count down; at 0 the countdown dialog lets the run go on.
  void UpdateValueCount();

  void Start() override;
  void Update() override;

 private:
  void Show();
  float elapsed_ = 0;  // real seconds into this count
};

}  // namespace vt
