/*
 * Plays the game's sounds by two routes: short effects share a fixed set of voices on the audio
 * service, while loops live on an AudioSource attached to a holder object. AttachTo must run first
 * for one-shots, which return silently until world_ is set; loops need only a clip and a holder.
 * Coin timing and pitch are kept in the shared Modules record.
 */
#include "game/core/GameAudio.h"

#include <algorithm>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/Modules.h"

namespace vt {

namespace {
// Below this gap the coin sound is skipped; below the streak gap it climbs the ladder.
constexpr double kCoinThrottle = 0.1;
constexpr double kCoinStreak = 0.5;
}  // namespace

void GameAudio::AttachTo(World& world) {
  world_ = &world;
  if (const SoundLibrary* sounds = world.Find<SoundLibrary>()) clips.Fill(*sounds);
}

void GameAudio::PlayAudioClipFree(const AudioClip* audio, bool typeCoin) {
  if (!audio || m_.volumeAction < 1 || !world_) return;
  AudioService* service = world_->Find<AudioService>();
  if (!service) return;
  const float now = float(world_->clock().time);
  // A throttled coin returns before any state changes, so it neither climbs nor prolongs the
  // streak. With both times at 0, a coin at 10.0 s plays at the lowest pitch, 10.3 one step up,
  // 10.35 is skipped and 11.0 drops back to the lowest.
  if (typeCoin) {
    if (now - m_.oldTimePlayCoin < kCoinThrottle) return;
    if (m_.oldTime != 0 && now - m_.oldTime < kCoinStreak) {
      m_.pitchCoin = std::min(m_.pitchCoin + m_.numChangePith, m_.maxPitchCoin);
    } else {
      m_.pitchCoin = m_.minPitchCoin;
    }
    m_.oldTime = now;
  }
  // Index 0 stands when no voice is idle.
  size_t source = 0;
  for (size_t i = 0; i < voices_.size(); ++i) {
    if (!service->IsActive(voices_[i])) {
      source = i;
      break;
    }
  }
  service->Stop(voices_[source]);
  VoiceParams p;
  p.channel = kEffectsChannel;
  if (typeCoin) {
    p.pitch = m_.pitchCoin;
    m_.oldTimePlayCoin = now;
  }
  voices_[source] = service->Play(*audio, p);
}

void GameAudio::PlayAudioClipLoop(const AudioClip* audio, GameObject* tran, bool typeBackground,
                                  bool playAwake) {
  if (!audio || !tran) return;
  AudioSource* source = tran->GetComponent<AudioSource>();
  if (!source) source = tran->AddComponent<AudioSource>();
  source->SetClip(audio);
  source->channel = typeBackground ? kMusicChannel : kEffectsChannel;
  source->volume = float(typeBackground ? m_.volumeBackground : m_.volumeAction);
  source->loop = true;
  source->playOnAwake = playAwake;
  source->Play();
}

void GameAudio::StopAudioClipLoop(GameObject* tran) {
  if (!tran) return;
  if (AudioSource* source = tran->GetComponent<AudioSource>()) source->Stop();
}

}  // namespace vt
