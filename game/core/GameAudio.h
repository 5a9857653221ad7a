// The game's three sound routines: one-shot effects on a fixed set of sources, loops on a holder
// object (music, the boat's engine), the on/off settings and the coin's pitch ladder. Owned by the
// GameSession; plays through its World's AudioService and reads the World's game clock.
#pragma once

#include <array>

#include "engine/audio/AudioMixer.h"
#include "game/core/GameClips.h"

namespace vt {

class GameObject;
class World;
class Modules;

class GameAudio {
 public:
  // The effect sources one-shots share; a busy set cuts off the first.
  static constexpr int kEffectSources = 8;

  explicit GameAudio(Modules& modules) : m_(modules) {}

  // The World whose sound service and clock it uses; it fills the clips from the World's
  // SoundLibrary, if it has one.
  void AttachTo(World& world);

  // One-shot effect; silent with no clip, with game sounds off or without a sound service.
  // typeCoin: the coin sound, at most ten a second, on the pitch ladder.
  void PlayAudioClipFree(const AudioClip* audio, bool typeCoin = false);
  // A looping clip on the holder's own source, made the first time: music (typeBackground, at
  // volumeBackground) or the engine (at volumeAction). playAwake: it starts again by itself
  // whenever the holder is shown again.
  void PlayAudioClipLoop(const AudioClip* audio, GameObject* tran, bool typeBackground, bool playAwake);
  // Stops the holder's loop, if it has one.
  void StopAudioClipLoop(GameObject* tran);

  GameClips clips;

  // The voice on each effect source; invalid when it never played.
  const std::array<VoiceId, kEffectSources>& effectVoices() const { return voices_; }

 private:
  Modules& m_;
  World* world_ = nullptr;
  std::array<VoiceId, kEffectSources> voices_{};
};

}  // namespace vt
