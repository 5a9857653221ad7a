// The game's state of one session, by domain (settings, progress, tuning, the run, scene
// references), and its small shared routines. Owned by the World's GameSession; nothing here is static state.
#pragma once

#include <array>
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
class TrialListStore;
class World;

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

// What the player sets and where the servers are; the store keeps the settings.
struct ModulesSettings {
  // The settings page.
  int32_t indexLanguage = 0;
  int32_t autoCheckLang = 1;
  int32_t volumeBackground = 1;
  int32_t volumeAction = 1;
  int32_t reducedEffect = 1;
  int32_t skyEffect = 0;
  int32_t valueSensitivity = 92;
  int32_t countryEnemy = 1;
  int32_t curvedWorld = 1;
  int32_t clickRate = 0;
  std::string gameGuide = "YES";
  int32_t stepGuide = 0;
  // The server addresses: the server's base address followed by these paths (see SetServerBase).
#define VT_MODULES_LINK_MEMBER(T, name, path) T name = path;
  VT_MODULES_LINKS(VT_MODULES_LINK_MEMBER)
#undef VT_MODULES_LINK_MEMBER
};

// What the save store keeps between runs and launches.
struct ModulesProgress {
  // Totals and rewards.
  int32_t totalCoin = 0;
  int32_t totalKey = 10;
  float totalScore = 100.0f;
  int32_t totalSkis = 5;
  int32_t totalScoreBooster = 0;
  int32_t totalHeadStart = 0;
  int32_t totalWheelSpin = 0;
  int32_t totalScratchCard = 0;
  int32_t totalMysteryBox = 0;
  float totalScoreNow = 0.0f;
  float totalScoreWeek = 0.0f;
  float totalScoreDoge = 0.0f;
  int32_t bonusFirst = 0;
  int32_t bonusWin = 0;
  int32_t totalWin = 0;
  int32_t showDownBoat = 0;
  int32_t totalUseGame = 0;
  // What the player owns, uses and tries.
  std::string codeHeroUse = "001";
  std::string codeSkisUse = "003";
  std::string codeJetpackUse = "001";
  std::string codeBoatUse = "001";
  std::string codeHeroTrying = "";
  std::string codeSkisTrying = "";
  std::string codeJetpackTrying = "";
  std::string codeBoatTrying = "";
  std::vector<std::string> listHeroUnlock = {"001"};
  std::vector<std::string> listSkisUnlock = {"003", "018"};
  std::vector<std::string> listJetpackUnlock = {"001"};
  std::vector<std::string> listBoatUnlock = {"001"};
  std::vector<std::string> listHeroTrial = {"xxx", "002", "003", "004", "007"};
  std::vector<std::string> listSkisTrial = {"xxx", "007", "008", "011", "015"};
  std::vector<std::string> listJetpackTrial = {"xxx", "008"};
  std::vector<std::string> listBoatTrial = {"xxx"};
  std::vector<std::string> listIDSkisHover = {"013", "014", "015", "016", "020"};
  std::string codeSkisReward = "006";
  std::string codeHeroReward = "002";
  // Upgrade levels.
  int32_t levelUpgradePower = 0;
  int32_t levelUpgradeMagnet = 0;
  int32_t levelUpgradeRocket = 0;
  int32_t levelUpgradeXPoint = 0;
  int32_t levelUpgradeCable = 0;
  int32_t levelUpgradeSkis = 0;
  int32_t levelUpgradeJetBall = 0;
  int32_t levelUpgradeDouble = 0;
  // Where the home screen stands on the track.
  int32_t indexTypeTerrain = 0;
  int32_t indexRunTerrain = 0;
  float pointRunTerrain = 0.0f;
  float pointHeroTerrain = 0.0f;
  std::string listCodeTerrain = "";
  // Missions and challenges.
  bool newMissions = false;
  bool newChallenge = false;
  std::string dataMissionsUse = "";
  std::string dataChallengeUse = "";
  std::string dataMissionsNew = "";
  std::string dataChallengeNew = "";
  std::string dataMissionsOld = "";
  std::string dataChallengeOld = "";
  int32_t indexItemMissions = 0;
  int32_t totalItemMissions = 0;
  int32_t runItemMissions = 0;
  int32_t indexBonusMissions = 0;
  int32_t totalBonusMissions = 0;
  int32_t indexBonusChallenge = 0;
  int32_t totalBonusChallenge = 0;
  std::vector<std::string> listTextRequire{};
  std::vector<std::string> listTextColect{};
  bool autoGetMissions = true;
  bool autoGetChallenge = true;
  // The player online.
  std::string fbID = "Null";
  std::string fbName = "Null";
  std::string fbLinkAvatar = "Null";
  AssetRef fbMyAvatar{};
  std::vector<std::string> fbAvatarEnemy{};
  std::vector<std::string> fbNameEnemy{};
  std::vector<float> fbHighScore{};
  std::vector<float> fbHighFriend{};
  int32_t scoreTop = 0;
  std::string linkIconTop = "";
  std::string codeCountryTop = "Null";
  std::vector<std::string> listIDLike{};
  std::string bonusFacebook = "No";
  int32_t coinBonusInvite = 300;
  int32_t coinMaxInvite = 5000;
  int32_t typeWeekReward = 0;
  std::string lastWeek = "-1";
  std::string myIDDB = "-1";
  std::string idGetReward = "-1,-1,-1";
  std::string statusGetReward = "0,0,0";
  int32_t maxListRank = 15;
  Color colorListLine = {0.9216f, 0.9216f, 0.9216f, 1.0f};
  std::string itemBonusViewAds = "Skis";
  Vec2 numberSkisBonus = {1, 3};
  int32_t timeShowInterstitial = 2;
  std::string linkStoreGame = "0";
  std::string linkStoreNow = "";
};

