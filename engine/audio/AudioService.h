// The game's sound service: hands out voices, keeps their timeline (advanced by the frames' real time, so
// headless runs are exact) and posts every change to its backend. Owned by the app; the World it
// serves carries it as a service.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/World.h"

namespace vt {

class AudioService : public WorldSystem {
 public:
  // Without a backend the service is silent (a NullAudioBackend) but keeps time all the same.
  // A service for a World that outlives it: the composer adds it to the World and sets it there.
  explicit AudioService(std::unique_ptr<AudioBackend> backend = nullptr);
  // Joins `world` as its sound service until destroyed; it must go before the World.
  explicit AudioService(World& world, std::unique_ptr<AudioBackend> backend = nullptr);
  ~AudioService() override;
  AudioService(const AudioService&) = delete;
  AudioService& operator=(const AudioService&) = delete;

  AudioBackend& backend() { return *backend_; }
  const AudioMixer& timeline() const { return timeline_; }

  VoiceId Play(const AudioClip& clip, const VoiceParams& params);
  void Stop(VoiceId id);
  void StopAll();
  void SetPaused(VoiceId id, bool paused);
  void SetVoiceVolume(VoiceId id, float volume);
  void SetVoicePitch(VoiceId id, float pitch);
  void SetVoiceLoop(VoiceId id, bool loop);
  void SetVoiceTime(VoiceId id, double seconds);
  bool IsActive(VoiceId id) const { return timeline_.IsActive(id); }
  bool IsPlaying(VoiceId id) const { return timeline_.IsPlaying(id); }
  double Time(VoiceId id) const { return timeline_.Time(id); }

  // Channels: kEffectsChannel, kMusicChannel.
  void SetMuted(int channel, bool muted);
  bool IsMuted(int channel) const { return timeline_.IsMuted(channel); }
  void SetVolume(int channel, float volume);
  float Volume(int channel) const { return timeline_.Volume(channel); }

  // Commands the backend could not take; the whole state is posted again once it has room.
  uint64_t droppedCommands() const { return dropped_; }

  void FrameBegin(World& world) override;

 private:
  void Post(const AudioCommand& c);
  void Resync();

  std::unique_ptr<AudioBackend> backend_;
  AudioMixer timeline_;
  uint64_t dropped_ = 0;
  bool resync_ = false;
  World* joined_ = nullptr;  // the World this service set itself in
};

}  // namespace vt
