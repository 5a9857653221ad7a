// The software mixer, mixed into buffers directly: gains and mutes per channel, resampling for
// pitch, ends and loops, soft clipping, fades, voice stealing, and what it does with bad input.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/audio/AudioCommandQueue.h"
#include "engine/audio/AudioMixer.h"

namespace vt {
namespace {

// Gives AudioMixer clips with known samples and checks the interleaved stereo floats that come
// out. A Constant clip turns the output into a reading of the gain, a Ramp clip into a reading of
// the position, and Mix runs the mixer into a fresh buffer. Tests keep the voice ids from Play to
// stop, pause or query those voices between mixes. The last two tests leave the mixer and check
// AudioCommandQueue, first on one thread and then between two.
AudioClip Constant(float value, int frames = 44100, int rate = 44100) {
  return AudioClip::FromFloat("dc", rate, 1, std::vector<float>(size_t(frames), value));
}

// Sample i holds i / 1000, so an output of 0.05 means clip frame 50 was heard. Lengths must stay
// modest: past the soft-clip knee the mixer bends values and the reading no longer gives the
// position.
AudioClip Ramp(int frames, int rate = 44100) {
  std::vector<float> s(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) s[size_t(i)] = float(i) / 1000.0f;
  return AudioClip::FromFloat("ramp", rate, 1, std::move(s));
}

// Returns two floats per frame: left at index 2k, right at 2k + 1.
std::vector<float> Mix(AudioMixer& m, int frames) {
  std::vector<float> out(2 * size_t(frames), 123.0f);  // Mix must overwrite, not add to, the buffer
  m.Mix(out.data(), frames);
  return out;
}

TEST(MixerTest, GainIsVoiceVolumeTimesChannelVolumeUnlessMuted) {
  AudioClip effect = Constant(0.4f), music = Constant(0.2f);
  struct Case {
    float effectsVolume, musicVolume;
    bool muteEffects, muteMusic;
    float voiceVolume;
    // In the second case the effect gives 0.4 * 0.5 * 0.5 = 0.1 and the music 0.2 * 0.5 * 1 = 0.1.
    float expected;  // the effect voice and the music voice, summed
  } cases[] = {
      {1, 1, false, false, 1, 0.4f + 0.2f},
      {0.5f, 1, false, false, 0.5f, 0.1f + 0.1f},
      {1, 0.25f, false, false, 1, 0.4f + 0.05f},
      {1, 1, true, false, 1, 0.2f},
      {1, 1, false, true, 1, 0.4f},
      {1, 1, true, true, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "effects " << c.effectsVolume << " music " << c.musicVolume << " mute "
                                    << c.muteEffects << c.muteMusic << " voice " << c.voiceVolume);
    // A fresh mixer for each case. The gains are set before anything is mixed, and the very first
    // frame must already have them: ramps are for changes to a voice that has been heard.
    AudioMixer m;
    m.SetVolume(kEffectsChannel, c.effectsVolume);
    m.SetVolume(kMusicChannel, c.musicVolume);
    m.SetMuted(kEffectsChannel, c.muteEffects);
    m.SetMuted(kMusicChannel, c.muteMusic);
    m.Play(effect, {c.voiceVolume, 1, false, kEffectsChannel});
    m.Play(music, {c.voiceVolume, 1, false, kMusicChannel});
    auto out = Mix(m, 64);
    for (float s : out) ASSERT_NEAR(s, c.expected, 1e-6);
  }
}

TEST(MixerTest, MutingWhilePlayingRampsToSilenceAndTheVoiceKeepsItsTime) {
  AudioMixer m;
  AudioClip effect = Constant(0.4f), music = Constant(0.2f);
  VoiceId e = m.Play(effect, {1, 1, false, kEffectsChannel});
  m.Play(music, {1, 1, false, kMusicChannel});
  // Both voices have to be heard first, or there would be no level to ramp down from.
  Mix(m, 256);
  m.SetMuted(kEffectsChannel, true);
  auto ramp = Mix(m, AudioMixer::kRampFrames);
  EXPECT_GT(ramp[0], 0.2f + 0.3f);  // no jump to silence: that would click
  EXPECT_NEAR(ramp.back(), 0.2f, 1e-5);
  auto muted = Mix(m, 1024);
  for (float s : muted) ASSERT_NEAR(s, 0.2f, 1e-6);
  EXPECT_TRUE(m.IsPlaying(e));
  // Time runs on through the ramp and the muted stretch, so a sound unmuted later is where it
  // would have been anyway.
  EXPECT_NEAR(m.Time(e), (256.0 + AudioMixer::kRampFrames + 1024) / 44100, 1e-9);
  m.SetMuted(kEffectsChannel, false);
  // Lets the ramp back up pass; only the settled level of 0.4 + 0.2 is checked.
  Mix(m, AudioMixer::kRampFrames);
  for (float s : Mix(m, 64)) ASSERT_NEAR(s, 0.6f, 1e-5);
}

TEST(MixerTest, PitchResamplesWithLinearInterpolation) {
  struct Case {
    int clipRate, outRate;
    float pitch;
    // Pitch times clip rate over output rate. In the last case that is about 0.816, so output
    // frame 10 reads clip position 8.16 and gives about 0.00816.
    double step;  // clip frames per output frame
  } cases[] = {
      {44100, 44100, 1, 1},
      {44100, 44100, 0.5f, 0.5},
      {44100, 44100, 2, 2},
      {22050, 44100, 1, 0.5},
      {48000, 44100, 0.75f, 0.75 * 48000 / 44100.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clipRate << " Hz at pitch " << c.pitch);
    // 400 frames are enough for the fastest case: step 2 over 100 output frames reaches position
    // 198, so no case runs off the end.
    AudioClip ramp = Ramp(400, c.clipRate);
    AudioMixer m(c.outRate);
    m.Play(ramp, {1, c.pitch});
    auto out = Mix(m, 100);
    for (int k = 0; k < 100; ++k) {
      ASSERT_NEAR(out[2 * size_t(k)], k * c.step / 1000, 1e-5) << k;
      ASSERT_EQ(out[2 * size_t(k)], out[2 * size_t(k) + 1]);  // mono goes to both sides
    }
  }
}

TEST(MixerTest, StereoClipsKeepTheirSides) {
  AudioClip s = AudioClip::FromFloat("lr", 44100, 2, {0.1f, -0.3f, 0.1f, -0.3f});
  AudioMixer m;
  m.Play(s, {});
  auto out = Mix(m, 2);
  EXPECT_FLOAT_EQ(out[0], 0.1f);
  EXPECT_FLOAT_EQ(out[1], -0.3f);
}

TEST(MixerTest, AClipEndsUnlessItLoopsAndALoopWrapsToItsStart) {
  AudioClip ramp = Ramp(100);
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "loop" : "once");
    AudioMixer m;
    VoiceId id = m.Play(ramp, {1, 1, loop});
    // Two and a half times the clip's length, so the last output frame of the loop is clip frame
    // 49.
    auto out = Mix(m, 250);
    EXPECT_NEAR(out[2 * 99], 0.099f, 1e-6);
    // Silence and the loop's first sample are both zero, so this holds in either case; frame 105
    // is what tells them apart.
    EXPECT_NEAR(out[2 * 100], 0.0f, 1e-6);  // the loop is back at its first sample
    EXPECT_NEAR(out[2 * 105], loop ? 0.005f : 0.0f, 1e-6);
    EXPECT_NEAR(out[2 * 249], loop ? 0.049f : 0.0f, 1e-6);
    EXPECT_EQ(m.IsActive(id), loop);
    EXPECT_EQ(m.activeVoiceCount(), loop ? 1 : 0);
  }
  // Between the last sample and the first, a loop interpolates towards its start: a looping
  // constant stays constant at any pitch, with no dip at the join.
  AudioClip dc = Constant(0.3f, 100);
  AudioMixer m;
  // At this pitch output frame 268 falls at 99.16, between the last sample and the first. Blending
  // with silence there would give about 0.25 instead of 0.3.
  m.Play(dc, {1, 0.37f, true});
  for (float s : Mix(m, 1000)) ASSERT_NEAR(s, 0.3f, 1e-6);
}

