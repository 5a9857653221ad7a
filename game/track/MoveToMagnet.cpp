/*
 * Flies a coin to its magnet and puts it back afterwards. Attach records the coin's home, detaches
 * it and enables Update, which closes in each frame until Catch credits it. Release ends the
 * flight, also when the magnet is gone or the run is over, and then nothing is credited.
 */
#include "game/track/MoveToMagnet.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/track/ItemInformation.h"
#include "game/track/PickupRewards.h"

namespace vt {

void MoveToMagnet::Attach(GameObject* target, float speed, float catchRadius) {
  myMagnet = target;
  speedMove = speed;
  radiusEnd = catchRadius;
  GameObject& coin = gameObject();
  // Both are read before detaching. A coin in flight has no parent, so attaching it again would
  // lose its home.
  oldParent = coin.parent();
  oldLocalPoint_ = transform().localPosition();
  coin.SetParent(nullptr, true);
  if (auto* c = coin.GetComponent<Collider>()) c->setEnabled(false);
  setEnabled(true);
}

void MoveToMagnet::Update() {
  if (!myMagnet) return;
  const Modules& m = modules();
  if (myMagnet->destroyed() || !myMagnet->activeInHierarchy() || m.statusGame == StatusGame::over) {
    Release();
    return;
  }
  const Vec3 to = myMagnet->transform().position() - transform().position();
  const float d = to.Length();
  if (d <= radiusEnd) {
    Catch();
    return;
  }
  const float step = speedMove * world().clock().deltaTime;
  // With speedMove 10 and a 0.02 s frame the step is 0.2, a fifth of the way at distance 1. A step
  // longer than the distance lands on the magnet.
  transform().setPosition(transform().position() + to * (step >= d ? 1.0f : step / d));
}

void MoveToMagnet::Catch() {
  GameSession& s = session_(*this);
  PickupRewards::PlayEffectEatCoins(s, transform().position());
  PickupRewards::CreditMagnetCoins(s, PickupRewards::CoinValue(s));
  s.modules.itemsTaken[size_t(TypeItems::coin)] += 1;
  Release();
}

void MoveToMagnet::Release() {
  GameObject& coin = gameObject();
  myMagnet = nullptr;
  // Home again where it lay, so the segment's next pass finds its coins in their line.
  if (oldParent && !oldParent->destroyed()) {
    coin.SetParent(oldParent, false);
    transform().setLocalPosition(oldLocalPoint_);
  }
  oldParent = nullptr;
  if (auto* c = coin.GetComponent<Collider>()) c->setEnabled(true);
  if (auto* item = coin.GetComponent<ItemInformation>()) item->ResetItem();
  coin.SetActive(false);
  setEnabled(false);
}

VT_REGISTER_COMPONENT(MoveToMagnet)

}  // namespace vt
