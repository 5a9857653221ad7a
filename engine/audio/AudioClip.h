// A sound in memory: interleaved mono or stereo samples at a sample rate, kept as 16-bit PCM or
// float. Loaded from WAV files; owned by a SoundLibrary (or a test) and never changed once playing.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vt {

enum class SampleFormat { Pcm16, Float32 };

class AudioClip {
 public:
  static constexpr int kMaxChannels = 2;
  static constexpr int kMinRate = 1000;
  static constexpr int kMaxRate = 384000;

  AudioClip() = default;

  // Samples are interleaved. Bad arguments (channels not 1 or 2, a rate out of range, a sample
  // count that is not whole frames) give an empty clip, which plays nothing.
  static AudioClip FromPcm16(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);
  static AudioClip FromFloat(std::string name, int sampleRate, int channels, std::vector<float> samples);

  // RIFF/WAVE with PCM 8, 16 or 24 bits or 32-bit float, plain or extensible, mono or stereo.
  // 16-bit and float data are kept as they are; 8 and 24 bits become float. A data chunk that
  // claims more bytes than the file has is cut to the whole frames present.
  static bool FromWav(std::span<const uint8_t> bytes, std::string name, AudioClip& out,
                      std::string* error = nullptr);
  // The clip's name is the file name without its extension.
  static bool LoadWav(const std::string& path, AudioClip& out, std::string* error = nullptr);

  const std::string& name() const { return name_; }
  int sampleRate() const { return rate_; }
  int channels() const { return channels_; }
  int64_t frames() const { return frames_; }
  double length() const { return rate_ > 0 ? double(frames_) / rate_ : 0.0; }
  SampleFormat format() const { return format_; }
  bool empty() const { return frames_ == 0; }

  // -1..1; 0 outside the clip or past its channels.
  float Sample(int64_t frame, int channel) const;
  // The interleaved data; only the one matching format() is filled.
  const int16_t* pcm16() const { return pcm16_.data(); }
  const float* f32() const { return f32_.data(); }

 private:
  std::string name_;
  int rate_ = 0;
  int channels_ = 0;
  int64_t frames_ = 0;
  SampleFormat format_ = SampleFormat::Pcm16;
  std::vector<int16_t> pcm16_;
  std::vector<float> f32_;
};

}  // namespace vt
