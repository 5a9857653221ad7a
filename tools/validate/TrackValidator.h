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

class TrackValidator {
 public:
  struct Report {
    std::vector<ContentError> errors;
    int segments = 0;
    int scenes = 0;
    bool ok() const { return errors.empty(); }
  };

  // contentDir holds terrains/ and scenes/.
  static Report Run(const std::filesystem::path& contentDir);

  // The lane count a segment's runner will see: from the lowest collider under the track at x = 0
  // (its local x scale: above 20 five lanes, above 15 four), as the runner's upward probe finds it.
  static int LanesSeen(const GameObject& segment);
  // The lane count its ground was built for, from where the walkable colliders reach.
  static int LanesBuilt(const GameObject& segment);
};

}  // namespace vt
