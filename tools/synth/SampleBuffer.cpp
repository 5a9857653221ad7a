/*
 * Samples sit in one vector, frame by frame with the channels side by side, so sample (frame, ch)
 * is at frame * channels + ch. Both Add forms mix into what is there and drop late frames, while
 * AddWrapped folds them back.
 */
#include "tools/synth/SampleBuffer.h"

#include <algorithm>
#include <cmath>

namespace vt::synth {

SampleBuffer::SampleBuffer(int channels, size_t frames, int rate)
    : channels_(channels), rate_(rate), frames_(frames), data_(frames * size_t(channels), 0.0f) {}

SampleBuffer SampleBuffer::Seconds(int channels, double seconds, int rate) {
  return SampleBuffer(channels, size_t(std::llround(seconds * rate)), rate);
}

void SampleBuffer::Add(size_t frame, float v) {
  if (frame >= frames_) return;
  for (int c = 0; c < channels_; ++c) data_[frame * size_t(channels_) + size_t(c)] += v;
}

void SampleBuffer::Add(size_t frame, int ch, float v) {
  if (frame < frames_) data_[frame * size_t(channels_) + size_t(ch)] += v;
}

// The buffer needs at least one frame, as the modulo divides by the length.
void SampleBuffer::AddWrapped(size_t frame, int ch, float v) {
  data_[(frame % frames_) * size_t(channels_) + size_t(ch)] += v;
}

float SampleBuffer::Peak() const {
  float p = 0;
  for (float s : data_) p = std::max(p, std::fabs(s));
  return p;
}

float SampleBuffer::Rms() const {
  if (data_.empty()) return 0;
  double sum = 0;
  for (float s : data_) sum += double(s) * s;
  return float(std::sqrt(sum / double(data_.size())));
}

// The gain is the target level over the present peak: -6 with a peak of 0.25 gives about 0.501 /
// 0.25, or 2. Silence is left alone, which avoids dividing by zero.
void SampleBuffer::Normalize(double peakDb) {
  float p = Peak();
  if (p <= 0) return;
  float k = float(std::pow(10.0, peakDb / 20.0) / p);
  for (float& s : data_) s *= k;
}

void SampleBuffer::FadeOut(double seconds) {
  size_t n = std::min(frames_, size_t(seconds * rate_));
  for (size_t i = 0; i < n; ++i) {
    float g = float(i) / float(n);  // 0 at the last frame
    size_t f = frames_ - 1 - i;
    for (int c = 0; c < channels_; ++c) data_[f * size_t(channels_) + size_t(c)] *= g;
  }
}

}  // namespace vt::synth
