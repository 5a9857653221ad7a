/*
 * Works out the coefficients of a second-order filter and runs a signal through it one sample at a
 * time, keeping the last two inputs and outputs between calls.
 */
#include "tools/synth/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vt::synth {

// Leaves the stored samples alone, so a sweep can call it between samples without resetting the
// filter.
void Biquad::Set(double freq, double q) {
  freq = std::clamp(freq, 10.0, rate_ * 0.45);
  q = std::max(q, 0.05);
  double w = 2 * std::numbers::pi * freq / rate_;
  double cw = std::cos(w), alpha = std::sin(w) / (2 * q);
  double a0 = 1 + alpha;
  switch (kind_) {
    case Kind::LowPass:
      b0_ = (1 - cw) / 2, b1_ = 1 - cw, b2_ = (1 - cw) / 2;
      break;
    case Kind::HighPass:
      b0_ = (1 + cw) / 2, b1_ = -(1 + cw), b2_ = (1 + cw) / 2;
      break;
    case Kind::BandPass:  // peak gain 1
      b0_ = alpha, b1_ = 0, b2_ = -alpha;
      break;
  }
  b0_ /= a0, b1_ /= a0, b2_ /= a0;
  a1_ = -2 * cw / a0;
  a2_ = (1 - alpha) / a0;
}

float Biquad::Process(float x) {
  double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_, x1_ = x;
  y2_ = y1_, y1_ = y;
  return float(y);
}

}  // namespace vt::synth
