// The software mixer: fixed voices playing clips with volume, pitch (linear resampling) and loop into two
// channels with their own volume and mute, soft-clipped. Owned by the AudioService (timeline) and a backend.
#pragma once

#include <array>
#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace vt {

struct AudioCommand;

enum AudioChannel : int { kEffectsChannel = 0, kMusicChannel = 1 };
constexpr int kAudioChannelCount = 2;

// A voice slot and the start it belongs to; a stale id (its voice ended or was stolen) is ignored.
struct VoiceId {
  int32_t slot = -1;
  uint32_t generation = 0;
  bool valid() const { return slot >= 0; }
  bool operator==(const VoiceId&) const = default;
};

struct VoiceParams {
  float volume = 1;  // 0..1
  float pitch = 1;   // playback speed, 0..kMaxPitch
  bool loop = false;
  int channel = kEffectsChannel;
  double startTime = 0;  // seconds into the clip
};

// What a voice is doing, for re-posting the whole state to a backend.
struct VoiceInfo {
  VoiceId id;
  const AudioClip* clip = nullptr;
  VoiceParams params;  // startTime holds the time reached
  bool paused = false;
};

class AudioMixer {
 public:
  static constexpr int kMaxVoices = 32;
  static constexpr float kMaxPitch = 8;
  // Gain changes, mutes and stops ramp over this many output frames, so they do not click.
  static constexpr int kRampFrames = 128;
  // Output below this level passes unchanged; above it the bus bends smoothly towards full scale.
  static constexpr float kSoftClipKnee = 0.75f;

  explicit AudioMixer(int outputRate = 44100);

  int outputRate() const { return outputRate_; }

  // Starts a clip on a free voice; with none free, takes the voice of the oldest effect (the
  // oldest voice of all if only music plays). An empty clip gives an invalid id.
  VoiceId Play(const AudioClip& clip, const VoiceParams& params);
  // Starts a clip in the given slot, replacing whatever it played; the render side of a backend
  // uses it so its voices keep the ids the game side handed out.
  bool StartAt(VoiceId id, const AudioClip& clip, const VoiceParams& params);

  void Stop(VoiceId id);
  void StopAll();
  void SetPaused(VoiceId id, bool paused);
  void SetVoiceVolume(VoiceId id, float volume);
  void SetVoicePitch(VoiceId id, float pitch);
  void SetVoiceLoop(VoiceId id, bool loop);
  void SetVoiceTime(VoiceId id, double seconds);

  // Started, not stopped, not at its end (paused voices count).
  bool IsActive(VoiceId id) const;
  bool IsPlaying(VoiceId id) const;  // active and not paused
  // Seconds into the clip; 0 for a stale id.
  double Time(VoiceId id) const;
  int activeVoiceCount() const;
  // False when the slot plays nothing.
  bool Inspect(int slot, VoiceInfo& out) const;

  void SetMuted(int channel, bool muted);
  bool IsMuted(int channel) const;
  void SetVolume(int channel, float volume);
  float Volume(int channel) const;

  // Applies one command posted by the game side.
  void Apply(const AudioCommand& c);

  // Moves every playing voice on by this much real time without making sound (the headless
  // timeline); voices that reach their end stop.
  void Advance(double seconds);
  // Writes `frames` interleaved stereo frames to out (overwriting it) and moves the voices on.
  void Mix(float* out, int frames);

  static float SoftClip(float x);

 private:
  struct Voice {
    const AudioClip* clip = nullptr;
    double position = 0;  // in clip frames
    float volume = 1;
    float pitch = 1;
    float gain = 0;  // the gain reached while rendering; ramps towards the target
    int channel = kEffectsChannel;
    uint32_t generation = 0;
    uint64_t order = 0;  // start order, for stealing the oldest
    bool active = false;
    bool paused = false;
    bool loop = false;
    bool fresh = false;   // not rendered yet: starts at its gain without a ramp
    bool fading = false;  // stopped, rendering its last few frames down to silence
  };

  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  int ChooseSlot() const;
  void Start(Voice& v, const AudioClip& clip, const VoiceParams& p);
  float TargetGain(const Voice& v) const;
  void MixVoice(Voice& v, float* out, int frames);
  template <class Read>
  void MixVoiceWith(Voice& v, float* out, int frames, Read read);

  int outputRate_;
  uint64_t nextOrder_ = 1;
  std::array<Voice, kMaxVoices> voices_{};
  std::array<float, kAudioChannelCount> channelVolume_{1, 1};
  std::array<bool, kAudioChannelCount> channelMuted_{false, false};
};

}  // namespace vt
