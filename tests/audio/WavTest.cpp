// Reading WAV files into clips: the sample formats we accept, the quirks real files have, and a
// clear refusal for everything else.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace vt {
namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low 16 bits of v, low byte first, on a machine of either byte order. Higher bits are
// dropped, so 0x12345 adds the bytes 45 23.
void Put16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// A claimedSize lets the size field differ from what really follows. UINT32_MAX stands for "use
// the true size", so that one value cannot itself be claimed.
void Chunk(Bytes& b, const char* id, const Bytes& body, uint32_t claimedSize = UINT32_MAX) {
  b.insert(b.end(), id, id + 4);
  Put32(b, claimedSize == UINT32_MAX ? uint32_t(body.size()) : claimedSize);
  b.insert(b.end(), body.begin(), body.end());
  // The pad byte stays out of the size field: a body of 3 bytes states 3 but takes 4, and a reader
  // that ignores this finds the next chunk id one byte off.
  if (body.size() & 1) b.push_back(0);
}
Bytes Fmt(uint16_t format, int channels, uint32_t rate, int bits, int blockAlign = -1) {
  Bytes f;
  // Stereo 16-bit gives 2 * 16 / 8 = 4 bytes a frame. Sizes that are not whole bytes round down
  // (mono 4-bit gives 0), so those cases pass their own block size.
  if (blockAlign < 0) blockAlign = channels * bits / 8;
  Put16(f, format);
  Put16(f, uint16_t(channels));
  Put32(f, rate);
  Put32(f, rate * uint32_t(blockAlign));
  Put16(f, uint16_t(blockAlign));
  Put16(f, uint16_t(bits));
  return f;
}
Bytes Riff(const std::vector<std::pair<const char*, Bytes>>& chunks, uint32_t dataClaim = UINT32_MAX) {
  Bytes b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  // The claim reaches the data chunk alone; the others state their true size.
  for (auto& [id, body] : chunks) Chunk(b, id, body, std::strcmp(id, "data") == 0 ? dataClaim : UINT32_MAX);
  // The outer size leaves out the first 8 bytes, the id and the size field itself, and is known
  // only once the chunks are in. It stays true even when the data chunk's own size is a false
  // claim.
  uint32_t size = uint32_t(b.size() - 8);
  std::memcpy(&b[4], &size, 4);
  return b;
}
Bytes Pcm16(std::initializer_list<int16_t> s) {
  Bytes d;
  for (int16_t v : s) Put16(d, uint16_t(v));
  return d;
}

// One file with the clip expected from it. The format is the clip's, not the file's: 8-bit and
// 24-bit files come out as Float32.
struct GoodCase {
  const char* what;
  Bytes file;
  SampleFormat format;
  int channels;
  std::vector<float> samples;  // interleaved
};

