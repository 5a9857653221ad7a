// The camera fog: its distances for the scene in force, and during a fly scene the thinning of the
// fog and the fade-in of the changing sky as the runner climbs. Owned by the main camera object.
#pragma once

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class ChangeHeightFog : public Behaviour<ChangeHeightFog> {
  VT_COMPONENT(ChangeHeightFog)
 public:
  float maxHeight = 50;
  Vec2 fogOrigin{70, 130};  // start, end
  Vec2 fogMinValue{0, 30};
  Color colorOrigin;
  // The sky-change overlay colour this component drives; its alpha is how far the new sky shows.
  Color colorSkyChange{1, 1, 1, 0};

  static void Reflect(TypeBuilder<ChangeHeightFog>& t) {
    t.field("maxHeight", &ChangeHeightFog::maxHeight)
        .field("fogOrigin", &ChangeHeightFog::fogOrigin)
        .field("fogMinValue", &ChangeHeightFog::fogMinValue)
        .field("colorOrigin", &ChangeHeightFog::colorOrigin);
  }

  void ResetValue(bool resetColorTemple);
  void FixedUpdate() override;

  // The fog distances written last (also when there is no renderer to take them).
  float fogStart() const { return fogStart_; }
  float fogEnd() const { return fogEnd_; }

 private:
  void Apply(float start, float end);
  float fogStart_ = 70;
  float fogEnd_ = 130;

  // The World's game state, looked up on first use.
  Modules& modules() const { return session_(*this).modules; }
  SessionRef session_;
};

}  // namespace vt
