// Where the sound goes: the game side posts every change as an AudioCommand and never waits.
// Owned by the AudioService that posts to it.
#pragma once

#include <cstddef>

#include "engine/audio/AudioCommand.h"

namespace vt {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // False when the command could not be queued; it is dropped.
  virtual bool Post(const AudioCommand& c) = 0;
  // How many more commands fit before Post starts dropping.
  virtual size_t freeSlots() const = 0;
};

}  // namespace vt
