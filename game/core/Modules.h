// The game's one global record: totals, selection, upgrades, run state, speeds, settings, server
// addresses and scene references, with the small shared routines. Static; lives for the process.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/Registry.h"
#include "game/core/StatusGame.h"
#include "game/core/TypeItems.h"

namespace vt {

class GameObject;
class PageMainGame;

// Each list is X(type, name, initial value). The initial value is written once here and used both
// for the static's first value and by Modules::ResetToInitial, so the two can never drift apart.

#define VT_MODULES_BUILD(X)      \
  X(bool, allowHoverbike, false) \
  X(int32_t, versionCode, 1)

#define VT_MODULES_STATUS(X) X(StatusGame, statusGame, StatusGame::menu)

#define VT_MODULES_TOTALS(X)       \
  X(int32_t, totalCoin, 0)         \
  X(int32_t, totalKey, 10)         \
  X(float, totalScore, 100.0f)     \
  X(int32_t, totalSkis, 5)         \
  X(int32_t, totalScoreBooster, 0) \
  X(int32_t, totalHeadStart, 0)    \
  X(int32_t, totalWheelSpin, 0)    \
  X(int32_t, totalScratchCard, 0)  \
  X(int32_t, totalMysteryBox, 0)   \
  X(float, totalScoreNow, 0.0f)    \
  X(float, totalScoreWeek, 0.0f)   \
  X(float, totalScoreDoge, 0.0f)   \
  X(int32_t, bonusFirst, 0)        \
  X(int32_t, bonusWin, 0)          \
  X(int32_t, totalWin, 0)          \
  X(int32_t, showDownBoat, 0)      \
  X(int32_t, totalUseGame, 0)

#define VT_MODULES_SELECTION(X)                                                     \
  X(std::string, codeHeroUse, "001")                                                \
  X(std::string, codeSkisUse, "003")                                                \
  X(std::string, codeJetpackUse, "001")                                             \
  X(std::string, codeBoatUse, "001")                                                \
  X(std::string, codeHeroTrying, "")                                                \
  X(std::string, codeSkisTrying, "")                                                \
  X(std::string, codeJetpackTrying, "")                                             \
  X(std::string, codeBoatTrying, "")                                                \
  X(std::vector<std::string>, listHeroUnlock, {"001"})                              \
  X(std::vector<std::string>, listSkisUnlock, {"003", "018"})                       \
  X(std::vector<std::string>, listJetpackUnlock, {"001"})                           \
  X(std::vector<std::string>, listBoatUnlock, {"001"})                              \
  X(std::vector<std::string>, listHeroTrial, {"xxx", "002", "003", "004", "007"})   \
  X(std::vector<std::string>, listSkisTrial, {"xxx", "007", "008", "011", "015"})   \
  X(std::vector<std::string>, listJetpackTrial, {"xxx", "008"})                     \
  X(std::vector<std::string>, listBoatTrial, {"xxx"})                               \
  X(std::vector<std::string>, listIDSkisHover, {"013", "014", "015", "016", "020"}) \
  X(std::string, codeSkisReward, "006")                                             \
  X(std::string, codeHeroReward, "002")

#define VT_MODULES_UPGRADES(X)       \
  X(int32_t, levelUpgradePower, 0)   \
  X(int32_t, levelUpgradeMagnet, 0)  \
  X(int32_t, levelUpgradeRocket, 0)  \
  X(int32_t, levelUpgradeXPoint, 0)  \
  X(int32_t, levelUpgradeCable, 0)   \
  X(int32_t, levelUpgradeSkis, 0)    \
  X(int32_t, levelUpgradeJetBall, 0) \
  X(int32_t, levelUpgradeDouble, 0)  \
  X(int32_t, maxLevelItem, 10)       \
  X(float, timeAddPerLevel, 3.0f)    \
  X(Vec2, timeUseSkis, {22, 26})     \
  X(Vec2, timeUsePower, {22, 26})    \
  X(Vec2, timeUseXPoint, {22, 26})   \
  X(Vec2, timeUseMagnet, {5, 10})    \
  X(Vec2, timeUseRocket, {5, 10})    \
  X(Vec2, timeUseCable, {5, 10})     \
  X(Vec2, timeUseJetBall, {5, 10})   \
  X(Vec2, timeUseDouble, {10, 15})   \
  X(int32_t, maxHoverboard, 9999)    \
  X(int32_t, maxHeadstart, 10)       \
  X(int32_t, maxScorebooster, 9999)  \
  X(int32_t, maxUseScorebooster, 7)  \
  X(bool, allowUseHoverbike, true)

#define VT_MODULES_RUN(X)                                   \
  X(float, scorePlayer, 0.0f)                               \
  X(int32_t, coinPlayer, 0)                                 \
  X(int32_t, xPointPlayer, 1)                               \
  X(int32_t, countScoreUse, 1)                              \
  X(int32_t, xPointSecretBox, 0)                            \
  X(int32_t, timeSaveMe, 0)                                 \
  X(float, timeSaveMeLatest, 0.0f)                          \
  X(bool, useSkis, false)                                   \
  X(bool, usePower, false)                                  \
  X(bool, useMagnet, false)                                 \
  X(bool, useRocket, false)                                 \
  X(bool, useJumper, false)                                 \
  X(bool, useXPoint, false)                                 \
  X(bool, useCable, false)                                  \
  X(bool, useJetBall, false)                                \
  X(bool, useDouble, false)                                 \
  X(bool, useBoat, false)                                   \
  X(bool, useTakeBag, false)                                \
  X(bool, useBonus, false)                                  \
  X(bool, useTemple, false)                                 \
  X(bool, startBonusRoad, false)                            \
  X(bool, lockControll, false)                              \
  X(bool, waterTerrain, false)                              \
  X(bool, underBridge, false)                               \
  X(bool, runGameOverEffect, false)                         \
  X(bool, getPointFirst, false)                             \
  X(bool, runAffterDownBonus, false)                        \
  X(bool, effectBonusCard, false)                           \
  X(bool, useSkisAfterBuy, false)                           \
  X(bool, reloadItemBuy, false)                             \
  X(bool, showScorePlay, false)                             \
  X(bool, autoTapPlay, false)                               \
  X(bool, playDogecoinMode, false)                          \
  X(int32_t, winRunning, 0)                                 \
  X(float, scoreBonusRoadRun, 0.0f)                         \
  X(bool, mesNormalTextGood, false)                         \
  X(bool, mesNormalTextAwesome, false)                      \
  X(bool, mesNormalTextPerfect, false)                      \
  X(bool, mesNormalTextExellent, false)                     \
  X(bool, mesBonusTextAwesome, false)                       \
  X(bool, mesBonusTextPerfect, false)                       \
  X(std::string, nextPageOpenBox, "ShowAchievement")        \
  X(std::string, nextPageWheelSpin, "ShowAchievement")      \
  X(std::string, nextPageScratchCard, "ShowAchievement")    \
  X(std::string, nextPageOpenBoxOld, "ShowAchievement")     \
  X(std::string, nextPageScratchCardOld, "ShowAchievement") \
  X(int32_t, runTimeShowInterstitial, 0)                    \
  X(float, pitchCoin, 0.95f)                                \
  X(float, oldTime, 0.0f)                                   \
  X(float, oldTimePlayCoin, 0.0f)

#define VT_MODULES_SPEEDS(X)                \
  X(float, speedGame, 0.75f)                \
  X(float, maxSpeedGame, 1.58f)             \
  X(float, maxSpeedOrigin, 1.58f)           \
  X(float, speedGameNow, 0.0f)              \
  X(float, speedAddMoreUse, 1.0f)           \
  X(float, speedAddUseRocket, 2.0f)         \
  X(float, speedPercentHero, 0.0f)          \
  X(float, speedPercentSkis, 0.0f)          \
  X(float, speedPercentJetpack, 0.0f)       \
  X(float, speedBoatUp, 0.0f)               \
  X(float, speedSneakerJump, 0.0f)          \
  X(float, speedBuleArrow, 0.0f)            \
  X(float, speedSlowCollider, 0.0f)         \
  X(float, speedTempleRun, 1.1f)            \
  X(float, speedTempleRunBefore, 0.78f)     \
  X(float, moreSpeedAni, 0.0f)              \
  X(float, maxSpeedAni, 1.5f)               \
  X(float, speedCrossroads, 400.0f)         \
  X(float, detalTerrain, 0.0f)              \
  X(bool, moveCrossroads, false)            \
  X(bool, runCrossroads, false)             \
  X(bool, leftCrossroads, false)            \
  X(float, rangeReborn, 100.0f)             \
  X(float, rangeRunObj, 150.0f)             \
  X(float, rangeShowCoin, 50.0f)            \
  X(float, rangeTakeOff, 70.0f)             \
  X(float, rangeHireBack, 10.0f)            \
  X(float, timeShowChest, 1.5f)             \
  X(int32_t, distanEnemy, 1)                \
  X(int32_t, timeFarEnemy, 7)               \
  X(float, timeSaveMeAllow, 0.5f)           \
  X(int32_t, scoreNormalTextGood, 300)      \
  X(int32_t, scoreNormalTextAwesome, 700)   \
  X(int32_t, scoreNormalTextPerfect, 2000)  \
  X(int32_t, scoreNormalTextExellent, 5000) \
  X(int32_t, scoreBonusTextAwesome, 200)    \
  X(int32_t, scoreBonusTextPerfect, 600)    \
  X(float, distanceFogTempleX, 0.0f)        \
  X(float, distanceFogTempleY, 0.0f)        \
  X(float, distanceFoxMaxX, 70.0f)          \
  X(float, distanceFoxMaxY, 50.0f)          \
  X(Color, colorFogNormal, {1, 1, 1, 1})    \
  X(Color, colorFogTemple, {1, 1, 1, 1})    \
  X(Color, colorBGChangeMap, {1, 1, 1, 1})  \
  X(Vec2, KTCScenes, {480, 800})            \
  X(float, maxPitchCoin, 0.95f)             \
  X(float, minPitchCoin, 0.75f)             \
  X(float, numChangePith, 0.04f)

#define VT_MODULES_SETTINGS(X)     \
  X(int32_t, indexLanguage, 0)     \
  X(int32_t, autoCheckLang, 1)     \
  X(int32_t, volumeBackground, 1)  \
  X(int32_t, volumeAction, 1)      \
  X(int32_t, reducedEffect, 1)     \
  X(int32_t, skyEffect, 0)         \
  X(int32_t, valueSensitivity, 92) \
  X(int32_t, countryEnemy, 1)      \
  X(int32_t, curvedWorld, 1)       \
  X(int32_t, clickRate, 0)         \
  X(std::string, gameGuide, "YES") \
  X(int32_t, stepGuide, 0)

#define VT_MODULES_TRACK(X)        \
  X(int32_t, indexTypeTerrain, 0)  \
  X(int32_t, indexRunTerrain, 0)   \
  X(float, pointRunTerrain, 0.0f)  \
  X(float, pointHeroTerrain, 0.0f) \
  X(std::string, listCodeTerrain, "")

#define VT_MODULES_MISSIONS(X)                     \
  X(bool, newMissions, false)                      \
  X(bool, newChallenge, false)                     \
  X(std::string, dataMissionsUse, "")              \
  X(std::string, dataChallengeUse, "")             \
  X(std::string, dataMissionsNew, "")              \
  X(std::string, dataChallengeNew, "")             \
  X(std::string, dataMissionsOld, "")              \
  X(std::string, dataChallengeOld, "")             \
  X(int32_t, indexItemMissions, 0)                 \
  X(int32_t, totalItemMissions, 0)                 \
  X(int32_t, runItemMissions, 0)                   \
  X(int32_t, indexBonusMissions, 0)                \
  X(int32_t, totalBonusMissions, 0)                \
  X(int32_t, indexBonusChallenge, 0)               \
  X(int32_t, totalBonusChallenge, 0)               \
  X(std::vector<std::string>, listTextRequire, {}) \
  X(std::vector<std::string>, listTextColect, {})  \
  X(bool, autoGetMissions, true)                   \
  X(bool, autoGetChallenge, true)

#define VT_MODULES_PROFILE(X)                                \
  X(std::string, fbID, "Null")                               \
  X(std::string, fbName, "Null")                             \
  X(std::string, fbLinkAvatar, "Null")                       \
  X(AssetRef, fbMyAvatar, {})                                \
  X(std::vector<std::string>, fbAvatarEnemy, {})             \
  X(std::vector<std::string>, fbNameEnemy, {})               \
  X(std::vector<float>, fbHighScore, {})                     \
  X(std::vector<float>, fbHighFriend, {})                    \
  X(int32_t, scoreTop, 0)                                    \
  X(std::string, linkIconTop, "")                            \
  X(std::string, codeCountryTop, "Null")                     \
  X(std::vector<std::string>, listIDLike, {})                \
  X(std::string, bonusFacebook, "No")                        \
  X(int32_t, coinBonusInvite, 300)                           \
  X(int32_t, coinMaxInvite, 5000)                            \
  X(int32_t, typeWeekReward, 0)                              \
  X(std::string, lastWeek, "-1")                             \
  X(std::string, myIDDB, "-1")                               \
  X(std::string, idGetReward, "-1,-1,-1")                    \
  X(std::string, statusGetReward, "0,0,0")                   \
  X(int32_t, maxListRank, 15)                                \
  X(Color, colorListLine, {0.9216f, 0.9216f, 0.9216f, 1.0f}) \
  X(std::string, itemBonusViewAds, "Skis")                   \
  X(Vec2, numberSkisBonus, {1, 3})                           \
  X(int32_t, timeShowInterstitial, 2)                        \
  X(std::string, linkStoreGame, "0")                         \
  X(std::string, linkStoreNow, "")

// Server addresses: the server's base address followed by these paths (see SetServerBase).
#define VT_MODULES_LINKS(X)                                                         \
  X(std::string, linkLoadData, "Quillomat/Kestrune/AssetBundles/")                  \
  X(std::string, linkVersionData, "Quillomat/Kestrune/AssetBundles/GetVersion.php") \
  X(std::string, linkPost, "Quillomat/Kestrune/PostScoreQV.php")                    \
  X(std::string, linkLike, "Quillomat/Kestrune/PostLikeQV.php")                     \
  X(std::string, linkPostTop, "Quillomat/Kestrune/PostToperQV.php")                 \
  X(std::string, linkPostDCScore, "Quillomat/Kestrune/PostDCScoreQV.php")           \
  X(std::string, linkGet, "Quillomat/Kestrune/GetScoreQV.php")                      \
  X(std::string, linkGetRank, "Quillomat/Kestrune/GetScoreRankQV.php")              \
  X(std::string, linkGetCountry, "Quillomat/Kestrune/GetScoreCountryQV.php")        \
  X(std::string, linkGetMissions, "Quillomat/Kestrune/GetMissions.php")             \
  X(std::string, linkGetChallenge, "Quillomat/Kestrune/GetChallenge.php")           \
  X(std::string, linkGetTop, "Quillomat/Kestrune/GetToperQV.php")                   \
  X(std::string, linkGetDCScore, "Quillomat/Kestrune/GetDCScoreQV.php")             \
  X(std::string, linkAvatarNull, "Quillomat/Kestrune/Avatars/")                     \
  X(std::string, linkChange, "Quillomat/Kestrune/ChangeLink.php")

#define VT_MODULES_REQUEST(X) \
  X(float, requestTime, 0.1f) \
  X(float, maxTime, 10.0f)

// Scene references: filled by the pages and the shared resources object when they are created.
#define VT_MODULES_SCENE(X)                       \
  X(GameObject*, containMainGame, nullptr)        \
  X(GameObject*, containHeroConstruct, nullptr)   \
  X(GameObject*, containAchievement, nullptr)     \
  X(GameObject*, containShopItem, nullptr)        \
  X(GameObject*, containHighScore, nullptr)       \
  X(GameObject*, containOpenBox, nullptr)         \
  X(GameObject*, containWheelSpin, nullptr)       \
  X(GameObject*, containScratchCard, nullptr)     \
  X(GameObject*, containRank, nullptr)            \
  X(GameObject*, textCoinPlay, nullptr)           \
  X(GameObject*, textScorePlay, nullptr)          \
  X(GameObject*, textXPointPlay, nullptr)         \
  X(GameObject*, textHighScore, nullptr)          \
  X(GameObject*, textWorldScore, nullptr)         \
  X(GameObject*, containMesItems, nullptr)        \
  X(GameObject*, containButtonBuy, nullptr)       \
  X(GameObject*, containEffectAddPoint, nullptr)  \
  X(GameObject*, containMesBoom, nullptr)         \
  X(GameObject*, panelShowEatItemsLeft, nullptr)  \
  X(GameObject*, panelShowEatItemsRight, nullptr) \
  X(GameObject*, panelEffectAddPoint, nullptr)    \
  X(GameObject*, panelHighScoreNow, nullptr)      \
  X(GameObject*, panelGameGuide, nullptr)         \
  X(GameObject*, panelMissions, nullptr)          \
  X(GameObject*, panelChallenge, nullptr)         \
  X(GameObject*, panelBonus, nullptr)             \
  X(GameObject*, panelCrackGlass, nullptr)        \
  X(GameObject*, panelBGEffectBonus, nullptr)     \
  X(GameObject*, panelTextEffectBonus, nullptr)   \
  X(GameObject*, panelTextEffectWinLose, nullptr) \
  X(GameObject*, parentResultOnline, nullptr)     \
  X(GameObject*, panelFakeCity, nullptr)          \
  X(GameObject*, panelFakeTemple, nullptr)        \
  X(GameObject*, panelChangeSky, nullptr)         \
  X(GameObject*, buttonHoverboard, nullptr)       \
  X(GameObject*, avatarTop, nullptr)              \
  X(GameObject*, flagTop, nullptr)                \
  X(GameObject*, mesSaveMeBox, nullptr)           \
  X(GameObject*, mesSaveMeFullBox, nullptr)       \
  X(GameObject*, mesNotEnoughKey, nullptr)        \
  X(GameObject*, bonusFirstBox, nullptr)          \
  X(GameObject*, resultOnlineBox, nullptr)        \
  X(GameObject*, parReborn, nullptr)              \
  X(GameObject*, parSkisCollider, nullptr)        \
  X(GameObject*, parSpeedFly, nullptr)            \
  X(std::vector<GameObject*>, textGood, {})       \
  X(std::vector<GameObject*>, textAwesome, {})    \
  X(std::vector<GameObject*>, textPerfect, {})    \
  X(std::vector<GameObject*>, textExcellent, {})  \
  X(std::vector<GameObject*>, textDiamond, {})    \
  X(std::vector<GameObject*>, textStartMove, {})  \
  X(std::vector<GameObject*>, textRoadBonus, {})  \
  X(std::vector<GameObject*>, textDelivery, {})   \
  X(GameObject*, parentTextEffect, nullptr)       \
  X(GameObject*, parentShowHide, nullptr)         \
  X(GameObject*, itemShoeLeft, nullptr)           \
  X(GameObject*, itemShoeRight, nullptr)          \
  X(GameObject*, itemMagnet, nullptr)             \
  X(GameObject*, itemRocket, nullptr)             \
  X(GameObject*, itemCable, nullptr)              \
  X(GameObject*, itemJetBall, nullptr)            \
  X(GameObject*, containFlyCam, nullptr)          \
  X(GameObject*, containTraps, nullptr)           \
  X(GameObject*, containSeaTraps, nullptr)        \
  X(AssetRef, matBGChangeMap, {})                 \
  X(AssetRef, skyNormal, {})                      \
  X(AssetRef, skyBonus, {})                       \
  X(AssetRef, skyTemple, {})                      \
  X(AssetRef, mesCoinNormal, {})                  \
  X(AssetRef, mesCoinDouble, {})                  \
  X(AssetRef, matCoinNormal, {})                  \
  X(AssetRef, matCoinDouble, {})                  \
  X(std::vector<AssetRef>, listMaterTrain, {})    \
  X(std::vector<AssetRef>, listBadge, {})         \
  X(AssetRef, iconWorld, {})                      \
  X(AssetRef, iconHeadStart, {})                  \
  X(AssetRef, iconScoreBooster, {})               \
  X(AssetRef, iconAvatarNull, {})                 \
  X(std::vector<AssetRef>, listIconItem, {})      \
  X(std::vector<AssetRef>, listIconBonus, {})     \
  X(GameObject*, parWaterDown, nullptr)           \
  X(GameObject*, parUnlockB, nullptr)             \
  X(GameObject*, effectCatchFlyCam, nullptr)      \
  X(GameObject*, mesDiamondDeduction, nullptr)    \
  X(GameObject*, mesDiamondIncrease, nullptr)     \
  X(GameObject*, listResources, nullptr)          \
  X(std::vector<GameObject*>, listHeroUse, {})    \
  X(std::vector<GameObject*>, listSkisUse, {})    \
  X(std::vector<GameObject*>, listJetpackUse, {}) \
  X(std::vector<GameObject*>, listBoatUse, {})    \
  X(std::vector<AssetRef>, listIcon, {})          \
  X(std::vector<GameObject*>, listMissions, {})   \
  X(std::vector<GameObject*>, listChallenge, {})  \
  X(std::vector<AssetRef>, listSpriteFlags, {})   \
  X(GameObject*, poolTerrains, nullptr)           \
  X(GameObject*, poolOthers, nullptr)

// Objects of the running game, set by the systems that create them.
#define VT_MODULES_RUNTIME(X)                  \
  X(GameObject*, mainCharacter, nullptr)       \
  X(PageMainGame*, pageMainGame, nullptr)      \
  X(GameObject*, terrainCrossroads, nullptr)   \
  X(GameObject*, rotateCrossroads, nullptr)    \
  X(GameObject*, flyCamNow, nullptr)           \
  X(std::vector<GameObject*>, listFlyCam, {})  \
  X(bool, flyCamGoOut, false)                  \
  X(bool, flyCamCatch, false)                  \
  X(std::vector<GameObject*>, listTrap, {})    \
  X(std::vector<GameObject*>, listSeaTrap, {}) \
  X(AssetRef, myAsset, {})                     \
  X(GameObject*, modelResultOnline, nullptr)   \
  X(GameObject*, textDebug, nullptr)

#define VT_MODULES_ALL(X) \
  VT_MODULES_BUILD(X)     \
  VT_MODULES_STATUS(X)    \
  VT_MODULES_TOTALS(X)    \
  VT_MODULES_SELECTION(X) \
  VT_MODULES_UPGRADES(X)  \
  VT_MODULES_RUN(X)       \
  VT_MODULES_SPEEDS(X)    \
  VT_MODULES_SETTINGS(X)  \
  VT_MODULES_TRACK(X)     \
  VT_MODULES_MISSIONS(X)  \
  VT_MODULES_PROFILE(X)   \
  VT_MODULES_LINKS(X)     \
  VT_MODULES_REQUEST(X)   \
  VT_MODULES_SCENE(X)     \
  VT_MODULES_RUNTIME(X)

class Modules {
 public:
  Modules() = delete;

#define VT_MODULES_DECLARE(T, name, ...) static inline T name = __VA_ARGS__;
  VT_MODULES_ALL(VT_MODULES_DECLARE)
#undef VT_MODULES_DECLARE

