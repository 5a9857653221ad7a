// The sounds the synthesiser writes at build time: all there, audible, not clipped, clean edges,
// a music loop that joins itself, and the same bytes on every run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/SoundLibrary.h"

namespace vt {
namespace {

// Loads the folder of generated sounds and judges the clips by their samples: level, clipping,
// length and how their ends behave. The library is filled once for the whole suite and only read
// after that, through Get or Find; Measure boils a clip down to levels, which Db turns into
// decibels for the limits. The last test runs the synthesiser again and compares its files with
// those already built.
const char* const kEffects[] = {"button",  "swipe",   "jump",  "roll",    "landing", "coin",
                                "key",     "powerup", "crash", "stumble", "whoosh",  "splash",
                                "tapplay", "fanfare", "glass", "whistle"};

// The floor keeps silence finite, at -240 dB, where the logarithm of zero would be minus infinity.
// A level of 0.5 gives about -6 dB.
double Db(double x) { return 20 * std::log10(std::max(x, 1e-12)); }

struct Levels {
  double peak = 0, rms = 0, clippedShare = 0;
};

Levels Measure(const AudioClip& c) {
  Levels l;
  double sum = 0;
  size_t clipped = 0, n = size_t(c.frames()) * size_t(c.channels());
  for (int64_t f = 0; f < c.frames(); ++f)
    for (int ch = 0; ch < c.channels(); ++ch) {
      double s = std::fabs(c.Sample(f, ch));
      l.peak = std::max(l.peak, s);
      sum += s * s;
      // Counts samples within two 16-bit steps of full scale, so the positive limit, 32767, is
      // included as well as the negative one.
      if (s >= 32766.0 / 32768.0) ++clipped;
    }
  l.rms = std::sqrt(sum / double(n));
  l.clippedShare = double(clipped) / double(n);
  return l;
}

class SoundsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    library_ = new SoundLibrary;
    loaded_ = library_->LoadFolder(VT_SOUNDS_DIR, &errors_);
  }
  static void TearDownTestSuite() {
    delete library_;
    library_ = nullptr;
  }
  static const AudioClip& Get(const std::string& name) {
    const AudioClip* c = library_->Find(name);
    // Throwing fails the one test that asked, where following the null pointer would bring down
    // the whole program.
    if (!c) throw std::runtime_error("missing sound " + name);
    return *c;
  }
  static SoundLibrary* library_;
  static int loaded_;
  static std::vector<ContentError> errors_;
};
SoundLibrary* SoundsTest::library_ = nullptr;
int SoundsTest::loaded_ = 0;
std::vector<ContentError> SoundsTest::errors_;

