/*
 * Counts each command, keeps a copy of the latest and accepts them all, so the service never has
 * to resync.
 */
#include "engine/audio/NullAudioBackend.h"

namespace vt {

bool NullAudioBackend::Post(const AudioCommand& c) {
  ++posted_;
  last_ = c;
  return true;
}

}  // namespace vt