// Constants of the game's rules; the same for every run.
struct ModulesTuning {
  // What this build offers.
  bool allowHoverbike = false;
  int32_t versionCode = 1;
  // Power-up durations and stock limits.
  int32_t maxLevelItem = 10;
  float timeAddPerLevel = 3.0f;
  Vec2 timeUseSkis = {22, 26};
  Vec2 timeUsePower = {22, 26};
  Vec2 timeUseXPoint = {22, 26};
  Vec2 timeUseMagnet = {5, 10};
  Vec2 timeUseRocket = {5, 10};
  Vec2 timeUseCable = {5, 10};
  Vec2 timeUseJetBall = {5, 10};
  Vec2 timeUseDouble = {10, 15};
  int32_t maxHoverboard = 9999;
  int32_t maxHeadstart = 10;
  int32_t maxScorebooster = 9999;
  int32_t maxUseScorebooster = 7;
  // Speeds, ranges, banner thresholds, fog and the reference screen.
  float maxSpeedOrigin = 1.58f;
  float speedAddUseRocket = 2.0f;
  float speedTempleRun = 1.1f;
  float maxSpeedAni = 1.5f;
  float speedCrossroads = 400.0f;
  float rangeReborn = 100.0f;
  float rangeRunObj = 150.0f;
  float rangeShowCoin = 50.0f;
  float rangeTakeOff = 70.0f;
  float rangeHireBack = 10.0f;
  float timeShowChest = 1.5f;
  int32_t timeFarEnemy = 7;
  float timeSaveMeAllow = 0.5f;
  int32_t scoreNormalTextGood = 300;
  int32_t scoreNormalTextAwesome = 700;
  int32_t scoreNormalTextPerfect = 2000;
  int32_t scoreNormalTextExellent = 5000;
  int32_t scoreBonusTextAwesome = 200;
  int32_t scoreBonusTextPerfect = 600;
  float distanceFoxMaxX = 70.0f;
  float distanceFoxMaxY = 50.0f;
  Color colorFogNormal = {1, 1, 1, 1};
  Color colorFogTemple = {1, 1, 1, 1};
  Color colorBGChangeMap = {1, 1, 1, 1};
  Vec2 KTCScenes = {480, 800};
  float maxPitchCoin = 0.95f;
  float minPitchCoin = 0.75f;
  float numChangePith = 0.04f;
  // Server requests.
  float requestTime = 0.1f;
  float maxTime = 10.0f;
};