  // The chase distance behind `distanEnemy`: on a boat the chaser cannot come closer than 2.
  struct DistanceEnemyProperty {
    operator int32_t() const { return distanEnemy; }
    DistanceEnemyProperty& operator=(int32_t value);
    DistanceEnemyProperty& operator=(const DistanceEnemyProperty&) = delete;
  };
  static inline DistanceEnemyProperty distanceEnemy;

  // The four trial lists ResetTrialItems changes, in its order.
  enum class TrialList { hero, skis, jetpack, boat };
  // Stores a changed trial list; the save store plugs its routine in here.
  static inline void (*storeTrialList)(TrialList) = nullptr;

  // Every field back to its initial value, as at the start of the process. Scene references
  // become null, so a new scene (or a test) starts from a clean record.
  static void ResetToInitial();

  // Decimal parse of stored numbers and server fields: result * 10 + (unit - '0') for every UTF-16
  // code unit, wrapping in 32 bits, with no checks at all (callers pass digit strings).
  static int32_t IntParseFast(std::string_view value);
  // Fixed physics steps of the World's clock in a duration: ceil(seconds / step). 0 for durations
  // of 0 or less; a step that is not positive counts as 0.02 s.
  static int32_t SecondsToTimePerFrame(int32_t seconds, float fixedStep);
  // Duration range (min, max) in seconds of a power-up at its upgrade level.
  static Vec2 GetTimeItemUse(TypeItems codeItem);
  // Raises speedGame to the floor for the number of boosters used; never lowers it.
  static void UpdateSpeedScoreBooster();
  // Allows or forbids the head start and shows its lock on the in-run button.
  static void SetAllowHoverbike(bool valueSet);
  // Uses up the trials of the run that just ended.
  static void ResetTrialItems();
  // The swipe thresholds of the main page from valueSensitivity.
  static void UpdateValueSensitivity();
  // The offset UpdateValueSensitivity adds to both thresholds; sensitivity is clamped to 0..100.
  static int32_t SensitivityOffset(int32_t sensitivity);

  // Item models on a character's bones. The character's object stands for its transform.
  static GameObject* SetModelUseItem(GameObject* tran, std::string_view codeBody, const GameObject* itemAdd,
                                     std::string_view nameItem);
  static void RemoveModelUseItem(GameObject* tran, std::string_view nameItem);
  static GameObject* GetModelUseItem(GameObject* tran, std::string_view nameItem);
  static GameObject* HideModelUseItem(GameObject* tran, std::string_view nameItem);
  // Depth-first search by name that skips objects already destroyed this frame.
  static GameObject* SearchByName(GameObject* parent, std::string_view name);
  // Puts the object (and, if asked, every descendant) on the named layer; unknown names change nothing.
  static void SetLayer(GameObject* parent, std::string_view layerName, bool includeChildren);

  // Every server address becomes base + its path; base gets a trailing "/" when it has none.
  static void SetServerBase(std::string_view base);
};

}  // namespace vt
