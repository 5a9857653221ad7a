/*
 * Works out the fog distances from fogOrigin less the temple offsets, once on a reset and at each
 * physics step of a fly scene, where the runner's height shrinks them further. Both ways write
 * through Apply, which keeps its own copy of the values.
 */
#include "game/track/ChangeHeightFog.h"

#include <algorithm>

#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "game/core/Modules.h"

namespace vt {

void ChangeHeightFog::Apply(float start, float end) {
  fogStart_ = start;
  fogEnd_ = end;
  if (RenderSystem* rs = world().Find<RenderSystem>()) {
    rs->settings().fog.start = start;
    rs->settings().fog.end = end;
  }
}

void ChangeHeightFog::ResetValue(bool resetColorTemple) {
  Modules& m = modules();
  float start = fogOrigin.x - m.distanceFogTempleX;
  // An origin of 70 less an offset of 80 gives -10, which is replaced by the minimum.
  if (start < 0) start = fogMinValue.x;
  float end = fogOrigin.y - m.distanceFogTempleY;
  if (end < 0) end = fogMinValue.y;
  Apply(start, end);
  if (m.statusGame == StatusGame::flyScene && resetColorTemple) {
    const Color& c = m.colorBGChangeMap;
    colorSkyChange = {c.r, c.g, c.b, 0};
  }
}

void ChangeHeightFog::FixedUpdate() {
  Modules& m = modules();
  if (m.statusGame != StatusGame::flyScene || !m.mainCharacter) return;
  // At height 25 of 50, h is 0.5 and distances of 70 and 130 become 35 and 65; fogMinValue stops
  // them from shrinking further. A maxHeight of 0 leaves the fog unthinned.
  float h = maxHeight > 0 ? m.mainCharacter->transform().position().y / maxHeight : 0.0f;
  float a = std::max(0.0f, fogOrigin.x - m.distanceFogTempleX);
  float b = std::max(0.0f, fogOrigin.y - m.distanceFogTempleY);
  Apply(std::max(fogMinValue.x, a - h * a), std::max(fogMinValue.y, b - h * b));
  const Color& c = m.colorBGChangeMap;
  colorSkyChange = {c.r, c.g, c.b, h};
}

VT_REGISTER_COMPONENT(ChangeHeightFog)

}  // namespace vt
