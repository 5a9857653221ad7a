/*
 * Evaluates the fog, sky and bend formulas on the CPU from the current settings, without changing
 * them.
 */
#include "engine/render/RenderSettings.h"

namespace vt {

float RenderSettings::Fog::Amount(float distance) const {
  if (!enabled) return 0;
  // An empty or reversed range becomes a step at end, which avoids dividing by zero.
  if (end <= start) return distance >= end ? 1.0f : 0.0f;
  return math::Clamp01((distance - start) / (end - start));
}

Color RenderSettings::Sky::GradientAt(float y) const {
  y = math::Clamp(y, -1.0f, 1.0f);
  if (!useHorizon) return Color::Lerp(bottom, top, y * 0.5f + 0.5f);
  // Most of the change sits near the horizon, as a real sky's does.
  if (y >= 0) return Color::Lerp(horizon, top, std::sqrt(y));
  return Color::Lerp(horizon, bottom, std::sqrt(-y));
}

Vec3 RenderSettings::Bend::Apply(Vec3 p, float originZ) const {
  if (!enabled) return p;
  float d = p.z - originZ;
  // Points nearer than the bias stay put; d = 30 with bias 10 bends by 20 squared, 400 times
  // bendX.
  float dx = std::max(0.0f, d - biasX), dy = std::max(0.0f, d - biasY);
  return {p.x + bendX * dx * dx, p.y + bendY * dy * dy, p.z};
}

}  // namespace vt
