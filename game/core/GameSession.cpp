/*
 * Attaches a session to its World as a service and builds the save before registering it, because
 * both store hooks keep its address.
 */
#include "game/core/GameSession.h"

#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace vt {

void GameSession::AttachTo(World& world) {
  world.services().Set<GameSession>(this);
  world_ = &world;
  save_.emplace(world, modules);
  trialStore.Register(&*save_);
  restingPlaceStore.Register(&*save_);
  audio.AttachTo(world);
}

GameSession& GameSession::Of(const Component& c) { return c.world().Get<GameSession>(); }

}  // namespace vt
