// The game's seedable random generator: our own permuted congruential generator, so a seed
// gives the same sequence with every compiler and standard library. Owned by whoever composes a World,
// which carries it as a service: each World draws from its own.
#pragma once

#include <cstdint>

namespace vt {

class Random {
 public:
  Random() { Seed(0); }
  explicit Random(uint64_t seed) { Seed(seed); }

  void Seed(uint64_t seed);

  // Next raw 32 bits of the sequence.
  uint32_t NextUInt();

  // Whole number from a to b, both ends included. Order does not matter: Range(9, 2) is
  // Range(2, 9). Range(5, 5) is 5.
  int Range(int a, int b);

  // Whole number from a toward b, never b itself: [a, b) when a < b, (b, a] when a > b,
  // and a when they are equal (an empty range still gives a usable value).
  int RangeExclusive(int a, int b);

  // Real number between a and b, both ends included, either order. A NaN or infinite end
  // gives the other end when it is finite, else 0.
  float Range(float a, float b);

  // Real number in [0, 1], both ends included (2^24 evenly spaced values).
  float Value();

 private:
  // Uniform in [0, n) for 1 <= n <= 2^32, without modulo bias.
  uint32_t Below(uint64_t n);

  uint64_t state_ = 0;
  uint64_t inc_ = 1;
};

}  // namespace vt
