// The backend of headless runs and tests: takes every command and makes no sound. The game's
// timeline (isPlaying, clip times) still runs in the AudioService. Owned by the AudioService.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/audio/AudioBackend.h"

namespace vt {

class NullAudioBackend : public AudioBackend {
 public:
  const char* name() const override { return "null"; }
  bool Post(const AudioCommand& c) override;
  size_t freeSlots() const override { return std::numeric_limits<size_t>::max(); }

  // What came in, so tests can see the game side talks to its backend.
  uint64_t posted() const { return posted_; }
  const AudioCommand& last() const { return last_; }

 private:
  uint64_t posted_ = 0;
  AudioCommand last_;
};

}  // namespace vt
