// A run played in a real window, at the frame times the window gave it, replayed headless ends in
// the same state. Skipped without a display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/app/ProgramRun.h"

namespace {

using vt::test::RunVoltrush;
using vt::test::Slurp;

// The desktop's sound and bus libraries keep memory until exit; under the sanitizers only their leak
// report is turned off for the window (the headless replay still checks leaks).
const std::string kDesktopLeaksAside = "ASAN_OPTIONS=detect_leaks=0";

TEST(ReplayWindowTest, AWindowedRunReplayedHeadlessEndsInTheSameState) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  const std::string dir = vt::test::TempDir();
  std::string log;
  // The window's own frame times (no --fixed-frame), its size, and a player's taps and keys.
  ASSERT_EQ(RunVoltrush("--window 640x480 --play --tutorial no --seed 4 --frames play+300 --input "
                        "\"play+30:left,play+60:up,play+100:tap 240 400,play+200:right,play+250:down\""
                        " --data-dir " +
                            dir + "/data --dump " + dir + "/window.json --record " + dir + "/run.replay",
                        &log, kDesktopLeaksAside),
            0)
      << log;
  ASSERT_EQ(RunVoltrush("--headless --replay " + dir + "/run.replay --dump " + dir + "/headless.json", &log),
            0)
      << log;
  const std::string window = Slurp(dir + "/window.json");
  ASSERT_FALSE(window.empty());
  EXPECT_EQ(Slurp(dir + "/headless.json"), window);
}

}  // namespace
