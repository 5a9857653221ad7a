// The segment instances of one scene, one per code and in the same order; a null entry stands for a
// code that named no template. Owned by CreatePoolTerrains; the instances belong to the World.
#pragma once

#include <vector>

namespace vt {

class TerrainInformation;

struct ListUseTerrain {
  std::vector<TerrainInformation*> listTerrain;
};

}  // namespace vt
