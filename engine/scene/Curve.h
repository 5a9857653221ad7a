// A keyed curve of floats with Hermite tangents, as the content files describe them.
#pragma once

#include <vector>

namespace vt {

struct CurveKey {
  float time = 0, value = 0, inTangent = 0, outTangent = 0;
  bool operator==(const CurveKey&) const = default;
};

struct Curve {
  std::vector<CurveKey> keys;  // sorted by time
  bool operator==(const Curve&) const = default;

  // Clamps outside the first and last key; 0 with no keys.
  float Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    size_t i = 1;
    while (keys[i].time < t) ++i;
    const CurveKey& a = keys[i - 1];
    const CurveKey& b = keys[i];
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
  }
  static Curve Linear(float t0, float v0, float t1, float v1) {
    float k = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return Curve{{{t0, v0, k, k}, {t1, v1, k, k}}};
  }
};

}  // namespace vt
