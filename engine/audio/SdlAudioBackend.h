// Sound through an SDL audio device: the device's callback drains the command queue into its own
// AudioMixer and mixes; the game thread only posts. Owned by the AudioService.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioCommandQueue.h"
#include "engine/audio/AudioMixer.h"

namespace vt {

class SdlAudioBackend : public AudioBackend {
 public:
  static constexpr int kRate = 44100;

  SdlAudioBackend();
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  // Opens the default output device as 44.1 kHz float stereo (SDL converts for the hardware) and
  // starts it. False with a reason when there is no device; the game then runs silent.
  bool Open(std::string* error = nullptr, int bufferFrames = 512);
  // Stops the callback; clips may be freed after this returns.
  void Close();
  bool isOpen() const { return device_ != 0; }

  const char* name() const override { return "sdl"; }
  bool Post(const AudioCommand& c) override { return queue_.Push(c); }
  size_t freeSlots() const override { return queue_.freeSlots(); }

  // Frames the callback has written so far.
  uint64_t framesMixed() const { return framesMixed_.load(std::memory_order_relaxed); }

 private:
  static void Callback(void* self, uint8_t* stream, int len);

  AudioCommandQueue queue_;
  AudioMixer mixer_;  // the callback's alone while the device is open
  uint32_t device_ = 0;
  bool startedSubsystem_ = false;
  std::atomic<uint64_t> framesMixed_{0};
};

}  // namespace vt
