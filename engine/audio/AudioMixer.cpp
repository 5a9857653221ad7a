/*
 * Keeps a fixed table of voices and moves them through their clips, either silently by elapsed
 * seconds (Advance) or while rendering resampled stereo (Mix). The per-voice setters go through
 * Find, which rejects an id whose generation no longer matches its slot. A stopped voice turns
 * inactive at once but may hold its clip while fading, so that the next render can ramp it down.
 * An active voice has a clip at all times, and the code dereferences it on that basis. There is no
 * locking, so a mixer must be used by one thread at a time.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioCommand.h"

namespace vt {

namespace {

// Non-finite input, +infinity included, becomes silence; std::clamp alone would let a NaN through
// into the gain.
float CleanVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
// Negative pitch becomes 0, so a position never runs backwards; non-finite input means normal
// speed.
float CleanPitch(float p) { return std::isfinite(p) ? std::clamp(p, 0.0f, AudioMixer::kMaxPitch) : 1.0f; }
// Start puts every voice's channel through this, which lets TargetGain index the channel arrays
// unchecked.
int CleanChannel(int c) { return c == kMusicChannel ? kMusicChannel : kEffectsChannel; }
bool ValidChannel(int c) { return c >= 0 && c < kAudioChannelCount; }

}  // namespace

AudioMixer::AudioMixer(int outputRate)
    : outputRate_(std::clamp(outputRate, AudioClip::kMinRate, AudioClip::kMaxRate)) {}

AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
  if (id.slot < 0 || id.slot >= kMaxVoices) return nullptr;
  Voice& v = voices_[size_t(id.slot)];
  // If a slot at generation 5 is reused, it holds 6 and the old id fails here.
  return v.active && v.generation == id.generation ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
  return const_cast<AudioMixer*>(this)->Find(id);
}

int AudioMixer::ChooseSlot() const {
  int fadingSlot = -1, oldestEffect = -1, oldest = 0;
  for (int i = 0; i < kMaxVoices; ++i) {
    const Voice& v = voices_[size_t(i)];
    if (!v.active) {
      if (!v.fading) return i;
      // Only a second choice: reusing a fading slot cuts its ramp short.
      if (fadingSlot < 0) fadingSlot = i;
      continue;
    }
    if (v.channel == kEffectsChannel && (oldestEffect < 0 || v.order < voices_[size_t(oldestEffect)].order))
      oldestEffect = i;
    if (v.order < voices_[size_t(oldest)].order) oldest = i;
  }
  // With no idle or fading slot, every voice is active, so the initial index 0 of oldest is a real
  // candidate.
  if (fadingSlot >= 0) return fadingSlot;
  return oldestEffect >= 0 ? oldestEffect : oldest;
}

// Leaves the generation to the caller. The clip must not be empty, because its length is the
// divisor in fmod below.
void AudioMixer::Start(Voice& v, const AudioClip& clip, const VoiceParams& p) {
  v.clip = &clip;
  v.volume = CleanVolume(p.volume);
  v.pitch = CleanPitch(p.pitch);
  v.loop = p.loop;
  v.channel = CleanChannel(p.channel);
  v.order = nextOrder_++;
  v.active = true;
  v.paused = false;
  v.fading = false;
  v.fresh = true;
  v.gain = 0;
  double start = std::isfinite(p.startTime) ? std::max(0.0, p.startTime) : 0.0;
  v.position = start * clip.sampleRate();
  double n = double(clip.frames());
  // Starting 2.5 s into a 1 s loop at 44100 Hz gives 110250 mod 44100 = 22050, half a second in.
  // Without loop the voice ends here, and Play then returns a valid id that is already inactive.
  if (v.position >= n) {
    if (v.loop) {
      v.position = std::fmod(v.position, n);
    } else {
      v.active = false;
      v.clip = nullptr;
    }
  }
}

VoiceId AudioMixer::Play(const AudioClip& clip, const VoiceParams& params) {
  if (clip.empty()) return {};
  int slot = ChooseSlot();
  Voice& v = voices_[size_t(slot)];
  // Raised before the start so that ids of the slot's previous voice go stale, even when that
  // voice was stolen while playing.
  ++v.generation;
  Start(v, clip, params);
  return VoiceId{slot, v.generation};
}

bool AudioMixer::StartAt(VoiceId id, const AudioClip& clip, const VoiceParams& params) {
  if (id.slot < 0 || id.slot >= kMaxVoices || clip.empty()) return false;
  Voice& v = voices_[size_t(id.slot)];
  v.generation = id.generation;
  Start(v, clip, params);
  return true;
}

void AudioMixer::Stop(VoiceId id) {
  if (Voice* v = Find(id)) {
    v->active = false;
    // A voice not yet rendered, or already silent, has nothing to ramp and lets go of its clip
    // now. The others keep it until Mix finishes the fade or Advance drops it.
    v->fading = !v->fresh && v->gain > 0;
    if (!v->fading) v->clip = nullptr;
  }
}

void AudioMixer::StopAll() {
  // Using the slot's own generation makes each active voice match; Find skips the inactive ones,
  // so fades under way carry on.
  for (int i = 0; i < kMaxVoices; ++i) Stop(VoiceId{i, voices_[size_t(i)].generation});
}

void AudioMixer::SetPaused(VoiceId id, bool paused) {
  if (Voice* v = Find(id)) v->paused = paused;
}

void AudioMixer::SetVoiceVolume(VoiceId id, float volume) {
  if (Voice* v = Find(id)) v->volume = CleanVolume(volume);
}

void AudioMixer::SetVoicePitch(VoiceId id, float pitch) {
  if (Voice* v = Find(id)) v->pitch = CleanPitch(pitch);
}

void AudioMixer::SetVoiceLoop(VoiceId id, bool loop) {
  if (Voice* v = Find(id)) v->loop = loop;
}

void AudioMixer::SetVoiceTime(VoiceId id, double seconds) {
  Voice* v = Find(id);
  if (!v || !std::isfinite(seconds)) return;
  double n = double(v->clip->frames());
  // Negative times go to the start. A time at or past the end restarts a loop from 0 and ends any
  // other voice without a fade.
  v->position = std::clamp(seconds * v->clip->sampleRate(), 0.0, n);
  if (v->position >= n) {
    if (v->loop) {
      v->position = 0;
    } else {
      v->active = false;
      v->clip = nullptr;
    }
  }
}

bool AudioMixer::IsActive(VoiceId id) const { return Find(id) != nullptr; }

bool AudioMixer::IsPlaying(VoiceId id) const {
  const Voice* v = Find(id);
  return v && !v->paused;
}

double AudioMixer::Time(VoiceId id) const {
  const Voice* v = Find(id);
  return v ? v->position / v->clip->sampleRate() : 0.0;
}

int AudioMixer::activeVoiceCount() const {
  int n = 0;
  for (const Voice& v : voices_) n += v.active ? 1 : 0;
  return n;
}

bool AudioMixer::Inspect(int slot, VoiceInfo& out) const {
  if (slot < 0 || slot >= kMaxVoices || !voices_[size_t(slot)].active) return false;
  const Voice& v = voices_[size_t(slot)];
  out.id = VoiceId{slot, v.generation};
  out.clip = v.clip;
  // The position goes back to seconds, so a Start with these params resumes at the same place.
  out.params = VoiceParams{v.volume, v.pitch, v.loop, v.channel, v.position / v.clip->sampleRate()};
  out.paused = v.paused;
  return true;
}

void AudioMixer::SetMuted(int channel, bool muted) {
  if (ValidChannel(channel)) channelMuted_[size_t(channel)] = muted;
}

bool AudioMixer::IsMuted(int channel) const {
  return ValidChannel(channel) && channelMuted_[size_t(channel)];
}

void AudioMixer::SetVolume(int channel, float volume) {
  if (ValidChannel(channel)) channelVolume_[size_t(channel)] = CleanVolume(volume);
}

float AudioMixer::Volume(int channel) const {
  return ValidChannel(channel) ? channelVolume_[size_t(channel)] : 0.0f;
}

void AudioMixer::Apply(const AudioCommand& c) {
  using T = AudioCommand::Type;
  switch (c.type) {
    case T::Start:
      if (c.clip) StartAt(c.voice, *c.clip, c.params);
      break;
    case T::Stop:
      Stop(c.voice);
      break;
    case T::StopAll:
      StopAll();
      break;
    case T::SetPaused:
      SetPaused(c.voice, c.flag);
      break;
    case T::SetVolume:
      SetVoiceVolume(c.voice, c.value);
      break;
    case T::SetPitch:
      SetVoicePitch(c.voice, c.value);
      break;
    case T::SetLoop:
      SetVoiceLoop(c.voice, c.flag);
      break;
    case T::SetTime:
      SetVoiceTime(c.voice, c.time);
      break;
    case T::ChannelVolume:
      SetVolume(c.channel, c.value);
      break;
    case T::ChannelMute:
      SetMuted(c.channel, c.flag);
      break;
  }
}

void AudioMixer::Advance(double seconds) {
  // Written as a negated test to catch NaN too. Zero still runs the loop: SdlAudioBackend::Close
  // relies on Advance(0) to drop the clips of fading voices.
  if (!(seconds > 0) || !std::isfinite(seconds)) seconds = 0;
  for (Voice& v : voices_) {
    if (v.fading) {
      v.fading = false;
      v.clip = nullptr;
    }
    if (!v.active || v.paused) continue;
    v.position += seconds * v.clip->sampleRate() * v.pitch;
    double n = double(v.clip->frames());
    if (v.position < n) continue;
    if (v.loop) {
      // The remainder keeps the overshoot, so a loop stays in time even when one step covers
      // several rounds.
      v.position = std::fmod(v.position, n);
    } else {
      v.active = false;
      v.clip = nullptr;
    }
  }
}

float AudioMixer::TargetGain(const Voice& v) const {
  // A fading voice is inactive, so its target is 0; that is what ramps it down.
  if (!v.active || v.paused || channelMuted_[size_t(v.channel)]) return 0;
  return v.volume * channelVolume_[size_t(v.channel)];
}

// Adds one voice to out, which Mix has cleared, and stores the position reached. Read fetches one
// sample as a float; as a template parameter it lets the format be chosen once per voice instead
// of per sample.
template <class Read>
void AudioMixer::MixVoiceWith(Voice& v, float* out, int frames, Read read) {
  const AudioClip& c = *v.clip;
  const int64_t n = c.frames();
  // Clip frames per output frame: a 22050 Hz clip at pitch 2 into 44100 Hz output gives 1. Pitch 0
  // holds the position still.
  const double step = double(c.sampleRate()) * v.pitch / outputRate_;
  const bool stereo = c.channels() == 2;
  const float target = TargetGain(v);
  if (v.fresh) {
    v.gain = target;
    v.fresh = false;
  }
  const float inc = (target - v.gain) / kRampFrames;
  double pos = v.position;
  for (int i = 0; i < frames; ++i) {
    if (pos >= double(n)) {
      if (!v.loop) {
        v.active = false;
        v.fading = false;
        v.clip = nullptr;
        return;
      }
      pos = std::fmod(pos, double(n));
    }
    if (v.gain != target) {
      v.gain += inc;
      // Rounding could step past the target; landing on it exactly is what ends the ramp and lets
      // the silence test below succeed.
      if ((inc > 0 && v.gain > target) || (inc < 0 && v.gain < target)) v.gain = target;
    }
    if (v.gain == 0 && target == 0) {
      if (v.fading) {  // faded out: the voice is done
        v.fading = false;
        v.clip = nullptr;
        return;
      }
      // A pause first ramps down while the clip still moves; once silent, the position stays put
      // until the voice resumes.
      if (v.paused) break;
      // Muted: no sound, but the voice keeps its place in time.
      pos += step * (frames - i);
      if (pos >= double(n)) {
        if (v.loop) {
          pos = std::fmod(pos, double(n));
        } else {
          v.active = false;
          v.clip = nullptr;
          return;
        }
      }
      break;
    }
    int64_t i0 = int64_t(pos);
    float t = float(pos - double(i0));
    // The last frame blends into the first when looping, otherwise into silence. With 100 frames
    // at position 99.25, a loop mixes 0.75 of frame 99 with 0.25 of frame 0.
    int64_t i1 = i0 + 1 < n ? i0 + 1 : (v.loop ? 0 : -1);
    float a = read(i0, 0), b = i1 >= 0 ? read(i1, 0) : 0.0f;
    float left = a + (b - a) * t, right = left;
    if (stereo) {
      float a2 = read(i0, 1), b2 = i1 >= 0 ? read(i1, 1) : 0.0f;
      right = a2 + (b2 - a2) * t;
    }
    out[2 * i] += left * v.gain;
    out[2 * i + 1] += right * v.gain;
    pos += step;
  }
  v.position = pos;
}

void AudioMixer::MixVoice(Voice& v, float* out, int frames) {
  const int ch = v.clip->channels();
  if (v.clip->format() == SampleFormat::Pcm16) {
    const int16_t* d = v.clip->pcm16();
    // Scales -32768 to exactly -1 and 32767 to just under 1. Samples are interleaved: frame 10,
    // channel 1 of a stereo clip is index 21.
    MixVoiceWith(v, out, frames, [d, ch](int64_t f, int c) { return d[f * ch + c] * (1.0f / 32768.0f); });
  } else {
    const float* d = v.clip->f32();
    MixVoiceWith(v, out, frames, [d, ch](int64_t f, int c) { return d[f * ch + c]; });
  }
}

void AudioMixer::Mix(float* out, int frames) {
  if (!out || frames <= 0) return;
  std::fill(out, out + 2 * size_t(frames), 0.0f);
  for (Voice& v : voices_) {
    // A paused voice is rendered until its gain reaches 0. Muted voices are rendered as well,
    // because MixVoiceWith is what moves their position.
    bool sounding = v.clip && ((v.active && (!v.paused || v.gain > 0)) || v.fading);
    if (sounding) MixVoice(v, out, frames);
  }
  for (int i = 0; i < 2 * frames; ++i) out[i] = SoftClip(out[i]);
}

// The curve leaves the knee with slope 1, so there is no corner: 0.75 stays 0.75, and 1.0 becomes
// 0.75 + 0.25 * tanh(1), about 0.94. NaN turns into silence and infinity into full scale of the
// same sign.
float AudioMixer::SoftClip(float x) {
  float a = std::fabs(x);
  if (a <= kSoftClipKnee) return x;
  if (!std::isfinite(a)) return std::isnan(x) ? 0.0f : std::copysign(1.0f, x);
  float y = kSoftClipKnee + (1 - kSoftClipKnee) * std::tanh((a - kSoftClipKnee) / (1 - kSoftClipKnee));
  return std::copysign(y, x);
}

}  // namespace vt
