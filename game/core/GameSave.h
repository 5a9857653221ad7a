// The stored part of the game's record: the start-up load of every saved value and one Save...
// routine per value or group, on the checked store. Owned by the World's GameSession.
#pragma once

#include <string_view>

#include "engine/platform/LocalDateTime.h"
#include "game/core/GameHooks.h"
#include "game/core/Modules.h"
#include "game/core/SaveForms.h"
#include "game/core/SaveLoadData.h"

namespace vt {

class World;

// Each table is X(routine, key, field, fallback, highest) in the order the load reads it; the
// lowest value is 0. One table gives both the load of a value and its Save routine, so the two
// can never name different keys.
#define VT_SAVE_COUNTS(X)                                                                  \
  X(SaveCoin, "SaveCoin", totalCoin, 0, kMax)                                              \
  X(SaveKey, "SaveKey", totalKey, 0, kMax)                                                 \
  X(SaveSkis, "SaveSkis", totalSkis, 5, kMax)                                              \
  X(SaveHeadStart, "SaveHeadStart", totalHeadStart, modules_.allowHoverbike ? 3 : 0, kMax) \
  X(SaveScoreBooster, "SaveScoreBooster", totalScoreBooster, 0, kMax)                      \
  X(SaveSpinWheel, "SaveSpinWheel", totalWheelSpin, 0, kMax)                              \
  X(SaveScratchCard, "SaveScratchCard", totalScratchCard, 0, kMax)

#define VT_SAVE_CODES(X)                                          \
  X(SaveBodyHero, "SaveBodyHero", codeHeroUse, "001", _)          \
  X(SaveSkisHero, "SaveSkisHero", codeSkisUse, "003", _)          \
  X(SaveJetpackHero, "SaveJetpackHero", codeJetpackUse, "001", _) \
  X(SaveBoatHero, "SaveBoatHero", codeBoatUse, "001", _)

#define VT_SAVE_LEVELS(X)                                                                \
  X(SaveLevelRocket, "SaveLevelRocket", levelUpgradeRocket, 0, modules_.maxLevelItem)    \
  X(SaveLevelPower, "SaveLevelPower", levelUpgradePower, 0, modules_.maxLevelItem)       \
  X(SaveLevelMagnet, "SaveLevelMagnet", levelUpgradeMagnet, 0, modules_.maxLevelItem)    \
  X(SaveLevelXPoint, "SaveLevelXPoint", levelUpgradeXPoint, 0, modules_.maxLevelItem)    \
  X(SaveLevelCable, "SaveLevelCable", levelUpgradeCable, 0, modules_.maxLevelItem)       \
  X(SaveLevelJetBall, "SaveLevelJetBall", levelUpgradeJetBall, 0, modules_.maxLevelItem) \
  X(SaveLevelSkis, "SaveLevelSkis", levelUpgradeSkis, 0, modules_.maxLevelItem)          \
  X(SaveLevelDouble, "SaveLevelDouble", levelUpgradeDouble, 0, modules_.maxLevelItem)

#define VT_SAVE_LISTS(X)                                                         \
  X(SaveListHeroUnlock, "SaveHeroUnlock", listHeroUnlock, "001", _)              \
  X(SaveListSkisUnlock, "SaveSkisUnlock", listSkisUnlock, "003;018", _)          \
  X(SaveListJetpackUnlock, "SaveJetpackUnlock", listJetpackUnlock, "001", _)     \
  X(SaveListBoatUnlock, "SaveBoatUnlock", listBoatUnlock, "001", _)              \
  X(SaveListHeroTrial, "SaveHeroTrial", listHeroTrial, "xxx;002;003;004;007", _) \
  X(SaveListSkisTrial, "SaveSkisTrial", listSkisTrial, "xxx;007;008;011;015", _) \
  X(SaveListJetpackTrial, "SaveJetpackTrial", listJetpackTrial, "xxx;008", _)    \
  X(SaveListBoatTrial, "SaveBoatTrial", listBoatTrial, "xxx", _)                 \
  X(SaveListIDLike, "SaveIDLike", listIDLike, "", _)

#define VT_SAVE_PROFILE(X) X(SaveBonusFacebook, "SaveBonusFacebook", bonusFacebook, "No", _)

// Written together by SaveSettingValue, after the language; X(readBack, key, field, fallback,
// highest): the sky effect is stored but never read back.
#define VT_SAVE_SETTINGS(X)                             \
  X(true, "SaveSetVolumeBG", volumeBackground, 1, 1)    \
  X(true, "SaveSetVolumeAT", volumeAction, 1, 1)        \
  X(true, "SaveReducedEffect", reducedEffect, 1, 2)     \
  X(false, "SaveSkyEffect", skyEffect, 0, kMax)         \
  X(true, "SaveSensitivity", valueSensitivity, 92, 100) \
  X(true, "SaveCountryEnemy", countryEnemy, 1, 1)       \
  X(true, "SaveCurvedWorld", curvedWorld, 1, 1)

#define VT_SAVE_OFFERS(X)                          \
  X(SaveRateGame, "SaveRateGame", clickRate, 0, 1) \
  X(SaveCheckInviteFB, "SaveCheckInviteFB", coinMaxInvite, 5000, kMax)

// The track's resting place (see TerrainController::GetPointRunTerrain).
#define VT_SAVE_PLACE_INDICES(X)                                             \
  X(SaveIndexTypeTerrain, "SaveIndexTypeTerrain", indexTypeTerrain, 0, kMax) \
  X(SaveIndexRunTerrain, "SaveIndexRunTerrain", indexRunTerrain, 0, kMax)
#define VT_SAVE_PLACE_POINTS(X)                                           \
  X(SavePointRunTerrain, "SavePointRunTerrain", pointRunTerrain, 0.0f, _) \
  X(SavePointHeroTerrain, "SavePointHeroTerrain", pointHeroTerrain, 0.0f, _)
#define VT_SAVE_PLACE_CODES(X) X(SaveCodeRunTerrain, "SaveCodeRunTerrain", listCodeTerrain, "", _)

#define VT_SAVE_GUIDE(X) X(SaveGameGuide, "SaveGameGuide", gameGuide, "YES", _)

#define VT_SAVE_RECORDS(X)                                              \
  X(SaveDataMissions, "SaveDataMissions", dataMissionsUse, "", _)       \
  X(SaveDataChallenge, "SaveDataChallenge", dataChallengeUse, "", _)    \
  X(SaveDataMissionsOld, "SaveDataMissionsOld", dataMissionsOld, "", _) \
  X(SaveDataChallengeOld, "SaveDataChallengeOld", dataChallengeOld, "", _)

class GameSave final : public RestingPlaceStore, public TrialListStore {
 public:
  // Plain integer keys, read without a copy.
  static constexpr const char* kVersionKey = "SaveVersionCode";
  static constexpr const char* kShowDownBoatKey = "ShowDownBoat";
  // The start day, "day;month;year", checked like the other values.
  static constexpr const char* kOldDayKey = "SaveOldDay";
  static constexpr std::string_view kFirstDay = "1;1;2000";
  // A new player's best score (the record's first totalScore) and the invites refilled each day.
  static constexpr int32_t kNewPlayerScore = 100;
  static constexpr int32_t kInviteAllowance = 5000;

