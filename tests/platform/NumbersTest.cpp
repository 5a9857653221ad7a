/*
 * Pins the rounding helpers to fixed results: halves go to the even neighbour, values beyond int
 * clamp to its ends, and NaN gives 0. A table checks the double versions, then single cases check
 * the float ones.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/platform/Numbers.h"

namespace vt {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct RoundCase {
  double x;
  int round, floor, ceil;
};

TEST(Numbers, RoundFloorCeilTable) {
  // 2.5 rounds to 2 but 3.5 to 4, both even. Near the limits, 2147483646.5 still rounds up to
  // exactly INT_MAX, while the floor of -2147483648.5 lies one below INT_MIN and is clamped.
  const RoundCase cases[] = {
      {0.5, 0, 0, 1},
      {1.5, 2, 1, 2},
      {2.5, 2, 2, 3},
      {3.5, 4, 3, 4},
      {-0.5, 0, -1, 0},
      {-1.5, -2, -2, -1},
      {-2.5, -2, -3, -2},
      {1.4, 1, 1, 2},
      {-1.6, -2, -2, -1},
      {7.0, 7, 7, 7},
      {0.49999999999999994, 0, 0, 1},  // adding 0.5 then flooring gives 1 here
      {2147483646.5, 2147483646, 2147483646, INT_MAX},
      {-2147483648.5, INT_MIN, INT_MIN, INT_MIN},
      {1e20, INT_MAX, INT_MAX, INT_MAX},
      {-1e20, INT_MIN, INT_MIN, INT_MIN},
      {kInf, INT_MAX, INT_MAX, INT_MAX},
      {-kInf, INT_MIN, INT_MIN, INT_MIN},
      {kNaN, 0, 0, 0},
  };
  for (const RoundCase& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(RoundToInt(c.x), c.round);
    EXPECT_EQ(FloorToInt(c.x), c.floor);
    EXPECT_EQ(CeilToInt(c.x), c.ceil);
  }
}

TEST(Numbers, FloatOverloadsAgree) {
  // Float halves and the float just below a half, where float-only arithmetic goes wrong.
  EXPECT_EQ(RoundToInt(2.5f), 2);
  EXPECT_EQ(RoundToInt(-1.5f), -2);
  EXPECT_EQ(RoundToInt(0.49999997f), 0);
  EXPECT_EQ(RoundToInt(3e9f), INT_MAX);
  EXPECT_EQ(RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(FloorToInt(-0.25f), -1);
  EXPECT_EQ(CeilToInt(-0.25f), 0);

  EXPECT_EQ(Round(2.5f), 2.0f);
  EXPECT_EQ(Round(-3.5f), -4.0f);
  // Round returns a float, so large and infinite values pass through; going by way of int would
  // clamp them.
  EXPECT_EQ(Round(1e30f), 1e30f);
  EXPECT_EQ(Round(std::numeric_limits<float>::quiet_NaN()), 0.0f);
  EXPECT_TRUE(std::isinf(Round(std::numeric_limits<float>::infinity())));
}

}  // namespace
}  // namespace vt
