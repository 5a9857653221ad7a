// The runner's shadow disc: a copy of `fakeShadow` kept on the ground under the runner by a ray
// cast down each frame, tilted with ramps. On every character template; owned by its GameObject.
#pragma once

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class PhysicsWorld;

class ShadowFixed : public Behaviour<ShadowFixed> {
  VT_COMPONENT(ShadowFixed)
 public:
  AssetRef fakeShadow;                 // the disc template, {"prefab": name}
  GameObject* pointRaycast = nullptr;  // ray origin; the object itself when unset
  int colliderAllow = -1;              // layer mask the ray may hit
  float maxDistance = 50;
  float lift = 0.2f;  // above the hit point, so the disc does not flicker into the ground

  static void Reflect(TypeBuilder<ShadowFixed>& t) {
    t.field("fakeShadow", &ShadowFixed::fakeShadow)
        .field("pointRaycast", &ShadowFixed::pointRaycast)
        .field("colliderAllow", &ShadowFixed::colliderAllow)
        .field("maxDistance", &ShadowFixed::maxDistance)
        .field("lift", &ShadowFixed::lift);
  }

  ShadowFixed() = default;
  // A copy gets its own disc when it first needs one.
  ShadowFixed(const ShadowFixed& o)
      : Behaviour(o),
        fakeShadow(o.fakeShadow),
        pointRaycast(o.pointRaycast),
        colliderAllow(o.colliderAllow),
        maxDistance(o.maxDistance),
        lift(o.lift) {}

  void SetActiveShadow(bool show);
  void RemoveShadow();
  GameObject* shadowShow() const { return shadowShow_; }

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  GameObject* shadowShow_ = nullptr;
  PhysicsWorld* physics_ = nullptr;  // looked up once: the ray is cast every frame

  // The World's game state, looked up on first use.
  Modules& modules() const { return session_(*this).modules; }
  SessionRef session_;
};

}  // namespace vt
