/*
 * Credits coins, reports pickup events and plays the matching sounds and effects. Touched and
 * magnet coins meet in CreditCoins, which adds to the run's total, reports each task event that
 * applies and restarts the streak without coins. Without a task reporter the reports are dropped,
 * and without a pool object the effects, while coins and sounds go on.
 */
#include "game/track/PickupRewards.h"

#include "engine/scene/GameObject.h"
#include "game/core/GameSession.h"
#include "game/track/HighItemsController.h"

namespace vt {

namespace {
// Null when no pool object is registered, it was destroyed or it lacks the component; callers then
// skip the effect.
HighItemsController* Pools(GameSession& s) {
  GameObject* o = s.modules.poolOthers;
  return o && !o->destroyed() ? o->GetComponent<HighItemsController>() : nullptr;
}
}  // namespace

void PickupRewards::Report(GameSession& s, TaskEvent event, float amount) {
  if (TaskReporter* tasks = s.taskReporter.get()) tasks->Report(event, amount);
}

void PickupRewards::PowerUpTaken(GameSession& s) {
  Report(s, TaskEvent::powerUps, 1);
  s.modules.countScoreNoItem = 0;
}

int PickupRewards::CoinValue(GameSession& s) { return s.modules.useDouble ? 2 : 1; }

namespace {
void CreditCoins(GameSession& s, int n, bool byMagnet) {
  Modules& m = s.modules;
  m.coinPlayer += n;
  const float f = float(n);
  // One credit may raise several events: 2 magnet coins during a rocket flight report 2 each to
  // coins, coinsByMagnet and coinsOnJetpack.
  PickupRewards::Report(s, TaskEvent::coins, f);
  if (byMagnet) PickupRewards::Report(s, TaskEvent::coinsByMagnet, f);
  if (m.useRocket) PickupRewards::Report(s, TaskEvent::coinsOnJetpack, f);
  if (m.useBoat) PickupRewards::Report(s, TaskEvent::coinsOnBoat, f);
  m.countScoreNoDiamond = 0;
}
}  // namespace

void PickupRewards::CreditTouchedCoins(GameSession& s, int n) { CreditCoins(s, n, false); }

void PickupRewards::CreditMagnetCoins(GameSession& s, int n) { CreditCoins(s, n, true); }

void PickupRewards::CoinLoss(GameSession& s, int n) {
  // Reports the loss alone; coinPlayer is not lowered here.
  if (TaskReporter* tasks = s.taskReporter.get()) tasks->ReportCoinLoss(float(n), s.modules.useRocket);
}

void PickupRewards::AvoidedBarrel(GameSession& s) { Report(s, TaskEvent::barrelPassed, 1); }

void PickupRewards::PlayEffectCoin(GameSession& s, GameObject& group) {
  if (HighItemsController* pools = Pools(s)) pools->PlayEffectCoin(group);
}

void PickupRewards::PlayEffectEatCoins(GameSession& s, Vec3 point) {
  s.audio.PlayAudioClipFree(s.audio.clips.audioEatCoin, true);
  if (HighItemsController* pools = Pools(s)) pools->PlayEffectEatCoins(point);
}

void PickupRewards::PlayEffectEatItems(GameSession& s, Vec3 point, bool playAudio) {
  if (playAudio) s.audio.PlayAudioClipFree(s.audio.clips.audioParReborn);
  if (HighItemsController* pools = Pools(s)) pools->PlayEffectEatItems(point);
}

void PickupRewards::PlayEffectBoom(GameSession& s, Vec3 point) {
  s.audio.PlayAudioClipFree(s.audio.clips.audioColliderDie);
  if (HighItemsController* pools = Pools(s)) pools->PlayEffectBoom(point);
}

}  // namespace vt