TEST(MixerTest, SoftClipPassesQuietSignalsAndBendsLoudOnesBelowFullScale) {
  EXPECT_EQ(AudioMixer::SoftClip(0.5f), 0.5f);
  EXPECT_EQ(AudioMixer::SoftClip(-AudioMixer::kSoftClipKnee), -AudioMixer::kSoftClipKnee);
  float prev = 0;
  // Runs far past full scale, as many loud voices can add up to such sums.
  for (float x = 0; x < 20; x += 0.01f) {
    float y = AudioMixer::SoftClip(x);
    ASSERT_GE(y, prev) << x;  // never folds back
    ASSERT_LE(y, 1.0f) << x;
    ASSERT_EQ(AudioMixer::SoftClip(-x), -y);
    prev = y;
  }
  // NaN becomes silence here and so cannot pass on to the output.
  EXPECT_EQ(AudioMixer::SoftClip(NAN), 0.0f);

  AudioMixer m;
  AudioClip loud = Constant(0.9f);
  // The sum is 7.2: clipping has to act on the mixed total, since each voice alone is below full
  // scale.
  for (int i = 0; i < 8; ++i) m.Play(loud, {});
  for (float s : Mix(m, 32)) {
    ASSERT_LE(s, 1.0f);
    ASSERT_GT(s, 0.95f);
  }
}

