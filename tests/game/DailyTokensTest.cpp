// The day's mission tokens and challenge letters on the real track: the models they wear, when they
// stay away, and a run with a mission and a challenge taken that collects them and is paid.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiButton.h"
#include "game/run/PageMainGame.h"
#include "game/tasks/DailyGoals.h"
#include "game/track/DailyTokenModels.h"
#include "game/track/ItemInformation.h"
#include "tests/game/TrackGame.h"

namespace vt {
namespace {

using test::TrackGame;

constexpr const char* kMission = "M01;20261224;2;3;0;500";   // three tokens of kind 2 for 500 coins
constexpr const char* kChallenge = "C01;20261224;GO;1;5,6";  // G then O for five keys

GameStart Autoplay() {
  GameStart s;
  s.autoplay = true;
  s.tutorial = GameStart::Tutorial::no;
  return s;
}

struct Tokens {
  TrackGame g{5, "", Autoplay()};
  Modules& m = g.session.modules;

  bool Until(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) g.Frame();
    return done();
  }
  bool UntilMenu() {
    return Until(
        [&] {
          PageMainGame* p = m.pageMainGame;
          return m.statusGame == StatusGame::menu && p && p->containUIMenu &&
                 p->containUIMenu->activeInHierarchy();
        },
        900);
  }
  // Every token of a kind on the track, shown or not.
  std::vector<ItemInformation*> All(TypeItems kind) {
    std::vector<ItemInformation*> out;
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
      if (auto* i = o->GetComponent<ItemInformation>(); i && i->typeItem == kind) out.push_back(i);
      for (GameObject* c : o->children()) walk(c);
    };
    for (GameObject* r : g.world.roots()) walk(r);
    return out;
  }
};

TEST(DailyTokensTest, EveryTokenKindAndCapitalHasAModel) {
  Tokens t;
  ASSERT_TRUE(t.UntilMenu());
  for (int k = 0; k < DailyGoals::kMissionTokens; ++k)
    EXPECT_NE(DailyTokenModels::Mission(t.m, k), nullptr) << "token kind " << k;
  EXPECT_EQ(DailyTokenModels::Mission(t.m, DailyGoals::kMissionTokens), nullptr);
  for (char c = 'A'; c <= 'Z'; ++c) EXPECT_NE(DailyTokenModels::Letter(t.m, std::string(1, c)), nullptr) << c;
  EXPECT_EQ(DailyTokenModels::Letter(t.m, "a"), nullptr);
  EXPECT_FALSE(t.All(TypeItems::missions).empty());
  EXPECT_FALSE(t.All(TypeItems::challenge).empty());
}

TEST(DailyTokensTest, ATokenWearsItsModelKeepsItsCopyAndStaysAwayWithoutOne) {
  Tokens t;
  ASSERT_TRUE(t.UntilMenu());
  auto lay = [](ItemInformation* token) {
    // Far ahead, where the menu lets pickups show; shown and started as its segment does.
    token->transform().setPosition({0, 1, 400});
    token->gameObject().SetActive(true);
    token->CallStart();
    return token->gameObject().activeSelf();
  };
  ItemInformation* letter = t.All(TypeItems::challenge).front();
  ItemInformation* mission = t.All(TypeItems::missions).front();
  EXPECT_FALSE(lay(letter)) << "no challenge taken";
  EXPECT_FALSE(lay(mission)) << "no mission taken";

  ASSERT_TRUE(t.g.session.daily.OfferMission(kMission));
  ASSERT_TRUE(t.g.session.daily.OfferChallenge(kChallenge));
  ASSERT_TRUE(lay(letter));
  EXPECT_EQ(letter->valueText, "G");
  ASSERT_NE(letter->meshShow, nullptr);
  EXPECT_EQ(letter->meshShow->name(), "G");
  GameObject* holder = letter->meshShow->parent();
  ASSERT_TRUE(lay(letter));
  EXPECT_EQ(holder->childCount(), 1) << "a later pass shows the copy it made";
  t.m.listTextColect = {"G"};
  ASSERT_TRUE(lay(letter));
  EXPECT_EQ(letter->meshShow->name(), "O");
  EXPECT_EQ(holder->childCount(), 2);
  EXPECT_FALSE(holder->GetChild(0)->activeSelf()) << "the G it wore before is put away";

  ASSERT_TRUE(lay(mission));
  EXPECT_EQ(mission->meshShow->name(), "Token2");

  // Content with fewer models than the record asks for: the token stays away instead of showing
  // something else.
  std::erase_if(t.m.listChallenge, [](GameObject* e) { return e->name() == "O"; });
  EXPECT_FALSE(lay(letter));
  t.m.listMissions.resize(2);
  EXPECT_FALSE(lay(mission));
}

TEST(DailyTokensTest, ARunWithTheDaysGoalsTakenCollectsTheirTokensAndPaysOnce) {
  Tokens t;
  ASSERT_TRUE(t.UntilMenu());
  ASSERT_TRUE(t.g.session.daily.OfferMission(kMission));
  ASSERT_TRUE(t.g.session.daily.OfferChallenge(kChallenge));
  const int coins = t.m.totalCoin, keys = t.m.totalKey;
  t.m.pageMainGame->buttonPlay->Click();
  ASSERT_TRUE(t.Until([&] { return t.m.statusGame == StatusGame::play; }, 600));

  std::set<std::string> worn, letters;
  auto done = [&] {
    for (ItemInformation* i : t.All(TypeItems::missions))
      if (i->startNow && i->gameObject().activeInHierarchy())
        worn.insert(i->meshShow ? i->meshShow->name() : "none");
    for (ItemInformation* i : t.All(TypeItems::challenge))
      if (i->startNow && i->gameObject().activeInHierarchy()) {
        EXPECT_EQ(i->meshShow ? i->meshShow->name() : "none", i->valueText);
        letters.insert(i->valueText);
      }
    return t.m.dataMissionsUse.empty() && t.m.dataChallengeUse.empty();
  };
  ASSERT_TRUE(t.Until(done, 60 * 90))
      << "collected " << t.m.runItemMissions << " tokens and " << t.m.listTextColect.size() << " letters";
  EXPECT_EQ(worn, std::set<std::string>{"Token2"});
  EXPECT_EQ(letters, (std::set<std::string>{"G", "O"}));
  EXPECT_GE(t.m.itemsTaken[size_t(TypeItems::missions)], 3);
  EXPECT_EQ(t.m.dataMissionsOld, kMission);
  EXPECT_EQ(t.m.dataChallengeOld, kChallenge);
  EXPECT_EQ(t.m.totalCoin, coins + 500);
  EXPECT_EQ(t.m.totalKey, keys + 5);

  // Done: the same record is not taken again today, and a token still on show pays nothing more.
  EXPECT_FALSE(t.g.session.daily.OfferMission(kMission));
  for (int i = 0; i < 600; ++i) t.g.Frame();
  EXPECT_EQ(t.m.totalCoin, coins + 500);
}

}  // namespace
}  // namespace vt
