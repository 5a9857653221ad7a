/*
 * Follows the player's saved data from one start of the game to the next. A test typically starts
 * a Launch on a scratch directory, changes the session's Modules, saves and lets the Launch go; a
 * second Launch on the same directory then shows what was really stored. The directory is what
 * links the starts, so a value seen in the second one has passed through the store. Date and
 * device language are pinned for each start, which makes new days and language changes repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/World.h"
#include "game/core/GameSave.h"
#include "game/core/GameSession.h"
#include "game/runner/HeroPowerUps.h"
#include "tests/platform/ScratchDir.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

// Counts newline characters, so a last line without one would not be included.
int Lines(const std::string& s) { return int(std::count(s.begin(), s.end(), '\n')); }

// One start of the game on a data dir: its store, its device, its session and World.
struct Launch {
  // The order matters: the store is open and the date and language are pinned before the load,
  // which compares the day and may take over the device's language. Passing false for load lets a
  // test change Modules first and call LoadDataSave itself.
  Launch(const fs::path& dir, const char* date, const char* language, bool load = true) {
    EXPECT_TRUE(prefs.Open(dir / Preferences::kFileName));
    device.Open(dir, 9);
    device.PinDate(date);
    device.PinLanguage(language);
    world.services().Set<Preferences>(&prefs);
    world.services().Set<Device>(&device);
    session.AttachTo(world);
    if (load) session.LoadDataSave();
  }
  Modules& m() { return session.modules; }
  GameSave& save() { return session.save(); }

  // Members are destroyed in reverse order, so the World, which is handed plain pointers to prefs
  // and device, goes before either of them.
  Preferences prefs;
  Device device;
  GameSession session;
  World world;
};

// The second and third times are two seconds apart but on different calendar days, so a new day
// means a change of date and not 24 hours gone by.
constexpr const char* kToday = "2026-12-24T10:00:00";
constexpr const char* kLaterToday = "2026-12-24T23:59:59";
constexpr const char* kTomorrow = "2026-12-25T00:00:01";

class GameSaveTest : public testing::Test {
 protected:
  std::unique_ptr<Launch> Start(const char* date = kToday, const char* language = "en", bool load = true) {
    return std::make_unique<Launch>(dir.path(), date, language, load);
  }
  // GoogleTest builds a new fixture for each test, so the launches within one test share this
  // directory and separate tests do not.
  ScratchDir dir;
};

TEST_F(GameSaveTest, AFreshStoreLoadsTheNewPlayerAndMarksANewDay) {
  auto a = Start();
  Modules& m = a->m();
  EXPECT_EQ(m.totalCoin, 0);
  EXPECT_EQ(m.totalKey, 0) << "a new player has no keys, whatever the record starts with";
  EXPECT_EQ(m.totalSkis, 5);
  EXPECT_EQ(m.totalHeadStart, 0) << "no head starts while the hoverbike is off";
  EXPECT_EQ(m.totalScore, 100.0f);
  EXPECT_EQ(m.codeHeroUse, "001");
  EXPECT_EQ(m.codeSkisUse, "003");
  EXPECT_EQ(m.codeJetpackUse, "001");
  EXPECT_EQ(m.codeBoatUse, "001");
  EXPECT_EQ(m.listSkisUnlock, (std::vector<std::string>{"003", "018"}));
  EXPECT_EQ(m.listHeroTrial, (std::vector<std::string>{"xxx", "002", "003", "004", "007"}));
  EXPECT_TRUE(m.listIDLike.empty());
  EXPECT_EQ(m.gameGuide, "YES");
  EXPECT_EQ(m.valueSensitivity, 92);
  EXPECT_EQ(m.reducedEffect, 1);
  EXPECT_EQ(m.curvedWorld, 1);
  EXPECT_EQ(m.indexLanguage, 0);
  EXPECT_EQ(m.autoCheckLang, 1) << "an English device keeps the check on";
  EXPECT_EQ(m.fbName, "No name");
  EXPECT_TRUE(m.newMissions);
  EXPECT_TRUE(m.newChallenge);
  EXPECT_EQ(m.coinMaxInvite, 5000);
  // The day is kept as day;month;year and read through the checking store, while the version code
  // below is a plain preference.
  EXPECT_EQ(a->save().store().LoadData("SaveOldDay", true), "24;12;2026");
  EXPECT_EQ(a->prefs.GetInt("SaveVersionCode"), 1);
  EXPECT_FALSE(a->prefs.hasUnflushedChanges()) << "the load's writes are committed";

  // The load picks the head start default, so the hoverbike has to be allowed before it runs. That
  // is why this start skips its own load.
  auto b = Start(kToday, "en", false);
  b->m().allowHoverbike = true;
  b->session.LoadDataSave();
  EXPECT_EQ(b->m().totalHeadStart, 3) << "a build with the hoverbike gives three";
}

TEST_F(GameSaveTest, EverySavedValueComesBackAtTheNextStart) {
  // Lives outside the block so that it outlasts the first Launch and can be compared with what the
  // second one loads.
  Modules saved;
  {
    auto a = Start();
    Modules& m = a->m();
    // Values are moved off the defaults seen in the test above, such as sensitivity from 92 to 40.
    // A field left out of saving or loading would otherwise come back looking right.
    m.totalCoin = 1234;
    m.totalKey = 7;
    m.totalSkis = 9;
    m.totalHeadStart = 2;
    m.totalScoreBooster = 3;
    m.totalWheelSpin = 4;
    m.totalScore = 5678.5f;  // rounds to even
    m.codeHeroUse = "005";
    m.codeSkisUse = "018";
    m.codeJetpackUse = "002";
    m.codeBoatUse = "003";
    m.levelUpgradeRocket = 1;
    m.levelUpgradePower = 2;
    m.levelUpgradeMagnet = 3;
    m.levelUpgradeXPoint = 4;
    m.levelUpgradeCable = 5;
    m.levelUpgradeJetBall = 6;
    m.levelUpgradeSkis = 7;
    m.levelUpgradeDouble = 10;
    m.listHeroUnlock = {"001", "004"};
    m.listSkisUnlock = {"003", "018", "006"};
    m.listJetpackUnlock = {"001", "002"};
    m.listBoatUnlock = {"001", "003"};
    m.listHeroTrial = {"xxx", "007"};
    m.listSkisTrial = {"xxx"};
    m.listJetpackTrial = {"xxx", "008", "009"};
    m.listBoatTrial = {"xxx", "002"};
    m.listIDLike = {"p17", "p4"};
    m.bonusFacebook = "Yes";
    m.autoCheckLang = 0;
    m.indexLanguage = 3;
    m.volumeBackground = 0;
    m.volumeAction = 0;
    m.reducedEffect = 2;
    m.skyEffect = 1;
    m.valueSensitivity = 40;
    m.countryEnemy = 0;
    m.curvedWorld = 0;
    m.clickRate = 1;
    m.coinMaxInvite = 1200;
    m.indexTypeTerrain = 2;
    m.indexRunTerrain = 6;
    m.pointRunTerrain = -2.5f;
    m.pointHeroTerrain = 1.234f;
    m.listCodeTerrain = "A03;A01;B02";
    m.gameGuide = "NO";
    m.dataMissionsUse = "3,40,1";
    m.dataChallengeUse = "RUN,2";
    m.dataMissionsOld = "2,10,0";
    m.dataChallengeOld = "JUMP,1";
    m.bonusFirst = 1;
    m.bonusWin = 2;
    m.totalWin = 3;
    saved = m;
    GameSave& s = a->save();
// Each VT_SAVE list expands the macro it is given once per entry, here turning the entry's routine
// into a call on s. An entry added to one of these lists is therefore saved without an edit here,
// but it proves little unless its field also gets a value other than the default above.
#define VT_CALL(routine, ...) s.routine();
    VT_SAVE_COUNTS(VT_CALL)
    VT_SAVE_CODES(VT_CALL)
    VT_SAVE_LEVELS(VT_CALL)
    VT_SAVE_LISTS(VT_CALL)
    VT_SAVE_PROFILE(VT_CALL)
    VT_SAVE_OFFERS(VT_CALL)
    VT_SAVE_GUIDE(VT_CALL)
    VT_SAVE_RECORDS(VT_CALL)
#undef VT_CALL
    s.SaveScore();
    s.SaveCheckLanguage();
    s.SaveSettingValue();
    s.SaveBonusWinFirst();
    // Writes the track position as a whole. Its index and code lists are used only for the
    // comparison further down.
    s.SaveRestingPlace();
    // The text forms the store holds.
    EXPECT_EQ(a->prefs.GetString("SaveCoin"), "1234");
    // The copy that vouches for a value sits under the same key with "mh" added.
    EXPECT_EQ(a->prefs.GetString("SaveCoinmh").size(), 4u);
    // 5678.5 lies halfway between two whole numbers and goes to the even one, 5678.
    EXPECT_EQ(a->prefs.GetString("SaveScore"), "5678");
    EXPECT_EQ(a->prefs.GetString("SaveHeroUnlock"), "001;004");
    // Track positions are stored as whole thousandths: -2.5 * 1000 = -2500.
    EXPECT_EQ(a->prefs.GetString("SavePointRunTerrain"), "-2500");
    // The language is stored as a code and not as its index, 3 here.
    EXPECT_EQ(a->prefs.GetString("SaveSetLanguage"), "DE");
    EXPECT_EQ(a->prefs.GetString("SaveSkyEffect"), "1");
    // Three fields share one entry, in the order bonusFirst, bonusWin, totalWin.
    EXPECT_EQ(a->prefs.GetString("SaveBonusWinFirst"), "1;2;3");
  }
  auto b = Start(kLaterToday, "ja");
  const Modules& m = b->m();
// The same lists now supply the key and the field. The key is printed on failure, since many
// checks share one source line.
#define VT_SAME(routine, key, field, ...) EXPECT_EQ(m.field, saved.field) << key;
  VT_SAVE_COUNTS(VT_SAME)
  VT_SAVE_CODES(VT_SAME)
  VT_SAVE_LEVELS(VT_SAME)
  VT_SAVE_LISTS(VT_SAME)
  VT_SAVE_PROFILE(VT_SAME)
  VT_SAVE_OFFERS(VT_SAME)
  VT_SAVE_PLACE_INDICES(VT_SAME)
  VT_SAVE_PLACE_CODES(VT_SAME)
  VT_SAVE_GUIDE(VT_SAME)
  VT_SAVE_RECORDS(VT_SAME)
#undef VT_SAME
  EXPECT_EQ(m.totalScore, 5678.0f);
  EXPECT_FLOAT_EQ(m.pointRunTerrain, -2.5f);
  EXPECT_FLOAT_EQ(m.pointHeroTerrain, 1.234f);
  EXPECT_EQ(m.autoCheckLang, 0);
  EXPECT_EQ(m.indexLanguage, 3) << "the check is off: a Japanese device keeps German";
  EXPECT_EQ(m.volumeBackground, 0);
  EXPECT_EQ(m.volumeAction, 0);
  EXPECT_EQ(m.reducedEffect, 2);
  EXPECT_EQ(m.skyEffect, 0) << "stored, never read back";
  EXPECT_EQ(m.valueSensitivity, 40);
  EXPECT_EQ(m.countryEnemy, 0);
  EXPECT_EQ(m.curvedWorld, 0);
  EXPECT_FALSE(m.newMissions) << "the same day";
  EXPECT_EQ(m.bonusFirst, 1);
  EXPECT_EQ(m.bonusWin, 2);
  EXPECT_EQ(m.totalWin, 3);
}

TEST_F(GameSaveTest, StoredValuesThatFailTheirCheckOrFormLoadTheDefault) {
  struct Case {
    const char* key;
    const char* text;
    int lines;  // log lines the load writes
    // A pointer to member lets one table check different fields of Modules.
    int32_t Modules::*field;
    int32_t want;
  };
  // The rows cover text that is no number, a negative count, a number beyond 32 bits, values above
  // their range, and a record with two parts where three are stored. The last row is the control:
  // a good value loads and logs nothing.
  const Case cases[] = {
      {"SaveCoin", "12x", 1, &Modules::totalCoin, 0},
      {"SaveCoin", "-40", 1, &Modules::totalCoin, 0},
      {"SaveKey", "99999999999", 1, &Modules::totalKey, 0},
      {"SaveSensitivity", "150", 1, &Modules::valueSensitivity, 92},
      {"SaveReducedEffect", "3", 1, &Modules::reducedEffect, 1},
      {"SaveLevelMagnet", "11", 1, &Modules::levelUpgradeMagnet, 0},
      {"SaveBonusWinFirst", "1;0", 1, &Modules::bonusFirst, 0},
      {"SaveSkis", "12", 0, &Modules::totalSkis, 12},
  };
  for (const Case& c : cases) {
    {
      auto a = Start();
      // Writing through the store gives the bad text a matching copy, so the load turns it down
      // for its content and not for a missing copy.
      a->save().store().SaveData(c.key, c.text, true);
    }
    // Capture starts after the first Launch is gone, so only the second start's log lines are
    // counted.
    testing::internal::CaptureStderr();
    auto b = Start();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(b->m().*c.field, c.want) << c.key << " = " << c.text;
    EXPECT_EQ(Lines(log), c.lines) << c.key << " = " << c.text << ": " << log;
    // The cases share one directory. A bad value left behind would add its own log line to the
    // next case.
    b->save().store().DeleteVar(c.key);
  }
}

TEST_F(GameSaveTest, AStoreWrittenOnAnotherDeviceReadsAsDefaults) {
  {
    auto a = Start();
    a->m().totalCoin = 1234;
    a->save().SaveCoin();
  }
  // Replacing the id between the two starts changes the device while the preferences stay as they
  // were. The copy made under the old id then no longer vouches for the coins.
  std::ofstream(dir / "device-id") << "0123456789abcdef0123456789abcdef\n";  // the store copied elsewhere
  auto b = Start();
  EXPECT_EQ(b->m().totalCoin, 0);
  EXPECT_EQ(b->prefs.GetString("SaveCoin"), "1234") << "the value is there, its copy names another device";
}

TEST_F(GameSaveTest, ANewDaySetsTheFlagsAndRefillsTheInvites) {
  {
    auto a = Start();
    // A value below the daily 5000 shows whether a start refilled the invites or left them alone.
    a->m().coinMaxInvite = 300;
    a->save().SaveCheckInviteFB();
  }
  {
    auto again = Start(kLaterToday);
    EXPECT_FALSE(again->m().newMissions);
    EXPECT_EQ(again->m().coinMaxInvite, 300);
  }
  auto next = Start(kTomorrow);
  EXPECT_TRUE(next->m().newMissions);
  EXPECT_TRUE(next->m().newChallenge);
  EXPECT_EQ(next->m().coinMaxInvite, 5000);
  // The refill and the new day must both reach the store. With the old day still there, the next
  // start would count as a new day again.
  EXPECT_EQ(next->prefs.GetString("SaveCheckInviteFB"), "5000");
  EXPECT_EQ(next->prefs.GetString("SaveOldDay"), "25;12;2026");
}

TEST_F(GameSaveTest, ATrackPositionOfAnotherVersionIsDiscarded) {
  {
    auto a = Start();
    Modules& m = a->m();
    // The position gets values other than zero, so that the reset checked at the end can be told
    // from a position that was never saved.
    m.indexTypeTerrain = 1;
    m.indexRunTerrain = 5;
    m.pointRunTerrain = 3.5f;
    m.pointHeroTerrain = 2.0f;
    m.listCodeTerrain = "A02;A03";
    a->save().SaveRestingPlace();
  }
  {
    auto kept = Start();
    EXPECT_EQ(kept->m().indexRunTerrain, 5);
    EXPECT_EQ(kept->m().listCodeTerrain, "A02;A03");
    // This start has already accepted the position, so lowering the version affects only the next
    // one. The flush puts it in the store before that start opens it.
    kept->prefs.SetInt("SaveVersionCode", 0);  // a store from before the position had a version
    ASSERT_TRUE(kept->prefs.Flush());
  }
  auto b = Start();
  EXPECT_EQ(b->m().indexTypeTerrain, 0);
  EXPECT_EQ(b->m().indexRunTerrain, 0);
  EXPECT_EQ(b->m().pointRunTerrain, 0.0f);
  EXPECT_EQ(b->m().pointHeroTerrain, 0.0f) << "the runner's height belongs to the place";
  EXPECT_EQ(b->m().listCodeTerrain, "");
  // The current version is written back, so a position saved from now on is kept again.
  EXPECT_EQ(b->prefs.GetInt("SaveVersionCode"), 1);
  // The copy's key has to go too, not just the code it belonged to.
  EXPECT_FALSE(b->prefs.HasKey("SaveCodeRunTerrainmh"));
}

TEST_F(GameSaveTest, TheFirstStartOnASupportedDeviceLanguageTakesItAndKeepsTheSettings) {
  {
    auto a = Start(kToday, "en");
    EXPECT_EQ(a->m().autoCheckLang, 1);
    a->m().reducedEffect = 2;  // set while the check was still on
    a->save().SaveSettingValue();
  }
  {
    // A full locale name has to work as well as a bare "fr": the region and encoding after the
    // language do not matter.
    auto fr = Start(kToday, "fr_FR.UTF-8");
    EXPECT_EQ(fr->m().indexLanguage, 2);
    EXPECT_EQ(fr->m().autoCheckLang, 0);
    EXPECT_EQ(fr->m().fbName, "Sans nom");
    EXPECT_EQ(fr->prefs.GetString("SaveSetLanguage"), "FR");
    EXPECT_EQ(fr->prefs.GetString("SaveCheckLanguage"), "0");
    // Taking the language also stores the settings, so they must be loaded first. Otherwise the
    // default of 1 would overwrite the player's 2.
    EXPECT_EQ(fr->m().reducedEffect, 2);
    EXPECT_EQ(fr->prefs.GetString("SaveReducedEffect"), "2") << "the choice stores the loaded settings";
  }
  auto de = Start(kToday, "de");
  EXPECT_EQ(de->m().indexLanguage, 2) << "the check is off for good";
}

TEST_F(GameSaveTest, AUsedTrialIsStoredAtOnce) {
  {
    auto a = Start();
    // Marks hero 002 as the one on trial. ResetTrialItems has to take it off the list and store
    // the result itself, as no save routine is called here.
    a->m().codeHeroTrying = "002";
    a->session.ResetTrialItems();
  }
  auto b = Start();
  EXPECT_EQ(b->m().listHeroTrial, (std::vector<std::string>{"xxx", "003", "004", "007"}));
}

// Stock taken on the track is in the store at once: a run that never reaches its end keeps it.
TEST_F(GameSaveTest, StockTakenDuringARunIsStoredAsItIsTaken) {
  {
    auto a = Start();
    // No save routine is called in this test either, so whatever the next start finds was stored
    // by RunFunctionItem.
    auto* power = a->world.CreateObject("Runner")->AddComponent<HeroPowerUps>();
    a->m().statusGame = StatusGame::play;
    for (TypeItems k : {TypeItems::key, TypeItems::key, TypeItems::hoverboard, TypeItems::headStart,
                        TypeItems::scoreBooster, TypeItems::spinWheel})
      power->RunFunctionItem(k, 0, false);
  }
  auto b = Start();
  // Two keys on top of none make 2, and one hoverboard on top of the starting 5 makes 6. The other
  // three counts go from 0 to 1.
  EXPECT_EQ(b->m().totalKey, 2);
  EXPECT_EQ(b->m().totalSkis, 6);
  EXPECT_EQ(b->m().totalHeadStart, 1);
  EXPECT_EQ(b->m().totalScoreBooster, 1);
  EXPECT_EQ(b->m().totalWheelSpin, 1);
}

}  // namespace
}  // namespace vt
