#include "game/track/PickupRewards.h"

#include "engine/scene/GameObject.h"
#include "game/core/GameSession.h"
#include "game/track/HighItemsController.h"

namespace vt {

namespace {
HighItemsController* Pools(GameSession& s) {
  GameObject* o = s.modules.poolOthers;
  return o && !o->destroyed() ? o->GetComponent<HighItemsController>() : nullptr;
}
}  // namespace

void PickupRewards::Report(GameSession& s, std::initializer_list<Goal> goals, float n) {
  TaskReporter* tasks = s.taskReporter.get();
  if (!tasks) return;
  for (const Goal& g : goals) tasks->HandleTask(g.id, n, g.target, 0);
}

int PickupRewards::CoinValue(GameSession& s) { return s.modules.useDouble ? 2 : 1; }

void PickupRewards::CreditTouchedCoins(GameSession& s, int n) {
  Modules& m = s.modules;
  m.coinPlayer += n;
  const float f = float(n);
  Report(s, {{0, 100}, {12, 200}, {18, 1000}, {45, 400}, {70, 15000}}, f);
  if (m.useRocket) Report(s, {{10, 100}}, f);
  if (m.useBoat) Report(s, {{104, 20000}, {113, 500}, {120, 1000}}, f);
  m.countScoreNoDiamond = 0;
}

void PickupRewards::ReportCoinTasks(GameSession& s, float n) {
  Report(
      s,
      {{0, 100}, {12, 200}, {18, 1000}, {28, 50}, {41, 200}, {45, 400}, {62, 250}, {70, 15000}, {106, 4000}},
      n);
  if (s.modules.useRocket) Report(s, {{10, 100}}, n);
}

void PickupRewards::CreditMagnetCoins(GameSession& s, int n) {
  Modules& m = s.modules;
  m.coinPlayer += n;
  const float f = float(n);
  ReportCoinTasks(s, f);
  Report(s, {{117, 6000}, {132, 240}}, f);
  if (m.useBoat) Report(s, {{104, 20000}, {113, 500}, {120, 1000}}, f);
  m.countScoreNoDiamond = 0;
}

void PickupRewards::AvoidedBarrel(GameSession& s) { Report(s, {{37, 10}, {40, 30}, {97, 200}}, 1); }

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
