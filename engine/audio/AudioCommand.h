// One change to the sound, posted by the game thread and applied by the audio thread's mixer.
// Plain data, copied through the AudioCommandQueue; owned by whoever holds it.
#pragma once

#include "engine/audio/AudioMixer.h"

namespace vt {

struct AudioCommand {
  enum class Type : uint8_t {
    Start,  // voice, clip, params
    Stop,   // voice
    StopAll,
    SetPaused,      // voice, flag
    SetVolume,      // voice, value
    SetPitch,       // voice, value
    SetLoop,        // voice, flag
    SetTime,        // voice, time
    ChannelVolume,  // channel, value
    ChannelMute,    // channel, flag
  };
  Type type = Type::Stop;
  bool flag = false;
  int channel = 0;
  float value = 0;
  double time = 0;
  VoiceId voice;
  const AudioClip* clip = nullptr;
  VoiceParams params;
};

}  // namespace vt
