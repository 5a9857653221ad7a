/*
 * Builds sound clips from sample vectors or WAV bytes and reads single samples back. LoadWav and
 * FromWav both end in ParseWav, which finds the format and data chunks, checks them, converts the
 * samples and hands them to FromPcm16 or FromFloat. Those two check the shape again, since they
 * can also be called directly, and answer bad arguments with an empty clip instead of an error. A
 * failed parse leaves the caller's clip as it was.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/content/ContentFile.h"

namespace vt {

namespace {

// Half an hour of stereo float; a larger file is not a sound of ours.

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
// Each byte is widened before shifting, so a top byte of 0x80 or more does not run into the sign
// bit of an int. The lowest byte comes first, whatever the machine's own order.
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Always returns false, so a parser can report and leave in one statement; a null `error` just
// drops the message.
bool Fail(std::string* error, const std::string& label, const char* why) {
  if (error) *error = label + ": " + why;
  return false;
}

bool ValidShape(int rate, int channels, size_t samples) {
  // The channel count is tested first, which keeps the remainder at the end from dividing by zero.
  return channels >= 1 && channels <= AudioClip::kMaxChannels && rate >= AudioClip::kMinRate &&
         rate <= AudioClip::kMaxRate && samples % size_t(channels) == 0;
}

}  // namespace

AudioClip AudioClip::FromPcm16(std::string name, int sampleRate, int channels, std::vector<int16_t> samples) {
  AudioClip c;
  c.name_ = std::move(name);
  // The clip returned here keeps its name but has no frames, so Sample gives 0 for any position.
  if (!ValidShape(sampleRate, channels, samples.size())) return c;
  c.rate_ = sampleRate;
  c.channels_ = channels;
  c.format_ = SampleFormat::Pcm16;
  c.frames_ = int64_t(samples.size() / size_t(channels));
  c.pcm16_ = std::move(samples);
  return c;
}

AudioClip AudioClip::FromFloat(std::string name, int sampleRate, int channels, std::vector<float> samples) {
  AudioClip c;
  c.name_ = std::move(name);
  if (!ValidShape(sampleRate, channels, samples.size())) return c;
  // A stray NaN would poison the whole mix bus.
  for (float& s : samples)
    if (!std::isfinite(s)) s = 0;
  c.rate_ = sampleRate;
  c.channels_ = channels;
  c.format_ = SampleFormat::Float32;
  c.frames_ = int64_t(samples.size() / size_t(channels));
  c.f32_ = std::move(samples);
  return c;
}

float AudioClip::Sample(int64_t frame, int channel) const {
  if (frame < 0 || frame >= frames_ || channel < 0 || channel >= channels_) return 0;
  // Channels alternate within a frame: in stereo, frame 10 of channel 1 is at index 21. Dividing
  // by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
  size_t i = size_t(frame) * size_t(channels_) + size_t(channel);
  return format_ == SampleFormat::Pcm16 ? pcm16_[i] * (1.0f / 32768.0f) : f32_[i];
}

namespace {

// `label` names the input in messages: the clip name, or the path when loading a file.
bool ParseWav(std::span<const uint8_t> bytes, std::string name, const std::string& label, AudioClip& out,
              std::string* error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return Fail(error, label, "not a RIFF/WAVE file");

  const uint8_t* fmt = nullptr;
  uint32_t fmtSize = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  // Walks the chunks, each an eight-byte head and a body, skipping unknown ones. The first data
  // chunk is kept, and the format may come before or after it.
  while (pos + 8 <= bytes.size()) {
    const uint8_t* head = bytes.data() + pos;
    size_t size = U32(head + 4);
    size_t body = pos + 8;
    size_t avail = bytes.size() - body;
    if (std::memcmp(head, "fmt ", 4) == 0) {
      if (size > avail) return Fail(error, label, "truncated fmt chunk");
      fmt = head + 8;
      fmtSize = uint32_t(size);
    } else if (std::memcmp(head, "data", 4) == 0 && !data) {
      data = head + 8;
      // A data chunk that claims too much is cut to what is there, while a format chunk cut short
      // is an error.
      dataSize = std::min(size, avail);
    }
    if (size > avail) break;
    // A 5-byte chunk whose head is at 12 has its body at 20, so the next head is at 26, not 25.
    // The size was checked against the remaining bytes just above, so this sum cannot wrap.
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!fmt) return Fail(error, label, "no fmt chunk");
  if (!data) return Fail(error, label, "no data chunk");
  if (fmtSize < 16) return Fail(error, label, "fmt chunk too short");

  uint16_t format = U16(fmt);
  int channels = U16(fmt + 2);
  uint32_t rate = U32(fmt + 4);
  int blockAlign = U16(fmt + 12);
  int bits = U16(fmt + 14);
  if (format == kFormatExtensible) {
    if (fmtSize < 40) return Fail(error, label, "extensible fmt chunk too short");
    format = U16(fmt + 24);  // first two bytes of the sub-format GUID
  }
  if (format != kFormatPcm && format != kFormatFloat)
    return Fail(error, label, "compressed WAV data is not supported");
  if (channels < 1 || channels > AudioClip::kMaxChannels)
    return Fail(error, label, "only mono and stereo are supported");
  // Compared as unsigned, before the cast to int further down, so a huge rate cannot turn negative
  // and slip through.
  if (rate < uint32_t(AudioClip::kMinRate) || rate > uint32_t(AudioClip::kMaxRate))
    return Fail(error, label, "sample rate out of range");
  bool pcmBits = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24);
  bool floatBits = format == kFormatFloat && bits == 32;
  if (!pcmBits && !floatBits) return Fail(error, label, "unsupported sample size");
  int bytesPerSample = bits / 8;
  // Equality also means blockAlign is at least 1, which the division below relies on. 24-bit
  // stereo needs 6.
  if (blockAlign != bytesPerSample * channels)
    return Fail(error, label, "block size does not match the format");

  // Whole division drops a partial last frame: 1003 bytes of 16-bit stereo give 250 frames and 500
  // samples. An empty data chunk gives an empty clip and still succeeds.
  size_t frames = dataSize / size_t(blockAlign);
  size_t count = frames * size_t(channels);
  const uint8_t* p = data;
  if (format == kFormatPcm && bits == 16) {
    std::vector<int16_t> s(count);
    for (size_t i = 0; i < count; ++i) s[i] = int16_t(U16(p + 2 * i));
    out = AudioClip::FromPcm16(std::move(name), int(rate), channels, std::move(s));
    return true;
  }
  std::vector<float> s(count);
  for (size_t i = 0; i < count; ++i) {
    if (floatBits) {
      uint32_t u = U32(p + 4 * i);
      // Copies the bit pattern unchanged; FromFloat then replaces any value that is not finite
      // with 0.
      std::memcpy(&s[i], &u, 4);
    } else if (bits == 8) {
      // 8-bit samples are unsigned with silence at 128, so 0 becomes -1 and 255 becomes about
      // 0.992.
      s[i] = (int(p[i]) - 128) * (1.0f / 128.0f);
    } else {
      const uint8_t* q = p + 3 * i;
      // The three bytes fill the top of the word and the signed shift brings them down with the
      // sign: FF FF FF becomes -1, not 16777215.
      int32_t v = int32_t(uint32_t(q[0]) << 8 | uint32_t(q[1]) << 16 | uint32_t(q[2]) << 24) >> 8;
      s[i] = float(v) * (1.0f / 8388608.0f);
    }
  }
  out = AudioClip::FromFloat(std::move(name), int(rate), channels, std::move(s));
  return true;
}

}  // namespace

bool AudioClip::FromWav(std::span<const uint8_t> bytes, std::string name, AudioClip& out,
                        std::string* error) {
  // A separate copy, because `name` is moved away in the same call that still needs the label.
  std::string label = name;
  return ParseWav(bytes, std::move(name), label, out, error);
}

bool AudioClip::LoadWav(const std::string& path, AudioClip& out, std::string* error) {
  std::string bytes, why;
  if (!ContentFile::Read(path, bytes, &why, ContentFile::kMaxSoundBytes)) {
    if (error) *error = path + ": " + why;
    return false;
  }
  // The view borrows from `bytes`, which is enough because ParseWav copies the samples out before
  // this returns.
  std::span<const uint8_t> view(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  // For "sfx/jump.wav" the clip is named "jump", while error messages show the whole path.
  return ParseWav(view, std::filesystem::path(path).stem().string(), path, out, error);
}

}  // namespace vt
