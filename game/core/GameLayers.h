// The physics and drawing layers the game names, registered once before any content is loaded
// (content files give layers by name). Static; the Layers table itself belongs to the engine.
#pragma once

namespace vt {

class GameLayers {
 public:
  GameLayers() = delete;
  static constexpr int kTerrain = 8;  // "MCG-Terrain": ground and track pieces
  static constexpr int kBarrier = 9;  // "MCG-Barrier": obstacles
  static constexpr int kHero = 10;    // "MCG-Hero": the runner's body
  static constexpr int kItem = 11;    // "MCG-Item": pickups and markers
  // Names the layers; safe to call more than once.
  static void Register();
};

}  // namespace vt