TEST_F(SoundsTest, EveryGeneratedFileLoadsAsSixteenBitAt44k) {
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(errors_.empty()) << errors_.front().Line();
  std::vector<std::string> want(std::begin(kEffects), std::end(kEffects));
  want.push_back("music");
  want.push_back("engine");
  for (const std::string& name : want) {
    const AudioClip* c = library_->Find(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_EQ(c->format(), SampleFormat::Pcm16) << name;
    EXPECT_EQ(c->sampleRate(), 44100) << name;
  }
  // 16 effects and two loops make 18. An extra file in the folder fails here too, until it is
  // added to the names.
  EXPECT_EQ(loaded_, int(want.size()));
}

TEST_F(SoundsTest, EffectsAreAudibleShortUnclippedAndStartAndEndQuietly) {
  for (const char* name : kEffects) {
    SCOPED_TRACE(name);
    const AudioClip& c = Get(name);
    Levels l = Measure(c);
    // -12 dB is a peak of about 0.25, and the -30 dB below an RMS of about 0.03.
    EXPECT_GT(Db(l.peak), -12.0);
    EXPECT_GT(Db(l.rms), -30.0);
    EXPECT_LT(l.clippedShare, 0.01);
    EXPECT_EQ(c.channels(), 1);
    EXPECT_GT(c.length(), 0.05);
    EXPECT_LT(c.length(), 2.0);
    // A sound that starts or stops on a loud sample clicks.
    EXPECT_LT(std::fabs(c.Sample(0, 0)), 0.02f);
    EXPECT_LT(std::fabs(c.Sample(c.frames() - 1, 0)), 0.01f);
  }
}

TEST_F(SoundsTest, MusicIsALongLoudStereoLoopWhoseEndJoinsItsStart) {
  const AudioClip& m = Get("music");
  EXPECT_EQ(m.channels(), 2);
  EXPECT_GE(m.length(), 30.0);
  Levels l = Measure(m);
  EXPECT_GT(Db(l.peak), -12.0);
  EXPECT_GT(Db(l.rms), -24.0);
  EXPECT_LT(l.clippedShare, 0.001);
  // No fade at either end: a loop that dips there pumps audibly every time round.
  auto rms = [&](int64_t from, int64_t count) {
    double sum = 0;
    for (int64_t f = from; f < from + count; ++f)
      for (int ch = 0; ch < 2; ++ch) sum += double(m.Sample(f, ch)) * m.Sample(f, ch);
    return std::sqrt(sum / double(2 * count));
  };
  const int64_t window = 44100 / 10;
  // Compares the first and last tenth of a second with the level of the whole piece, so the limit
  // follows the music's own loudness.
  EXPECT_GT(rms(0, window), 0.3 * l.rms);
  EXPECT_GT(rms(m.frames() - window, window), 0.3 * l.rms);
  const int64_t last = m.frames() - 1;
  for (int ch = 0; ch < 2; ++ch) {
    SCOPED_TRACE(ch);
    EXPECT_LT(std::fabs(m.Sample(0, ch) - m.Sample(last, ch)), 0.1f);
    // The join, smoothed over a few samples, moves no more than the music itself does.
    auto avg = [&](int64_t from) {
      float s = 0;
      // The index wraps round, so a window that reaches past the end goes on at the start, as the
      // loop does.
      for (int64_t i = 0; i < 8; ++i) s += m.Sample((from + i) % m.frames(), ch);
      return s / 8;
    };
    std::vector<float> steps;
    // Steps between neighbouring blocks of 8 frames. The bound keeps both blocks inside the clip,
    // so the join itself is not among the values it is measured against.
    for (int64_t f = 0; f + 16 <= m.frames(); f += 8) steps.push_back(std::fabs(avg(f + 8) - avg(f)));
    std::sort(steps.begin(), steps.end());
    // The 99.9th percentile and not the maximum, so a few hard attacks in the music cannot excuse
    // a bad join.
    float typical = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::fabs(avg(0) - avg(m.frames() - 8)), typical);
  }
}

TEST_F(SoundsTest, EngineLoopIsSteadyAndItsEndRunsOnIntoItsStart) {
  const AudioClip& e = Get("engine");
  Levels l = Measure(e);
  EXPECT_GT(Db(l.rms), -24.0);
  EXPECT_LT(l.clippedShare, 0.001);
  // Looped, the last sample is followed by the first: that step is no bigger than the clip's own.
  float largest = 0;
  for (int64_t f = 1; f < e.frames(); ++f)
    largest = std::max(largest, std::fabs(e.Sample(f, 0) - e.Sample(f - 1, 0)));
  EXPECT_LE(std::fabs(e.Sample(0, 0) - e.Sample(e.frames() - 1, 0)), largest);
}

TEST_F(SoundsTest, SynthesiserWritesTheSameBytesEveryRun) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("vt_synth_again_" + std::to_string(::getpid()));
  // The quotes let the paths contain spaces. Just the two named sounds are written again.
  std::string cmd = std::string("\"") + VT_SYNTH_EXE + "\" \"" + dir.string() + "\" crash splash > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  for (const char* name : {"crash", "splash"}) {
    auto read = [](const fs::path& p) {
      std::ifstream in(p, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::string again = read(dir / (std::string(name) + ".wav"));
    // A file that cannot be opened reads as empty, and two empty strings would compare equal
    // below.
    EXPECT_FALSE(again.empty()) << name;
    // Comparing inside EXPECT_TRUE keeps a failure from printing both files' raw bytes.
    EXPECT_TRUE(again == read(fs::path(VT_SOUNDS_DIR) / (std::string(name) + ".wav"))) << name;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vt
