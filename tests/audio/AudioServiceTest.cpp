// The game side and the sound side agree: every change the service makes to its timeline reaches
// a backend's mixer as commands that leave it in the same state, even after the queue overflowed.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioCommandQueue.h"
#include "engine/audio/AudioService.h"
#include "engine/scene/World.h"

namespace vt {
namespace {

// A backend whose "audio thread" runs when the test says so.
class MirrorBackend : public AudioBackend {
 public:
  explicit MirrorBackend(size_t capacity) : queue(capacity) {}
  const char* name() const override { return "mirror"; }
  bool Post(const AudioCommand& c) override { return queue.Push(c); }
  size_t freeSlots() const override { return queue.freeSlots(); }
  void Drain() {
    AudioCommand c;
    while (queue.Pop(c)) mixer.Apply(c);
  }
  AudioCommandQueue queue;
  AudioMixer mixer;
};

void ExpectSameState(const AudioMixer& game, const AudioMixer& sound) {
  for (int ch = 0; ch < kAudioChannelCount; ++ch) {
    EXPECT_EQ(game.IsMuted(ch), sound.IsMuted(ch)) << ch;
    EXPECT_EQ(game.Volume(ch), sound.Volume(ch)) << ch;
  }
  EXPECT_EQ(game.activeVoiceCount(), sound.activeVoiceCount());
  for (int slot = 0; slot < AudioMixer::kMaxVoices; ++slot) {
    SCOPED_TRACE(slot);
    VoiceInfo a, b;
    bool hasA = game.Inspect(slot, a), hasB = sound.Inspect(slot, b);
    ASSERT_EQ(hasA, hasB);
    if (!hasA) continue;
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.clip, b.clip);
    EXPECT_EQ(a.paused, b.paused);
    EXPECT_EQ(a.params.volume, b.params.volume);
    EXPECT_EQ(a.params.pitch, b.params.pitch);
    EXPECT_EQ(a.params.loop, b.params.loop);
    EXPECT_EQ(a.params.channel, b.params.channel);
  }
}

// Plenty of changes, with stealing, stale ids and the channel settings among them.
void Churn(AudioService& audio, const AudioClip& clip, int rounds) {
  std::vector<VoiceId> ids;
  for (int i = 0; i < rounds; ++i) {
    ids.push_back(audio.Play(clip, {0.5f, 1, i % 4 == 0, i % 9 == 0 ? kMusicChannel : kEffectsChannel}));
    VoiceId some = ids[size_t(i * 7) % ids.size()];
    if (i % 3 == 0) audio.SetVoiceVolume(some, 0.1f * float(i % 10));
    if (i % 5 == 0) audio.SetVoicePitch(some, 1.5f);
    if (i % 7 == 0) audio.SetPaused(some, i % 2 == 0);
    if (i % 11 == 0) audio.Stop(ids[size_t(i) / 2]);
    if (i % 13 == 0) audio.SetVoiceLoop(some, true);
    if (i % 17 == 0) audio.SetMuted(i % 2, i % 3 == 0);
    if (i % 19 == 0) audio.SetVolume(kMusicChannel, 0.05f * float(i % 20));
  }
}

TEST(AudioServiceTest, TheSoundSideEndsUpWhereTheGameSideIs) {
  AudioClip clip = AudioClip::FromFloat("c", 44100, 1, std::vector<float>(44100, 0.1f));
  auto owned = std::make_unique<MirrorBackend>(4096);
  MirrorBackend* mirror = owned.get();
  AudioService audio(std::move(owned));
  Churn(audio, clip, 120);
  mirror->Drain();
  ExpectSameState(audio.timeline(), mirror->mixer);
  EXPECT_EQ(audio.droppedCommands(), 0u);
  audio.StopAll();
  mirror->Drain();
  ExpectSameState(audio.timeline(), mirror->mixer);
}

TEST(AudioServiceTest, AfterAnOverflowTheWholeStateIsPostedAgainOnceThereIsRoom) {
  AudioClip clip = AudioClip::FromFloat("c", 44100, 1, std::vector<float>(44100, 0.1f));
  auto owned = std::make_unique<MirrorBackend>(128);
  MirrorBackend* mirror = owned.get();
  AudioService audio(std::move(owned));
  World world;
  world.AddSystem(&audio);
  Churn(audio, clip, 300);  // far more than the queue holds while the audio thread sleeps
  EXPECT_GT(audio.droppedCommands(), 0u);
  world.Step(0.01f);  // still full: nothing half-posted
  mirror->Drain();
  world.Step(0.01f);
  mirror->Drain();
  ExpectSameState(audio.timeline(), mirror->mixer);
  world.RemoveSystem(&audio);
}

}  // namespace
}  // namespace vt
