/*
 * Runs a trap through its stages: SetTrapDrop places it small and raises mesDrop, Update lowers
 * and enlarges it while that flag is up, and landing or sinking too far clears it. SetTrapPlay is
 * the second half, called with the bone to hang on, and either blows the trap up or attaches it.
 * The coin loss is static and takes the session, so it needs no trap instance.
 */
#include "game/track/TrapController.h"

#include <algorithm>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiText.h"
#include "game/core/EffectSound.h"
#include "game/core/PlayParticle.h"
#include "game/track/BarrierController.h"

namespace vt {

namespace {

constexpr float kDroppedScale = 0.1f;
constexpr float kSinkAway = -50;
constexpr float kLieInGround = 0.3f;

UiText* TextOf(GameObject* o) {
  // Depth first, the object itself before its children, so the first text found wins; null in
  // gives null out.
  if (!o) return nullptr;
  if (auto* t = o->GetComponent<UiText>()) return t;
  for (GameObject* c : o->children())
    if (UiText* t = TextOf(c)) return t;
  return nullptr;
}

}  // namespace

void TrapController::Reflect(TypeBuilder<TrapController>& t) {
  using T = TrapController;
  t.field("speedDrop", &T::speedDrop)
      .field("speedGrow", &T::speedGrow)
      .field("myAni", &T::myAni)
      .field("aniFloat", &T::aniFloat)
      .field("exploNow", &T::exploNow)
      .field("effectDestroy", &T::effectDestroy)
      .field("effectFloat", &T::effectFloat);
}

void TrapController::SetTrapDrop(Vec3 pointStart, GameObject* containTrap) {
  gameObject().SetParent(containTrap, true);
  EffectSound::Trigger(aniFloat, "TriIdle");
  if (effectFloat) effectFloat->SetActive(false);
  transform().setLocalScale({kDroppedScale, kDroppedScale, kDroppedScale});
  transform().setPosition(pointStart);
  transform().setRotation(Quat{});
  mesDrop = true;
}

void TrapController::Update() {
  if (!mesDrop) return;
  const float dt = world().clock().deltaTime;
  const float fall = speedDrop * dt, grow = speedGrow * dt;
  Vec3 p = transform().position();
  RaycastHit hit;
  PhysicsWorld* physics = world().Find<PhysicsWorld>();
  // The ray is as long as this frame's fall, so a surface between two frames is not skipped: at
  // speed 5 and 0.02 s it looks 0.1 down and catches ground 0.08 below. A hit on anything but a
  // BoxCollider is ignored and the trap falls on.
  if (physics &&
      physics->Raycast(p, Vec3{0, -1, 0}, hit, fall, PhysicsWorld::kAllLayers, QueryTriggers::Ignore) &&
      dynamic_cast<BoxCollider*>(hit.collider)) {
    if (hit.gameObject->CompareTag("WaterSurface")) {
      EffectSound::Trigger(aniFloat, "TriPlay");
      if (effectFloat) {
        effectFloat->SetActive(true);
        if (auto* particle = effectFloat->GetComponent<PlayParticle>()) particle->Play(false, true);
      }
    }
    gameObject().SetParent(hit.gameObject->parent(), true);
    // Landing may come before the growth is done, so the full size is set outright.
    transform().setLocalScale({1, 1, 1});
    transform().setPosition({hit.point.x, hit.point.y - kLieInGround, hit.point.z});
    BarrierController::StartPickup(gameObject());  // a landed trap lies on the track as a pickup
    mesDrop = false;
    return;
  }
  // From 0.1 at 1 per second, full size takes 0.9 s; min stops it there.
  float s = std::min(1.0f, transform().localScale().x + grow);
  transform().setLocalScale({s, s, s});
  transform().setPosition({p.x, p.y - fall, p.z});
  // Measured against the parent, not the world. A trap that met no ground is switched off here
  // instead of falling on.
  if (transform().localPosition().y < kSinkAway) {
    mesDrop = false;
    gameObject().SetActive(false);
  }
}

void TrapController::SetTrapPlay(GameObject* boneTrap) {
  if (exploNow) {
    ExploTrapBoom(session_(*this), world(), 100);
    if (effectDestroy) world().Instantiate(*effectDestroy, transform().position(), Quat{}, nullptr);
    gameObject().SetActive(false);
    return;
  }
  // It clings to the runner's foot.
  gameObject().SetParent(boneTrap, true);
  transform().setLocalScale({kDroppedScale, kDroppedScale, kDroppedScale});
  transform().setLocalPosition({});
  session_(*this).audio.PlayAudioClipFree(session_(*this).audio.clips.audioTrapClose);
  EffectSound::Trigger(myAni, "TriPlay");
}

void TrapController::ExploTrapBoom(GameSession& session, World& world, int amount) {
  Modules& m = session.modules;
  m.coinPlayer -= amount;
  // Tasks get the full amount even when the run had fewer coins. With 30 coins and 100 to pay, the
  // count goes to -70 and then 0, while the task report and the pop-up both carry 100.
  if (TaskReporter* tasks = session.taskReporter.get()) tasks->ReportCoinLoss(float(amount), m.useRocket);
  m.coinPlayer = std::max(0, m.coinPlayer);
  if (UiText* coins = TextOf(m.textCoinPlay)) coins->text = std::to_string(m.coinPlayer);
  if (m.mesDiamondDeduction && m.containMesBoom) {
    GameObject* shown = world.Instantiate(*m.mesDiamondDeduction, m.containMesBoom);
    shown->transform().setLocalPosition({});
    shown->SetActive(true);
    if (UiText* text = TextOf(shown)) text->text = "-" + std::to_string(amount);
  }
}

VT_REGISTER_COMPONENT(TrapController)

}  // namespace vt