// What one run changes; the run reset puts it back whole (see Modules::ResetRun).
struct ModulesRun {
  // The game's mode.
  StatusGame statusGame = StatusGame::menu;
  // Score, coins, power-ups in use and the run's flags.
  float scorePlayer = 0.0f;
  int32_t coinPlayer = 0;
  int32_t xPointPlayer = 1;
  int32_t countScoreUse = 1;
  int32_t xPointSecretBox = 0;
  int32_t timeSaveMe = 0;
  float timeSaveMeLatest = 0.0f;
  bool useSkis = false;
  bool usePower = false;
  bool useMagnet = false;
  bool useRocket = false;
  bool useJumper = false;
  bool useXPoint = false;
  bool useCable = false;
  bool useJetBall = false;
  bool useDouble = false;
  bool useBoat = false;
  bool useTakeBag = false;
  bool useBonus = false;
  bool useTemple = false;
  bool startBonusRoad = false;
  bool lockControll = false;
  bool waterTerrain = false;
  bool underBridge = false;
  bool runGameOverEffect = false;
  bool getPointFirst = false;
  bool runAffterDownBonus = false;
  bool effectBonusCard = false;
  bool useSkisAfterBuy = false;
  bool reloadItemBuy = false;
  bool showScorePlay = false;
  bool autoTapPlay = false;
  bool playDogecoinMode = false;
  int32_t winRunning = 0;
  float scoreBonusRoadRun = 0.0f;
  bool mesNormalTextGood = false;
  bool mesNormalTextAwesome = false;
  bool mesNormalTextPerfect = false;
  bool mesNormalTextExellent = false;
  bool mesBonusTextAwesome = false;
  bool mesBonusTextPerfect = false;
  std::string nextPageOpenBox = "ShowAchievement";
  std::string nextPageWheelSpin = "ShowAchievement";
  std::string nextPageScratchCard = "ShowAchievement";
  std::string nextPageOpenBoxOld = "ShowAchievement";
  std::string nextPageScratchCardOld = "ShowAchievement";
  int32_t runTimeShowInterstitial = 0;
  float pitchCoin = 0.95f;
  float oldTime = 0.0f;
  float oldTimePlayCoin = 0.0f;
  // Speeds, the crossroads and the chase as the run goes.
  float speedGame = 0.75f;
  float maxSpeedGame = 1.58f;
  float speedGameNow = 0.0f;
  float speedAddMoreUse = 1.0f;
  float speedPercentHero = 0.0f;
  float speedPercentSkis = 0.0f;
  float speedPercentJetpack = 0.0f;
  float speedBoatUp = 0.0f;
  float speedSneakerJump = 0.0f;
  float speedBuleArrow = 0.0f;
  float speedSlowCollider = 0.0f;
  float speedTempleRunBefore = 0.78f;
  float moreSpeedAni = 0.0f;
  float detalTerrain = 0.0f;
  bool moveCrossroads = false;
  bool runCrossroads = false;
  bool leftCrossroads = false;
  int32_t distanEnemy = 1;
  float distanceFogTempleX = 0.0f;
  float distanceFogTempleY = 0.0f;
  // Whether the head start may be used here (the ceiling probe forbids it under a roof).
  bool allowUseHoverbike = true;
  // The fly camera's state.
  bool flyCamGoOut = false;
  bool flyCamCatch = false;
  // Score counters of the streak tasks, grown by every scoring frame and cleared by what breaks them.
  float countScoreNoDiamond = 0;
  // What the run's pickups gave: every pickup taken by kind, and the keys among them.
  std::array<int32_t, kTypeItemsCount> itemsTaken{};
  int32_t keysRun = 0;
  float countScoreNoJump = 0;
  float countScoreNoItem = 0;
};

