/*
 * Pins down the engine's random generator from three sides: the exact sequence a seed gives, the
 * ends of its integer and real ranges, and how evenly draws spread. Each test seeds its own
 * generator with a constant, so tests share no state and a failure repeats on the next run. Range
 * ends are checked by drawing many times and keeping the extremes or signs seen.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <map>

#include "engine/platform/Random.h"

namespace vt {
namespace {

TEST(Random, SameSeedSameSequenceOnEveryBuild) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    uint32_t x = a.NextUInt();
    EXPECT_EQ(x, b.NextUInt());
    differs |= x != c.NextUInt();
  }
  EXPECT_TRUE(differs);

  // Recorded runs replay only while these stay put, on every compiler and library.
  Random pinned(12345);
  const uint32_t expected[] = {0x8630b53a, 0x16ac2a2c, 0xbade2d7f, 0xd2f5adf8};
  for (uint32_t e : expected) EXPECT_EQ(pinned.NextUInt(), e);
  // These draws continue from the four raw ones above, so adding, removing or moving a call
  // changes every later value.
  EXPECT_EQ(pinned.Range(0, 99), 71);
  EXPECT_EQ(pinned.Range(0, 99), 59);
  EXPECT_EQ(pinned.RangeExclusive(10, 20), 15);
  EXPECT_FLOAT_EQ(pinned.Value(), 0.018775465f);

  // Reseeding restarts the sequence.
  pinned.Seed(12345);
  EXPECT_EQ(pinned.NextUInt(), expected[0]);
}

TEST(Random, IntegerRangesHitBothEndsAndNothingOutside) {
  struct Case {
    int a, b;
    bool inclusive;
    int lo, hi;  // expected smallest and largest results
  };
  // The exclusive form leaves out its second argument, not the larger one: 0, 3 gives 0 to 2,
  // while 3, 0 gives 1 to 3. Equal ends return that value in both forms.
  const Case cases[] = {
      {1, 3, true, 1, 3},  {3, 1, true, 1, 3},  {-2, 2, true, -2, 2}, {5, 5, true, 5, 5},
      {0, 3, false, 0, 2}, {3, 0, false, 1, 3}, {4, 4, false, 4, 4},  {-1, 1, false, -1, 0},
  };
  Random r(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ".." << c.b << (c.inclusive ? " inclusive" : " exclusive"));
    int lo = INT_MAX, hi = INT_MIN;
    for (int i = 0; i < 2000; ++i) {
      int v = c.inclusive ? r.Range(c.a, c.b) : r.RangeExclusive(c.a, c.b);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    EXPECT_EQ(lo, c.lo);
    EXPECT_EQ(hi, c.hi);
  }
}

TEST(Random, ExtremeIntegerRangesDoNotOverflow) {
  Random r(3);
  bool negative = false, positive = false;
  for (int i = 0; i < 200; ++i) {
    int v = r.Range(INT_MIN, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
    int w = r.RangeExclusive(INT_MIN, INT_MAX);
    EXPECT_LT(w, INT_MAX);
    // With the ends reversed, the excluded one is INT_MIN.
    int n = r.RangeExclusive(INT_MAX, INT_MIN);
    EXPECT_GT(n, INT_MIN);
  }
  EXPECT_TRUE(negative && positive);
}

TEST(Random, RoughlyUniformOverASmallRange) {
  Random r(2024);
  constexpr int kDraws = 100000;
  std::map<int, int> counts;
  for (int i = 0; i < kDraws; ++i) ++counts[r.Range(0, 9)];
  // The map holds only values that were drawn, so the loop below would silently pass over a
  // missing one.
  ASSERT_EQ(counts.size(), 10u);
  // Expect 10000 each; one standard deviation is about 95.
  for (auto [value, n] : counts) EXPECT_NEAR(n, kDraws / 10, 500) << "value " << value;

  // Real numbers: the ten tenths of [0, 1] fill evenly too.
  int bins[10] = {};
  // Value() may return exactly 1, which would give index 10; it is counted in the last bin.
  for (int i = 0; i < kDraws; ++i) ++bins[std::min(9, int(r.Value() * 10))];
  for (int n : bins) EXPECT_NEAR(n, kDraws / 10, 500);
}

TEST(Random, RealRangesStayInsideTheirEnds) {
  Random r(11);
  const float inf = std::numeric_limits<float>::infinity();
  const float big = std::numeric_limits<float>::max();
  for (int i = 0; i < 5000; ++i) {
    float v = r.Value();
    EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << v;
    float f = r.Range(-2.5f, 4.0f);
    EXPECT_TRUE(f >= -2.5f && f <= 4.0f) << f;
    float g = r.Range(4.0f, -2.5f);
    EXPECT_TRUE(g >= -2.5f && g <= 4.0f) << g;
    // The width of this range, twice the largest float, overflows to infinity if computed
    // directly.
    float w = r.Range(-big, big);
    EXPECT_TRUE(std::isfinite(w)) << w;
  }
  EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
  // A NaN or infinite end gives way to the finite one; two opposite infinities give zero.
  EXPECT_EQ(r.Range(std::nanf(""), 3.0f), 3.0f);
  EXPECT_EQ(r.Range(1.0f, inf), 1.0f);
  EXPECT_EQ(r.Range(-inf, inf), 0.0f);
}

}  // namespace
}  // namespace vt