TEST(WavTest, ReadsEveryAcceptedLayout) {
  Bytes f32;
  for (float v : {0.25f, -0.5f}) {
    uint32_t u;
    // Copies the bits of the float. Converting the value instead would turn 0.25 into the integer
    // 0.
    std::memcpy(&u, &v, 4);
    Put32(f32, u);
  }
  Bytes ext = Fmt(0xFFFE, 1, 22050, 16);
  // The extension states its own length: 2 bytes of valid bits, 4 of channel mask and 16 of GUID
  // make 22. The GUID's leading 1 is what marks the samples as PCM, since the format field holds
  // just 0xFFFE.
  Put16(ext, 22);
  Put16(ext, 16);
  Put32(ext, 0x4);
  Bytes guid = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
  ext.insert(ext.end(), guid.begin(), guid.end());

  // One step of a 16-bit sample. Dividing by 32768 makes -32768 exactly -1 and leaves 32767 just
  // below 1.
  const float k16 = 1.0f / 32768;
  // Bytes centre on 128, so 192 gives 64 / 128 = 0.5. The 24-bit bytes 0, 0, 0x40 are 0x400000 out
  // of 0x800000, again 0.5. In the last case three samples are 6 bytes, and with 4 bytes a frame
  // one frame survives and the third sample is dropped.
  std::vector<GoodCase> cases = {
      {"16-bit mono",
       Riff({{"fmt ", Fmt(1, 1, 44100, 16)}, {"data", Pcm16({0, 16384, -32768, 32767})}}),
       SampleFormat::Pcm16,
       1,
       {0, 0.5f, -1, 32767 * k16}},
      {"16-bit stereo keeps left and right",
       Riff({{"fmt ", Fmt(1, 2, 44100, 16)}, {"data", Pcm16({100, -200, 300, -400})}}),
       SampleFormat::Pcm16,
       2,
       {100 * k16, -200 * k16, 300 * k16, -400 * k16}},
      {"8-bit is unsigned",
       Riff({{"fmt ", Fmt(1, 1, 8000, 8)}, {"data", Bytes{128, 192, 0}}}),
       SampleFormat::Float32,
       1,
       {0, 0.5f, -1}},
      {"24-bit",
       Riff({{"fmt ", Fmt(1, 1, 48000, 24)}, {"data", Bytes{0, 0, 0x40, 0, 0, 0x80}}}),
       SampleFormat::Float32,
       1,
       {0.5f, -1}},
      {"32-bit float",
       Riff({{"fmt ", Fmt(3, 1, 44100, 32)}, {"data", f32}}),
       SampleFormat::Float32,
       1,
       {0.25f, -0.5f}},
      {"extensible PCM", Riff({{"fmt ", ext}, {"data", Pcm16({8192})}}), SampleFormat::Pcm16, 1, {0.25f}},
      {"odd-sized chunk before the data is padded",
       Riff({{"fmt ", Fmt(1, 1, 44100, 16)}, {"LIST", Bytes{'a', 'b', 'c'}}, {"data", Pcm16({-16384})}}),
       SampleFormat::Pcm16,
       1,
       {-0.5f}},
      {"data claiming more than the file holds is cut to whole frames",
       Riff({{"fmt ", Fmt(1, 2, 44100, 16)}, {"data", Pcm16({1, 2, 3})}}, 4000),
       SampleFormat::Pcm16,
       2,
       {1 * k16, 2 * k16}},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.what);
    AudioClip clip;
    std::string error;
    ASSERT_TRUE(AudioClip::FromWav(c.file, "t", clip, &error)) << error;
    EXPECT_EQ(clip.format(), c.format);
    ASSERT_EQ(clip.channels(), c.channels);
    // Checked before the samples, because reading past the end gives 0 and a short clip would
    // otherwise show up as wrong values.
    ASSERT_EQ(clip.frames(), int64_t(c.samples.size()) / c.channels);
    // The samples are interleaved: in stereo, index 3 is frame 1, channel 1.
    for (size_t i = 0; i < c.samples.size(); ++i)
      EXPECT_FLOAT_EQ(clip.Sample(int64_t(i) / c.channels, int(i) % c.channels), c.samples[i]) << i;
  }
}

