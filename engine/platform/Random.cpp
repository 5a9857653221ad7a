#include "engine/platform/Random.h"

#include <algorithm>
#include <cmath>

namespace vt {

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
// Fixed stream, so Seed(s) alone decides the sequence.
constexpr uint64_t kStream = 0xda3e39cb94b95bdbULL;
}  // namespace

void Random::Seed(uint64_t seed) {
  inc_ = (kStream << 1u) | 1u;
  state_ = 0;
  NextUInt();
  state_ += seed;
  NextUInt();
}

uint32_t Random::NextUInt() {
  uint64_t old = state_;
  state_ = old * kMultiplier + inc_;
  uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
  uint32_t rot = uint32_t(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

uint32_t Random::Below(uint64_t n) {
  if (n >= (uint64_t(1) << 32)) return NextUInt();
  // Multiply-and-shift with rejection of the few low products that would bias the result.
  uint64_t m = uint64_t(NextUInt()) * n;
  uint32_t low = uint32_t(m);
  if (low < n) {
    uint32_t threshold = uint32_t((uint64_t(1) << 32) - n) % uint32_t(n);
    while (low < threshold) {
      m = uint64_t(NextUInt()) * n;
      low = uint32_t(m);
    }
  }
  return uint32_t(m >> 32);
}

int Random::Range(int a, int b) {
  if (a > b) std::swap(a, b);
  uint64_t span = uint64_t(int64_t(b) - int64_t(a)) + 1;
  return int(int64_t(a) + int64_t(Below(span)));
}

int Random::RangeExclusive(int a, int b) {
  if (a == b) return a;
  if (a < b) return int(int64_t(a) + int64_t(Below(uint64_t(int64_t(b) - a))));
  return int(int64_t(a) - int64_t(Below(uint64_t(int64_t(a) - b))));
}

// Division, not a multiply by the reciprocal, so the top value is exactly 1.
float Random::Value() { return float(NextUInt() >> 8) / 16777215.0f; }

float Random::Range(float a, float b) {
  bool fa = std::isfinite(a), fb = std::isfinite(b);
  if (!fa || !fb) return fa ? a : (fb ? b : 0.0f);
  float v = Value();
  // In double so a span as wide as the whole float range does not overflow.
  double r = double(a) + (double(b) - double(a)) * double(v);
  float lo = std::min(a, b), hi = std::max(a, b);
  return std::clamp(float(r), lo, hi);
}

}  // namespace vt
