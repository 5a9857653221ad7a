/*
 * One 64-bit state is scrambled from the seed and advanced by each draw, so the order of calls
 * decides the values.
 */
#include "tools/synth/Noise.h"

namespace vt::synth {

Noise::Noise(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {
  // Xorshift can't leave zero.
  if (state_ == 0) state_ = 0x2545F4914F6CDD1Dull;
}

uint64_t Noise::NextBits() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return state_ * 0x2545F4914F6CDD1Dull;
}

float Noise::Uniform() { return float(NextBits() >> 40) * (1.0f / 16777216.0f); }

float Noise::White() { return Uniform() * 2.0f - 1.0f; }

}  // namespace vt::synth
