// The runner: lanes and lane changes, jumps along a scripted rise and falls under physics, rolls,
// ground probes and the choice of animation. On every character template; owned by its GameObject.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"
#include "game/core/TaskEvent.h"
#include "game/runner/StatusHero.h"
#include "game/runner/TypeAniRun.h"
#include "game/runner/TypeCollider.h"
#include "game/track/BarrierInformation.h"

namespace vt {

class Animator;
class AudioClip;
class CameraController;
class Collider;
class PhysicsWorld;
class Rigidbody;
class SkisController;
struct RaycastHit;

class HeroController : public Behaviour<HeroController>,
                       public GroundProbe,
                       public BoardLink,
                       public FlightLink {
  VT_COMPONENT(HeroController)
 public:
  // Which character this template is (the roster's code) and its share of the run's speed.
  std::string idHero = "001";
  float speedPercent = 0;
  // Tuning, set per character template.
  float moveLeftRight = 5;
  float speedMoveLeftRight = 1;
  float speedMoveBack = 1;
  float numSpeedAni = 3;
  float numSpeedAct = 2;
  float jumpNormalHeight = 5;
  float speedJumpNormal = 1;
  float jumpPowerHeight = 7;
  float speedJumpPower = 1;
  float jumpRocketHeight = 20, jumpJumperHeight = 20, jumpCableHeight = 20, jumpJetBallHeight = 20;
  float speedJumpRocket = 1, speedJumpJumper = 1, speedJumpCable = 1, speedJumpJetBall = 1;
  float jumpBonusHeight = 10;
  float speedJumpBonus = 1;
  float balloonHeight = 100, speedBalloonFly = 1, flyHeight = 100, speedFly = 1;
  float timeFallNormal = 0.25f, timeFallPower = 0.25f, timeFallJumper = 0.25f;
  bool maleHero = true;
  bool deactiveAfferInstan = false;
  AssetRef audioJumpJumper;

  // Scene references.
  Animator* aniHero = nullptr;
  GameObject* pointCheckRay = nullptr;
  GameObject* myCollider = nullptr;
  GameObject* pointShowHero = nullptr;
  std::vector<GameObject*> listObjectHide;
  GameObject* mySkis = nullptr;
  GameObject* myJetpack = nullptr;
  GameObject* myBoat = nullptr;
  GameObject* myBagTake = nullptr;
  GameObject* myBagUse = nullptr;
  GameObject* effectStunned = nullptr;
  GameObject* boneTrap = nullptr;
  GameObject* boneFlyCam = nullptr;
  // Tutorial objects, found under panelGameGuide by name on the first tutorial move.
  GameObject* textGuide = nullptr;
  GameObject* arrowGuide = nullptr;
  GameObject* keyUp = nullptr;
  GameObject* keyDown = nullptr;
  GameObject* keyLeft = nullptr;
  GameObject* keyRight = nullptr;
  GameObject* keySpace = nullptr;

  // Clip names: states of aniHero. A list gives one of its names at random each time.
  std::string aniRunNormal, aniRunMagnet, aniRunSkis, aniRunSkisMagnet, aniRunRocket, aniRunRocketMagnet,
      aniRunCable, aniRunCableMagnet, aniRunJetBall, aniRunJetBallMagnet, aniRunBonus, aniRunSneaker,
      aniRunSneakerMagnet, aniRunBoat, aniRunBoatMagnet, aniRunBroom, aniRunBroomMagnet;
  std::vector<std::string> aniRunJumper;
  std::vector<std::string> aniJumpNormal, aniJumpMagnet, aniJumpPower, aniJumpMagnetPower, aniJumpSkis,
      aniJumpSkisMagnet, aniJumpSkisPower, aniJumpSkisMagnetPower, aniJumpCable, aniJumpCableMagnet,
      aniJumpCablePower, aniJumpCableMagnetPower, aniJumpBoat, aniJumpBoatMagnet, aniJumpBoatPower,
      aniJumpBoatMagnetPower;
  std::vector<std::string> aniDownNormal, aniDownMagnet, aniDownSkis, aniDownSkisMagnet, aniDownCable,
      aniDownCableMagnet;
  std::string aniLeftNormal, aniRightNormal, aniLeftMagnet, aniRightMagnet, aniLeftRocket, aniRightRocket,
      aniLeftRocketMagnet, aniRightRocketMagnet, aniLeftBroom, aniRightBroom, aniLeftBroomMagnet,
      aniRightBroomMagnet, aniLeftJetBall, aniRightJetBall, aniLeftJetBallMagnet, aniRightJetBallMagnet,
      aniLeftSkis, aniRightSkis, aniLeftSkisMagnet, aniRightSkisMagnet;
  std::vector<std::string> aniLeftCable, aniRightCable, aniLeftCableMagnet, aniRightCableMagnet;
  std::string aniLeftSkisWall, aniRightSkisWall, aniLeftSkisWallMagnet, aniRightSkisWallMagnet,
      aniLeftCableWall, aniRightCableWall, aniLeftCableWallMagnet, aniRightCableWallMagnet;
  std::string aniFallNormal, aniFallMagnet, aniFallSkis, aniFallSkisMagnet, aniFallRocket, aniFallJumper,
      aniFallCable, aniFallJetBall;
  std::string aniDieFront, aniDieBack, aniDieBackScene, aniDieCatch;
  std::vector<std::string> aniStumble;
  std::string aniMoveUp, aniMoveDown, aniDriver, aniCallSkis, aniSideLeft, aniSideRight;
  std::string aniFlyCamCatch, aniFlyCamCatchSkis, aniFlyCamCatchBoat, aniFlyCamMiss, aniFlyCamMissSkis,
      aniFlyCamMissBoat, aniFlyCamPickUp, aniFlyCamDrop;
  std::vector<std::string> aniFlyCamSway;
  std::string aniTakeBagFree, aniTakeBagHoverboard, aniTakeBagHoverbike;
  std::string aniIdleMenu, aniActionMenu, aniActionMenuB, aniOhNoMenu;

  // Motion state. Public so the HUD, the camera, the dump and later systems can read it.
  StatusHero statusHero = StatusHero::run;
  TypeAniRun typeAniRun = TypeAniRun::runNormal;
  TypeAniRun mesAniRunNow = TypeAniRun::runNormal;
  bool isPlaying = false;
  int numberLaneOld = 0, numberLaneNew = 0;
  int sightCheckMove = 1;
  float speedMove = 1;
  bool mesStartMove = false;
  bool doneMoveLeftRight = true;
  bool stopMoveLeftRight = false;
  bool checkInAir = false;
  bool mesStartJump = false;
  bool doneJumpHero = true;
  bool mesSwipeJump = false;
  float speedJump = 1;
  float timeBeginJump = 1;
  float maxHeightJump = 100;
  float timeLerpJump = 100;
  bool checkFalling = false;
  float countTimeFallNormal = 0, countTimeFallPower = 0, countTimeFallJumper = 0;
  bool isDown = false;
  int addMoreMove = 0;  // 0 none, 1 left, 2 right, 3 up, 4 down
  int handleJumpSkisWall = 0;
  Vec3 oldPointBefore{};
  std::string typeRunOn = "Null";
  int checkEnterExitCol = 0, oldCol = 0;
  int onlyShowMenu = 0;
  float originScaleX = 1, originScaleY = 1, originPointY = 0.5f;
  // Shared with the contact, power-up, vehicle and scene-change rules.
  bool mesStartBack = false;
  bool doneBackHero = true;
  bool overBonusRoad = false;
  bool usingNextGate = false;
  bool stumbleSlow = false;
  bool stumbleSide = false;
  bool showRemindCatch = false;
  float oldSpeedRun = -1;
  GameObject* skisNow = nullptr;
  GameObject* skisHide = nullptr;
  // Contacts, stumbles and crashes (HeroCollisions.cpp).
  TypeCollider typeCollider = TypeCollider::bottom;
  std::vector<Collider*> listCollCheck;
  float speedBack = 0;
  int sightCheckBack = 1;
  int stumbles = 0;    // slowdowns of this runner (side hits, grazes, slowing obstacles)
  int lastCrash = -1;  // the TypeFalling of the last crash, -1 before any
  int crashes = 0;
  GameObject* boatNow = nullptr;

  static void Reflect(TypeBuilder<HeroController>& t);

  HeroController() = default;
  HeroController(const HeroController&) = default;

  void Start() override;
  void OnDestroy() override;
  void Update() override;
  void OnCollisionEnter(const Collision& c) override;
  void OnCollisionExit(const Collision& c) override;

  void ReStart(float heightHero);
  void ResetStatus();
  void SetupShowMenu(int indexValue);

  void MoveLeft(bool checkMoreMove);
  void MoveRight(bool checkMoreMove);
  void MoveUp(bool checkMoreMove);
  void MoveDown(bool checkMoreMove);
  void MoveHero(bool moveLeft);
  void JumpHero(bool useWaterRamp);

  bool SetFallingAfterAction(bool addForce, bool checkDown);
  bool ResetDown(bool addFore, bool checkDown);
  void AddForceHero(float value);
  void RemoveForceHero(bool sleep);
  void SetRigibodyNormal();
  bool CheckOnTheAir();
  bool CheckNearGround(float heightCheck);
  float GetGroundNear() override;
  int GetTotalLaneNow();
  void HandleOnTerrain();
  bool IsFinishJump() const { return doneJumpHero && !checkFalling; }
  Vec3 GetOldPoint() const { return oldPointBefore; }
  void RemoveSpeedSlow();

  void CallAniNew(std::string_view aniClip, TypeAniRun typeAni, bool loopAni, float speedMore, float speedAdd,
                  float maxSpeed);
  float CallAniMenu(std::string_view aniClip, float speedAni, bool loopAni);
  float GetAnimationLength(std::string_view animationName) const;
  bool AnimatorIsPlaying();
  bool CheckAniRunBasic() const { return IsRunKind(mesAniRunNow); }
  bool CheckAniAllowReturnRun() const { return !IsJumpKind(mesAniRunNow) && !IsFallKind(mesAniRunNow); }
  bool CheckAniAllowJump() const;
  bool CheckAniAllowDown() const;
  bool CheckAniAllowSkis() const;
  void ReturnRunBasic();
  void SetReturnRunBasic(bool autoReturn);
  void SetAniFalling();
  void AutoControlLast();

  bool CheckCrossroads(Vec3 direction);
  // segment is the crossroads segment the runner turns on.
  void SetRunCrossroads(GameObject* segment, bool leftDirect);
  void CheckCeintBlock();
  void UpdateFarEnemy();

  // Contacts, stumbles and crashes (HeroCollisions.cpp).
  void CheckStumbleSide(float pointA, float pointB);
  void ColliderObjectSlowSpeed(float moreSpeed);
  void BackHero(float timeMore);
  void RunBackHero(float dt);
  void SetDoneBackHero();
  void HandleBackHero(float timeMore);
  void GetCollWhenBack();
  void ColliderWithBarrier(TypeFalling typeDie);
  void ShowBoxSaveMe();
  void ShowPanelCrack();
  void SetBackObjectFollow();
  void SetStopGame();

  // Valid lanes for a lane count: 3 -> -1..1, 4 -> -1..2, 5 -> -2..2.
  static void ValidLanes(int laneCount, int& minLane, int& maxLane);
  // Lane count from the width marker's x scale.
  static int LanesForMarkerScale(float scaleX);

  Rigidbody* rigidbody() const { return myRigid_; }

  // The hoverboard and the boat (HeroBoards.cpp).
  void UseSkis() override;
  void RemoveSkisItem(bool setAni, bool finish) override;
  void RebornSkis(bool resetLane) override;
  void CallBoats() override;
  void SetAniRemoveSkis();
  void RemoveSkisBeforeJump();
  void RemoveBoatSpeedUp();
  void HideShieldBurst();
  void RemoveGuide();
  void ShowTextBegin();
  // The four flights (HeroFlights.cpp).
  void StartFlight(TypeItems codeItem, float pointXItems, bool useBuy) override;
  bool Flying() const override;
  void SetLaneFollowItem(float pointItems);
  void CreateEffectItemFly(float speedMore);
  void RemoveEffectItemFly();
  void SetStopEffectQuick();
  void RemoveRocketItem(bool setAni);
  void RemoveCableItem(bool setAni);
  void RemoveJetBallItem(bool setAni);
  void RemoveJumperItem(bool setAni);
  void SetAniAddRocket();
  void SetAniAddCable();
  void SetAniAddJetBall();
  void SetAniAddJumper();
  void SetAniRemoveJumperRocketCable();
  void SetAniAfterFall();
  // The lane of a flight started from a pickup at x: one of the three middle lanes.
  static int FlightLane(float pointItems);

 private:
  // The power-ups pick run clips by the board and the jetpack in use.
  friend class HeroPowerUps;
  // Vehicles and flights as a run (re)starts: templates fitted, links registered, leftovers of the
  // last flight undone, the boat called on water.
  void RestartVehicles();
  void FitVehicles();
  static void ReflectVehicles(TypeBuilder<HeroController>& t);
  void BoostOnRoll();
  const AudioClip* BoardSwipe(AssetRef SkisController::*clip) const;
  void GuideTakesBoard();
  void FlightSwitchBoard();
  // The start of one flight ends the others' panels, flags and models (and the board's look).
  void SwitchToFlight(TypeItems kind);
  bool FlightPanelOpen() const;
  bool EndFlightAfterFall();
  void SetBodyWidth(float scaleX);
  bool HoverbikeOrBoat() const;
  bool OnHoverbike() const;
  bool OnBroom() const;
  bool OnWingOrBroom() const;  // such jetpacks take off with their own sound
  // The three kinds of take-off JumpHero chooses between, and whether a sneaker jump fits here.
  void LaunchToBonusRoad();
  void LaunchFlying();
  void LaunchFromGround(bool useWaterRamp, Vec3 pos);
  bool SneakerJumpHasRoom(bool useWaterRamp, Vec3 pos);
  // Allows or forbids the head start; its in-run button shows the lock when that changes.
  void AllowHoverbike(bool allow);
  // A roll counts for the roll tasks by its lane and by the roof under it.
  void ReportRoll();
  const std::string& Pick(const std::vector<std::string>& list) const;
  void RequestLaneChange(bool left);
  void RunMoveHero(float dt);
  void SetDoneMoveLeftRight();
  void RunJumpHero(float dt);
  void SetFallJumpHero(float dt);
  void LanePullIn();
  void SetSideAnimation(bool left);
  void SetJumpAnimation();
  void AdvanceGuide(int expectedStep);
  CameraController* Camera() const;
  PhysicsWorld* Physics() const;
  bool CastDown(Vec3 origin, RaycastHit& hit, float maxDistance) const;
  void SetCollider(float scaleY, float pointY);
  // Contacts (HeroCollisions.cpp).
  TypeCollider Classify(const Collision& c, BarrierInformation* bi, bool& deadly);
  void LandOn(GameObject& other, BarrierInformation* bi);
  void RideWall(bool left);
  void PlayStunned(bool left);
  void HapticWarning();
  bool OnHoverboard() const;
  bool AnyFlight() const;
  void ReportTask(TaskEvent event, float amount);

  Rigidbody* myRigid_ = nullptr;
  PhysicsWorld* physics_ = nullptr;  // the World's, kept from Start; set-up before Start looks it up
  unsigned probeMask_ = ~0u;

  // The World's game state, looked up on first use.
  Modules& modules() const { return session_(*this).modules; }
  GameAudio& audio() const { return session_(*this).audio; }
  void PlaySound(const AudioClip* clip) const { audio().PlayAudioClipFree(clip); }
  SessionRef session_;
};

}  // namespace vt
