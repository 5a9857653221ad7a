// Counts a score text up to a new value over a few physics steps, the text growing and turning to
// colorEffect on the way up and back. On the text's GameObject; owned by it.
#pragma once

#include "engine/scene/Component.h"

namespace vt {

class UiText;

class EffectUpScore : public Behaviour<EffectUpScore> {
  VT_COMPONENT(EffectUpScore)
 public:
  int32_t timeEffect = 10;  // steps of the count
  int32_t timeHalfEffect = 5;
  Color colorEffect{1, 0.92f, 0.016f, 1};
  int32_t addSizeFont = 5;
  UiText* myText = nullptr;  // the text on this object when not set
  Color oldColor{1, 1, 1, 1};
  float oldSize = 20;
  float scoreNew = 0, scoreRun = 0, stepScore = 0;
  Color stepColor{};
  float stepSize = 0;
  int32_t runTime = 0;
  bool mesEffect = false, runUp = true;

  static void Reflect(TypeBuilder<EffectUpScore>& t) {
    t.field("timeEffect", &EffectUpScore::timeEffect)
        .field("colorEffect", &EffectUpScore::colorEffect)
        .field("addSizeFont", &EffectUpScore::addSizeFont)
        .field("myText", &EffectUpScore::myText);
  }

  void Awake() override;
  void FixedUpdate() override;
  // Counts from 0 to `score`; a count already running starts again.
  void StartEffect(float score);
};

}  // namespace vt
