/*
 * Plays the game's sound cues into a silent mixer and reads back the voices they produce: clip,
 * pitch, volume, loop and channel. One-shot cues show up as voices at once, while looped music
 * goes through an AudioSource on a holder object and is read after a world step, if only one of
 * zero length. The world's clock drives the coin pitch and the lifetime of pop-up effects, so
 * tests move it to exact times before each cue.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/DestroyParticle.h"
#include "game/core/GameClips.h"
#include "game/core/GameSession.h"

namespace vt {
namespace {

// A World with a silent sound service, a library holding every file the clip table names (each a
// second long, so sources stay busy) and the game's session.
class GameAudioTest : public ::testing::Test {
 protected:
  GameAudioTest() {
    // Several roles may name the same file, so each is looked up first and added once. 8000
    // samples at 8000 a second make the one second.
    for (const GameClips::Role& r : GameClips::Roles())
      if (!sounds.Find(r.file))
        sounds.Add(AudioClip::FromFloat(std::string(r.file), 8000, 1, std::vector<float>(8000, 0.5f)));
    // The library and the random source are registered before the session is attached, so they are
    // already in place when it joins the world.
    world.services().Set<SoundLibrary>(&sounds);
    world.services().Set<Random>(&random);
    session.AttachTo(world);
  }

  // Steps whole frames of 0.05 s until the game clock reaches t.
  void RunTo(double t) {
    while (world.clock().time + 1e-6 < t) world.Step(0.05f);
  }
  // The playing voices, by channel.
  std::vector<VoiceInfo> Voices(int channel) const {
    // The voices come in the order of the mixer's slots, which need not be the order they were
    // started in.
    std::vector<VoiceInfo> out;
    VoiceInfo v;
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i)
      if (audio.timeline().Inspect(i, v) && v.params.channel == channel) out.push_back(v);
    return out;
  }

  // Declaration order matters here: members are destroyed in reverse, so the audio service goes
  // first, then the world, and the library, random source and session they use outlive both.
  SoundLibrary sounds;
  Random random{1};
  GameSession session;
  Modules& m = session.modules;
  GameAudio& cues = session.audio;
  World world;
  AudioService audio{world};
};

TEST_F(GameAudioTest, EveryRoleHasAClipAndVoicesHaveOneForEachLanguage) {
  for (const GameClips::Role& r : GameClips::Roles()) {
    SCOPED_TRACE(std::string(r.name));
    // A role points at a single clip, at a list of clips, or both, through pointers to members of
    // the clip table; a null pointer means that the role has none of that sort.
    if (r.clip) {
      EXPECT_NE(cues.clips.*r.clip, nullptr);
    }
    if (r.list) {
      const auto& list = cues.clips.*r.list;
      ASSERT_EQ(int(list.size()), r.listSize);
      for (const AudioClip* c : list) EXPECT_NE(c, nullptr);
    }
  }
  // Index 10 is the last language; one past it or a negative index gives null instead of reading
  // outside the list.
  EXPECT_EQ(GameClips::InLanguage(cues.clips.audioPoStart, 10), cues.clips.audioPoStart[10]);
  EXPECT_EQ(GameClips::InLanguage(cues.clips.audioPoStart, 11), nullptr);
  EXPECT_EQ(GameClips::InLanguage(cues.clips.audioPoStart, -1), nullptr);
}

TEST_F(GameAudioTest, CoinPitchClimbsTheLadderAndStartsAgainAfterAPause) {
  // Game time of each coin and the pitch it plays at; nullopt: silent (under 0.1 s after the last).
  struct Coin {
    double time;
    std::optional<float> pitch;
  };
  // Each coin adds 0.04 up to a ceiling: 0.75 and five steps make 0.95, and the coin at 2.2 stays
  // there. A gap of 0.2 s keeps the ladder, one of 0.6 s starts it again. The silent coin at 3.05
  // does not climb, so 3.15 plays at 0.79, one step above 0.75.
  const Coin kCoins[] = {
      {1.0, 0.75f},         {1.2, 0.79f},  {1.4, 0.83f},  {1.6, 0.87f}, {1.8, 0.91f},
      {2.0, 0.95f},         {2.2, 0.95f},  {2.25, {}},    {2.4, 0.95f}, {3.0, 0.75f},
      {3.05, std::nullopt}, {3.15, 0.79f}, {3.75, 0.75f},
  };
  for (const Coin& c : kCoins) {
    RunTo(c.time);
    SCOPED_TRACE(c.time);
    // Clips last a second and coins come faster than that, so earlier voices would still be
    // playing and spoil the count of one.
    audio.StopAll();
    world.Step(0);  // clears the last coin's voice without moving the clock
    cues.PlayAudioClipFree(cues.clips.audioEatCoin, true);
    std::vector<VoiceInfo> now = Voices(kEffectsChannel);
    if (!c.pitch) {
      EXPECT_TRUE(now.empty());
      continue;
    }
    ASSERT_EQ(now.size(), 1u);
    EXPECT_NEAR(now[0].params.pitch, *c.pitch, 1e-4);
  }
}

TEST_F(GameAudioTest, TheRunResetStartsTheLadderAgain) {
  RunTo(1.0);
  cues.PlayAudioClipFree(cues.clips.audioEatCoin, true);
  RunTo(1.2);
  cues.PlayAudioClipFree(cues.clips.audioEatCoin, true);
  EXPECT_NEAR(m.pitchCoin, 0.79f, 1e-4);
  // The next coin comes only 0.2 s after the last, too soon for a pause to restart the ladder:
  // without the reset it would play at 0.83.
  m.ResetRun();
  RunTo(1.4);
  cues.PlayAudioClipFree(cues.clips.audioEatCoin, true);
  EXPECT_NEAR(m.pitchCoin, 0.75f, 1e-4);
}

TEST_F(GameAudioTest, OnOffSettingsSilenceTheirOwnChannelOnly) {
  struct Case {
    int volumeAction, volumeBackground;
  };
  for (Case c : {Case{1, 1}, Case{0, 1}, Case{1, 0}, Case{0, 0}}) {
    SCOPED_TRACE(testing::Message() << "effects " << c.volumeAction << " music " << c.volumeBackground);
    audio.StopAll();
    RunTo(world.clock().time + 1);  // well past the last coin
    m.volumeAction = c.volumeAction;
    m.volumeBackground = c.volumeBackground;
    GameObject* camera = world.CreateObject("MainCamera");
    GameObject* game = world.CreateObject("containMainGame");
    cues.PlayAudioClipFree(cues.clips.audioButton);
    cues.PlayAudioClipFree(cues.clips.audioEatCoin, true);
    // Counted before the loops are started, because the boat's loop plays on the effects channel
    // too.
    const size_t oneShots = Voices(kEffectsChannel).size();
    cues.PlayAudioClipLoop(cues.clips.audioBackgrond, camera, true, true);
    cues.PlayAudioClipLoop(cues.clips.audioBoatRun, game, false, false);
    world.Step(0);

    // The two switches work differently: with effects off a one-shot gets no voice at all, while
    // music that is off still has its looping voice, at volume 0.
    EXPECT_EQ(oneShots, c.volumeAction ? 2u : 0u);
    std::vector<VoiceInfo> music = Voices(kMusicChannel);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].params.volume, float(c.volumeBackground));
    EXPECT_TRUE(music[0].params.loop);
    // The engine loop is an effect: it follows the game-sounds switch.
    EXPECT_EQ(game->GetComponent<AudioSource>()->volume, float(c.volumeAction));
    EXPECT_EQ(game->GetComponent<AudioSource>()->channel, kEffectsChannel);
    // The next case makes holders with the same names, so these go, along with the sources they
    // were given.
    world.Destroy(camera);
    world.Destroy(game);
  }
}

TEST_F(GameAudioTest, LoopsReuseTheirHolderSourceAndStopOnRequest) {
  GameObject* camera = world.CreateObject("MainCamera");
  cues.PlayAudioClipLoop(cues.clips.audioBGMenu, camera, true, true);
  cues.PlayAudioClipLoop(cues.clips.audioRoadBonus, camera, true, true);
  world.Step(0);
  // Each new music replaces the last, on the one source the holder was given.
  size_t sources = 0;
  // GetComponent gives back just one source, so a second one could only be noticed by going
  // through all the components.
  for (const auto& c : camera->components()) sources += dynamic_cast<const AudioSource*>(c.get()) != nullptr;
  EXPECT_EQ(sources, 1u);
  ASSERT_EQ(Voices(kMusicChannel).size(), 1u);
  EXPECT_TRUE(camera->GetComponent<AudioSource>()->playOnAwake);
  cues.StopAudioClipLoop(camera);
  world.Step(0);
  EXPECT_TRUE(Voices(kMusicChannel).empty());
  // Missing clip or holder: nothing, and no crash.
  cues.PlayAudioClipLoop(nullptr, camera, true, true);
  cues.PlayAudioClipLoop(cues.clips.audioBGMenu, nullptr, true, true);
  cues.StopAudioClipLoop(nullptr);
  world.Step(0);
  EXPECT_TRUE(Voices(kMusicChannel).empty());
}

TEST_F(GameAudioTest, BusyEffectSourcesCutOffTheFirst) {
  for (int i = 0; i < GameAudio::kEffectSources; ++i) cues.PlayAudioClipFree(cues.clips.audioButton);
  // This has to be a copy: it keeps the old voices for comparison after the next cue has replaced
  // one.
  const auto full = cues.effectVoices();
  cues.PlayAudioClipFree(cues.clips.audioSwipeMove);
  const auto& after = cues.effectVoices();
  // With every source busy the new sound takes the first slot, where the oldest one was playing;
  // the others keep theirs and the total does not grow.
  EXPECT_NE(after[0], full[0]);
  EXPECT_FALSE(audio.IsActive(full[0]));
  for (size_t i = 1; i < after.size(); ++i) EXPECT_EQ(after[i], full[i]) << i;
  EXPECT_EQ(int(Voices(kEffectsChannel).size()), GameAudio::kEffectSources);
}

TEST_F(GameAudioTest, PopUpEffectSoundsOnceAndGoesAfterItsLifetime) {
  GameObject* pop = world.CreateObject("CoinPop");
  auto* effect = pop->AddComponent<DestroyParticle>();
  effect->listSound = {AssetRef{"coin"}, AssetRef{"key"}};
  effect->timeMore = 0.5f;
  world.Step(0.05f);
  // Two sounds are listed but one voice is expected: the effect picks one of them and does not
  // play both.
  std::vector<VoiceInfo> v = Voices(kEffectsChannel);
  ASSERT_EQ(v.size(), 1u);
  // Drawn from the list; the coin clip counts as the coin sound and starts the ladder.
  EXPECT_TRUE(v[0].clip == sounds.Find("coin") || v[0].clip == sounds.Find("key"));
  if (v[0].clip == sounds.Find("coin")) {
    EXPECT_NEAR(v[0].params.pitch, 0.75f, 1e-4);
  }
  // The lifetime is 0.5 s and the object was made at time 0. It is still there at 0.5 and gone by
  // 0.65, which leaves a few 0.05 s frames of room for the removal.
  RunTo(0.5);
  EXPECT_NE(world.Find("CoinPop"), nullptr);
  RunTo(0.65);
  EXPECT_EQ(world.Find("CoinPop"), nullptr);
}

}  // namespace
}  // namespace vt
