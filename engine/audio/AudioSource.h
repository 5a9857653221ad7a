// A sound source on an object: plays its clip (looping or not) on the effects or music channel,
// plus fire-and-forget one-shots. Owned by its GameObject; plays through its World's AudioService.
//
// Content fields: `clip` names a sound in the World's SoundLibrary; `channel` is 0 (effects) or
// 1 (music), anything else counts as effects. Changes to volume, pitch and loop reach a playing
// voice in the same frame's LateUpdate. Deactivating or destroying the object stops it; with
// playOnAwake the clip starts again each time the object is enabled.
#pragma once

#include <array>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Component.h"

namespace vt {

class AudioService;

class AudioSource : public Behaviour<AudioSource> {
  VT_COMPONENT(AudioSource)
 public:
  static constexpr int kMaxTrackedOneShots = 4;

  AssetRef clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = false;
  int channel = kEffectsChannel;

  static void Reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("channel", &AudioSource::channel)
        .method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop)
        .method("Pause", &AudioSource::Pause)
        .method("UnPause", &AudioSource::UnPause);
  }

  AudioSource() = default;
  // A copy takes the settings, not what the source is playing.
  AudioSource(const AudioSource& o);

  // Sets the clip by pointer (its name goes into `clip`); nullptr clears it.
  void SetClip(const AudioClip* c);
  // The clip `clip` names, looked up once and kept; nullptr when there is none.
  const AudioClip* GetClip();

  // From the start, replacing what the clip was playing. No clip, no service: nothing happens.
  void Play();
  // Stops the clip and the one-shots.
  void Stop();
  void Pause();
  void UnPause();
  // The clip or a one-shot is sounding (a paused clip is not).
  bool isPlaying() const;
  // Plays a clip once over whatever plays, at volume * volumeScale and this source's pitch.
  void PlayOneShot(const AudioClip* c, float volumeScale = 1);
  // Seconds into the clip, kept while paused; 0 once stopped or finished.
  float time() const;
  void setTime(float seconds);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  AudioService* Service() const;
  VoiceParams Params() const;

  AudioService* service_ = nullptr;  // the service the voices below belong to
  VoiceId voice_;
  std::array<VoiceId, kMaxTrackedOneShots> shots_{};
  int nextShot_ = 0;
  float appliedVolume_ = 1;
  float appliedPitch_ = 1;
  bool appliedLoop_ = false;
};

}  // namespace vt
