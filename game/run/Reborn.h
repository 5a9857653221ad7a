// The state side of a continue after a crash: paying its keys, clearing the track around the
// runner and putting the run back in play. Free routines on a World's session; nothing is kept.
#pragma once

#include <cstdint>

#include "engine/scene/Math.h"

namespace vt {

class GameSession;
class World;

class Reborn {
 public:
  Reborn() = delete;
  // Keys this run's next continue costs: 2 to the power of the continues already taken.
  static int32_t Price(int32_t timeSaveMe);
  // Radius around the runner that a revive clears: it grows with the base speed.
  static float ClearRadius(float rangeReborn, float speedGame);
  // Pays the price and revives; false, with nothing changed, when the keys do not reach. A key
  // continue opens the crash grace (timeSaveMeLatest).
  static bool HandleReborn(GameSession& session, World& world);
  // The revive itself (the advert continue pays nothing and opens no grace).
  static void RebornNow(GameSession& session, World& world);
  // Hands every obstacle and pickup within the radius to its description; returns how many went.
  static int ClearAround(World& world, float radius);
  // The same around any point; with hazardsOnly, what cannot fell the runner stays.
  static int ClearAround(World& world, Vec3 center, float radius, bool hazardsOnly);
};

}  // namespace vt
