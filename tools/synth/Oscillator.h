// A phase-accumulating oscillator: sine, triangle, and saw and pulse with band-limited edges
// (polyBLEP), so high notes do not alias into hiss. A value type, one per sounding voice.
#pragma once

namespace vt::synth {

class Oscillator {
 public:
  enum class Wave { Sine, Triangle, Saw, Pulse };

  explicit Oscillator(Wave wave, double rate = 44100, double phase = 0)
      : wave_(wave), rate_(rate), phase_(phase) {}
  void setPulseWidth(double w) { width_ = w; }
  // One sample at this frequency, then the phase moves on.
  float Next(double freq);

 private:
  Wave wave_;
  double rate_;
  double phase_;  // 0..1
  double width_ = 0.5;
};

}  // namespace vt::synth
