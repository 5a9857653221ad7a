// A pooled burst on the track (a coin or a power-up taken, a barrel going off): each time it is shown
// it grows from small to full size while it turns, then hides itself, free for its pool again. On
// the effect's object in the flight-line generator's pools; owned by that object.
#pragma once

#include "engine/scene/Component.h"

namespace vt {

class EffectBurst : public Behaviour<EffectBurst> {
  VT_COMPONENT(EffectBurst)
 public:
  float lifeTime = 0.35f;  // seconds shown
  float startScale = 0.3f, endScale = 1.4f;
  float spin = 360;  // degrees a second about the vertical axis

  static void Reflect(TypeBuilder<EffectBurst>& t) {
    t.field("lifeTime", &EffectBurst::lifeTime)
        .field("startScale", &EffectBurst::startScale)
        .field("endScale", &EffectBurst::endScale)
        .field("spin", &EffectBurst::spin);
  }

  EffectBurst() = default;
  EffectBurst(const EffectBurst& o)
      : Behaviour(o), lifeTime(o.lifeTime), startScale(o.startScale), endScale(o.endScale), spin(o.spin) {}

  void OnEnable() override;
  void Update() override;

 private:
  void Pose();
  float age_ = 0;
};

}  // namespace vt