TEST(WavTest, RefusesWhatItCannotPlayWithAReason) {
  Bytes shortFmt = Riff({{"data", Pcm16({1})}});
  // Added by hand after Riff has set the outer size, so these 12 bytes lie beyond it. The expected
  // reason is "truncated fmt" and not "no fmt chunk", so the reader has to look past that size.
  shortFmt.insert(shortFmt.end(), {'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0});  // 4 of 16 bytes
  // The reason is a fragment that the message must contain. The compressed and 12-bit cases give a
  // block size that is not derived, and "block size lies" states 2 bytes where stereo 16-bit needs
  // 4.
  struct Case {
    const char* what;
    Bytes file;
    const char* reason;
  } cases[] = {
      {"empty", Bytes{}, "not a RIFF/WAVE"},
      {"big-endian RIFX",
       [] {
         Bytes b = Riff({{"fmt ", Fmt(1, 1, 44100, 16)}, {"data", Pcm16({1})}});
         // The rest of the file stays little-endian and valid, so the id alone has to cause the
         // refusal.
         b[3] = 'X';
         return b;
       }(),
       "not a RIFF/WAVE"},
      {"no fmt", Riff({{"data", Pcm16({1})}}), "no fmt chunk"},
      {"no data", Riff({{"fmt ", Fmt(1, 1, 44100, 16)}}), "no data chunk"},
      {"truncated fmt", shortFmt, "truncated fmt"},
      {"compressed", Riff({{"fmt ", Fmt(2, 1, 44100, 4, 1)}, {"data", Bytes{1, 2}}}), "compressed"},
      {"six channels", Riff({{"fmt ", Fmt(1, 6, 44100, 16)}, {"data", Bytes(12)}}), "mono and stereo"},
      {"12-bit", Riff({{"fmt ", Fmt(1, 1, 44100, 12, 2)}, {"data", Bytes(2)}}), "unsupported sample size"},
      {"zero rate", Riff({{"fmt ", Fmt(1, 1, 0, 16)}, {"data", Bytes(2)}}), "sample rate"},
      {"block size lies", Riff({{"fmt ", Fmt(1, 2, 44100, 16, 2)}, {"data", Bytes(4)}}), "block size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioClip clip;
    std::string error;
    EXPECT_FALSE(AudioClip::FromWav(c.file, "bad", clip, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // rfind from position 0 matches at the start or nowhere, so this checks that the message
    // begins with the clip name.
    EXPECT_EQ(error.rfind("bad: ", 0), 0u) << error;
  }
}

TEST(WavTest, LoadingAFileNamesTheClipAfterItAndReportsThePathOnFailure) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "vt_wav_test";
  fs::create_directories(dir);
  Bytes good = Riff({{"fmt ", Fmt(1, 1, 44100, 16)}, {"data", Pcm16({1, 2, 3})}});
  // The unnamed stream is closed at the end of the statement, so the file is complete on disk
  // before it is loaded.
  std::ofstream(dir / "Eat Coin.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(good.data()), std::streamsize(good.size()));
  std::ofstream(dir / "broken.wav") << "not a sound";

  AudioClip clip;
  std::string error;
  ASSERT_TRUE(AudioClip::LoadWav((dir / "Eat Coin.wav").string(), clip, &error)) << error;
  EXPECT_EQ(clip.name(), "Eat Coin");
  EXPECT_EQ(clip.frames(), 3);
  // One file has unusable contents and the other does not exist; both messages must start with the
  // full path, not with the short clip name.
  for (const char* file : {"broken.wav", "missing.wav"}) {
    std::string path = (dir / file).string();
    EXPECT_FALSE(AudioClip::LoadWav(path, clip, &error));
    EXPECT_EQ(error.rfind(path, 0), 0u) << error;
  }
  fs::remove_all(dir);
}

TEST(WavTest, ClipsBuiltFromBadShapesAreEmptyAndBadFloatsAreSilenced) {
  // Three channels, 5 samples that do not divide into stereo frames, and a rate of 0: each gives
  // an empty clip and not an error.
  EXPECT_TRUE(AudioClip::FromPcm16("x", 44100, 3, std::vector<int16_t>(6)).empty());
  EXPECT_TRUE(AudioClip::FromPcm16("x", 44100, 2, std::vector<int16_t>(5)).empty());
  EXPECT_TRUE(AudioClip::FromFloat("x", 0, 1, std::vector<float>(4)).empty());
  AudioClip c = AudioClip::FromFloat("x", 44100, 1, {NAN, INFINITY, 0.5f});
  EXPECT_EQ(c.Sample(0, 0), 0.0f);
  EXPECT_EQ(c.Sample(1, 0), 0.0f);
  EXPECT_EQ(c.Sample(2, 0), 0.5f);
  EXPECT_EQ(c.Sample(3, 0), 0.0f);  // past the end
  EXPECT_EQ(c.Sample(2, 1), 0.0f);  // past the channels
}

}  // namespace
}  // namespace vt
