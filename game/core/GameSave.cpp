/*
 * Moves the game's record between the Modules fields and the stored preferences. The tables in the
 * header are expanded twice here, once into the reads inside LoadDataSave and once into the bodies
 * of the Save routines. LoadDataSave runs in a strict order, because later steps use or override
 * values read earlier; the Save routines each write the record's current value, so callers change
 * the field first and save second. Values pass through store_, except the version and the boat
 * hint, which are plain integers in Preferences.
 */
#include "game/core/GameSave.h"

#include <optional>
#include <string>

#include "engine/platform/Device.h"
#include "engine/platform/Numbers.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/World.h"
#include "engine/text/LanguageTable.h"
#include "game/core/SaveForms.h"
#include "game/text/LanguageChoice.h"

namespace vt {

GameSave::GameSave(World& world, Modules& modules) : world_(world), modules_(modules), store_(world) {}

// Without a Device this is a default LocalDateTime, not the real time.
LocalDateTime GameSave::Now() const {
  const Device* device = world_.Find<Device>();
  return device ? device->Now() : LocalDateTime{};
}

int32_t GameSave::LoadInt(const char* key, int32_t fallback, int32_t highest) const {
  return SaveForms::LoadInt(key, store_.LoadData(key, true), fallback, 0, highest);
}

std::string GameSave::LoadText(const char* key, std::string_view fallback) const {
  // An empty stored text cannot be told from a missing one, so a value saved as "" comes back as
  // the fallback.
  std::string text = store_.LoadData(key, true);
  return text.empty() ? std::string(fallback) : text;
}

void GameSave::SaveInt(const char* key, int32_t value) { store_.SaveData(key, std::to_string(value), true); }

// Loads of one table entry each; `fallback` and `highest` may name the record (modules_).
#define VT_LOAD_INT(routine, key, field, fallback, highest) m.field = LoadInt(key, fallback, highest);
#define VT_LOAD_TEXT(routine, key, field, fallback, _) m.field = LoadText(key, fallback);
#define VT_LOAD_LIST(routine, key, field, fallback, _) \
  m.field = SaveForms::SplitList(LoadText(key, fallback));
#define VT_LOAD_POINT(routine, key, field, fallback, _) \
  m.field = SaveForms::LoadThousandths(key, store_.LoadData(key, true), fallback);

void GameSave::LoadDataSave(TaskRecordLoader* loadTasks) {
  Preferences* prefs = world_.Find<Preferences>();
  if (!prefs) return;
  Modules& m = modules_;
  // The few writes the load makes (language, new day, version) share one commit.
  Preferences::Batch batch(*prefs);
  Device* device = world_.Find<Device>();
  // The key has to be set before the first read through store_ below.
  if (device) store_.UseDeviceKey(*device);

  m.totalScore = float(LoadInt("SaveScore", kNewPlayerScore, kMax));
  // The tables read limits from the record itself: the head start fallback is 3 with
  // allowHoverbike and 0 without, and upgrade levels are bounded by maxLevelItem. Both fields must
  // hold their values before the load.
  VT_SAVE_COUNTS(VT_LOAD_INT)
  VT_SAVE_CODES(VT_LOAD_TEXT)
  VT_SAVE_LEVELS(VT_LOAD_INT)
  VT_SAVE_LISTS(VT_LOAD_LIST)
  VT_SAVE_PROFILE(VT_LOAD_TEXT)

  // The language: the device's own while the check is on and the game has it, else the stored one.
  const LanguageChoice::Result lang = LanguageChoice::Choose(
      LoadInt("SaveCheckLanguage", 1, 1), device ? device->languageName() : std::string_view("Unknown"),
      store_.LoadData("SaveSetLanguage", true), m.indexLanguage);
  m.indexLanguage = lang.indexLanguage;
  m.autoCheckLang = lang.autoCheckLang;
  if (lang.fromDevice) SaveCheckLanguage();

  if (m.fbName == "Null") m.fbName = LanguageChoice::NoName(m.indexLanguage);
// readBack is a literal from the table; where it is false, as for skyEffect, the field keeps the
// value it already had.
#define VT_LOAD_SETTING(readBack, key, field, fallback, highest) \
  if (readBack) m.field = LoadInt(key, fallback, highest);
  VT_SAVE_SETTINGS(VT_LOAD_SETTING)
#undef VT_LOAD_SETTING
  VT_SAVE_OFFERS(VT_LOAD_INT)
  // Stored after the settings are read, so a start that takes the device language keeps them.
  if (lang.fromDevice) SaveSettingValue();

  // A track position stored by another version may name segments that no longer exist.
  if (prefs->GetInt(kVersionKey, 0) != m.versionCode) {
    prefs->SetInt(kVersionKey, m.versionCode);
    prefs->Flush();
    // Deleted before the place is read below, so those reads give the fallbacks: index 0, point
    // 0.0 and an empty code.
    for (const char* key : {"SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain",
                            "SavePointHeroTerrain", "SaveCodeRunTerrain"})
      store_.DeleteVar(key);
  }
  VT_SAVE_PLACE_INDICES(VT_LOAD_INT)
  VT_SAVE_PLACE_POINTS(VT_LOAD_POINT)
  VT_SAVE_PLACE_CODES(VT_LOAD_TEXT)
  VT_SAVE_GUIDE(VT_LOAD_TEXT)

  // A new day brings new missions and refills the invite allowance.
  const LocalDateTime today = Now();
  // On a first launch kFirstDay stands in for the stored day, so any date but 1 January 2000
  // counts as a new day.
  if (SaveForms::SameDay(kOldDayKey, LoadText(kOldDayKey, kFirstDay), today)) {
    m.newMissions = m.newChallenge = false;
  } else {
    m.newMissions = m.newChallenge = true;
    store_.SaveData(kOldDayKey, SaveForms::DayText(today), true);
    // Set after the stored allowance was loaded, so it replaces what was left instead of adding to
    // it: 1200 becomes 5000, not 6200.
    m.coinMaxInvite = kInviteAllowance;
    SaveCheckInviteFB();
  }

  VT_SAVE_RECORDS(VT_LOAD_TEXT)
  if (auto wins =
          SaveForms::LoadIntList("SaveBonusWinFirst", store_.LoadData("SaveBonusWinFirst", true), 3)) {
    // The three numbers are taken together or not at all: "2;5;40" gives bonusFirst 2, bonusWin 5
    // and totalWin 40, while a failed read clears all three.
    m.bonusFirst = (*wins)[0];
    m.bonusWin = (*wins)[1];
    m.totalWin = (*wins)[2];
  } else {
    m.bonusFirst = m.bonusWin = m.totalWin = 0;
  }
  // Runs once newMissions and newChallenge are decided and the mission records are read, so the
  // loader can rely on them.
  if (loadTasks) loadTasks->LoadDataTask();
  m.showDownBoat = prefs->GetInt(kShowDownBoatKey, 0);
}

#undef VT_LOAD_INT
#undef VT_LOAD_TEXT
#undef VT_LOAD_LIST
#undef VT_LOAD_POINT

// The trailing ... takes the fallback and highest columns, which only loading needs.
#define VT_SAVE_INT(routine, key, field, ...) \
  void GameSave::routine() { SaveInt(key, modules_.field); }
#define VT_SAVE_TEXT(routine, key, field, ...) \
  void GameSave::routine() { store_.SaveData(key, modules_.field, true); }
#define VT_SAVE_LIST(routine, key, field, ...) \
  void GameSave::routine() { store_.SaveData(key, SaveForms::JoinList(modules_.field), true); }
#define VT_SAVE_POINT(routine, key, field, ...) \
  void GameSave::routine() { store_.SaveData(key, SaveForms::ThousandthsText(modules_.field), true); }

// Each table that declares routines in the header must be expanded here too, or those routines
// have no body. VT_SAVE_SETTINGS is absent because its first column is a flag, not a routine name.
VT_SAVE_COUNTS(VT_SAVE_INT)
VT_SAVE_CODES(VT_SAVE_TEXT)
VT_SAVE_LEVELS(VT_SAVE_INT)
VT_SAVE_LISTS(VT_SAVE_LIST)
VT_SAVE_PROFILE(VT_SAVE_TEXT)
VT_SAVE_OFFERS(VT_SAVE_INT)
VT_SAVE_PLACE_INDICES(VT_SAVE_INT)
VT_SAVE_PLACE_POINTS(VT_SAVE_POINT)
VT_SAVE_PLACE_CODES(VT_SAVE_TEXT)
VT_SAVE_GUIDE(VT_SAVE_TEXT)
VT_SAVE_RECORDS(VT_SAVE_TEXT)

#undef VT_SAVE_INT
#undef VT_SAVE_TEXT
#undef VT_SAVE_LIST
#undef VT_SAVE_POINT

void GameSave::SaveScore() { SaveInt("SaveScore", RoundToInt(modules_.totalScore)); }

// Call once per run: coinPlayer is not cleared here, so a second call would add the same coins
// again.
bool GameSave::KeepRunCoinsAndBest() {
  modules_.totalCoin += modules_.coinPlayer;
  SaveCoin();
  // An equal score is not a new best: with a best of 100, a run of 100 returns false and 101 is
  // stored. A NaN score also fails the comparison and is never kept.
  if (!(modules_.scorePlayer > modules_.totalScore)) return false;
  modules_.totalScore = modules_.scorePlayer;
  SaveScore();
  return true;
}

void GameSave::SaveCheckLanguage() { SaveInt("SaveCheckLanguage", modules_.autoCheckLang); }

void GameSave::SaveSettingValue() {
  // A Batch needs a Preferences to refer to, and the World may have none, so it sits in an
  // optional. It stays open until the routine returns and so covers every write below.
  std::optional<Preferences::Batch> batch;
  if (Preferences* prefs = world_.Find<Preferences>()) batch.emplace(*prefs);
  // Stores the language's code, not its index, so the saved choice does not depend on the order of
  // the table.
  store_.SaveData("SaveSetLanguage", LanguageTable::Get(modules_.indexLanguage).code, true);
#define VT_SAVE_SETTING(readBack, key, field, ...) SaveInt(key, modules_.field);
  VT_SAVE_SETTINGS(VT_SAVE_SETTING)
#undef VT_SAVE_SETTING
}

void GameSave::SaveBonusWinFirst() {
  const Modules& m = modules_;
  store_.SaveData(
      "SaveBonusWinFirst",
      std::to_string(m.bonusFirst) + ";" + std::to_string(m.bonusWin) + ";" + std::to_string(m.totalWin),
      true);
}

void GameSave::SaveShowDownBoat() {
  if (Preferences* prefs = world_.Find<Preferences>()) {
    prefs->SetInt(kShowDownBoatKey, modules_.showDownBoat);
    prefs->Flush();
  }
}

LocalDateTime GameSave::LoadOldDateTime(std::string_view firstSave) const {
  const Preferences* prefs = world_.Find<Preferences>();
  // Without a store the answer is the current time, so a caller measuring from it finds almost no
  // time passed.
  return prefs ? SaveForms::LoadOldDateTime(*prefs, firstSave, Now()) : Now();
}

void GameSave::SaveNewDateTime(std::string_view firstSave) {
  if (Preferences* prefs = world_.Find<Preferences>()) SaveForms::SaveNewDateTime(*prefs, firstSave, Now());
}

void GameSave::SaveRestingPlace() {
  // The five values of one place belong together: one commit.
  std::optional<Preferences::Batch> batch;
  if (Preferences* prefs = world_.Find<Preferences>()) batch.emplace(*prefs);
  SaveIndexTypeTerrain();
  SaveIndexRunTerrain();
  SavePointRunTerrain();
  SavePointHeroTerrain();
  SaveCodeRunTerrain();
}

// Writes only the list that changed; the caller must have updated it in the record already.
void GameSave::StoreTrialList(Modules::TrialList list) {
  switch (list) {
    case Modules::TrialList::hero:
      SaveListHeroTrial();
      break;
    case Modules::TrialList::skis:
      SaveListSkisTrial();
      break;
    case Modules::TrialList::jetpack:
      SaveListJetpackTrial();
      break;
    case Modules::TrialList::boat:
      SaveListBoatTrial();
      break;
  }
}

}  // namespace vt