  // The store is the World's Preferences, its key the World's Device; either may be missing.
  GameSave(World& world, Modules& modules);
  GameSave(const GameSave&) = delete;
  GameSave& operator=(const GameSave&) = delete;

  SaveLoadData& store() { return store_; }

  // Fills the record from the store, once per launch before the scene starts; also decides the
  // language, the new day and whether the stored track position still fits this version. A
  // World without a store keeps the record as it is. `loadTasks` reads the task record.
  void LoadDataSave(TaskRecordLoader* loadTasks = nullptr);

#define VT_SAVE_DECLARE(routine, ...) void routine();
  VT_SAVE_COUNTS(VT_SAVE_DECLARE)
  VT_SAVE_CODES(VT_SAVE_DECLARE)
  VT_SAVE_LEVELS(VT_SAVE_DECLARE)
  VT_SAVE_LISTS(VT_SAVE_DECLARE)
  VT_SAVE_PROFILE(VT_SAVE_DECLARE)
  VT_SAVE_OFFERS(VT_SAVE_DECLARE)
  VT_SAVE_PLACE_INDICES(VT_SAVE_DECLARE)
  VT_SAVE_PLACE_POINTS(VT_SAVE_DECLARE)
  VT_SAVE_PLACE_CODES(VT_SAVE_DECLARE)
  VT_SAVE_GUIDE(VT_SAVE_DECLARE)
  VT_SAVE_RECORDS(VT_SAVE_DECLARE)
#undef VT_SAVE_DECLARE
  // The best score, rounded to a whole number.
  void SaveScore();
  // A run that ends or is left: its coins join the total and its score the best, each stored.
  // True when the best rose.
  bool KeepRunCoinsAndBest();
  void SaveCheckLanguage();
  // The language's code, then both volumes, the effects level, the sky effect, the sensitivity,
  // the rivals and the world bend, in one transaction.
  void SaveSettingValue();
  // bonusFirst;bonusWin;totalWin.
  void SaveBonusWinFirst();
  // The first boat's hint has been used; a plain integer like the version.
  void SaveShowDownBoat();

  // A date and time under prefix + "Year" ... "Second" (the timed gifts); see SaveForms.
  LocalDateTime LoadOldDateTime(std::string_view firstSave) const;
  void SaveNewDateTime(std::string_view firstSave);

  // The hooks the track and the trials call.
  void SaveRestingPlace() override;
  void StoreTrialList(Modules::TrialList list) override;

 private:
  static constexpr int32_t kMax = SaveForms::kMaxInt;

  LocalDateTime Now() const;
  int32_t LoadInt(const char* key, int32_t fallback, int32_t highest) const;
  std::string LoadText(const char* key, std::string_view fallback) const;
  void SaveInt(const char* key, int32_t value);

  World& world_;
  Modules& modules_;
  SaveLoadData store_;
};

}  // namespace vt
