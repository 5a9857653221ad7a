// How one track scene looks: its sky, fog colour and fog distances, and the ambient light. Plain data
// read from the scene files; owned by TerrainController::sceneLooks.
#pragma once

#include "engine/render/RenderSettings.h"

namespace vt {

struct TrackSceneLook {
  RenderSettings::Sky sky;
  Color fogColor{0.78f, 0.86f, 0.95f, 1};
  Vec2 fogDistance{70, 130};  // start, end
  Color ambient{0.42f, 0.46f, 0.54f, 1};
};

}  // namespace vt
