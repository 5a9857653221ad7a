/*
 * The whole file is built in memory, a 44-byte header and then the samples in the buffer's
 * interleaved order, and goes to disk in one write. The Put helpers append low byte first, as WAV
 * requires, whatever the machine's byte order.
 */
#include "tools/synth/WavWriter.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace vt::synth {

namespace {
void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }
}  // namespace

bool WavWriter::Write(const std::string& path, const SampleBuffer& buffer, std::string* error) {
  const uint32_t channels = uint32_t(buffer.channels());
  const uint32_t rate = uint32_t(buffer.rate());
  const uint32_t dataBytes = uint32_t(buffer.data().size() * 2);
  std::vector<uint8_t> b;
  b.reserve(44 + dataBytes);
  PutTag(b, "RIFF");
  // The RIFF size leaves out its own 8-byte tag and size: 44 - 8 = 36.
  Put32(b, 36 + dataBytes);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, channels);
  Put32(b, rate);
  Put32(b, rate * channels * 2);
  Put16(b, channels * 2);
  Put16(b, 16);
  PutTag(b, "data");
  Put32(b, dataBytes);
  for (float s : buffer.data()) {
    // NaN and infinity become silence, since lround has no defined result for them. 1.0 gives
    // 32767 and -1.0 gives -32767.
    long v = std::isfinite(s) ? std::lround(double(s) * 32767.0) : 0;
    if (v > 32767) v = 32767;
    if (v < -32768) v = -32768;
    Put16(b, uint32_t(uint16_t(int16_t(v))));
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()))) {
    if (error) *error = path + ": cannot write";
    return false;
  }
  return true;
}

}  // namespace vt::synth
