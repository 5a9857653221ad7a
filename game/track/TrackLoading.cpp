/*
 * Polls the pool on each update and, on the first one that finds it built, resets the terrain,
 * runs onLaid and then, if startPlay is set, switches the game to play.
 */
#include "game/track/TrackLoading.h"

#include "engine/scene/GameObject.h"
#include "game/core/GameMoments.h"
#include "game/core/Modules.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/TerrainController.h"

namespace vt {

// Without a pool there is nothing to wait for, so the bar reads full.
float TrackLoading::Progress() const { return pool ? pool->GetPercent() : 1.0f; }

void TrackLoading::Start() {
  if (pool) pool->StartLoading();
}

void TrackLoading::Update() {
  if (done || !pool || !pool->IsBuilt()) return;
  done = true;
  if (controller) controller->ResetTerrain();
  if (onLaid) onLaid();
  if (startPlay) {
    modules().statusGame = StatusGame::play;
    GameMoments::Mark(world(), GameMoments::kPlay);
  }
}

VT_REGISTER_COMPONENT(TrackLoading)

}  // namespace vt
