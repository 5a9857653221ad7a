/*
 * Applies a change to its own timeline mixer first and then posts it to the backend as a command,
 * so questions about voices are answered without waiting for the audio side. Once the backend
 * refuses a command, posting stops, and FrameBegin replays the whole timeline through Resync when
 * there is room. Clips travel as plain pointers, so a clip must outlive the voices that play it.
 */
#include "engine/audio/AudioService.h"

#include "engine/audio/NullAudioBackend.h"

namespace vt {

namespace {
AudioCommand VoiceCommand(AudioCommand::Type type, VoiceId id) {
  AudioCommand c;
  c.type = type;
  c.voice = id;
  return c;
}
}  // namespace

AudioService::AudioService(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {}

AudioService::AudioService(World& world, std::unique_ptr<AudioBackend> backend)
    : AudioService(std::move(backend)) {
  joined_ = &world;
  world.services().Set<AudioService>(this);
  world.AddSystem(this);
}

AudioService::~AudioService() {
  if (!joined_) return;
  joined_->RemoveSystem(this);
  // Another service may have taken this place in the World since; only our own entry is cleared.
  if (joined_->Find<AudioService>() == this) joined_->services().Set<AudioService>(nullptr);
}

void AudioService::Post(const AudioCommand& c) {
  if (resync_) return;  // the resync will carry this change
  if (!backend_->Post(c)) {
    // Counts just the refused command; changes skipped while a resync is pending are not added.
    ++dropped_;
    resync_ = true;
  }
}

VoiceId AudioService::Play(const AudioClip& clip, const VoiceParams& params) {
  // The timeline picks slot and generation, and the backend starts its voice under that same id.
  VoiceId id = timeline_.Play(clip, params);
  if (!id.valid()) return id;
  AudioCommand c = VoiceCommand(AudioCommand::Type::Start, id);
  c.clip = &clip;
  c.params = params;
  Post(c);
  return id;
}

void AudioService::Stop(VoiceId id) {
  // A voice that has ended on the timeline costs no room in the backend's queue.
  if (!timeline_.IsActive(id)) return;
  timeline_.Stop(id);
  Post(VoiceCommand(AudioCommand::Type::Stop, id));
}

void AudioService::StopAll() {
  timeline_.StopAll();
  AudioCommand c;
  c.type = AudioCommand::Type::StopAll;
  Post(c);
}

void AudioService::SetPaused(VoiceId id, bool paused) {
  if (!timeline_.IsActive(id)) return;
  timeline_.SetPaused(id, paused);
  AudioCommand c = VoiceCommand(AudioCommand::Type::SetPaused, id);
  c.flag = paused;
  Post(c);
}

void AudioService::SetVoiceVolume(VoiceId id, float volume) {
  if (!timeline_.IsActive(id)) return;
  timeline_.SetVoiceVolume(id, volume);
  AudioCommand c = VoiceCommand(AudioCommand::Type::SetVolume, id);
  c.value = volume;
  Post(c);
}

void AudioService::SetVoicePitch(VoiceId id, float pitch) {
  if (!timeline_.IsActive(id)) return;
  timeline_.SetVoicePitch(id, pitch);
  AudioCommand c = VoiceCommand(AudioCommand::Type::SetPitch, id);
  c.value = pitch;
  Post(c);
}

void AudioService::SetVoiceLoop(VoiceId id, bool loop) {
  if (!timeline_.IsActive(id)) return;
  timeline_.SetVoiceLoop(id, loop);
  AudioCommand c = VoiceCommand(AudioCommand::Type::SetLoop, id);
  c.flag = loop;
  Post(c);
}

void AudioService::SetVoiceTime(VoiceId id, double seconds) {
  if (!timeline_.IsActive(id)) return;
  timeline_.SetVoiceTime(id, seconds);
  AudioCommand c = VoiceCommand(AudioCommand::Type::SetTime, id);
  c.time = seconds;
  Post(c);
}

void AudioService::SetMuted(int channel, bool muted) {
  timeline_.SetMuted(channel, muted);
  AudioCommand c;
  c.type = AudioCommand::Type::ChannelMute;
  c.channel = channel;
  c.flag = muted;
  Post(c);
}

void AudioService::SetVolume(int channel, float volume) {
  timeline_.SetVolume(channel, volume);
  AudioCommand c;
  c.type = AudioCommand::Type::ChannelVolume;
  c.channel = channel;
  c.value = volume;
  Post(c);
}

void AudioService::Resync() {
  // Everything at once or not at all: a half-posted state would be worse than a late one.
  size_t needed = 1 + 2 * kAudioChannelCount + 2 * size_t(AudioMixer::kMaxVoices);
  // Room for the worst case, 1 + 4 + 64 = 69 commands: StopAll, two per channel, and a Start and a
  // SetPaused per voice. With less room, resync_ stays set and the next frame tries again.
  if (backend_->freeSlots() < needed) return;
  // Must be cleared before the first Post, which does nothing while it is set.
  resync_ = false;
  AudioCommand c;
  c.type = AudioCommand::Type::StopAll;
  Post(c);
  // Channels go before voices, since a new voice takes its first gain from them without a ramp.
  for (int ch = 0; ch < kAudioChannelCount; ++ch) {
    c = AudioCommand{};
    c.channel = ch;
    c.type = AudioCommand::Type::ChannelMute;
    c.flag = timeline_.IsMuted(ch);
    Post(c);
    c.type = AudioCommand::Type::ChannelVolume;
    c.value = timeline_.Volume(ch);
    Post(c);
  }
  VoiceInfo info;
  for (int slot = 0; slot < AudioMixer::kMaxVoices; ++slot) {
    if (!timeline_.Inspect(slot, info)) continue;
    // Keeps the original id, so ids the game already holds go on working; the params carry the
    // time reached.
    c = VoiceCommand(AudioCommand::Type::Start, info.id);
    c.clip = info.clip;
    c.params = info.params;
    Post(c);
    // Start clears the pause, so this has to follow it.
    if (info.paused) {
      c = VoiceCommand(AudioCommand::Type::SetPaused, info.id);
      c.flag = true;
      Post(c);
    }
  }
}

void AudioService::FrameBegin(World& world) {
  // Unscaled time keeps clips at real speed whatever the game clock's scale. Advancing first lets
  // a resync restart voices at this frame's position.
  timeline_.Advance(world.clock().unscaledDeltaTime);
  if (resync_) Resync();
}

}  // namespace vt
