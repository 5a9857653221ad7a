/*
 * Checks the scrambled copy that SaveLoadData keeps beside a checked value. A checked save writes
 * the plain value under its key and the copy under that key plus "mh"; a checked load gives the
 * value only while the copy, read with the current key, confirms it. The first tests call the
 * static scrambling functions alone, the fixture tests go through an open Preferences set as a
 * world service, and the last one runs without that service.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/World.h"
#include "game/core/SaveLoadData.h"
#include "tests/platform/ScratchDir.h"

namespace vt {
namespace {

TEST(SaveLoadDataScramble, KeyStreamStretchesTheKeyAndSkipsForeignCharacters) {
  // Shifts are alphabet positions, looked up here so that the cases hold for any order of the
  // alphabet.
  const int a = SaveLoadData::IndexOf('a'), b = SaveLoadData::IndexOf('b');
  struct Case {
    const char* text;
    const char* key;
    std::vector<int> shifts;
  };
  const Case cases[] = {
      {"abcde", "ab", {a, b, a, b, a}},           // repeated, then cut
      {"ab", "abab9", {a, b}},                    // longer key: its start
      {"abcdefg", "a b", {a, b, a, b, a, 0, 0}},  // the blank is skipped, the tail stays 0
      {"abc", "", {0, 0, 0}},
      {"", "abc", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa(c.text, c.key), c.shifts) << c.text;
}

TEST(SaveLoadDataScramble, TheAlphabetOrderGivesTheseCopiesForever) {
  // Stores written by earlier builds hold these copies: a change of the order reads them all as lost.
  EXPECT_EQ(SaveLoadData::MaHoaVigenere("1234", "Qv7rKe"), "Foqj");
  // The shift depends on the position: the two leading zeros become 4 and 6, while a zero in fifth
  // place becomes ; both here and in the next line.
  EXPECT_EQ(SaveLoadData::MaHoaVigenere("003;018", "3f9a1"), "46,3;BY");
  EXPECT_EQ(SaveLoadData::MaHoaVigenere("-2500", "3f9a1"), "mZsn;");
}

TEST(SaveLoadDataScramble, UnscramblingRestoresAlphabetTextAndDropsTheRest) {
  for (const char* text : {"0", "5000", "xxx;002;003;004;007", "YES", "1;1;2000", "a/b.c,d-e", ""}) {
    // The keys cover both ways of fitting: shorter ones are repeated along the text, the last is
    // longer than all the texts and is cut.
    for (const char* key : {"3f9a1", "Qv7rKe", "Z", "zzzzzzzzzzzzzzzzzzzzzzzz"}) {
      std::string copy = SaveLoadData::MaHoaVigenere(text, key);
      EXPECT_EQ(copy.size(), std::string(text).size());
      EXPECT_EQ(SaveLoadData::GiaiMaVigenere(copy, key), text) << text << " / " << key;
    }
  }
  EXPECT_EQ(SaveLoadData::MaHoaVigenere("1 2", "").size(), 2u) << "the blank has no place in the alphabet";
  EXPECT_EQ(SaveLoadData::MaHoaVigenere("Zoë", "").size(), 2u);
}

class SaveLoadDataStore : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(prefs.Open(dir / "preferences.db"));
    world.services().Set<Preferences>(&prefs);
    save.SetKey("3f9a1");
  }
  // Members go in reverse order: save before the world it was built on, the world before the store
  // it points to, the store before its directory.
  ScratchDir dir;
  Preferences prefs;
  World world;
  SaveLoadData save{world};
};

TEST_F(SaveLoadDataStore, ACheckedValueKeepsItsCopyAndReadsBackAfterReopen) {
  ASSERT_TRUE(save.SaveData("SaveCoin", "1234", true));
  EXPECT_EQ(prefs.GetString("SaveCoin"), "1234");
  const std::string copy = prefs.GetString("SaveCoinmh");
  EXPECT_EQ(copy.size(), 4u);
  EXPECT_NE(copy, "1234");
  EXPECT_EQ(SaveLoadData::GiaiMaVigenere(copy, "3f9a1"), "1234");

  ASSERT_TRUE(save.SaveData("SaveBootText", "plain", false));
  EXPECT_FALSE(prefs.HasKey("SaveBootTextmh"));

  // Reopening the same object reads value and copy back from the file, and the pointer held by the
  // world stays good.
  prefs.Close();
  ASSERT_TRUE(prefs.Open(dir / "preferences.db"));
  EXPECT_EQ(save.LoadData("SaveCoin", true), "1234");
  EXPECT_EQ(save.LoadData("SaveBootText", false), "plain");
}

TEST_F(SaveLoadDataStore, AValueItsCopyDoesNotConfirmReadsAsEmpty) {
  struct Case {
    const char* name;
    // Gets the saver as well as the store, since the last case changes the key and leaves the
    // stored data alone.
    void (*spoil)(Preferences&, SaveLoadData&);
  };
  const Case cases[] = {
      {"copy deleted", [](Preferences& p, SaveLoadData&) { p.DeleteKey("SaveCoinmh"); }},
      {"value edited", [](Preferences& p, SaveLoadData&) { p.SetString("SaveCoin", "99999"); }},
      {"copy edited", [](Preferences& p, SaveLoadData&) { p.SetString("SaveCoinmh", "0000"); }},
      {"copy of another value",
       [](Preferences& p, SaveLoadData&) {
         // A well-formed copy under the right key, but of 1235: it has to match the value, not
         // just unscramble.
         p.SetString("SaveCoinmh", SaveLoadData::MaHoaVigenere("1235", "3f9a1"));
       }},
      {"value stored as a number", [](Preferences& p, SaveLoadData&) { p.SetInt("SaveCoin", 1234); }},
      {"written on another device", [](Preferences&, SaveLoadData& s) { s.SetKey("77c0d"); }},
  };
  for (const Case& c : cases) {
    save.SetKey("3f9a1");
    ASSERT_TRUE(save.SaveData("SaveCoin", "1234", true));
    // Without this check a failed save would also read as empty and pass for a spoiled one.
    ASSERT_EQ(save.LoadData("SaveCoin", true), "1234");
    c.spoil(prefs, save);
    EXPECT_EQ(save.LoadData("SaveCoin", true), "") << c.name;
  }
  // Characters outside the alphabet never get a copy that matches.
  save.SetKey("3f9a1");
  // The blank is dropped, so 7 characters get a copy of 6; the save still succeeds and an
  // unchecked load ignores the copy.
  ASSERT_TRUE(save.SaveData("SaveName", "No name", true));
  EXPECT_EQ(save.LoadData("SaveName", true), "");
  EXPECT_EQ(save.LoadData("SaveName", false), "No name");
  EXPECT_EQ(save.LoadData("Missing", true), "");
}

TEST_F(SaveLoadDataStore, DeleteVarTakesTheCopyWithIt) {
  ASSERT_TRUE(save.SaveData("SaveIndexRunTerrain", "7", true));
  ASSERT_TRUE(save.DeleteVar("SaveIndexRunTerrain"));
  EXPECT_FALSE(prefs.HasKey("SaveIndexRunTerrain"));
  EXPECT_FALSE(prefs.HasKey("SaveIndexRunTerrainmh"));
  // A second object has nothing in memory yet, so it shows what the file itself holds.
  Preferences other;
  ASSERT_TRUE(other.Open(dir / "preferences.db"));
  EXPECT_FALSE(other.HasKey("SaveIndexRunTerrainmh")) << "the delete is flushed";
}

TEST_F(SaveLoadDataStore, TheKeyComesFromTheDeviceId) {
  Device device;
  ASSERT_TRUE(device.Open(dir.path(), 42));
  // The fixture's own saver already had its key set, so the default needs a new one.
  SaveLoadData fresh(world);
  EXPECT_EQ(fresh.key(), SaveLoadData::kDefaultKey);
  fresh.UseDeviceKey(device);
  EXPECT_EQ(fresh.key(), device.uniqueId().substr(0, 5));
  SaveLoadData custom(world, "K3y9z");
  EXPECT_EQ(custom.key(), "K3y9z") << "the default key is a setting";
}

TEST(SaveLoadDataWithoutStore, SavesNothingAndLoadsEmpty) {
  World world;
  SaveLoadData save(world);
  EXPECT_FALSE(save.SaveData("SaveCoin", "5", true));
  EXPECT_EQ(save.LoadData("SaveCoin", true), "");
  EXPECT_FALSE(save.DeleteVar("SaveCoin"));
}

}  // namespace
}  // namespace vt
