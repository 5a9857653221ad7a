// Second-order filter (low-pass, high-pass, band-pass) after the usual cookbook formulas; the
// coefficients may be changed every sample for sweeps. A value type, one per filtered signal.
#pragma once

namespace vt::synth {

class Biquad {
 public:
  enum class Kind { LowPass, HighPass, BandPass };

  Biquad(Kind kind, double freq, double q, double rate = 44100) : kind_(kind), rate_(rate) { Set(freq, q); }
  // Frequency is kept below Nyquist.
  void Set(double freq, double q);
  float Process(float x);

 private:
  Kind kind_;
  double rate_;
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace vt::synth
