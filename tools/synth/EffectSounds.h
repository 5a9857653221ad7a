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
  // A play button: two bright notes a fifth apart.
  static SampleBuffer TapPlay();
  // A task or purchase done: a quick major arpeggio that rings out.
  static SampleBuffer Fanfare();
  // The screen cracking: a sharp crack and glassy shards.
  static SampleBuffer Glass();
  // The chaser's shout: a two-tone whistle blast.
  static SampleBuffer Whistle();
  // The boat's motor: a seamless loop of a low throbbing hum.
  static SampleBuffer Engine();
};

}  // namespace vt::synth
