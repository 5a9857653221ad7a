// The SDL backend end to end: SDL's file-writing audio driver stands in for a sound card, so the
// test reads back exactly what the device callback mixed from the commands the game side posted.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <thread>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/audio/SdlAudioBackend.h"

namespace vt {
namespace {

// Polls until the callback has mixed `frames` frames; false if the device never gets there.
bool WaitForFrames(const SdlAudioBackend& b, uint64_t frames) {
  for (int i = 0; i < 2000 && b.framesMixed() < frames; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return b.framesMixed() >= frames;
}

TEST(SdlBackendTest, TheCallbackPlaysWhatTheGamePostsAndFallsSilentAfterStop) {
  namespace fs = std::filesystem;
  fs::path out = fs::temp_directory_path() / ("vt_sdl_audio_" + std::to_string(::getpid()) + ".raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);

  std::vector<float> sine(44100);
  for (size_t i = 0; i < sine.size(); ++i)
    sine[i] = 0.5f * float(std::sin(2 * std::numbers::pi * 441 * double(i) / 44100));
  AudioClip clip = AudioClip::FromFloat("sine", 44100, 1, std::move(sine));

  auto backend = std::make_unique<SdlAudioBackend>();
  SdlAudioBackend* sdl = backend.get();
  std::string error;
  ASSERT_TRUE(sdl->Open(&error)) << error;
  {
    AudioService audio(std::move(backend));
    VoiceId id = audio.Play(clip, {1, 1, true});
    ASSERT_TRUE(WaitForFrames(*sdl, 44100 / 2));
    audio.Stop(id);
    ASSERT_TRUE(WaitForFrames(*sdl, sdl->framesMixed() + 8192));
    sdl->Close();
  }
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");

  std::ifstream in(out, std::ios::binary);
  std::vector<float> data((fs::file_size(out)) / sizeof(float));
  in.read(reinterpret_cast<char*>(data.data()), std::streamsize(data.size() * sizeof(float)));
  fs::remove(out);
  size_t frames = data.size() / 2;
  ASSERT_GT(frames, 44100u / 2);

  // Where the sine sounds: both sides equal, its level, and its pitch from the zero crossings.
  size_t first = 0, last = 0, crossings = 0;
  float peak = 0;
  for (size_t f = 0; f < frames; ++f) {
    float l = data[2 * f], r = data[2 * f + 1];
    ASSERT_EQ(l, r) << f;
    if (std::fabs(l) > 0.01f) {
      if (!first) first = f;
      last = f;
    }
    peak = std::max(peak, std::fabs(l));
    if (f && first && (data[2 * f - 2] < 0) != (l < 0)) ++crossings;
  }
  EXPECT_NEAR(peak, 0.5f, 0.01f);
  double seconds = double(last - first) / 44100;
  ASSERT_GT(seconds, 0.4);
  EXPECT_NEAR(crossings / (2 * seconds), 441, 5);
  // After the stop the device gets silence.
  EXPECT_GT(frames - last, 4096u);
}

}  // namespace
}  // namespace vt
