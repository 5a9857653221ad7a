// Two games in one process: each run alone, then both stepped in turn frame by frame; each must end
// with the record it gives alone. Shared by the engine's and the game's side-by-side tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace vt::test {

// make(0) and make(1) return a std::unique_ptr to a game with Frame() and Record().
template <class Make>
void ExpectInTurnAsAlone(Make make, int frames) {
  auto alone = [&](int which) {
    auto g = make(which);
    for (int i = 0; i < frames; ++i) g->Frame();
    return g->Record();
  };
  const std::string aloneA = alone(0), aloneB = alone(1);
  ASSERT_NE(aloneA, aloneB) << "the two games must differ for the test to mean anything";

  auto a = make(0), b = make(1);
  for (int i = 0; i < frames; ++i) {
    a->Frame();
    b->Frame();
  }
  EXPECT_EQ(a->Record(), aloneA);
  EXPECT_EQ(b->Record(), aloneB);
}

}  // namespace vt::test
