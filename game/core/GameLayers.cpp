/*
 * Binds the game's four fixed layer numbers to their names in the engine's table.
 */
#include "game/core/GameLayers.h"

#include "engine/scene/Layers.h"

namespace vt {

void GameLayers::Register() {
  Layers::SetName(kTerrain, "MCG-Terrain");
  Layers::SetName(kBarrier, "MCG-Barrier");
  Layers::SetName(kHero, "MCG-Hero");
  Layers::SetName(kItem, "MCG-Item");
}

}  // namespace vt