// References into the loaded scene; null until the scene fills them.
struct ModulesScene {
  // Pages, panels, effects and assets, filled when the scene loads.
  GameObject* containMainGame = nullptr;
  GameObject* containHeroConstruct = nullptr;
  GameObject* containAchievement = nullptr;
  GameObject* containShopItem = nullptr;
  GameObject* containHighScore = nullptr;
  GameObject* containOpenBox = nullptr;
  GameObject* containWheelSpin = nullptr;
  GameObject* containScratchCard = nullptr;
  GameObject* containRank = nullptr;
  GameObject* textCoinPlay = nullptr;
  GameObject* textScorePlay = nullptr;
  GameObject* textXPointPlay = nullptr;
  GameObject* textHighScore = nullptr;
  GameObject* textWorldScore = nullptr;
  GameObject* containMesItems = nullptr;
  GameObject* containButtonBuy = nullptr;
  GameObject* containEffectAddPoint = nullptr;
  GameObject* containMesBoom = nullptr;
  GameObject* panelShowEatItemsLeft = nullptr;
  GameObject* panelShowEatItemsRight = nullptr;
  GameObject* panelEffectAddPoint = nullptr;
  GameObject* panelHighScoreNow = nullptr;
  GameObject* panelGameGuide = nullptr;
  GameObject* panelMissions = nullptr;
  GameObject* panelChallenge = nullptr;
  GameObject* panelBonus = nullptr;
  GameObject* listTaskBox = nullptr;  // the task-list dialog
  GameObject* panelCrackGlass = nullptr;
  GameObject* panelBGEffectBonus = nullptr;
  GameObject* panelTextEffectBonus = nullptr;
  GameObject* panelTextEffectWinLose = nullptr;
  GameObject* parentResultOnline = nullptr;
  GameObject* panelFakeCity = nullptr;
  GameObject* panelFakeTemple = nullptr;
  GameObject* panelChangeSky = nullptr;
  GameObject* buttonHoverboard = nullptr;
  GameObject* avatarTop = nullptr;
  GameObject* flagTop = nullptr;
  GameObject* mesSaveMeBox = nullptr;
  GameObject* mesSaveMeFullBox = nullptr;
  GameObject* mesNotEnoughKey = nullptr;
  GameObject* bonusFirstBox = nullptr;
  GameObject* resultOnlineBox = nullptr;
  GameObject* parReborn = nullptr;
  GameObject* parSkisCollider = nullptr;
  GameObject* parSpeedFly = nullptr;
  std::vector<GameObject*> textGood{};
  std::vector<GameObject*> textAwesome{};
  std::vector<GameObject*> textPerfect{};
  std::vector<GameObject*> textExcellent{};
  std::vector<GameObject*> textDiamond{};
  std::vector<GameObject*> textStartMove{};
  std::vector<GameObject*> textRoadBonus{};
  std::vector<GameObject*> textDelivery{};
  GameObject* parentTextEffect = nullptr;
  GameObject* parentShowHide = nullptr;
  GameObject* itemShoeLeft = nullptr;
  GameObject* itemShoeRight = nullptr;
  GameObject* itemMagnet = nullptr;
  GameObject* itemRocket = nullptr;
  GameObject* itemCable = nullptr;
  GameObject* itemJetBall = nullptr;
  GameObject* containFlyCam = nullptr;
  GameObject* containTraps = nullptr;
  GameObject* containSeaTraps = nullptr;
  AssetRef matBGChangeMap{};
  AssetRef skyNormal{};
  AssetRef skyBonus{};
  AssetRef skyTemple{};
  AssetRef mesCoinNormal{};
  AssetRef mesCoinDouble{};
  AssetRef matCoinNormal{};
  AssetRef matCoinDouble{};
  std::vector<AssetRef> listMaterTrain{};
  std::vector<AssetRef> listBadge{};
  AssetRef iconWorld{};
  AssetRef iconHeadStart{};
  AssetRef iconScoreBooster{};
  AssetRef iconAvatarNull{};
  std::vector<AssetRef> listIconItem{};
  std::vector<AssetRef> listIconBonus{};
  GameObject* parWaterDown = nullptr;
  GameObject* parUnlockB = nullptr;
  GameObject* effectCatchFlyCam = nullptr;
  GameObject* mesDiamondDeduction = nullptr;
  GameObject* mesDiamondIncrease = nullptr;
  // The secret box's messages, one per multiplier it can draw (30, 50, 80, 100, 150).
  GameObject* mesMultiplyX30 = nullptr;
  GameObject* mesMultiplyX50 = nullptr;
  GameObject* mesMultiplyX80 = nullptr;
  GameObject* mesMultiplyX100 = nullptr;
  GameObject* mesMultiplyX150 = nullptr;
  GameObject* listResources = nullptr;
  std::vector<GameObject*> listHeroUse{};
  std::vector<GameObject*> listSkisUse{};
  std::vector<GameObject*> listJetpackUse{};
  std::vector<GameObject*> listBoatUse{};
  std::vector<AssetRef> listIcon{};
  std::vector<GameObject*> listMissions{};
  std::vector<GameObject*> listChallenge{};
  std::vector<AssetRef> listSpriteFlags{};
  GameObject* poolTerrains = nullptr;
  GameObject* poolOthers = nullptr;
  // Objects of the running game, set by the systems that create them.
  GameObject* mainCharacter = nullptr;
  PageMainGame* pageMainGame = nullptr;
  GameObject* terrainCrossroads = nullptr;
  GameObject* rotateCrossroads = nullptr;
  GameObject* flyCamNow = nullptr;
  std::vector<GameObject*> listFlyCam{};
  std::vector<GameObject*> listTrap{};
  std::vector<GameObject*> listSeaTrap{};
  AssetRef myAsset{};
  GameObject* modelResultOnline = nullptr;
  GameObject* textDebug = nullptr;
};

