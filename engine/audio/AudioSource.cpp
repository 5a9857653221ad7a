/*
 * Turns the component's fields into calls on the World's AudioService and remembers the ids of the
 * voices it started: one for the clip and a small ring for one-shots. Those ids mean something
 * only to the service that gave them, so Service() yields nullptr when the World carries a
 * different one, and Play and PlayOneShot then start with fresh ids. While the clip's voice is
 * active, LateUpdate sends on the fields that differ from the values last applied.
 */
#include "engine/audio/AudioSource.h"

#include <bit>
#include <cstdint>

#include "engine/audio/AudioService.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/scene/World.h"

namespace vt {

VT_REGISTER_COMPONENT(AudioSource)

namespace {
// NaN never equals itself; comparing bits keeps a bad value from being re-posted every frame.
bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
}  // namespace

// The voice ids and service pointer keep their defaults, so stopping the copy cannot stop the
// original's sound.
AudioSource::AudioSource(const AudioSource& o)
    : Behaviour<AudioSource>(o),
      clip(o.clip),
      volume(o.volume),
      pitch(o.pitch),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      channel(o.channel) {}

void AudioSource::SetClip(const AudioClip* c) {
  clip.name = c ? c->name() : std::string();
  clip.ptr = c;
}

const AudioClip* AudioSource::GetClip() {
  if (clip.name.empty()) {
    clip.ptr = nullptr;
    return nullptr;
  }
  auto* known = static_cast<const AudioClip*>(clip.ptr);
  // Comparing names notices when `clip` was renamed after the pointer was kept. This reads the
  // kept clip, so it must still exist.
  if (known && known->name() == clip.name) return known;
  const SoundLibrary* lib = world().Find<SoundLibrary>();
  known = lib ? lib->Find(clip.name) : nullptr;
  clip.ptr = known;
  return known;
}

AudioService* AudioSource::Service() const {
  AudioService* s = world().Find<AudioService>();
  return s && s == service_ ? s : nullptr;
}

VoiceParams AudioSource::Params() const {
  VoiceParams p;
  p.volume = volume;
  p.pitch = pitch;
  p.loop = loop;
  p.channel = channel == kMusicChannel ? kMusicChannel : kEffectsChannel;
  return p;
}

void AudioSource::Play() {
  AudioService* s = world().Find<AudioService>();
  if (!s) return;
  if (s != service_) {  // voices of another service mean nothing here
    service_ = s;
    voice_ = {};
    shots_.fill(VoiceId{});
  }
  // Comes before the clip lookup, so the old sound ends even if no new clip is found. An empty id
  // is ignored.
  s->Stop(voice_);
  voice_ = {};
  const AudioClip* c = GetClip();
  if (!c) return;
  voice_ = s->Play(*c, Params());
  // Records what Params() just sent, so LateUpdate does not post it again.
  appliedVolume_ = volume;
  appliedPitch_ = pitch;
  appliedLoop_ = loop;
}

void AudioSource::Stop() {
  if (AudioService* s = Service()) {
    s->Stop(voice_);
    for (VoiceId& id : shots_) s->Stop(id);
  }
  voice_ = {};
  shots_.fill(VoiceId{});
}

void AudioSource::Pause() {
  // Reaches only the clip's voice; one-shots play on.
  if (AudioService* s = Service()) s->SetPaused(voice_, true);
}

void AudioSource::UnPause() {
  if (AudioService* s = Service()) s->SetPaused(voice_, false);
}

bool AudioSource::isPlaying() const {
  AudioService* s = Service();
  if (!s) return false;
  if (s->IsPlaying(voice_)) return true;
  for (const VoiceId& id : shots_)
    if (s->IsPlaying(id)) return true;
  return false;
}

void AudioSource::PlayOneShot(const AudioClip* c, float volumeScale) {
  AudioService* s = world().Find<AudioService>();
  if (!s || !c) return;
  if (s != service_) {
    service_ = s;
    voice_ = {};
    shots_.fill(VoiceId{});
  }
  VoiceParams p = Params();
  // The mixer clamps the product: volume 0.8 at scale 2 gives 1.6 and plays at 1.
  p.volume *= volumeScale;
  p.loop = false;
  shots_[size_t(nextShot_)] = s->Play(*c, p);
  // The ids form a ring of four: a fifth one-shot takes over the first one's entry, and that sound
  // plays out untracked.
  nextShot_ = (nextShot_ + 1) % kMaxTrackedOneShots;
}

float AudioSource::time() const {
  AudioService* s = Service();
  return s ? float(s->Time(voice_)) : 0.0f;
}

void AudioSource::setTime(float seconds) {
  if (AudioService* s = Service()) s->SetVoiceTime(voice_, seconds);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

// The channel is not watched here; a new value counts from the next Play or PlayOneShot.
void AudioSource::LateUpdate() {
  AudioService* s = Service();
  if (!s || !s->IsActive(voice_)) return;
  if (!Same(volume, appliedVolume_)) {
    s->SetVoiceVolume(voice_, volume);
    appliedVolume_ = volume;
  }
  if (!Same(pitch, appliedPitch_)) {
    s->SetVoicePitch(voice_, pitch);
    appliedPitch_ = pitch;
  }
  if (loop != appliedLoop_) {
    s->SetVoiceLoop(voice_, loop);
    appliedLoop_ = loop;
  }
}

}  // namespace vt
