// Sources in a running World with the null backend: clip timing follows the frames exactly,
// pitch, pause, loop, enable and disable, one-shots, many sources, and no allocation in steady play.
#include <gtest/gtest.h>

#include "bench/AllocCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"



using vt::bench::g_allocations;

namespace vt {
namespace {

// Steps a World in fixed frames and checks what AudioSource components report against what the
// service's timeline and backend hold. The fixture puts a library of two clips into the World's
// services; a test then makes sources through Source, plays them and moves them on with
// world.Step. Sound time follows those steps and not real time, so expected results are whole
// frame counts, such as 64 for the one-second tone.
constexpr float kFrame = 1.0f / 64;  // exact in binary, so frame counts come out whole

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    library.Add(AudioClip::FromFloat("tone", 44100, 1, std::vector<float>(44100, 0.1f)));  // one second
    library.Add(AudioClip::FromFloat("blip", 44100, 1, std::vector<float>(4410, 0.1f)));   // 6.4 frames
    world.services().Set<SoundLibrary>(&library);
  }
  AudioSource* Source(const char* clip, float pitch = 1, bool loop = false) {
    auto* s = world.CreateObject("speaker")->AddComponent<AudioSource>();
    s->clip.name = clip;
    s->pitch = pitch;
    s->loop = loop;
    return s;
  }
  // Frames stepped until the source stops playing, at most `limit`.
  int FramesUntilSilent(AudioSource& s, int limit = 1000) {
    // The check comes after the step, so the result includes the frame in which the sound ended:
    // the 6.4-frame blip gives 7. A source still playing after the limit, such as a loop, gives
    // -1.
    for (int f = 1; f <= limit; ++f) {
      world.Step(kFrame);
      if (!s.isPlaying()) return f;
    }
    return -1;
  }

  // Members are destroyed in reverse order: the service goes while its World still exists, and the
  // library outlives the World that holds a pointer to it.
  SoundLibrary library;
  World world;
  AudioService audio{world};
};

TEST_F(AudioSourceTest, PitchScalesHowManyFramesAClipPlays) {
  struct Case {
    float pitch;
    // 64 divided by the pitch, rounded up, since a partly used frame still counts: 64 / 3 = 21.33
    // gives 22.
    int frames;  // of a one-second clip
  } cases[] = {{1, 64}, {2, 32}, {0.5f, 128}, {4, 16}, {3, 22}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitch);
    AudioSource* s = Source("tone", c.pitch);
    world.Step(kFrame);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(FramesUntilSilent(*s), c.frames);
    // An ended sound reports zero, not the clip's length.
    EXPECT_EQ(s->time(), 0.0f);
  }
}