// The whole record: every field is reached flat (m.coinPlayer, m.statusGame) whatever its domain.
class Modules : public ModulesSettings,
                public ModulesProgress,
                public ModulesTuning,
                public ModulesRun,
                public ModulesScene {
 public:
  // The run's state back to how a run starts; settings, progress, tuning and the scene stay.
  void ResetRun() { static_cast<ModulesRun&>(*this) = ModulesRun{}; }

  // The run reset's state side: every run field a new run starts from, in the reset's order. Unlike
  // ResetRun it keeps what crosses runs (autoTapPlay, the advert pacing, the trials).
  void ResetGame();
  // A continue: back to play with the run's score, coins, speed and multiplier kept.
  void RebornGame();
  // The advert pacing: true when an interstitial is due now (the counter starts again), false while
  // it only counts.
  bool CheckShowAds();
  // The first-play bonus on the totals: 5000 coins and the reward board; true when the board was new.
  bool GiveBonusFirst();

  // The chase distance behind `distanEnemy`: on a boat the chaser cannot come closer than 2.
  int32_t distanceEnemy() const { return distanEnemy; }
  void setDistanceEnemy(int32_t value);

  // The four trial lists ResetTrialItems changes, in its order.
  enum class TrialList { hero, skis, jetpack, boat };
  // Uses up the trials of the run that just ended; each changed list goes to the store, if any.
  void ResetTrialItems(TrialListStore* store);

  // Duration range (min, max) in seconds of a power-up at its upgrade level.
  Vec2 GetTimeItemUse(TypeItems codeItem) const;
  // The HUD's multiplier read-out: "x" followed by xPointPlayer.
  void UpdateXPointText();
  // The multiplier as the read-out shows it (the runner doubles that); the multiplier itself while
  // the HUD has no read-out, so a doubling never turns into nothing.
  int32_t GetXScoreNow() const;
  // A "+N" pop-up: a copy of panelEffectAddPoint at `location` under `parent`, its "TextXPoint"
  // showing "+pointAdd", gone after timeDestroy seconds. Null without a template.
  GameObject* ShowPanelEffectAddPoint(World& world, int32_t pointAdd, Vec3 location, GameObject* parent,
                                      float timeDestroy) const;
  // The banner row shows one banner: `perLanguage`'s entry for the player's language (the first when
  // it has none) replaces what parentTextEffect holds, and hides parentShowHide while it lives.
  // Null without a banner or a row.
  GameObject* ShowBanner(World& world, const std::vector<GameObject*>& perLanguage) const;
  // The badge of an all-time best score (listBadge by band), empty below 1000 or without that badge.
  AssetRef GetBadgesSprite(int32_t score) const;
  // The flag picture of a country code, else the world icon.
  AssetRef GetIconFlag(std::string_view code) const;
  // Raises speedGame to the floor for the number of boosters used; never lowers it.
  void UpdateSpeedScoreBooster();
  // Allows or forbids the head start; true when that changed (the in-run button shows its lock then).
  bool SetAllowHoverbike(bool valueSet);
  // What valueSensitivity adds to both swipe thresholds of the main page.
  int32_t SwipeOffset() const { return SensitivityOffset(valueSensitivity); }
  // Every server address becomes base + its path; base gets a trailing "/" when it has none.
  void SetServerBase(std::string_view base);

  // Decimal parse of stored numbers and server fields: result * 10 + (unit - '0') for every UTF-16
  // code unit, wrapping in 32 bits, with no checks at all (callers pass digit strings).
  static int32_t IntParseFast(std::string_view value);
  // Fixed physics steps of the World's clock in a duration: ceil(seconds / step). 0 for durations
  // of 0 or less; a step that is not positive counts as 0.02 s.
  static int32_t SecondsToTimePerFrame(int32_t seconds, float fixedStep);
  // The swipe threshold offset for a sensitivity, which is clamped to 0..100.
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
};

// Keeps a trial list that ResetTrialItems changed; the save store implements it.
class TrialListStore {
 public:
  virtual void StoreTrialList(Modules::TrialList list) = 0;

 protected:
  ~TrialListStore() = default;
};

}  // namespace vt
