// The terrain codes of one scene, in play order. Plain data held by CreatePoolTerrains.
// Owned by the pool's listSceneTerrain.
#pragma once

#include <string>
#include <vector>

namespace vt {

struct ListCodeTerrain {
  std::vector<std::string> listTerrain;
};

}  // namespace vt
