// Attack-decay-sustain-release envelope evaluated at a time, with exponential decay and release
// so tails fade the way struck and plucked things do. A value type used by the sound recipes.
#pragma once

namespace vt::synth {

class Adsr {
 public:
  Adsr(double attack, double decay, double sustain, double release)
      : attack_(attack), decay_(decay), sustain_(sustain), release_(release) {}

  // Level at time t of a note held for `held` seconds; 0 once the release is over.
  double At(double t, double held) const;
  // How long a note held this long sounds, release included.
  double Length(double held) const { return held + release_; }

 private:
  double Held(double t) const;
  double attack_, decay_, sustain_, release_;
};

}  // namespace vt::synth
