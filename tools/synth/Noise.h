// A seeded white-noise source (xorshift), so every build writes the same sounds bit for bit.
// Owned by the sound recipe that uses it.
#pragma once

#include <cstdint>

namespace vt::synth {

class Noise {
 public:
  explicit Noise(uint64_t seed = 1);
  uint64_t NextBits();
  float White();    // -1..1
  float Uniform();  // 0..1
  float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }

 private:
  uint64_t state_;
};

}  // namespace vt::synth
