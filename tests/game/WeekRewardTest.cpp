// The main page's pay-out of a confirmed weekly reward: the place's coins once, the message with
// the place and the amount, gone after 10 s; nothing while the game clock is stopped.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiText.h"
#include "game/core/GameSession.h"
#include "game/run/PageMainGame.h"

namespace vt {
namespace {

std::string TextOf(GameObject* mes, size_t child) {
  return mes->children().at(child)->GetComponent<UiText>()->text;
}

TEST(WeekReward, EachPlaceIsPaidOnceWithItsMessage) {
  struct Case {
    int place, coins;
  };
  for (const Case c : {Case{1, 250000}, Case{2, 150000}, Case{3, 50000}}) {
    GameSession session;
    World world;
    session.AttachTo(world);
    Modules& m = session.modules;
    auto* page = world.CreateObject("MainGame")->AddComponent<PageMainGame>();
    m.totalCoin = 10;
    world.Step(1.0f / 60.0f);

    m.typeWeekReward = c.place;
    world.clock().timeScale = 0;  // paused: the reward waits for the clock
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(m.totalCoin, 10);
    world.clock().timeScale = 1;
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(m.totalCoin, 10 + c.coins) << c.place;
    EXPECT_EQ(m.typeWeekReward, 0);
    ASSERT_TRUE(page->mesWeekReward);
    EXPECT_TRUE(page->mesWeekReward->activeSelf());
    EXPECT_EQ(TextOf(page->mesWeekReward, 1), std::to_string(c.place));
    EXPECT_NE(TextOf(page->mesWeekReward, 3).find(std::to_string(c.coins)), std::string::npos);

    for (int i = 0; i < 11 * 60; ++i) world.Step(1.0f / 60.0f);
    EXPECT_FALSE(page->mesWeekReward->activeSelf());
    EXPECT_EQ(m.totalCoin, 10 + c.coins) << "paid once";
  }
}

}  // namespace
}  // namespace vt
