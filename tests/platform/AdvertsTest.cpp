/*
 * Drives Adverts without a window, through two providers: a scripted one that gives a fixed
 * answer, and the card with its countdown. Each test asks for an advert, steps the World by hand
 * and then checks what was shown, counted or heard by the callback. Time moves only through
 * World::Step, so a report cannot be expected until the test has stepped the world after the
 * request.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/platform/AdCard.h"
#include "engine/platform/Adverts.h"
#include "engine/platform/ScriptedAdProvider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace vt {
namespace {

using Answer = ScriptedAdProvider::Answer;

// Pairs the result with the frame on which the callback ran, so that the frame can be compared
// with that of the request.
struct Heard {
  int64_t frame;
  AdResult result;
};

// Every scripted answer reaches the caller the way the game must see it: once at most, never
// inside the request, always on a later frame.
TEST(AdvertsTest, EachScriptedAnswerReachesTheCallerOnceOnALaterFrame) {
  struct Case {
    const char* name;
    std::optional<AdResult> heard;  // nullopt: never heard
    int dropped;                    // reports the provider made that the caller must not hear
  };
  const Case kCases[] = {
      {"watched", AdResult::watched, 0}, {"skipped", AdResult::skipped, 0}, {"nofill", AdResult::noFill, 0},
      {"never", std::nullopt, 0},        {"twice", AdResult::watched, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    World world;
    auto answer = ScriptedAdProvider::Parse(c.name);
    ASSERT_TRUE(answer);
    Adverts ads(world, std::make_unique<ScriptedAdProvider>(*answer));
    // Adverts makes itself findable in the world it was built on; the test does not register it.
    EXPECT_EQ(world.Find<Adverts>(), &ads);
    world.Step(1.0f / 60);
    std::vector<Heard> heard;
    const int64_t asked = world.clock().frameCount;
    uint32_t id = ads.ShowRewardedVideo([&](AdResult r) { heard.push_back({world.clock().frameCount, r}); });
    EXPECT_TRUE(heard.empty()) << "reported inside the request";
    // Ten steps leave room for a second report after the first, so "twice" would show up here as
    // two entries in heard.
    for (int i = 0; i < 10; ++i) world.Step(1.0f / 60);
    if (c.heard) {
      ASSERT_EQ(heard.size(), 1u);
      EXPECT_EQ(heard[0].result, *c.heard);
      EXPECT_GT(heard[0].frame, asked);
      EXPECT_FALSE(ads.Waiting(id));
    } else {
      EXPECT_TRUE(heard.empty());
      EXPECT_TRUE(ads.Waiting(id));
    }
    // For "twice" the first report is heard and the second is only counted: one entry in heard,
    // one dropped.
    EXPECT_EQ(ads.droppedReports(), c.dropped);
  }
  EXPECT_FALSE(ScriptedAdProvider::Parse("yes"));
}

TEST(AdvertsTest, ARequestMadeWhileHearingAReportIsAnsweredOnALaterFrameStill) {
  World world;
  Adverts ads(world, std::make_unique<ScriptedAdProvider>(Answer::watched));
  std::vector<int64_t> frames;
  ads.ShowRewardedVideo([&](AdResult) {
    frames.push_back(world.clock().frameCount);
    // Asked from inside the running callback. If the new request were answered in the same pass,
    // both entries would hold the same frame number.
    ads.ShowRewardedVideo([&](AdResult) { frames.push_back(world.clock().frameCount); });
  });
  for (int i = 0; i < 4; ++i) world.Step(1.0f / 60);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_GT(frames[1], frames[0]);
}

TEST(AdvertsTest, ACancelledRequestIsNeverHeardAndInterstitialsCountOnlyWhenShown) {
  World world;
  Adverts ads(world, std::make_unique<ScriptedAdProvider>(Answer::watched));
  int heard = 0;
  uint32_t id = ads.ShowRewardedVideo([&](AdResult) { ++heard; });
  // Cancelled before any step, while the answer is still to come, so the step below has nobody
  // left to tell.
  ads.Cancel(id);
  world.Step(1.0f / 60);
  EXPECT_EQ(heard, 0);
  ads.ShowInterstitial();
  ads.ShowBanner();
  EXPECT_EQ(ads.interstitialsShown(), 1);
  EXPECT_TRUE(ads.bannerShown());
  ads.HideBanner();
  EXPECT_FALSE(ads.bannerShown());

  World empty;
  Adverts none(empty, std::make_unique<ScriptedAdProvider>(Answer::nofill));
  none.ShowInterstitial();
  EXPECT_EQ(none.interstitialsShown(), 0);
}

// The window's card, stepped with real frame times and no window (its UI just is not drawn).
class AdCardTest : public ::testing::Test {
 protected:
  AdCardTest() {
    // Adverts takes ownership of the card, so the raw pointer is taken before the move and stays
    // usable only while ads holds the card.
    auto c = std::make_unique<AdCard>(world);
    card = c.get();
    ads = std::make_unique<Adverts>(world, std::move(c));
  }
  // Steps in quarter seconds: Seconds(1) makes four steps, and a length between two quarters is
  // rounded up. The small margin keeps float error in s from adding a step.
  void Seconds(float s) {
    for (float t = 0; t < s - 1e-4f; t += 0.25f) world.Step(0.25f);
  }
  // Declared before ads, so it is destroyed after the Adverts that was built on it.
  World world;
  AdCard* card = nullptr;
  std::unique_ptr<Adverts> ads;
  std::vector<AdResult> heard;
};

TEST_F(AdCardTest, ARewardedVideoIsWatchedOnlyWhenItsCountdownRanOut) {
  ads->ShowRewardedVideo([&](AdResult r) { heard.push_back(r); });
  EXPECT_TRUE(card->cardShown());
  GameObject* shown = world.Find("AdvertCard");
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->activeSelf());
  // The countdown runs on real time: a frozen game clock does not hold it.
  world.clock().timeScale = 0;
  // Stops half a second short of the end; the next full second crosses it and leaves steps over
  // for the report to arrive.
  Seconds(AdCard::kRewardedSeconds - 0.5f);
  EXPECT_TRUE(heard.empty());
  Seconds(1);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], AdResult::watched);
  EXPECT_FALSE(card->cardShown());
  EXPECT_FALSE(shown->activeSelf());
}

TEST_F(AdCardTest, SkipEndsTheVideoUnwatchedAndASecondVideoMeanwhileHasNoFill) {
  ads->ShowRewardedVideo([&](AdResult r) { heard.push_back(r); });
  ads->ShowRewardedVideo([&](AdResult r) { heard.push_back(r); });
  Seconds(1);
  ASSERT_EQ(heard.size(), 1u);
  // The second request is answered first: it is refused because the card is taken, while the first
  // video is still running.
  EXPECT_EQ(heard[0], AdResult::noFill);
  card->Skip();
  Seconds(0.5f);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1], AdResult::skipped);
  // Lets the whole original countdown pass, to show that a skipped video does not report again as
  // watched.
  Seconds(AdCard::kRewardedSeconds);
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(AdCardTest, AnInterstitialShowsAndClosesByItself) {
  ads->ShowInterstitial();
  EXPECT_EQ(ads->interstitialsShown(), 1);
  EXPECT_TRUE(card->cardShown());
  Seconds(AdCard::kInterstitialSeconds + 0.5f);
  EXPECT_FALSE(card->cardShown());
}

}  // namespace
}  // namespace vt
