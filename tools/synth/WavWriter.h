// Writes a SampleBuffer as a 16-bit PCM WAV file, rounding to the nearest step and clamping at
// full scale. Stateless; used by the synthesiser's main.
#pragma once

#include <string>

#include "tools/synth/SampleBuffer.h"

namespace vt::synth {

class WavWriter {
 public:
  // False with a reason when the file cannot be written.
  static bool Write(const std::string& path, const SampleBuffer& buffer, std::string* error = nullptr);
};

}  // namespace vt::synth