TEST(MixerTest, StopFadesOutOverTheRampInsteadOfCutting) {
  AudioMixer m;
  AudioClip dc = Constant(0.5f);
  VoiceId id = m.Play(dc, {});
  Mix(m, 64);
  m.Stop(id);
  // The id is dead at once, while the sound is still fading out.
  EXPECT_FALSE(m.IsActive(id));
  auto out = Mix(m, 2 * AudioMixer::kRampFrames);
  EXPECT_GT(out[0], 0.45f);
  for (int i = 1; i < 2 * AudioMixer::kRampFrames; ++i) ASSERT_LE(out[2 * size_t(i)], out[2 * size_t(i - 1)]);
  // Exactly zero, not just near it: the fade must be finished after kRampFrames frames.
  EXPECT_EQ(out[2 * size_t(AudioMixer::kRampFrames)], 0.0f);
  // A voice stopped before it was ever heard just goes.
  id = m.Play(dc, {});
  m.Stop(id);
  for (float s : Mix(m, 16)) ASSERT_EQ(s, 0.0f);
}

TEST(MixerTest, PastTheVoiceLimitTheOldestEffectIsTakenAndMusicIsSpared) {
  AudioMixer m;
  AudioClip dc = Constant(0.01f);
  // The oldest voice of all, so going by age alone would take it first.
  VoiceId music = m.Play(dc, {1, 1, true, kMusicChannel});
  std::vector<VoiceId> effects;
  const int n = AudioMixer::kMaxVoices + 8;
  for (int i = 0; i < n; ++i) {
    effects.push_back(m.Play(dc, {}));
    ASSERT_TRUE(effects.back().valid());
  }
  EXPECT_EQ(m.activeVoiceCount(), AudioMixer::kMaxVoices);
  EXPECT_TRUE(m.IsActive(music));
  // Music holds one slot, leaving kMaxVoices - 1 for effects. Of kMaxVoices + 8 effects the first
  // nine are therefore taken.
  const int stolen = n - (AudioMixer::kMaxVoices - 1);
  for (int i = 0; i < n; ++i) EXPECT_EQ(m.IsActive(effects[size_t(i)]), i >= stolen) << i;
  // Stale ids are ignored, not applied to whoever holds the slot now.
  m.SetVoiceVolume(effects[0], 0);
  m.Stop(effects[1]);
  EXPECT_EQ(m.activeVoiceCount(), AudioMixer::kMaxVoices);
  // A stale id that reached the slot's new holder would lower this sum, by muting or stopping one
  // voice.
  for (float s : Mix(m, 64)) ASSERT_NEAR(s, 0.01f * AudioMixer::kMaxVoices, 1e-4);

  // With nothing but music playing, music has to give way too.
  AudioMixer all;
  VoiceId first = all.Play(dc, {1, 1, true, kMusicChannel});
  for (int i = 0; i < AudioMixer::kMaxVoices; ++i) all.Play(dc, {1, 1, true, kMusicChannel});
  EXPECT_FALSE(all.IsActive(first));
  EXPECT_EQ(all.activeVoiceCount(), AudioMixer::kMaxVoices);
}

