// From the first play frame on a run takes nothing from the heap: not as the rival panel first shows a
// second in, not on the first pass of each track segment, not as the bot plays the track.
#include <gtest/gtest.h>

#include "bench/AllocCounter.h"
#include "engine/physics/BulletMemory.h"
#include "engine/scene/GameObject.h"
#include "tests/game/TrackGame.h"

namespace vt {
namespace {

using test::TrackGame;

long HeapAllocations() { return bench::Allocations() + long(BulletMemory::heapAllocations()); }

TEST(SteadyPlay, AllocatesNothingFromTheFirstPlayFrame) {
  if (!bench::kCounting) GTEST_SKIP() << "the sanitizer owns operator new";
  for (bool autoplay : {false, true}) {
    SCOPED_TRACE(autoplay ? "the bot plays" : "the runner runs straight on");
    GameStart start = TrackGame::PressPlay();
    start.autoplay = autoplay;
    TrackGame g(5, "", start);
    // As the program runs headless: the renderer up, nothing drawn.
    ASSERT_TRUE(g.renderer.Init());
    g.drawing.drawScene = false;
    g.drawing.drawOverlays = false;
    for (int i = 0; i < 2000 && g.session.modules.statusGame != StatusGame::play; ++i) g.Frame();
    ASSERT_EQ(g.session.modules.statusGame, StatusGame::play);

    const long before = HeapAllocations();
    bool rivalShown = false;
    // Twenty seconds: the rival panel, the HUD's first hints and a pass over every pooled segment.
    for (int i = 0; i < 1200 && g.session.modules.statusGame == StatusGame::play; ++i) {
      g.Frame();
      const GameObject* rival = g.session.modules.panelHighScoreNow;
      rivalShown = rivalShown || (rival && rival->activeInHierarchy());
    }
    const long taken = HeapAllocations() - before;
    ASSERT_EQ(g.session.modules.statusGame, StatusGame::play)
        << "the run ended; what follows is no steady play";
    EXPECT_TRUE(rivalShown) << "the rival panel must have shown for this to prove anything";
    EXPECT_EQ(taken, 0);
  }
}

}  // namespace
}  // namespace vt
