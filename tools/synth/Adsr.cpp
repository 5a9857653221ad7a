#include "tools/synth/Adsr.h"

#include <cmath>

namespace vt::synth {

namespace {
// exp(-5) leaves 0.7 %: a stage is as good as over after its nominal time.
constexpr double kCurve = 5.0;
}  // namespace

double Adsr::Held(double t) const {
  if (t < 0) return 0;
  if (t < attack_) return t / attack_;
  double td = t - attack_;
  if (decay_ <= 0) return sustain_;
  return sustain_ + (1 - sustain_) * std::exp(-kCurve * td / decay_);
}

double Adsr::At(double t, double held) const {
  if (t < 0) return 0;
  if (t < held) return Held(t);
  double tr = t - held;
  if (release_ <= 0 || tr >= release_) return 0;
  // The release runs out to exactly zero so a cut note never clicks.
  double fall = std::exp(-kCurve * tr / release_);
  double floor = std::exp(-kCurve);
  return Held(held) * (fall - floor) / (1 - floor);
}

}  // namespace vt::synth
