// Scene-wide look of one World: ambient light, linear fog, the sky and the world bend.
// Owned by the RenderSystem; the game changes it at run time.
#pragma once

#include "engine/scene/Math.h"

namespace vt {

struct RenderSettings {
  struct Fog {
    bool enabled = true;
    Color color{0.78f, 0.86f, 0.95f, 1};
    float start = 70;
    float end = 130;
    // 0 at or before start, 1 at or past end.
    float Amount(float distance) const;
  };

  enum class SkyMode { Gradient, Dome };
  struct Sky {
    SkyMode mode = SkyMode::Gradient;
    Color top{0.29f, 0.56f, 0.93f, 1};
    Color horizon{0.72f, 0.85f, 0.97f, 1};
    Color bottom{0.72f, 0.85f, 0.97f, 1};
    // Two-colour gradient: top to bottom straight through; horizon is ignored.
    bool useHorizon = true;
    // The dome adds a sun glow and drifting clouds; rotation turns them about the vertical (degrees).
    float rotation = 0;
    float cloudCover = 0.45f;
    // Sky colour for a view direction (y up); mirrors the sky shader's gradient.
    Color GradientAt(float directionY) const;
  };

  // The curving world: a point at distance d ahead of the camera (along world z) moves by
  // bend * max(0, d - bias)^2 on x and on y. Drawn in the vertex shader; mirrored here for culling
  // and for anything that must find where a point appears.
  struct Bend {
    bool enabled = false;
    float bendX = 0, bendY = 0;
    float biasX = 0, biasY = 0;
    Vec3 Apply(Vec3 worldPos, float originZ) const;
  };

  Color ambient{0.42f, 0.46f, 0.54f, 1};
  Fog fog;
  Sky sky;
  Bend bend;
  // Used when the scene has no enabled Light: a sun from the upper left behind the camera.
  Vec3 defaultSunDirection = Vec3{0.35f, -0.8f, 0.45f}.Normalized();
  Color defaultSunColor{1, 0.97f, 0.9f, 1};
  float defaultSunIntensity = 1.0f;
};

}  // namespace vt
