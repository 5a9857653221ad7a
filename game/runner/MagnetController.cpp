/*
 * Searches a sphere around its own object for colliders on the item layer, at spaced fixed steps,
 * and filters them through Qualifies. SetupCoins then hands each accepted coin to that coin's own
 * MoveToMagnet, which gets the target, speed and end radius. The magnet kind pulls coins to its
 * own object, the other kinds to the runner.
 */
#include "game/runner/MagnetController.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/core/GameLayers.h"
#include "game/track/ItemInformation.h"
#include "game/track/MoveToMagnet.h"

namespace vt {

namespace {
constexpr float kSearchGap = 0.1f;  // at most ten searches a second
constexpr int kRoom = 64;           // coins one search may find without the list growing
}  // namespace

void MagnetController::Start() { found_.reserve(kRoom); }

bool MagnetController::Qualifies(const Collider& c) const {
  GameObject& coin = c.gameObject();
  auto* item = coin.GetComponent<ItemInformation>();
  if (!item || item->typeItem != TypeItems::coin || !coin.GetComponent<MoveToMagnet>()) return false;
  if (!item->CoinTakeable()) return false;
  if (typeMagnet == TypeMagnet::magnet) return true;
  // The other kinds only pick up what the runner ran over in its lane.
  const GameObject* runner = modules().mainCharacter;
  if (!runner) return false;
  const Vec3 r = runner->transform().position(), p = coin.transform().position();
  // With the runner at x 0, y 1, z 20, a coin at x 0.4, y 0.5, z 18 passes; at x 0.6 or z 21 it
  // fails.
  return std::fabs(r.x - p.x) <= 0.5f && r.y > p.y && r.z > p.z;
}

void MagnetController::FixedUpdate() {
  const float now = float(world().clock().fixedTime);
  // Copies start with oldTime at 0, so one made mid-run searches on its first step.
  if (now - oldTime < kSearchGap) return;
  oldTime = now;
  const Modules& m = modules();
  // The search time is already spent here, so coins may wait another 0.1 s after these flags
  // clear.
  if (typeMagnet == TypeMagnet::hoverboard && (m.useMagnet || m.usePower)) return;
  if (typeMagnet == TypeMagnet::sneaker && m.useMagnet) return;
  PhysicsWorld* physics = world().Find<PhysicsWorld>();
  if (!physics) return;
  // Clearing keeps the capacity reserved in Start.
  found_.clear();
  physics->OverlapSphere(transform().position(), radiusMagnet, found_, 1u << GameLayers::kItem,
                         QueryTriggers::Collide);
  GameObject* target = typeMagnet == TypeMagnet::magnet ? &gameObject() : m.mainCharacter;
  for (Collider* c : found_)
    if (c && Qualifies(*c)) SetupCoins(&c->gameObject(), target);
}

void MagnetController::SetupCoins(GameObject* coinSet, GameObject* objectFollow) {
  if (!coinSet || !objectFollow) return;
  if (auto* pull = coinSet->GetComponent<MoveToMagnet>()) pull->Attach(objectFollow, speedMove, radiusEnd);
}

VT_REGISTER_COMPONENT(MagnetController)

}  // namespace vt
