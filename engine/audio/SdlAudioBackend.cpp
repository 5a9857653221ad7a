#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>

namespace vt {

SdlAudioBackend::SdlAudioBackend() : mixer_(kRate) {}

SdlAudioBackend::~SdlAudioBackend() { Close(); }

bool SdlAudioBackend::Open(std::string* error, int bufferFrames) {
  if (device_) return true;
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      if (error) *error = std::string("audio: ") + SDL_GetError();
      return false;
    }
    startedSubsystem_ = true;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = Uint16(bufferFrames >= 64 && bufferFrames <= 8192 ? bufferFrames : 512);
  want.callback = &SdlAudioBackend::Callback;
  want.userdata = this;
  // No allowed changes: SDL converts to the hardware's format, so the mixer always sees this one.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    if (error) *error = std::string("audio: ") + SDL_GetError();
    if (startedSubsystem_) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      startedSubsystem_ = false;
    }
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioBackend::Close() {
  if (device_) {
    SDL_CloseAudioDevice(device_);  // waits for a running callback
    device_ = 0;
  }
  // Nothing may keep pointing at clips that are about to be freed.
  AudioCommand c;
  while (queue_.Pop(c)) {
  }
  mixer_.StopAll();
  mixer_.Advance(0);
  if (startedSubsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    startedSubsystem_ = false;
  }
}

void SdlAudioBackend::Callback(void* self, uint8_t* stream, int len) {
  auto* b = static_cast<SdlAudioBackend*>(self);
  AudioCommand c;
  while (b->queue_.Pop(c)) b->mixer_.Apply(c);
  int frames = len / int(2 * sizeof(float));
  b->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
  b->framesMixed_.fetch_add(uint64_t(frames), std::memory_order_relaxed);
}

}  // namespace vt