TEST(MixerTest, AdvanceMovesTimeByPitchAndHoldsPausedVoices) {
  AudioMixer m;
  AudioClip second = Constant(0.1f, 44100);
  VoiceId fast = m.Play(second, {1, 2});
  VoiceId held = m.Play(second, {1, 1});
  m.SetPaused(held, true);
  m.Advance(0.25);
  EXPECT_NEAR(m.Time(fast), 0.5, 1e-9);
  EXPECT_EQ(m.Time(held), 0.0);
  EXPECT_TRUE(m.IsActive(held));
  EXPECT_FALSE(m.IsPlaying(held));
  // 0.51 seconds at pitch 2 make 1.02, past the end of the one-second clip. An ended voice then
  // reports time zero.
  m.Advance(0.26);
  EXPECT_FALSE(m.IsActive(fast));
  EXPECT_EQ(m.Time(fast), 0.0);
}

TEST(MixerTest, BadInputIsClampedOrIgnored) {
  AudioMixer m;
  AudioClip dc = Constant(0.5f), empty;
  EXPECT_FALSE(m.Play(empty, {}).valid());
  // The fields are volume, pitch, loop, channel and start time. Most of these voices have volume
  // 0, so their handling shows in their times and not in the output.
  VoiceId nanVolume = m.Play(dc, {NAN});
  VoiceId nanPitch = m.Play(dc, {0, NAN});
  VoiceId wild = m.Play(dc, {0, 1000, false, 7});  // pitch capped, unknown channel is effects
  VoiceId late = m.Play(dc, {1, 1, false, kEffectsChannel, 99});
  VoiceId negative = m.Play(dc, {0, 1, false, kEffectsChannel, -5});
  // Starting past the end may give either no id or one that is already over; both are accepted.
  EXPECT_FALSE(late.valid() && m.IsActive(late));
  EXPECT_EQ(m.Time(negative), 0.0);
  m.SetMuted(kEffectsChannel, true);
  for (float s : Mix(m, 32)) ASSERT_EQ(s, 0.0f);
  EXPECT_TRUE(m.IsPlaying(nanVolume));
  // A NaN pitch plays at normal speed: 32 output frames move it 32 clip frames.
  EXPECT_NEAR(m.Time(nanPitch), 32 / 44100.0, 1e-9);
  EXPECT_NEAR(m.Time(wild), 32 * AudioMixer::kMaxPitch / 44100.0, 1e-9);
  m.Mix(nullptr, 64);
  m.Mix(nullptr, -1);
  m.Advance(NAN);
  m.Advance(-1);
  m.SetVolume(5, 1);
  m.SetMuted(-1, true);
  EXPECT_FALSE(m.IsMuted(5));
  EXPECT_TRUE(m.IsPlaying(nanVolume));
}

TEST(CommandQueueTest, HoldsItsCapacityInOrderAndRefusesWhenFull) {
  // The requested size is rounded up, and all eight slots can be filled; none is held back to tell
  // full from empty.
  AudioCommandQueue q(5);
  EXPECT_EQ(q.capacity(), 8u);
  AudioCommand c;
  for (int i = 0; i < 8; ++i) {
    c.channel = i;
    ASSERT_TRUE(q.Push(c));
  }
  // A refused push must leave the queued commands alone, which the pops below confirm.
  EXPECT_FALSE(q.Push(c));
  EXPECT_EQ(q.freeSlots(), 0u);
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(q.Pop(c));
    EXPECT_EQ(c.channel, i);
  }
  EXPECT_FALSE(q.Pop(c));
  EXPECT_EQ(q.freeSlots(), 8u);
}

TEST(CommandQueueTest, CarriesEveryCommandInOrderFromOneThreadToAnother) {
  AudioCommandQueue q(64);
  // Thousands of times the queue's size, so the slots are reused over and over. It is also small
  // enough for a float to hold each index exactly, which the value check needs.
  const int n = 200000;
  std::atomic<bool> ok{true};
  std::thread consumer([&] {
    AudioCommand c;
    for (int want = 0; want < n;) {
      if (!q.Pop(c)) continue;
      // A mismatch is noted but the loop goes on: if the consumer quit early, the queue would fill
      // and the producer would spin forever.
      if (c.channel != want || c.value != float(want)) ok = false;
      ++want;
    }
  });
  AudioCommand c;
  for (int i = 0; i < n;) {
    c.channel = i;
    c.value = float(i);
    // The index moves on only after a successful push, so a full queue means another try with the
    // same command.
    if (q.Push(c)) ++i;
  }
  consumer.join();
  EXPECT_TRUE(ok);
}

}  // namespace
}  // namespace vt
