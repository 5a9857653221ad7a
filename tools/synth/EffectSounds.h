// The recipes of the game's short sound effects, each a mono 44.1 kHz SampleBuffer made from
// oscillators, envelopes, filters and seeded noise. Stateless; called by the SoundCatalog.
#pragma once

#include "tools/synth/SampleBuffer.h"

namespace vt::synth {

class EffectSounds {
 public:
  static SampleBuffer Button();
  static SampleBuffer Swipe();
  static SampleBuffer Jump();
  static SampleBuffer Roll();
  static SampleBuffer Landing();
  static SampleBuffer Coin();
  static SampleBuffer Key();
  static SampleBuffer PowerUp();
  static SampleBuffer Crash();
  static SampleBuffer Stumble();
  static SampleBuffer Whoosh();
  static SampleBuffer Splash();
};

}  // namespace vt::synth
