#include "tools/synth/Oscillator.h"

#include <cmath>
#include <numbers>

namespace vt::synth {

namespace {
// Smooths a unit step at phase 0 over one sample on each side.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}
// Smooths a corner (a step in slope) the same way, one sample on each side.
double PolyBlamp(double t, double dt) {
  if (t < dt) {
    t = t / dt - 1;
    return -t * t * t / 3;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt + 1;
    return t * t * t / 3;
  }
  return 0;
}
}  // namespace

float Oscillator::Next(double freq) {
  double dt = std::fabs(freq) / rate_;
  if (dt > 0.5) dt = 0.5;
  double t = phase_;
  double y = 0;
  switch (wave_) {
    case Wave::Sine:
      y = std::sin(2 * std::numbers::pi * t);
      break;
    case Wave::Triangle: {
      double t2 = t + 0.5;
      t2 -= std::floor(t2);
      y = 1 - 4 * std::fabs(t - 0.5) + 4 * dt * (PolyBlamp(t, dt) - PolyBlamp(t2, dt));
      break;
    }
    case Wave::Saw:
      y = 2 * t - 1 - PolyBlep(t, dt);
      break;
    case Wave::Pulse: {
      double t2 = t + 1 - width_;
      t2 -= std::floor(t2);
      y = (t < width_ ? 1.0 : -1.0) + PolyBlep(t, dt) - PolyBlep(t2, dt);
      y -= 2 * width_ - 1;  // no DC for narrow pulses
      break;
    }
  }
  phase_ += dt;
  phase_ -= std::floor(phase_);
  return float(y);
}

}  // namespace vt::synth
