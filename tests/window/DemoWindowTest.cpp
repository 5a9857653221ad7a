// The real binary in a window: the demo scene's screenshot is a scene, with the runner and
// a line of ink for each of the eleven languages. Skipped without a display.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

struct Image {
  int w = 0, h = 0;
  unsigned char* px = nullptr;
  ~Image() { stbi_image_free(px); }
  const unsigned char* at(int x, int y) const { return px + (size_t(y) * size_t(w) + size_t(x)) * 3; }
};

int Dist(const unsigned char* a, const unsigned char* b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

class DemoWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!std::getenv("DISPLAY")) return;
    char tmpl[] = "/tmp/vt-window-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    std::string shot = dir + "/shot.png";
    // The desktop's sound and bus libraries keep memory until exit; under the sanitizers only
    // their leak report is turned off here (headless runs of the binary still check leaks).
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + std::string(VT_BINARY_DIR) +
                      "/app/voltrush --demo --frames 90 --window 1280x720 --data-dir " + dir +
                      " --screenshot " + shot + " > " + dir + "/log.txt 2>&1";
    status_ = std::system(cmd.c_str());
    image_.px = stbi_load(shot.c_str(), &image_.w, &image_.h, nullptr, 3);
  }
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_EQ(status_, 0);
    ASSERT_NE(image_.px, nullptr);
  }
  // The canvas fills the window at the scale that fits 480 x 800, as the UI lays it out: a point
  // measured from the canvas's top left is that far from the window's.
  static void CanvasToPixel(float cx, float cyFromTop, int& x, int& y) {
    float s = std::min(image_.w / 480.0f, image_.h / 800.0f);
    x = int(cx * s);
    y = int(cyFromTop * s);
  }
  static inline int status_ = -1;
  static inline Image image_;
};

TEST_F(DemoWindowTest, TheFrameIsASceneNotABlank) {
  EXPECT_EQ(image_.w, 1280);
  EXPECT_EQ(image_.h, 720);
  // Many distinct colours across the frame: sky, ground, track, houses.
  int distinct = 0;
  const unsigned char* prev = image_.at(0, 0);
  for (int y = 0; y < image_.h; y += 16)
    for (int x = 0; x < image_.w; x += 16) {
      if (Dist(image_.at(x, y), prev) > 40) ++distinct;
      prev = image_.at(x, y);
    }
  EXPECT_GT(distinct, 200);
  // Sky above the middle of the track: bright and blue.
  const unsigned char* sky = image_.at(image_.w / 2, 4);
  EXPECT_GT(int(sky[2]), 150);
  EXPECT_GE(int(sky[2]), int(sky[0]));
}

TEST_F(DemoWindowTest, TheRunnerStandsOutFromTheTrackAroundIt) {
  // The runner stands in the middle lane; the same rows one lane over show only track.
  int x0 = image_.w / 2 - 24, x1 = image_.w / 2 + 24;
  int y0 = int(image_.h * 0.58), y1 = int(image_.h * 0.72);
  int differ = 0, total = 0;
  for (int y = y0; y < y1; y += 2)
    for (int x = x0; x < x1; x += 2) {
      ++total;
      if (Dist(image_.at(x, y), image_.at(x + 170, y)) > 60) ++differ;
    }
  EXPECT_GT(differ, total / 5) << differ << " of " << total;
}

TEST_F(DemoWindowTest, EachOfTheElevenLanguageLinesLeavesInk) {
  // Lines are 30 canvas units apart, 6 below the top of a panel placed 12 from the canvas corner.
  for (int i = 0; i < 11; ++i) {
    int xa, ya, xb, yb;
    CanvasToPixel(22, 12 + 6 + 30.0f * i + 4, xa, ya);
    CanvasToPixel(200, 12 + 6 + 30.0f * (i + 1) - 4, xb, yb);
    int bright = 0;
    for (int y = ya; y < yb; ++y)
      for (int x = xa; x < xb; ++x) {
        const unsigned char* p = image_.at(x, y);
        if (p[0] > 200 && p[1] > 170) ++bright;  // white or gold glyphs on the dark panel
      }
    EXPECT_GT(bright, 40) << "language line " << i;
  }
}

}  // namespace
