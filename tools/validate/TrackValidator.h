// Checks the track content the way the game will use it: every segment prefab loads, codes are unique
// and well formed, scenes name real segments and are long enough, wide stretches carry a correct lane
// marker, colliders sit on the right layers and every segment leaves the runner a way through.
// Owned by the validator program and the tests; holds its own World for the templates.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"

namespace vt {

class GameObject;
class TerrainInformation;

// What the runner can do, in seconds, with room to spare over what its own tests measure at the
// start and the top speed: the line through the track is proved from these.
struct RunnerMoves {
  float laneChange = 0.2f;                          // a swipe until the new lane is reached
  float jumpClearFrom = 0.1f, jumpClearTo = 0.35f;  // the feet are above a low barrier's top
  float jumpAir = 0.7f;                             // take-off to landing
  float rollLowFrom = 0.02f, rollLowTo = 0.7f;      // the body is under a high barrier's board
  float roll = 0.75f;                               // a roll until the runner stands again
  float dive = 0.2f;                                // a roll in the air until the feet are down
};

class TrackValidator {
 public:
  struct Report {
    std::vector<ContentError> errors;
    int segments = 0;
    int scenes = 0;
    bool ok() const { return errors.empty(); }
  };

  using Moves = RunnerMoves;
  static constexpr Moves kMoves{};
  // The heights those moves clear: a low barrier's top at most, a high barrier's board from.
  static constexpr float kJumpTop = 1.3f, kRollUnder = 1.05f, kStandingHeight = 2.2f;
  // The track speed factors proved: the start and the cap after every score mark.
  static float StartSpeed();
  static float TopSpeed();

  // contentDir holds terrains/ and scenes/.
  static Report Run(const std::filesystem::path& contentDir);

  // The lane count a segment's runner will see: from the lowest collider under the track at x = 0
  // (its local x scale: above 20 five lanes, above 15 four), as the runner's upward probe finds it.
  static int LanesSeen(const GameObject& segment);
  // The lane count its ground was built for, from where the walkable colliders reach.
  static int LanesBuilt(const GameObject& segment);
};

}  // namespace vt
