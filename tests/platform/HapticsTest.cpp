/*
 * Plays cues with no controller attached, checking the log and the counts, then compares the
 * patterns of the cues.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/ControllerHaptics.h"

namespace vt {
namespace {

TEST(HapticsTest, WithoutAControllerOnlyTheFirstCueIsLoggedAndEveryCueIsCounted) {
  ControllerHaptics haptics;
  std::vector<std::string> lines;
  haptics.log = [&](const std::string& l) { lines.push_back(l); };
  for (int i = 0; i < 50; ++i) haptics.Play(HapticCue::warning);
  haptics.Play(HapticCue::success);
  haptics.Play(HapticCue::failure);
  // 52 cues were played but only the first wrote a line, so a game without a controller does not
  // flood its log.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("warning"), std::string::npos);
  EXPECT_EQ(haptics.played(HapticCue::warning), 50);
  EXPECT_EQ(haptics.played(HapticCue::success), 1);
  EXPECT_EQ(haptics.played(HapticCue::failure), 1);
}

TEST(HapticsTest, TheThreeCuesFeelDifferent) {
  auto a = ControllerHaptics::PatternOf(HapticCue::success);
  auto b = ControllerHaptics::PatternOf(HapticCue::warning);
  auto c = ControllerHaptics::PatternOf(HapticCue::failure);
  // Length and low strength both rise strictly from success through warning to failure.
  EXPECT_LT(a.milliseconds, b.milliseconds);
  EXPECT_LT(b.milliseconds, c.milliseconds);
  EXPECT_LT(a.low, b.low);
  EXPECT_LT(b.low, c.low);
}

}  // namespace
}  // namespace vt