TEST_F(AudioSourceTest, TimeFollowsTheUnscaledFramesAndPauseHoldsIt) {
  AudioSource* s = Source("tone");
  s->Play();
  world.clock().timeScale = 0;  // a paused game does not freeze its sounds
  for (int i = 0; i < 10; ++i) world.Step(kFrame);
  EXPECT_FLOAT_EQ(s->time(), 10 * kFrame);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  for (int i = 0; i < 10; ++i) world.Step(kFrame);
  EXPECT_FLOAT_EQ(s->time(), 10 * kFrame);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  world.Step(kFrame);
  EXPECT_FLOAT_EQ(s->time(), 11 * kFrame);
  // Five frames before the end. The position is exact in binary, so the clip ends on the fifth
  // step and not on a sixth through rounding.
  s->setTime(1 - 5 * kFrame);
  EXPECT_EQ(FramesUntilSilent(*s), 5);
  s->Play();  // from the start again
  EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, ALoopNeverEndsAndItsTimeWraps) {
  AudioSource* s = Source("tone", 1, true);
  s->Play();
  // 80 frames are 1.25 seconds, so the position wraps to 0.25.
  for (int i = 0; i < 80; ++i) world.Step(kFrame);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.25f);
  s->loop = false;  // reaches the voice in this frame's LateUpdate
  // The wrapped position counts, not the total played: (1 - 0.25) * 64 = 48 frames are left.
  EXPECT_EQ(FramesUntilSilent(*s), 48);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsOnEveryEnableAndDisablingStops) {
  GameObject* obj = world.CreateObject("engine");
  // Inactive before the component is added, so the fields below are set by the time the first
  // enable reads them.
  obj->SetActive(false);
  auto* s = obj->AddComponent<AudioSource>();
  s->clip.name = "tone";
  s->loop = true;
  s->playOnAwake = true;
  EXPECT_FALSE(s->isPlaying());
  obj->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  for (int i = 0; i < 10; ++i) world.Step(kFrame);
  obj->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  // No step lies between disabling and this check: the voice has to leave the timeline at once.
  EXPECT_EQ(audio.timeline().activeVoiceCount(), 0);
  obj->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
  world.Destroy(obj);
  world.Step(kFrame);
  EXPECT_EQ(audio.timeline().activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, ClipsResolveByNameAndMissingOnesPlayNothing) {
  AudioSource* s = Source("tone");
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->GetClip(), library.Find("tone"));
  s->clip.name = "blip";  // renaming the asset is honoured even with a pointer cached
  s->Play();
  EXPECT_EQ(s->GetClip(), library.Find("blip"));
  // Seven frames prove that the blip really sounds; the tone would take 64.
  EXPECT_EQ(FramesUntilSilent(*s), 7);

  for (const char* name : {"nothing-like-this", ""}) {
    AudioSource* missing = Source(name);
    missing->Play();
    missing->PlayOneShot(nullptr);
    missing->Pause();
    missing->setTime(3);
    EXPECT_FALSE(missing->isPlaying());
    EXPECT_EQ(missing->time(), 0.0f);
  }
  // With no library registered, even a name that was valid a moment ago resolves to nothing, and
  // Play must cope with that.
  world.services().Set<SoundLibrary>(nullptr);
  AudioSource* orphan = Source("blip");
  orphan->Play();
  EXPECT_FALSE(orphan->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsCountAsPlayingAndStopEndsThemToo) {
  AudioSource* s = Source("tone");
  s->PlayOneShot(library.Find("blip"), 0.5f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(FramesUntilSilent(*s), 7);
  s->Play();
  // The first blip has run out by now, so the timeline holds the tone and these six. Stop ends the
  // tone and the tracked one-shots only.
  for (int i = 0; i < 6; ++i) s->PlayOneShot(library.Find("blip"));
  EXPECT_EQ(audio.timeline().activeVoiceCount(), 7);
  s->Stop();
  // The two oldest one-shots are no longer tracked and run out by themselves.
  EXPECT_EQ(audio.timeline().activeVoiceCount(), 7 - 1 - AudioSource::kMaxTrackedOneShots);
  // False although untracked one-shots are still sounding: the source answers only for voices it
  // tracks.
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, FieldChangesReachThePlayingVoiceAndTheBackend) {
  AudioSource* s = Source("tone");
  s->channel = kMusicChannel;
  s->Play();
  s->volume = 0.25f;
  s->pitch = 1.5f;
  world.Step(kFrame);
  VoiceInfo info;
  // Counts matches, because the checks in the loop would pass unnoticed if no slot held a voice.
  int found = 0;
  for (int slot = 0; slot < AudioMixer::kMaxVoices; ++slot)
    if (audio.timeline().Inspect(slot, info)) {
      ++found;
      EXPECT_EQ(info.params.volume, 0.25f);
      EXPECT_EQ(info.params.pitch, 1.5f);
      EXPECT_EQ(info.params.channel, kMusicChannel);
    }
  EXPECT_EQ(found, 1);
  // The cast is unchecked and relies on a service built from just a World using the null backend.
  auto& null = static_cast<NullAudioBackend&>(audio.backend());
  // Volume and pitch both changed in that frame, so this also fixes their order: pitch is posted
  // last.
  EXPECT_EQ(null.last().type, AudioCommand::Type::SetPitch);
  uint64_t posted = null.posted();
  world.Step(kFrame);  // nothing changed: nothing posted
  EXPECT_EQ(null.posted(), posted);
}

TEST_F(AudioSourceTest, MoreSourcesThanVoicesStealTheOldest) {
  std::vector<AudioSource*> sources;
  const int n = AudioMixer::kMaxVoices + 8;
  for (int i = 0; i < n; ++i) {
    sources.push_back(Source("tone"));
    sources.back()->Play();
    world.Step(kFrame);
  }
  // The first eight lost their voices to the last eight. Source 8 has played for kMaxVoices frames
  // here, so the check holds only while that number stays below the tone's 64 frames.
  for (int i = 0; i < n; ++i) EXPECT_EQ(sources[size_t(i)]->isPlaying(), i >= 8) << i;
  for (AudioSource* s : sources) s->Stop();  // stale voices are left alone
  EXPECT_EQ(audio.timeline().activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, ACopyTakesTheSettingsButNotThePlayback) {
  AudioSource* s = Source("tone", 1.25f, true);
  s->volume = 0.5f;
  s->Play();
  GameObject* copy = world.Instantiate(s->gameObject());
  auto* c = copy->GetComponent<AudioSource>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->clip.name, "tone");
  EXPECT_EQ(c->pitch, 1.25f);
  EXPECT_TRUE(c->loop);
  EXPECT_EQ(c->volume, 0.5f);
  EXPECT_FALSE(c->isPlaying());
  // The copy must not hold the original's voice id, or this Stop would silence the original.
  c->Stop();
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, ContentCanNameTheTypeAndItsFields) {
  const TypeInfo* t = Registry::Get().Find("AudioSource");
  ASSERT_NE(t, nullptr);
  // Lookup is by string, so renaming a member or leaving out its registration still compiles and
  // shows up only here.
  for (const char* f : {"clip", "volume", "pitch", "loop", "playOnAwake", "channel"})
    EXPECT_NE(t->FindField(f), nullptr) << f;
  for (const char* m : {"Play", "Stop", "Pause"}) EXPECT_NE(t->FindMethod(m), nullptr) << m;
}

TEST_F(AudioSourceTest, WithoutAServiceSourcesAreSilentAndSafe) {
  AudioSource* s = Source("tone");
  {
    AudioService other(world);  // takes the World's sound while it lives
    s->Play();
    EXPECT_TRUE(s->isPlaying());
  }
  EXPECT_FALSE(s->isPlaying());  // no service now
  s->Stop();
  // The inner service left the World with none when it was destroyed; the fixture's service does
  // not come back by itself and has to be set again.
  world.services().Set<AudioService>(&audio);
  EXPECT_FALSE(s->isPlaying());  // its voice belonged to the service that is gone
  s->Play();
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, SteadyPlayAllocatesNothing) {
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 40; ++i) sources.push_back(Source(i % 2 ? "tone" : "blip", 1, i % 5 == 0));
  const AudioClip* blip = library.Find("blip");
  // One frame of mixed work: a restart, a volume change, a one-shot, and at times a stop or a
  // mute. The factor 7 shares no divisor with 40, so over 40 frames the one-shots reach every
  // source.
  auto frame = [&](int f) {
    AudioSource* s = sources[size_t(f) % sources.size()];
    s->Play();
    s->volume = 0.5f + 0.01f * float(f % 10);
    sources[size_t(f * 7) % sources.size()]->PlayOneShot(blip, 0.7f);
    if (f % 3 == 0) sources[size_t(f * 3) % sources.size()]->Stop();
    if (f % 11 == 0) audio.SetMuted(kEffectsChannel, f % 2 == 0);
    world.Step(kFrame);
  };
  for (int f = 0; f < 100; ++f) frame(f);  // warm-up: every clip resolved, every buffer grown
  if (!vt::bench::kCounting) GTEST_SKIP() << "the sanitizer owns operator new";
  // Only the difference counts, as set-up and warm-up allocate freely. A counter stuck at zero
  // would make that difference zero too, hence the check that it has moved.
  long before = g_allocations.load();
  ASSERT_GT(before, 0);  // the counter is really in place
  for (int f = 100; f < 600; ++f) frame(f);
  EXPECT_EQ(g_allocations.load() - before, 0);
}

}  // namespace
}  // namespace vt
