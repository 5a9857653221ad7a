/*
 * Keeps a single disc on the ground below the runner. Awake makes it in advance if a page
 * container exists, otherwise LateUpdate makes it at the first ray hit; from then on LateUpdate
 * moves, tilts, shows or hides that same object. The disc hangs under a page container and not
 * under this object, so OnDestroy has to remove it.
 */
#include "game/runner/ShadowFixed.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/Modules.h"

namespace vt {

void ShadowFixed::SetActiveShadow(bool show) {
  if (shadowShow_) shadowShow_->SetActive(show);
}

void ShadowFixed::RemoveShadow() {
  if (shadowShow_) world().Destroy(shadowShow_);
  // Awake and LateUpdate read null as "no disc yet", so a later ray hit can make a new one.
  shadowShow_ = nullptr;
}

void ShadowFixed::OnDestroy() { RemoveShadow(); }

// The disc is made hidden before play, so the first frames of a run create no objects.
void ShadowFixed::Awake() {
  if (shadowShow_) return;
  Modules& m = modules();
  GameObject* parent = m.containMainGame ? m.containMainGame : m.containHighScore;
  auto* disc = static_cast<const GameObject*>(fakeShadow.ptr);
  if (!disc || !parent) return;
  shadowShow_ = world().Instantiate(*disc, transform().position(), Quat{}, parent);
  shadowShow_->SetActive(false);
}

void ShadowFixed::LateUpdate() {
  Modules& m = modules();
  GameObject* main = m.containMainGame;
  GameObject* high = m.containHighScore;
  bool mainOn = main && main->activeInHierarchy();
  bool highOn = high && high->activeInHierarchy();
  // The disc can stay as it is: its parent container is inactive, which hides it too.
  if (!mainOn && !highOn) return;
  if (m.statusGame == StatusGame::bonusEffect && !m.useTemple) {
    SetActiveShadow(false);
    return;
  }
  // A failed lookup is tried again next frame; until it succeeds the disc stays hidden.
  if (!physics_) physics_ = world().Find<PhysicsWorld>();
  PhysicsWorld* physics = physics_;
  GameObject* origin = pointRaycast ? pointRaycast : &gameObject();
  RaycastHit hit;
  if (!physics || !physics->Raycast(origin->transform().position(), Vec3{0, -1, 0}, hit, maxDistance,
                                    unsigned(colliderAllow), QueryTriggers::Ignore)) {
    SetActiveShadow(false);
    return;
  }
  // The high score container wins when both are active.
  GameObject* parent = highOn ? high : main;
  if (!shadowShow_) {
    auto* disc = static_cast<const GameObject*>(fakeShadow.ptr);
    if (!disc) return;
    // Created once, then moved: the disc is never remade during play.
    shadowShow_ = world().Instantiate(*disc, hit.point, Quat{}, parent);
  } else if (shadowShow_->parent() != parent) {
    shadowShow_->SetParent(parent);
  }
  if (!shadowShow_->activeSelf()) shadowShow_->SetActive(true);
  // Only the hit object's local x angle counts: a ramp pitched 20 degrees tilts the disc by 20,
  // and its turn about y is ignored.
  float tilt = hit.gameObject ? hit.gameObject->transform().localEulerAngles().x : 0;
  shadowShow_->transform().setPosition({hit.point.x, hit.point.y + lift, hit.point.z});
  shadowShow_->transform().setEulerAngles({tilt, 0, 0});
}

VT_REGISTER_COMPONENT(ShadowFixed)

}  // namespace vt
