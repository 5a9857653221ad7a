// Float samples of one sound being made: interleaved channels at a rate, with the few whole-sound
// operations the recipes need (levels, normalising, fades). Owned by the recipe that fills it.
#pragma once

#include <cstddef>
#include <vector>

namespace vt::synth {

class SampleBuffer {
 public:
  static constexpr int kRate = 44100;

  SampleBuffer(int channels, size_t frames, int rate = kRate);
  static SampleBuffer Seconds(int channels, double seconds, int rate = kRate);

  int channels() const { return channels_; }
  int rate() const { return rate_; }
  size_t frames() const { return frames_; }
  double seconds() const { return double(frames_) / rate_; }

  float Get(size_t frame, int ch) const { return data_[frame * size_t(channels_) + size_t(ch)]; }
  void Set(size_t frame, int ch, float v) { data_[frame * size_t(channels_) + size_t(ch)] = v; }
  // Adds to every channel; frames past the end are dropped.
  void Add(size_t frame, float v);
  void Add(size_t frame, int ch, float v);
  // Adds with the frame taken modulo the length: what runs past the end comes in at the start,
  // which is what a seamless loop needs.
  void AddWrapped(size_t frame, int ch, float v);
  const std::vector<float>& data() const { return data_; }
  std::vector<float>& data() { return data_; }

  float Peak() const;
  float Rms() const;
  // Scales so the peak sits at this many dB below full scale.
  void Normalize(double peakDb);
  void FadeOut(double seconds);

 private:
  int channels_;
  int rate_;
  size_t frames_;
  std::vector<float> data_;
};

}  // namespace vt::synth
