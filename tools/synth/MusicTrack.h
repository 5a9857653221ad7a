// The game's music: a 16-bar electronic loop at 125 bpm over Am-F-C-G whose tails wrap round to the start,
// so the loop joins without a seam. Stateless; called by the SoundCatalog.
#pragma once

#include "tools/synth/SampleBuffer.h"

namespace vt::synth {

class MusicTrack {
 public:
  static constexpr double kBpm = 125;
  static constexpr int kBars = 16;
  static constexpr double kBeat = 60.0 / kBpm;
  static constexpr double kBar = 4 * kBeat;
  static constexpr double kLength = kBars * kBar;  // 30.72 s

  // Stereo, 44.1 kHz.
  static SampleBuffer Render();
};

}  // namespace vt::synth
