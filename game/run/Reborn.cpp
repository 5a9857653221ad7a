/*
 * Takes a run from a crash back into play. The paid path checks and deducts keys, then shares one
 * revive routine with the unpaid path. The revive clears the track while the runner is still at
 * the crash point, resets the run's state, and then restarts the hero in the nearest lane.
 */
#include "game/run/Reborn.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/GameLayers.h"
#include "game/core/GameSession.h"
#include "game/core/PlayParticle.h"
#include "game/runner/HeroController.h"

namespace vt {

// A count of 0 costs 1 key and 3 costs 8; a negative count is priced as 0.
int32_t Reborn::Price(int32_t timeSaveMe) {
  // Past 2^30 a continue is out of reach anyway; the clamp keeps the number whole.
  return int32_t(std::lround(std::pow(2.0, double(std::clamp(timeSaveMe, 0, 30)))));
}

float Reborn::ClearRadius(float rangeReborn, float speedGame) { return rangeReborn * speedGame; }

bool Reborn::HandleReborn(GameSession& session, World& world) {
  Modules& m = session.modules;
  int32_t price = Price(m.timeSaveMe);
  if (m.totalKey < price) return false;
  m.totalKey -= price;
  session.save().SaveKey();
  RebornNow(session, world);
  m.timeSaveMeLatest = float(world.clock().time);
  return true;
}

int Reborn::ClearAround(World& world, float radius) {
  Modules& m = world.Get<GameSession>().modules;
  if (!m.mainCharacter) return 0;
  return ClearAround(world, m.mainCharacter->transform().position(), radius, false);
}

// Clears nothing without a physics world, or when the radius is zero, negative or not a number.
int Reborn::ClearAround(World& world, Vec3 center, float radius, bool hazardsOnly) {
  PhysicsWorld* physics = world.Find<PhysicsWorld>();
  if (!physics || !(radius > 0)) return 0;
  std::vector<Collider*> near;
  const unsigned mask = (1u << GameLayers::kBarrier) | (1u << GameLayers::kItem);
  physics->OverlapSphere(center, radius, near, mask);
  int cleared = 0;
  for (Collider* c : near) {
    // A description may already have hidden this collider with its root through another one.
    GameObject& o = c->gameObject();
    if (!o.activeInHierarchy()) continue;
    // The conditions run in order, so with hazardsOnly a harmless thing is never asked to clear
    // itself. The count is of components that reported true, not of objects.
    for (const auto& comp : o.components())
      if (auto* thing = dynamic_cast<ReviveClearing*>(comp.get());
          thing && (!hazardsOnly || thing->IsHazard()) && thing->ClearOnRevive())
        ++cleared;
  }
  return cleared;
}

void Reborn::RebornNow(GameSession& session, World& world) {
  Modules& m = session.modules;
  GameAudio& audio = session.audio;
  audio.PlayAudioClipFree(audio.clips.audioKeyReborn);
  ClearAround(world, ClearRadius(m.rangeReborn, m.speedGame));
  GameObject* runner = m.mainCharacter;
  HeroController* hero = runner ? runner->GetComponent<HeroController>() : nullptr;
  if (runner) runner->SetActive(true);
  if (session.powerUps) session.powerUps->ResetItemUse();
  m.RebornGame();
  if (hero) {
    // The run goes on from the crash point, on the lane the runner was nearest to (ReStart puts it
    // in the middle one).
    int minLane = -1, maxLane = 1;
    HeroController::ValidLanes(hero->GetTotalLaneNow(), minLane, maxLane);
    // Read before ReStart moves the runner. If moveLeftRight were 3, an x of 2.5 would round from
    // 0.83 to lane 1; the clamp then keeps the lane within the valid ones.
    int lane = std::clamp(int(std::lround(runner->transform().position().x / hero->moveLeftRight)), minLane,
                          maxLane);
    hero->ReStart(3.0f);
    Vec3 p = runner->transform().position();
    runner->transform().setPosition({float(lane) * hero->moveLeftRight, p.y, p.z});
    // Both lane numbers must agree with the x just set, or the hero's lane state would contradict
    // its position.
    hero->numberLaneOld = hero->numberLaneNew = lane;
    // The position was written directly, so physics is told that this was a jump.
    if (PhysicsWorld* physics = world.Find<PhysicsWorld>()) physics->MarkTeleported(*runner);
  }
  if (m.parReborn)
    if (auto* par = m.parReborn->GetComponent<PlayParticle>()) par->Play(false, false);
  audio.PlayAudioClipFree(audio.clips.audioParReborn);
  if (session.chaser) session.chaser->ReStart(false);
  if (hero) hero->statusHero = StatusHero::run;
}

}  // namespace vt
