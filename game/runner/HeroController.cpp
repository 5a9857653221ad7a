/*
 * Moves the runner: swipes become side steps, jumps, flights and rolls, and each frame carries
 * them on. A request method checks whether the action is allowed, picks sound and clip, and sets
 * the target, speed and mesStart flag; Update then runs the matching Run method until its target
 * is reached and a finishing step restores physics or starts a fall. typeAniRun holds the way of
 * running, while mesAniRunNow holds the clip now playing. A refused jump or roll can wait in
 * addMoreMove and is tried again on landing or when a clip ends. Rigidbody gravity rules falls,
 * but rises and side steps are written straight to the transform.
 */
#include "game/runner/HeroController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "game/core/EffectSound.h"
#include "game/core/Modules.h"
#include "game/run/ButtonItemBuy.h"
#include "game/runner/CameraController.h"
#include "game/runner/ShadowFixed.h"
#include "game/track/Crossroads.h"
#include "game/track/TerrainInformation.h"
#include "game/vehicles/PlaySparksBoat.h"
#include "game/vehicles/SkisController.h"

namespace vt {

namespace {

// The side step's clip and its pace for each way of running: one clip per side, or one picked from a
// list per side. A row may have a second look, taken on a hoverbike or boat (skis) or on a broom
// (rocket), with its own clips and pace.
struct SideClip {
  // A row fills either the two single names or the two lists. SetSideAnimation tests left alone to
  // tell which, so both sides must be of the same sort.
  std::string HeroController::*left = nullptr;
  std::string HeroController::*right = nullptr;
  std::vector<std::string> HeroController::*leftList = nullptr;
  std::vector<std::string> HeroController::*rightList = nullptr;
  // Multiplies numSpeedAni when the clip is started.
  float speed = 0.6f;
};
// Names the condition under which a row's second look is taken; plain means the row has none.
enum class SideLook { plain, cableLook, broom };
struct SideMove {
  // run is matched with typeAniRun; the two move kinds are recorded as the clip now playing.
  TypeAniRun run, moveLeft, moveRight;
  SideClip plain;
  SideLook other = SideLook::plain;
  SideClip otherClip{};
};
using H = HeroController;
constexpr SideClip Clip(std::string H::*l, std::string H::*r, float speed) {
  return {l, r, nullptr, nullptr, speed};
}
// Leaves the single names null, which is the sign to pick from the lists instead.
constexpr SideClip Picked(std::vector<std::string> H::*l, std::vector<std::string> H::*r, float speed) {
  return {nullptr, nullptr, l, r, speed};
}
using A = TypeAniRun;
// A way of running without a row, such as runJumper, gets no side clip. On a hoverbike, runSkis
// takes the cable clips at 0.9 instead of the skis clips at 0.6.
const SideMove kSideMoves[] = {
    {A::runNormal, A::moveNormalLeft, A::moveNormalRight, Clip(&H::aniLeftNormal, &H::aniRightNormal, 0.8f)},
    {A::runMagnet, A::moveMagnetLeft, A::moveMagnetRight, Clip(&H::aniLeftMagnet, &H::aniRightMagnet, 0.6f)},
    {A::runSkis, A::moveSkisLeft, A::moveSkisRight, Clip(&H::aniLeftSkis, &H::aniRightSkis, 0.6f),
     SideLook::cableLook, Picked(&H::aniLeftCable, &H::aniRightCable, 0.9f)},
    {A::runSkisMagnet, A::moveSkisMagnetLeft, A::moveSkisMagnetRight,
     Clip(&H::aniLeftSkisMagnet, &H::aniRightSkisMagnet, 0.6f), SideLook::cableLook,
     Picked(&H::aniLeftCableMagnet, &H::aniRightCableMagnet, 0.9f)},
    {A::runRocket, A::moveRocketLeft, A::moveRocketRight, Clip(&H::aniLeftRocket, &H::aniRightRocket, 0.6f),
     SideLook::broom, Clip(&H::aniLeftBroom, &H::aniRightBroom, 0.6f)},
    {A::runRocketMagnet, A::moveRocketMagnetLeft, A::moveRocketMagnetRight,
     Clip(&H::aniLeftRocketMagnet, &H::aniRightRocketMagnet, 0.6f), SideLook::broom,
     Clip(&H::aniLeftBroomMagnet, &H::aniRightBroomMagnet, 0.6f)},
    {A::runCable, A::moveCableLeft, A::moveCableRight, Picked(&H::aniLeftCable, &H::aniRightCable, 0.6f)},
    {A::runCableMagnet, A::moveCableMagnetLeft, A::moveCableMagnetRight,
     Picked(&H::aniLeftCableMagnet, &H::aniRightCableMagnet, 0.6f)},
    {A::runJetBall, A::moveJetBallLeft, A::moveJetBallRight,
     Clip(&H::aniLeftJetBall, &H::aniRightJetBall, 0.6f)},
    {A::runJetBallMagnet, A::moveJetBallMagnetLeft, A::moveJetBallMagnetRight,
     Clip(&H::aniLeftJetBallMagnet, &H::aniRightJetBallMagnet, 0.6f)},
};

constexpr float kLaneChangeInAirSink = 15;  // units per second
constexpr float kNearGroundAfterAction = 5.5f;
// The push values are multiplied by the game speed and numSpeedAct in AddForceHero before they
// become a downward velocity.
constexpr float kPushDownAfterAction = 5;
constexpr float kPushDownRoll = 25;
constexpr float kTimeFollowLaneChange = 0.1f;
// Seconds between calls of CheckCeintBlock. That method ticks the task clocks by half a second a
// call, so the two must change together.
constexpr float kCeilingProbeRate = 0.5f;
constexpr float kFallOutOfWorld = -50;

// Pick returns a reference, so the empty answer needs an object that outlives the call. CallAniNew
// ignores an empty name.
const std::string kEmpty;

}  // namespace

void HeroController::Reflect(TypeBuilder<HeroController>& t) {
  using H = HeroController;
  // The strings are separate from the C++ names: renaming a member does not rename the field it is
  // registered as.
  t.field("idHero", &H::idHero)
      .field("speedPercent", &H::speedPercent)
      .field("moveLeftRight", &H::moveLeftRight)
      .field("speedMoveLeftRight", &H::speedMoveLeftRight)
      .field("speedMoveBack", &H::speedMoveBack)
      .field("numSpeedAni", &H::numSpeedAni)
      .field("numSpeedAct", &H::numSpeedAct)
      .field("jumpNormalHeight", &H::jumpNormalHeight)
      .field("speedJumpNormal", &H::speedJumpNormal)
      .field("jumpPowerHeight", &H::jumpPowerHeight)
      .field("speedJumpPower", &H::speedJumpPower)
      .field("jumpRocketHeight", &H::jumpRocketHeight)
      .field("jumpJumperHeight", &H::jumpJumperHeight)
      .field("jumpCableHeight", &H::jumpCableHeight)
      .field("jumpJetBallHeight", &H::jumpJetBallHeight)
      .field("speedJumpRocket", &H::speedJumpRocket)
      .field("speedJumpJumper", &H::speedJumpJumper)
      .field("speedJumpCable", &H::speedJumpCable)
      .field("speedJumpJetBall", &H::speedJumpJetBall)
      .field("jumpBonusHeight", &H::jumpBonusHeight)
      .field("speedJumpBonus", &H::speedJumpBonus)
      .field("balloonHeight", &H::balloonHeight)
      .field("speedBalloonFly", &H::speedBalloonFly)
      .field("flyHeight", &H::flyHeight)
      .field("speedFly", &H::speedFly)
      .field("timeFallNormal", &H::timeFallNormal)
      .field("timeFallPower", &H::timeFallPower)
      .field("timeFallJumper", &H::timeFallJumper)
      .field("maleHero", &H::maleHero)
      .field("deactiveAfferInstan", &H::deactiveAfferInstan)
      .field("audioJumpJumper", &H::audioJumpJumper)
      .field("aniHero", &H::aniHero)
      .field("pointCheckRay", &H::pointCheckRay)
      .field("myCollider", &H::myCollider)
      .field("pointShowHero", &H::pointShowHero)
      .field("listObjectHide", &H::listObjectHide)
      .field("mySkis", &H::mySkis)
      .field("myJetpack", &H::myJetpack)
      .field("myBoat", &H::myBoat)
      .field("myBagTake", &H::myBagTake)
      .field("myBagUse", &H::myBagUse)
      .field("effectStunned", &H::effectStunned)
      .field("boneTrap", &H::boneTrap)
      .field("boneFlyCam", &H::boneFlyCam);
  // Clip names.
  t.field("aniRunNormal", &H::aniRunNormal)
      .field("aniRunMagnet", &H::aniRunMagnet)
      .field("aniRunSkis", &H::aniRunSkis)
      .field("aniRunSkisMagnet", &H::aniRunSkisMagnet)
      .field("aniRunRocket", &H::aniRunRocket)
      .field("aniRunRocketMagnet", &H::aniRunRocketMagnet)
      .field("aniRunCable", &H::aniRunCable)
      .field("aniRunCableMagnet", &H::aniRunCableMagnet)
      .field("aniRunJetBall", &H::aniRunJetBall)
      .field("aniRunJetBallMagnet", &H::aniRunJetBallMagnet)
      .field("aniRunBonus", &H::aniRunBonus)
      .field("aniRunSneaker", &H::aniRunSneaker)
      .field("aniRunSneakerMagnet", &H::aniRunSneakerMagnet)
      .field("aniRunBoat", &H::aniRunBoat)
      .field("aniRunBoatMagnet", &H::aniRunBoatMagnet)
      .field("aniRunBroom", &H::aniRunBroom)
      .field("aniRunBroomMagnet", &H::aniRunBroomMagnet)
      .field("aniRunJumper", &H::aniRunJumper)
      .field("aniJumpNormal", &H::aniJumpNormal)
      .field("aniJumpMagnet", &H::aniJumpMagnet)
      .field("aniJumpPower", &H::aniJumpPower)
      .field("aniJumpMagnetPower", &H::aniJumpMagnetPower)
      .field("aniJumpSkis", &H::aniJumpSkis)
      .field("aniJumpSkisMagnet", &H::aniJumpSkisMagnet)
      .field("aniJumpSkisPower", &H::aniJumpSkisPower)
      .field("aniJumpSkisMagnetPower", &H::aniJumpSkisMagnetPower)
      .field("aniJumpCable", &H::aniJumpCable)
      .field("aniJumpCableMagnet", &H::aniJumpCableMagnet)
      .field("aniJumpCablePower", &H::aniJumpCablePower)
      .field("aniJumpCableMagnetPower", &H::aniJumpCableMagnetPower)
      .field("aniJumpBoat", &H::aniJumpBoat)
      .field("aniJumpBoatMagnet", &H::aniJumpBoatMagnet)
      .field("aniJumpBoatPower", &H::aniJumpBoatPower)
      .field("aniJumpBoatMagnetPower", &H::aniJumpBoatMagnetPower)
      .field("aniDownNormal", &H::aniDownNormal)
      .field("aniDownMagnet", &H::aniDownMagnet)
      .field("aniDownSkis", &H::aniDownSkis)
      .field("aniDownSkisMagnet", &H::aniDownSkisMagnet)
      .field("aniDownCable", &H::aniDownCable)
      .field("aniDownCableMagnet", &H::aniDownCableMagnet)
      .field("aniLeftNormal", &H::aniLeftNormal)
      .field("aniRightNormal", &H::aniRightNormal)
      .field("aniLeftMagnet", &H::aniLeftMagnet)
      .field("aniRightMagnet", &H::aniRightMagnet)
      .field("aniLeftRocket", &H::aniLeftRocket)
      .field("aniRightRocket", &H::aniRightRocket)
      .field("aniLeftRocketMagnet", &H::aniLeftRocketMagnet)
      .field("aniRightRocketMagnet", &H::aniRightRocketMagnet)
      .field("aniLeftBroom", &H::aniLeftBroom)
      .field("aniRightBroom", &H::aniRightBroom)
      .field("aniLeftBroomMagnet", &H::aniLeftBroomMagnet)
      .field("aniRightBroomMagnet", &H::aniRightBroomMagnet)
      .field("aniLeftJetBall", &H::aniLeftJetBall)
      .field("aniRightJetBall", &H::aniRightJetBall)
      .field("aniLeftJetBallMagnet", &H::aniLeftJetBallMagnet)
      .field("aniRightJetBallMagnet", &H::aniRightJetBallMagnet)
      .field("aniLeftSkis", &H::aniLeftSkis)
      .field("aniRightSkis", &H::aniRightSkis)
      .field("aniLeftSkisMagnet", &H::aniLeftSkisMagnet)
      .field("aniRightSkisMagnet", &H::aniRightSkisMagnet)
      .field("aniLeftCable", &H::aniLeftCable)
      .field("aniRightCable", &H::aniRightCable)
      .field("aniLeftCableMagnet", &H::aniLeftCableMagnet)
      .field("aniRightCableMagnet", &H::aniRightCableMagnet)
      .field("aniLeftSkisWall", &H::aniLeftSkisWall)
      .field("aniRightSkisWall", &H::aniRightSkisWall)
      .field("aniLeftSkisWallMagnet", &H::aniLeftSkisWallMagnet)
      .field("aniRightSkisWallMagnet", &H::aniRightSkisWallMagnet)
      .field("aniLeftCableWall", &H::aniLeftCableWall)
      .field("aniRightCableWall", &H::aniRightCableWall)
      .field("aniLeftCableWallMagnet", &H::aniLeftCableWallMagnet)
      .field("aniRightCableWallMagnet", &H::aniRightCableWallMagnet)
      .field("aniFallNormal", &H::aniFallNormal)
      .field("aniFallMagnet", &H::aniFallMagnet)
      .field("aniFallSkis", &H::aniFallSkis)
      .field("aniFallSkisMagnet", &H::aniFallSkisMagnet)
      .field("aniFallRocket", &H::aniFallRocket)
      .field("aniFallJumper", &H::aniFallJumper)
      .field("aniFallCable", &H::aniFallCable)
      .field("aniFallJetBall", &H::aniFallJetBall)
      .field("aniDieFront", &H::aniDieFront)
      .field("aniDieBack", &H::aniDieBack)
      .field("aniDieBackScene", &H::aniDieBackScene)
      .field("aniDieCatch", &H::aniDieCatch)
      .field("aniStumble", &H::aniStumble)
      .field("aniMoveUp", &H::aniMoveUp)
      .field("aniMoveDown", &H::aniMoveDown)
      .field("aniDriver", &H::aniDriver)
      .field("aniCallSkis", &H::aniCallSkis)
      .field("aniSideLeft", &H::aniSideLeft)
      .field("aniSideRight", &H::aniSideRight)
      .field("aniFlyCamCatch", &H::aniFlyCamCatch)
      .field("aniFlyCamCatchSkis", &H::aniFlyCamCatchSkis)
      .field("aniFlyCamCatchBoat", &H::aniFlyCamCatchBoat)
      .field("aniFlyCamMiss", &H::aniFlyCamMiss)
      .field("aniFlyCamMissSkis", &H::aniFlyCamMissSkis)
      .field("aniFlyCamMissBoat", &H::aniFlyCamMissBoat)
      .field("aniFlyCamPickUp", &H::aniFlyCamPickUp)
      .field("aniFlyCamDrop", &H::aniFlyCamDrop)
      .field("aniFlyCamSway", &H::aniFlyCamSway)
      .field("aniTakeBagFree", &H::aniTakeBagFree)
      .field("aniTakeBagHoverboard", &H::aniTakeBagHoverboard)
      .field("aniTakeBagHoverbike", &H::aniTakeBagHoverbike)
      .field("aniIdleMenu", &H::aniIdleMenu)
      .field("aniActionMenu", &H::aniActionMenu)
      .field("aniActionMenuB", &H::aniActionMenuB)
      .field("aniOhNoMenu", &H::aniOhNoMenu);
  // Adjacent literals join into one string at compile time. Invoke and InvokeRepeating ask for
  // these methods by name, so the joined text must match the name they pass letter for letter.
  t.method(
       "Updat"
       "eFarE"
       "nemy",
       &H::UpdateFarEnemy)
      .method(
          "Ch"
          "ec"
          "kC"
          "ei"
          "nt"
          "Bl"
          "oc"
          "k",
          &H::CheckCeintBlock)
      .method(
          "Re"
          "se"
          "tS"
          "ta"
          "tu"
          "s",
          &H::ResetStatus)
      .method(
          "Au"
          "to"
          "Co"
          "nt"
          "ro"
          "lL"
          "as"
          "t",
          &H::AutoControlLast)
      .method(
          "Se"
          "tA"
          "ni"
          "Fa"
          "ll"
          "in"
          "g",
          &H::SetAniFalling)
      .method(
          "Ha"
          "nd"
          "le"
          "On"
          "Te"
          "rr"
          "ai"
          "n",
          &H::HandleOnTerrain);
  // Delayed by the crash, or bound by the scene.
  t.method("ShowBoxSaveMe", &H::ShowBoxSaveMe).method("SetStopGame", &H::SetStopGame);
  // The boards' and flights' delayed calls.
  ReflectVehicles(t);
}

// ---------------------------------------------------------------------------------------------
// Small helpers

bool HeroController::HoverbikeOrBoat() const { return OnHoverbike() || modules().useBoat; }

// An empty list gives an empty name and a single entry is returned without drawing a random
// number. With three entries the draw is 0, 1 or 2. The reference points into the list, so it is
// good only as long as the list is unchanged.
const std::string& HeroController::Pick(const std::vector<std::string>& list) const {
  if (list.empty()) return kEmpty;
  if (list.size() == 1) return list[0];
  return list[size_t(world().Get<Random>().RangeExclusive(0, int(list.size())))];
}

// Looked up on each call and may be null, so callers test the result.
CameraController* HeroController::Camera() const { return world().Find<CameraController>(); }

// Falls back to a search when Start has not stored the world yet.
PhysicsWorld* HeroController::Physics() const { return physics_ ? physics_ : world().Find<PhysicsWorld>(); }

// Sees neither triggers nor, when it has a layer of its own, the runner's body. A missing physics
// world counts as no hit.
bool HeroController::CastDown(Vec3 origin, RaycastHit& hit, float maxDistance) const {
  PhysicsWorld* physics = Physics();
  return physics &&
         physics->Raycast(origin, Vec3{0, -1, 0}, hit, maxDistance, probeMask_, QueryTriggers::Ignore);
}

// Three lanes give -1 to 1, four give -1 to 2 and five give -2 to 2, so the fourth lane is added
// on the right.
void HeroController::ValidLanes(int laneCount, int& minLane, int& maxLane) {
  minLane = laneCount >= 5 ? -2 : -1;
  maxLane = laneCount >= 4 ? 2 : 1;
}

// The limits are exclusive: a scale of 15 still means three lanes, 18 means four and 21 means
// five.
int HeroController::LanesForMarkerScale(float scaleX) {
  if (scaleX > 20) return 5;
  if (scaleX > 15) return 4;
  return 3;
}

// Changes height and vertical position alone; width and depth stay as they are.
void HeroController::SetCollider(float scaleY, float pointY) {
  if (!myCollider) return;
  Transform& t = myCollider->transform();
  Vec3 s = t.localScale();
  Vec3 p = t.localPosition();
  t.setLocalScale({s.x, scaleY, s.z});
  t.setLocalPosition({p.x, pointY, p.z});
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void HeroController::OnDestroy() {
  // Each link is cleared with this runner's pointer. mainCharacter is compared first, so when
  // another runner has already taken the place, destroying this one leaves the new reference
  // alone.
  GameSession& session = session_(*this);
  session.groundProbe.Clear(this);
  session.boards.Clear(this);
  session.flights.Clear(this);
  // The record's runner is this one's object: a runner that goes leaves no dangling reference.
  if (session.modules.mainCharacter == &gameObject()) session.modules.mainCharacter = nullptr;
}

void HeroController::Start() {
  if (myBagTake) myBagTake->SetActive(false);
  if (myBagUse) myBagUse->SetActive(false);
  if (myCollider) {
    // Taken before a roll can shrink the collider; ResetDown restores these values afterwards.
    originScaleY = myCollider->transform().localScale().y;
    originScaleX = myCollider->transform().localScale().x;
    originPointY = myCollider->transform().localPosition().y;
  }
  myRigid_ = GetComponent<Rigidbody>();
  physics_ = world().Find<PhysicsWorld>();
  // The probes must not see the runner's own body; its layer is left out when it has one of its own.
  int bodyLayer = myCollider ? myCollider->layer() : gameObject().layer();
  // A body on layer 8 gives a mask with bit 8 cleared. A body on layer 0 gives the full mask,
  // because leaving that layer out would hide everything else on it as well.
  probeMask_ = bodyLayer > 0 ? ~(1u << bodyLayer) : ~0u;
  listCollCheck.reserve(64);  // a bounce-back's search takes nothing from the heap
  // Comes last, so the sizes, the body and the probe mask are ready when the object is switched on
  // later.
  if (deactiveAfferInstan) gameObject().SetActive(false);
}

void HeroController::Update() {
  Modules& m = modules();
  // Menu figures and a stopped game do no movement at all. The over state still gets through, so a
  // crash can finish its bounce and clip.
  if (onlyShowMenu > 0 || m.statusGame == StatusGame::stop) return;
  float dt = world().clock().deltaTime;
  // Runs before the movement steps because it may replay a stored swipe, whose first step is then
  // taken in this same frame.
  ReturnRunBasic();
  RunMoveHero(dt);
  RunJumpHero(dt);
  RunBackHero(dt);
  // A fall into the scene ends against the screen.
  if (m.statusGame == StatusGame::over && statusHero == StatusHero::fallB && aniHero &&
      aniHero->GetNormalizedTime() >= 1)
    ShowPanelCrack();
  // Side steps, jumps and bounces put the body to sleep when they begin. It is woken here so that
  // the simulation takes it in again.
  if (myRigid_ && myRigid_->IsSleeping()) myRigid_->WakeUp();
  // Tested during play alone, and the state changes at once, so game over is called a single time.
  if (m.statusGame == StatusGame::play && transform().position().y < kFallOutOfWorld) {
    // Fell out of the world: the run is over, and game over follows at once.
    m.statusGame = StatusGame::over;
    if (RunEnder* end = session_(*this).runEnder.get()) end->HandleGameOver();
  }
}

// Brings the paired flags to rest: the mesStart flags stop the Run methods, and the done flags say
// that no step, jump or bounce is open.
void HeroController::ResetStatus() {
  mesStartMove = false;
  mesStartJump = false;
  mesStartBack = false;
  doneMoveLeftRight = true;
  doneJumpHero = true;
  doneBackHero = true;
}

// Puts the runner back on the centre lane with a clean state. heightHero is added to the present
// height, so a runner at y 2 restarted with 10 stands at 12 and is pushed down from there.
void HeroController::ReStart(float heightHero) {
  Modules& m = modules();
  if (onlyShowMenu > 0) return;
  if (CameraController* cam = Camera()) cam->ResetTimeFollow();
  ResetStatus();
  // Comes after ResetStatus: with doneJumpHero already true, ending a roll also gives the body its
  // gravity back.
  ResetDown(false, false);
  handleJumpSkisWall = 0;
  numberLaneOld = numberLaneNew = 0;
  addMoreMove = 0;

  Vec3 pos{0, transform().position().y + heightHero, 0};
  transform().setPosition(pos);
  // The physics world is told about the jump in position, so it is not taken for a movement.
  if (PhysicsWorld* physics = Physics()) physics->MarkTeleported(gameObject());
  // Later bounces return to this point, so it must follow the runner to its new place.
  oldPointBefore = pos;
  overBonusRoad = false;
  checkFalling = false;
  AddForceHero(kPushDownAfterAction);

  statusHero = StatusHero::run;
  typeAniRun = TypeAniRun::runNormal;
  CallAniNew(aniRunNormal, TypeAniRun::runNormal, true, 1, m.moreSpeedAni, m.maxSpeedAni);

  // Cancelled before the new calls are set, since a second restart would otherwise leave two
  // ceiling probes ticking.
  CancelInvoke();
  Invoke("UpdateFarEnemy", float(m.timeFarEnemy));
  InvokeRepeating("CheckCeintBlock", kCeilingProbeRate, kCeilingProbeRate);
  RestartVehicles();

  usingNextGate = stumbleSlow = stumbleSide = showRemindCatch = false;
  oldSpeedRun = -1;
  if (effectStunned) effectStunned->SetActive(false);
  session_(*this).tasks.StayReset();
}

// Level 1 removes the body and its collider, level 2 the shadow as well. A value above 0 also
// makes Update, ReStart and the contact methods return at once.
void HeroController::SetupShowMenu(int indexValue) {
  onlyShowMenu = indexValue;
  if (indexValue >= 1) {
    // The menu may ask before Start has run, so the body is looked up here if it is not stored
    // yet.
    if (myRigid_ || (myRigid_ = GetComponent<Rigidbody>())) world().Destroy(myRigid_);
    // The physics helpers test these pointers for null, which turns them into harmless no-ops for
    // a menu figure.
    myRigid_ = nullptr;
    if (myCollider) world().Destroy(myCollider);
    myCollider = nullptr;
  }
  if (indexValue >= 2)
    if (auto* shadow = GetComponent<ShadowFixed>()) world().Destroy(shadow);
}

// ---------------------------------------------------------------------------------------------
// Lane changes

void HeroController::MoveLeft(bool) { RequestLaneChange(true); }
void HeroController::MoveRight(bool) { RequestLaneChange(false); }

// Shared by both directions. The order matters: an open side road takes the swipe first, and only
// then is it spent on a sound, a tutorial step and a side step.
void HeroController::RequestLaneChange(bool left) {
  Modules& m = modules();
  if (m.statusGame != StatusGame::play || m.lockControll) return;
  // A turn under way is not cut short by a swipe either way: the track would go on half turned.
  if (m.runCrossroads) return;
  if (CheckCrossroads(left ? Vec3{-1, 0, 0} : Vec3{1, 0, 0})) return;
  // On the bonus road and in flight the runner keeps to lanes -1 to 1. Otherwise MoveHero decides
  // from the width of the track.
  bool atEdge = left ? numberLaneNew <= -1 : numberLaneNew >= 1;
  if (atEdge && (m.useBonus || Flying())) return;
  AdvanceGuide(left ? 0 : 1);
  // The boat's sound comes first, then the board's own swipe sound, then the common one.
  const AudioClip* board = BoardSwipe(left ? &SkisController::swipeLeft : &SkisController::swipeRight);
  PlaySound(m.useBoat ? audio().clips.audioBoatSwipeMove : (board ? board : audio().clips.audioSwipeMove));
  MoveHero(left);
  // During a normal jump or a fall the air clip goes on and the body just moves sideways. In
  // flight doneJumpHero is false as well, so Flying() is needed to let the side clip play.
  bool normalJumpInAir = !doneJumpHero && !Flying();
  if (!normalJumpInAir && !checkFalling) SetSideAnimation(left);
  m.flyCamCatch = false;
}

void HeroController::SetSideAnimation(bool left) {
  // The first row for the present way of running decides. The recorded move kind is not a run
  // kind, so ReturnRunBasic brings the run clip back when this clip is done.
  for (const SideMove& m : kSideMoves) {
    if (m.run != typeAniRun) continue;
    bool other =
        (m.other == SideLook::cableLook && HoverbikeOrBoat()) || (m.other == SideLook::broom && OnBroom());
    const SideClip& c = other ? m.otherClip : m.plain;
    const std::string& clip =
        c.left ? this->*(left ? c.left : c.right) : Pick(this->*(left ? c.leftList : c.rightList));
    CallAniNew(clip, left ? m.moveLeft : m.moveRight, false, c.speed, 0, -1);
    return;
  }
}

// Sets off a side step that RunMoveHero carries out. With lanes -1 to 1, a swipe in lane 1 sets
// off for 2, while one with numberLaneNew already at 2 is refused.
void HeroController::MoveHero(bool moveLeft) {
  int lo, hi;
  ValidLanes(GetTotalLaneNow(), lo, hi);
  // Tested on the lane before the step, so one step beyond the edge is allowed.
  if (numberLaneNew < lo || numberLaneNew > hi) return;
  // The target of the unfinished step becomes the start of the next: going from 0 to 1, a second
  // swipe right makes the start 1 and the target 2.
  if (!doneMoveLeftRight) numberLaneOld = numberLaneNew;  // quick swipes chain
  // A swipe into the wall being ridden is dropped and the ride goes on; a swipe away from it ends
  // the ride below.
  if ((handleJumpSkisWall == 1 && moveLeft) || (handleJumpSkisWall == 2 && !moveLeft)) {
    numberLaneNew = numberLaneOld;
    return;
  }
  handleJumpSkisWall = 0;
  stopMoveLeftRight = false;
  // A swipe during a bounce breaks it off, and the new step starts from the lane it was returning
  // to.
  if (!doneBackHero) {
    mesStartBack = false;
    doneBackHero = true;
    numberLaneOld = numberLaneNew;
  }
  // A side step ends a roll and gives the collider its full height back.
  ResetDown(false, false);
  speedMove = numSpeedAct * speedMoveLeftRight * (HoverbikeOrBoat() ? 1.5f : 1.0f);
  if (CameraController* cam = Camera()) cam->timeFollow = kTimeFollowLaneChange;
  Vec3 pos = transform().position();
  // Holds the centre of the starting lane, not the present x, because a bounce must return to the
  // lane itself and Classify measures its own-lane distance from here.
  oldPointBefore = {moveLeftRight * float(numberLaneOld), pos.y, pos.z};
  doneMoveLeftRight = false;
  // Leftover velocity would add to the movement written by hand, so the body is stopped and put to
  // sleep.
  RemoveForceHero(true);
  mesStartMove = true;
  numberLaneNew = numberLaneOld + (moveLeft ? -1 : 1);
  sightCheckMove = numberLaneNew < numberLaneOld ? -1 : 1;
  stopMoveLeftRight = false;
  // A jump made during the step sets this again, which tells SetDoneMoveLeftRight to leave out its
  // push down.
  mesSwipeJump = false;
  // A new swipe replaces whatever was still waiting.
  addMoreMove = 0;
  session_(*this).tasks.StayReset();
  // Sampled once at the start; RunMoveHero uses it to decide whether the step also sinks.
  checkInAir = CheckOnTheAir();
}

void HeroController::RunMoveHero(float dt) {
  // These states move the runner themselves, so an open side step is dropped.
  if (modules().statusGame == StatusGame::flyScene || modules().statusGame == StatusGame::bonusEffect)
    mesStartMove = false;
  if (stopMoveLeftRight || !mesStartMove) return;
  Vec3 p = transform().position();
  float nx = p.x + speedMove * dt * float(sightCheckMove);
  // A step begun in the air while falling sinks 15 units a second, so a change of lane does not
  // hold the runner up.
  float ny = checkFalling && checkInAir ? p.y - kLaneChangeInAirSink * dt : p.y;
  // The runner's z stays at 0.
  transform().setPosition({nx, ny, 0});
  float target = moveLeftRight * float(numberLaneNew);
  // The sign makes one test serve both directions. Going right to a lane at x 4, an x of 4.1 gives
  // -0.1 and ends the step, which then snaps to 4.
  if ((target - nx) * float(sightCheckMove) <= 0) SetDoneMoveLeftRight();
}

void HeroController::SetDoneMoveLeftRight() {
  handleJumpSkisWall = 0;
  RemoveSpeedSlow();
  mesStartMove = false;
  doneMoveLeftRight = true;
  Vec3 p = transform().position();
  // Removes the overshoot of the last frame, so lanes do not drift over a long run.
  p.x = moveLeftRight * float(numberLaneNew);
  transform().setPosition(p);
  // Must follow the snap and precede the replay below, as MoveHero counts the next step from
  // numberLaneOld.
  numberLaneOld = numberLaneNew;
  oldPointBefore = p;
  // Pushes the runner to the ground unless it jumped during the step, and starts a fall if the new
  // lane has nothing close below.
  SetFallingAfterAction(!mesSwipeJump, true);
  AutoControlLast();
  if (stumbleSide) {
    RemoveSpeedSlow();
    stumbleSide = false;
  }
}

// Finds the width of the track from below: a ray goes up from y -150 at the centre, and the x
// scale of the first thing it meets gives the number of lanes. No hit counts as three.
int HeroController::GetTotalLaneNow() {
  PhysicsWorld* physics = Physics();
  RaycastHit hit;
  if (!physics ||
      !physics->Raycast({0, -150, 0}, Vec3{0, 1, 0}, hit, PhysicsWorld::kInfinity, PhysicsWorld::kAllLayers,
                        QueryTriggers::Ignore) ||
      !hit.gameObject)
    return 3;
  return LanesForMarkerScale(hit.gameObject->transform().localScale().x);
}

// ---------------------------------------------------------------------------------------------
// Jumps

void HeroController::MoveUp(bool checkMoreMove) {
  if (modules().statusGame != StatusGame::play || modules().lockControll) return;
  // A bounce or a wall ride does not count as a normal jump, so the runner can jump out of either.
  bool normalJumpInAir = !doneJumpHero && doneBackHero && handleJumpSkisWall == 0;
  if (normalJumpInAir || !CheckAniAllowJump()) {
    // 3 stands for a jump in AutoControlLast, which tries it again later.
    if (checkMoreMove) addMoreMove = 3;
    return;
  }
  AdvanceGuide(2);
  const Modules& m = modules();
  const GameClips& clips = audio().clips;
  if (m.useSkis && !m.useBoat)
    PlaySound(BoardSwipe(&SkisController::swipeUp) ? BoardSwipe(&SkisController::swipeUp)
                                                   : clips.audioSkisJumpStart);
  else if (m.usePower)
    PlaySound(clips.audioSneakerJump);
  else if (m.useBoat)
    PlaySound(clips.audioBoatJump);
  else
    PlaySound(clips.audioSwipeUp);
  // The boat's engine is quiet while it is off the water.
  if (m.useBoat) {
    audio().StopAudioClipLoop(m.containMainGame);
    if (auto* spray = boatNow ? boatNow->GetComponent<PlaySparksBoat>() : nullptr)
      spray->ShowHideSparks(false);
  }
  // Starts the movement before the clip; the clip is chosen from typeAniRun, so it does not matter
  // that the jump has begun.
  JumpHero(false);
  SetJumpAnimation();
  statusHero = StatusHero::jump;
}

void HeroController::SetJumpAnimation() {
  // The way of running picks the clip and usePower picks its stronger form. Ways of running not
  // listed, such as the flights, keep the clip they have.
  bool power = modules().usePower;
  bool bike = OnHoverbike();
  bool boat = modules().useBoat;
  // On a board the hoverbike's list goes before the boat's, and plain skis are what remains. All
  // three record the same skis jump kinds.
  auto board = [&](const std::vector<std::string>& cable, const std::vector<std::string>& boatList,
                   const std::vector<std::string>& skis) -> const std::string& {
    return Pick(bike ? cable : (boat ? boatList : skis));
  };
  switch (typeAniRun) {
    case TypeAniRun::runNormal:
      if (power)
        CallAniNew(Pick(aniJumpPower), TypeAniRun::jumpPower, false, 1.25f, 0, -1);
      else
        CallAniNew(Pick(aniJumpNormal), TypeAniRun::jumpNormal, false, 1.25f, 0, -1);
      break;
    case TypeAniRun::runMagnet:
      if (power)
        CallAniNew(Pick(aniJumpMagnetPower), TypeAniRun::jumpMagnetPower, false, 1.25f, 0, -1);
      else
        CallAniNew(Pick(aniJumpMagnet), TypeAniRun::jumpMagnet, false, 1.25f, 0, -1);
      break;
    case TypeAniRun::runSkis:
      if (power)
        CallAniNew(board(aniJumpCablePower, aniJumpBoatPower, aniJumpSkisPower), TypeAniRun::jumpSkisPower,
                   false, 1.25f, 0, -1);
      else
        CallAniNew(board(aniJumpCable, aniJumpBoat, aniJumpSkis), TypeAniRun::jumpSkis, false, 1.5f, 0, -1);
      break;
    case TypeAniRun::runSkisMagnet:
      if (power)
        CallAniNew(board(aniJumpCableMagnetPower, aniJumpBoatMagnetPower, aniJumpSkisMagnetPower),
                   TypeAniRun::jumpSkisMagnetPower, false, 1.25f, 0, -1);
      else
        CallAniNew(board(aniJumpCableMagnet, aniJumpBoatMagnet, aniJumpSkisMagnet),
                   TypeAniRun::jumpSkisMagnet, false, 1.5f, 0, -1);
      break;
    default:
      break;
  }
}

// From lane 2 this sets off for lane 1, and from -2 for -1. It goes through the normal swipe
// request, so it does nothing while the controls are locked or the game is not in play.
void HeroController::LanePullIn() {
  // Flights never start in an outer lane of a wide track.
  if (numberLaneOld >= 2)
    MoveLeft(false);
  else if (numberLaneOld <= -2)
    MoveRight(false);
}

// Prepares a rise and leaves the movement to RunJumpHero. What is common comes first, then one of
// three launches sets the speed, target height and camera follow.
void HeroController::JumpHero(bool useWaterRamp) {
  RemoveSkisBeforeJump();
  RemoveForceHero(true);
  ResetDown(false, false);
  checkFalling = false;
  Vec3 pos = transform().position();
  // During a step, bounce or earlier jump oldPointBefore still marks the place to return to, so it
  // is not replaced.
  if (doneMoveLeftRight && doneJumpHero && doneBackHero)
    oldPointBefore = {moveLeftRight * float(numberLaneOld), pos.y, 0};
  if (myRigid_) myRigid_->setIsKinematic(false);
  countTimeFallNormal = 0;
  // Defaults for a normal jump, which the launches below may override.
  timeLerpJump = 1;
  maxHeightJump = pos.y + jumpNormalHeight;

  const Modules& m = modules();
  if (m.statusGame == StatusGame::bonusEffect && !overBonusRoad && !m.useTemple)
    LaunchToBonusRoad();
  else if (Flying())
    LaunchFlying();
  else
    LaunchFromGround(useWaterRamp, pos);

  // Set after the launch because LanePullIn may start a side step there, and MoveHero clears
  // mesSwipeJump.
  doneJumpHero = false;
  mesSwipeJump = true;
  // The rise is written to the transform, and gravity would pull against it. SetFallJumpHero turns
  // it on again.
  if (myRigid_) myRigid_->setUseGravity(false);
  mesStartJump = true;
  addMoreMove = 0;
  // The starting divisor of the rising speed, which RunJumpHero then raises.
  timeBeginJump = 1;
  if (doneMoveLeftRight)
    if (CameraController* cam = Camera()) cam->timeFollow = Flying() ? timeLerpJump * pos.y : timeLerpJump;
}

void HeroController::LaunchToBonusRoad() {
  Modules& m = modules();
  speedJump = speedJumpBonus * numSpeedAct;
  // A height in the world, not one above the take-off as in a jump from the ground.
  maxHeightJump = jumpBonusHeight;
  timeLerpJump = 0.02f;
  // Physics forces must not disturb the long climb. SetRigibodyNormal ends this when the fall
  // begins.
  if (myRigid_) myRigid_->setIsKinematic(true);
  m.startBonusRoad = false;
  if (GameObject* panel = m.panelBGEffectBonus) {
    panel->SetActive(true);
    if (auto* anim = panel->GetComponent<Animator>()) anim->SetTrigger("TriOpen");
  }
  m.underBridge = false;
}

// The target heights are fixed heights in the world. The order of the tests, jumper, rocket,
// cable, then jet ball, is repeated in RunJumpHero and must stay the same there.
void HeroController::LaunchFlying() {
  Modules& m = modules();
  const GameClips& clips = audio().clips;
  if (m.useJumper) {
    PlaySound(clips.audioTrapoline);
    PlaySound(EffectSound::Resolve(world(), audioJumpJumper));
    speedJump = speedJumpJumper * numSpeedAct;
    maxHeightJump = jumpJumperHeight;
    timeLerpJump = 0.015f;
  } else if (m.useRocket) {
    PlaySound(OnWingOrBroom() ? clips.audioRocket : clips.audioJetpackStart);
    speedJump = speedJumpRocket * numSpeedAct;
    maxHeightJump = jumpRocketHeight;
    timeLerpJump = 0.02f;
  } else if (m.useCable) {
    PlaySound(clips.audioCable);
    speedJump = speedJumpCable * numSpeedAct;
    maxHeightJump = jumpCableHeight;
    timeLerpJump = 0.02f;
  } else {
    PlaySound(clips.audioJetBall);
    speedJump = speedJumpJetBall * numSpeedAct;
    maxHeightJump = jumpJetBallHeight;
    timeLerpJump = 0.02f;
  }
  if (myRigid_) myRigid_->setIsKinematic(true);
  // Starts the time the jumper hangs at its top afresh.
  if (m.useJumper) countTimeFallJumper = 0;
  LanePullIn();
  m.underBridge = false;
}

// Starts out as a normal jump; a sneaker jump then replaces speed, height and camera follow if
// there is room.
void HeroController::LaunchFromGround(bool useWaterRamp, Vec3 pos) {
  Modules& m = modules();
  // Every jump from the ground counts, and ends the score-without-jumping streak.
  m.countScoreNoJump = 0;
  if (TaskReporter* tasks = session_(*this).taskReporter.get()) {
    tasks->Report(TaskEvent::jumps, 1);
    if (m.useBoat) tasks->Report(TaskEvent::jumpsOnBoat, 1);
  }
  speedJump = speedJumpNormal * numSpeedAct;
  maxHeightJump = pos.y + jumpNormalHeight;
  // A water ramp goes past this return but finds no room in the next test, so it keeps the normal
  // height and still gets the settings at the end.
  if (!m.usePower && !useWaterRamp) {
    timeLerpJump = 1;
    return;
  }
  if (SneakerJumpHasRoom(useWaterRamp, pos)) {
    speedJump = speedJumpPower * numSpeedAct;
    timeLerpJump = 0.5f;
    maxHeightJump = pos.y + jumpPowerHeight;
  }
  // Set for a power jump even when a low ceiling kept it at normal height; landing puts it back to
  // 0.
  m.speedSneakerJump = 0.35f;
  // Without this the hang time used up by the last jump would be missing from this one.
  countTimeFallPower = 0;
}

bool HeroController::SneakerJumpHasRoom(bool useWaterRamp, Vec3 pos) {
  if (useWaterRamp) return false;
  if (modules().underBridge) {
    // Under a bridge, a runner more than 4 units above the camera's basic height is refused the
    // high jump.
    CameraController* cam = Camera();
    if (cam && pos.y > cam->GetHeightBasicNow() + 4) return false;
  }
  if (!pointCheckRay) return true;
  // A sneaker jump needs the free height above the take-off; under a low ceiling it is a normal jump.
  RaycastHit hit;
  PhysicsWorld* physics = Physics();
  // With jumpPowerHeight 10 and a take-off at 0 the limit is 13.6: a ceiling at 13 blocks the
  // jump, one at 14 does not. Nothing above, or no physics world, counts as room.
  return !(physics &&
           physics->Raycast(pointCheckRay->transform().position(), Vec3{0, 1, 0}, hit,
                            PhysicsWorld::kInfinity, probeMask_, QueryTriggers::Ignore) &&
           hit.point.y <= pos.y + jumpPowerHeight + 3.6f);
}

void HeroController::RunJumpHero(float dt) {
  Modules& m = modules();
  if (m.statusGame == StatusGame::flyScene) mesStartJump = false;
  if (!mesStartJump) return;
  // The divisor grows by 0.01 a call from 1 to 1.5, so after 50 calls the rise has slowed to two
  // thirds of its speed.
  timeBeginJump = std::min(timeBeginJump + 0.01f, 1.5f);
  Vec3 p = transform().position();
  // MoveTowards stops at the target without passing it, so the top is reached exactly.
  Vec3 next = Vec3::MoveTowards(p, {p.x, maxHeightJump, 0}, speedJump / timeBeginJump * dt);
  transform().setPosition(next);
  // True in each further frame at the top as well, so SetFallJumpHero is called again and again
  // until the hang time is used up.
  if (maxHeightJump - next.y <= 0) {
    SetFallJumpHero(dt);
    return;
  }
  float flightHeight = m.useJumper   ? jumpJumperHeight
                       : m.useRocket ? jumpRocketHeight
                       : m.useCable  ? jumpCableHeight
                                     : jumpJetBallHeight;
  if (Flying() && next.y < flightHeight) {
    if (CameraController* cam = Camera()) {
      // The camera tips as the runner climbs; its follow pulls it back afterwards.
      cam->timeFollow = timeLerpJump * next.y;
      // One component of the rotation is changed directly, so it must be normalised before it is a
      // valid rotation again.
      Quat r = cam->transform().rotation();
      r.x -= 0.5f * dt;
      cam->transform().setRotation(r.Normalized());
    }
  }
}

// Called each frame while the runner is at its top. It counts the hang times one after the other,
// jumper, power and then normal, and starts the fall when none is left.
void HeroController::SetFallJumpHero(float dt) {
  RemoveSpeedSlow();
  if (FlightPanelOpen()) return;  // a jetpack, hoverbike or jet ball stays up while its panel is open
  if (modules().useJumper && countTimeFallJumper < timeFallJumper) {
    countTimeFallJumper += dt;
    return;
  }
  if (modules().usePower && countTimeFallPower < timeFallPower) {
    countTimeFallPower += dt;
    return;
  }
  // With timeFallNormal 0.2 and frames of 0.05 seconds the runner hangs for about four frames.
  if (countTimeFallNormal < timeFallNormal) {
    countTimeFallNormal += dt;
    return;
  }
  // From here gravity and the push down bring the runner to the ground, and checkFalling makes the
  // next touch underfoot a landing.
  mesStartJump = false;
  checkFalling = true;
  SetRigibodyNormal();
  // The fall starts from the middle of the lane, where a later bounce must return to.
  oldPointBefore = {moveLeftRight * float(numberLaneOld), transform().position().y, 0};
  AddForceHero(kPushDownAfterAction);
  // The camera's follow is reset here when this fall ended a flight; after other jumps
  // HandleOnTerrain does it on landing.
  if (EndFlightAfterFall())
    if (CameraController* cam = Camera()) cam->ResetTimeFollow();
}

// ---------------------------------------------------------------------------------------------
// Rolls

void HeroController::MoveDown(bool checkMoreMove) {
  Modules& m = modules();
  if (m.statusGame != StatusGame::play || m.lockControll) return;
  // Refused during a roll and in flight. 4 stands for a roll in AutoControlLast.
  if (isDown || !CheckAniAllowDown()) {
    if (checkMoreMove) addMoreMove = 4;
    return;
  }
  AdvanceGuide(3);
  const AudioClip* boardDown = BoardSwipe(&SkisController::swipeDown);
  PlaySound(HoverbikeOrBoat() ? audio().clips.audioBoatSpeedUp
                              : (boardDown ? boardDown : audio().clips.audioSwipeDown));
  // Gravity comes back first, since a rise under way had switched it off.
  SetRigibodyNormal();
  AddForceHero(kPushDownRoll);  // a roll in the air dives to the ground
  ReportRoll();
  bool cableLook = HoverbikeOrBoat();
  // The flights have no roll clip. On skis a hoverbike or boat takes the cable clips but records
  // the same kind.
  switch (typeAniRun) {
    case TypeAniRun::runNormal:
      CallAniNew(Pick(aniDownNormal), TypeAniRun::downNormal, false, 1, 0, -1);
      break;
    case TypeAniRun::runMagnet:
      CallAniNew(Pick(aniDownMagnet), TypeAniRun::downMagnet, false, 1, 0, -1);
      break;
    case TypeAniRun::runSkis:
      CallAniNew(Pick(cableLook ? aniDownCable : aniDownSkis), TypeAniRun::downSkis, false, 1, 0, -1);
      break;
    case TypeAniRun::runSkisMagnet:
      CallAniNew(Pick(cableLook ? aniDownCableMagnet : aniDownSkisMagnet), TypeAniRun::downSkisMagnet, false,
                 1, 0, -1);
      break;
    default:
      break;
  }
  // Halving both height and position keeps a body that stands on its parent's origin standing
  // there, while its top comes down under low obstacles. ResetDown restores both.
  SetCollider(originScaleY * 0.5f, originPointY * 0.5f);
  isDown = true;
  // A roll breaks off a jump, so RunJumpHero does not lift the runner any further.
  mesStartJump = false;
  doneJumpHero = true;
  addMoreMove = 0;
  // Rolling out of a wall ride or a bounce drops both and sets the runner straight back into its
  // last lane.
  if (handleJumpSkisWall != 0 || !doneBackHero) {
    doneBackHero = true;
    mesStartBack = false;
    mesStartMove = false;
    doneMoveLeftRight = stopMoveLeftRight = true;
    Vec3 p = transform().position();
    transform().setPosition({moveLeftRight * float(numberLaneOld), p.y, p.z});
  }
  m.flyCamCatch = false;
  if (m.useBoat || m.useSkis) BoostOnRoll();
}

// Ends a roll and does nothing without one. True means that a fall clip has been started, so the
// caller must not put a run clip over it.
bool HeroController::ResetDown(bool addFore, bool checkDown) {
  if (!isDown) return false;
  handleJumpSkisWall = 0;
  RemoveSpeedSlow();
  // Cleared before the ground check, because SetFallingAfterAction starts no fall while isDown is
  // set.
  isDown = false;
  SetCollider(originScaleY, originPointY);
  return SetFallingAfterAction(addFore, checkDown);
}

// ---------------------------------------------------------------------------------------------
// Physics helpers and probes

void HeroController::RemoveForceHero(bool sleep) {
  if (!myRigid_) return;
  myRigid_->setVelocity({});
  myRigid_->setAngularVelocity({});
  if (sleep) myRigid_->Sleep();
}

// Gives a downward speed in place of the old one, so repeated pushes do not add up. A value of 5
// at game speed 2 and numSpeedAct 1 gives 10 units a second.
void HeroController::AddForceHero(float value) {
  RemoveForceHero(false);
  if (!myRigid_) return;
  // ForceMode::VelocityChange ignores the body's mass, so the number is the speed itself.
  myRigid_->AddForce({0, -value * modules().speedGame * numSpeedAct, 0}, ForceMode::VelocityChange);
  myRigid_->WakeUp();
}

void HeroController::SetRigibodyNormal() {
  if (!myRigid_) return;
  myRigid_->setIsKinematic(false);
  myRigid_->setUseGravity(true);
}

// Settles the body after a step or a roll. True comes back only when a fall clip was started;
// flights and scripted states are left alone.
bool HeroController::SetFallingAfterAction(bool addForce, bool checkDown) {
  if (modules().statusGame == StatusGame::flyScene || modules().statusGame == StatusGame::bonusEffect ||
      Flying())
    return false;
  // A push during a rise would work against RunJumpHero.
  if (addForce && !mesStartJump) AddForceHero(kPushDownAfterAction);
  if (doneJumpHero) {
    SetRigibodyNormal();
    // With ground within 5.5 units the runner drops without a fall clip, which avoids a flicker at
    // small steps.
    if (checkDown && !CheckNearGround(kNearGroundAfterAction) && !isDown) {
      checkFalling = true;
      SetAniFalling();
      return true;
    }
  }
  return false;
}

bool HeroController::CheckOnTheAir() {
  // Cast from a little above the feet: a ray that starts on a surface may not see it.
  Vec3 p = transform().position();
  // True when the ground is at least 1 unit below the feet or there is none: at y 3, ground at 2
  // is in the air and ground at 2.5 is not.
  RaycastHit hit;
  if (!CastDown(p + Vec3{0, 0.5f, 0}, hit, PhysicsWorld::kInfinity)) return true;
  return hit.point.y + 1 <= p.y;
}

bool HeroController::CheckNearGround(float heightCheck) {
  // Nothing below counts as near, the opposite of CheckOnTheAir, so over a void this check starts
  // no fall clip.
  Vec3 probe = pointCheckRay ? pointCheckRay->transform().position() : transform().position();
  RaycastHit hit;
  if (!CastDown(probe, hit, PhysicsWorld::kInfinity)) return true;
  return std::fabs(hit.point.y - probe.y) <= heightCheck;
}

float HeroController::GetGroundNear() {
  // Gives the height of the terrain under the centre of the track, with water counted 2.5 higher.
  // 0 means that none was found, so it cannot be told from ground at 0.
  Vec3 probe = pointCheckRay ? pointCheckRay->transform().position() : transform().position();
  Vec3 origin{0, probe.y, 0};
  int terrain = Layers::FromName("MCG-Terrain");
  // Looks through what lies above the terrain, six casts at most, so a stack of obstacles cannot
  // keep it busy for long.
  for (int cast = 0; cast < 6; ++cast) {
    RaycastHit hit;
    if (!CastDown(origin, hit, PhysicsWorld::kInfinity) || !hit.gameObject) return 0;
    GameObject* g = hit.gameObject;
    // Barriers that the ground may count (those never destroyed) come with the obstacles; until
    // then only the terrain layer is ground.
    bool acceptable = terrain >= 0 && g->layer() == terrain;
    if (acceptable) return hit.point.y + (g->CompareTag("WaterSurface") ? 2.5f : 0.0f);
    // Starts again just under the last hit: an obstacle met at y 4 is followed by a cast from 3.9.
    origin = hit.point - Vec3{0, 0.1f, 0};
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Ground

void HeroController::HandleOnTerrain() {
  // Makes the landing place the new return point and closes the jump. LandOn calls it before
  // choosing a clip, because SetReturnRunBasic looks at these flags.
  oldPointBefore = {moveLeftRight * float(numberLaneOld), transform().position().y, 0};
  mesStartJump = false;
  doneJumpHero = true;
  checkFalling = false;
  modules().speedSneakerJump = 0;
  if (CameraController* cam = Camera()) cam->ResetTimeFollow();
  statusHero = StatusHero::run;
}

void HeroController::RemoveSpeedSlow() {
  // Lifts a slow-down back to 1 but leaves a value above 1, so a speed boost survives the end of a
  // stumble.
  if (modules().speedAddMoreUse < 1) modules().speedAddMoreUse = 1;
}

// ---------------------------------------------------------------------------------------------
// Animation

void HeroController::CallAniNew(std::string_view aniClip, TypeAniRun typeAni, bool, float speedMore,
                                float speedAdd, float maxSpeed) {
  // Shields the new clip from the next AnimatorIsPlaying test, which could still read the time of
  // the old one. It is set even when no clip can be played.
  isPlaying = true;
  if (!aniHero || aniClip.empty()) return;
  // Recorded before the state is looked up, so the logic goes on as if the clip had started even
  // when the animator lacks it.
  mesAniRunNow = typeAni;
  // A name the controller does not know plays nothing and leaves the current clip's speed alone.
  if (!aniHero->HasState(aniClip)) return;
  // A maxSpeed of -1 means no limit. With numSpeedAni 1, speedMore 1.25 and speedAdd 0 the clip
  // runs at 1.25.
  float speed = numSpeedAni * speedMore + speedAdd;
  if (maxSpeed != -1 && speed > maxSpeed) speed = maxSpeed;
  aniHero->setSpeed(speed);
  aniHero->Play(aniClip, 0);
}

float HeroController::GetAnimationLength(std::string_view animationName) const {
  if (!aniHero) return 0;
  return aniHero->GetClipLength(animationName);
}

// Plays a clip outside the run's bookkeeping and returns how many seconds it takes: 3 seconds at
// speed 1.5 give 2. Whatever cannot be played gives 0.
float HeroController::CallAniMenu(std::string_view aniClip, float speedAni, bool) {
  if (!aniHero || aniClip.empty() || speedAni <= 0) return 0;
  float length = GetAnimationLength(aniClip);
  aniHero->setSpeed(speedAni);
  if (!aniHero->Play(aniClip, 0)) return 0;
  return length / speedAni;
}

bool HeroController::AnimatorIsPlaying() {
  // The flag is used up by this test, so just the first question after a new clip is answered
  // without looking at the animator.
  if (isPlaying) {
    isPlaying = false;
    return true;
  }
  if (!aniHero) return false;
  // Normalised time against seconds, as the run rules were tuned with: a clip under a second
  // counts as done before its end.
  return aniHero->GetNormalizedTime() < aniHero->GetCurrentStateLength();
}

// Looks at the clip now playing, not at the body, so OnCollisionEnter has to clear the kind before
// the next jump.
bool HeroController::CheckAniAllowJump() const { return !IsJumpKind(mesAniRunNow) && !Flying(); }
bool HeroController::CheckAniAllowDown() const { return !Flying(); }
bool HeroController::CheckAniAllowSkis() const { return !Flying() && !modules().useSkis; }

void HeroController::SetAniFalling() {
  // The ways of running not listed keep their clip, but the status becomes fall for all of them.
  switch (typeAniRun) {
    case TypeAniRun::runNormal:
      CallAniNew(aniFallNormal, TypeAniRun::fallNormal, false, 1, 0, -1);
      break;
    case TypeAniRun::runMagnet:
      CallAniNew(aniFallMagnet, TypeAniRun::fallMagnet, false, 1, 0, -1);
      break;
    case TypeAniRun::runSkis:
      CallAniNew(aniFallSkis, TypeAniRun::fallSkis, false, 1, 0, -1);
      break;
    case TypeAniRun::runSkisMagnet:
      CallAniNew(aniFallSkisMagnet, TypeAniRun::fallSkisMagnet, false, 1, 0, -1);
      break;
    default:
      break;
  }
  statusHero = StatusHero::fall;
}

void HeroController::ReturnRunBasic() {
  if (modules().statusGame != StatusGame::play) return;
  // AnimatorIsPlaying comes first in the test, so its flag is used up each frame, even while a run
  // clip is playing.
  if (!AnimatorIsPlaying() && !IsRunKind(mesAniRunNow)) SetReturnRunBasic(true);
}

// Brings back the run clip for the present way of running. autoReturn is true when a clip has
// merely run out and false after a landing.
void HeroController::SetReturnRunBasic(bool autoReturn) {
  Modules& m = modules();
  // A roll has to end first. If that started a fall, the fall clip must stay.
  if (ResetDown(true, true) || overBonusRoad) return;
  // A jump or fall clip that ends in the air must not turn into running; the landing calls with
  // false and gets past this.
  if (autoReturn && (IsJumpKind(mesAniRunNow) || IsFallKind(mesAniRunNow))) {
    if (checkFalling) SetAniFalling();
    return;
  }
  // After the board has been called, its run clip starts at once, without the choice between bike
  // and boat below.
  if (mesAniRunNow == TypeAniRun::callSkis) {
    bool magnet = typeAniRun == TypeAniRun::runSkisMagnet;
    CallAniNew(magnet ? aniRunSkisMagnet : aniRunSkis,
               magnet ? TypeAniRun::runSkisMagnet : TypeAniRun::runSkis, true, 1, m.moreSpeedAni,
               m.maxSpeedAni);
    RemoveSpeedSlow();
    statusHero = StatusHero::run;
    return;
  }
  // Passing typeAniRun as the kind makes the clip now playing a run kind, which stops
  // ReturnRunBasic from asking again each frame.
  auto run = [this, &m](const std::string& clip, float speedMore) {
    CallAniNew(clip, typeAniRun, true, speedMore, m.moreSpeedAni, m.maxSpeedAni);
  };
  bool bike = OnHoverbike();
  bool broom = OnBroom();
  switch (typeAniRun) {
    case TypeAniRun::runNormal:
      run(m.usePower ? aniRunSneaker : aniRunNormal, 1);
      break;
    case TypeAniRun::runMagnet:
      run(m.usePower ? aniRunSneakerMagnet : aniRunMagnet, 1);
      break;
    case TypeAniRun::runSkis:
      run(bike ? aniRunCable : (m.useBoat ? aniRunBoat : aniRunSkis), 1);
      // A clip played in between may have hidden the skis, so returning to the run shows them
      // again.
      if (skisHide) skisHide->SetActive(true);
      break;
    case TypeAniRun::runSkisMagnet:
      run(bike ? aniRunCableMagnet : (m.useBoat ? aniRunBoatMagnet : aniRunSkisMagnet), 1);
      if (skisHide) skisHide->SetActive(true);
      break;
    case TypeAniRun::runRocket:
      run(broom ? aniRunBroom : aniRunRocket, 0.25f);
      break;
    case TypeAniRun::runRocketMagnet:
      run(broom ? aniRunBroomMagnet : aniRunRocketMagnet, 0.25f);
      break;
    case TypeAniRun::runCable:
      run(aniRunCable, 1);
      break;
    case TypeAniRun::runCableMagnet:
      run(aniRunCableMagnet, 1);
      break;
    case TypeAniRun::runJetBall:
      run(aniRunJetBall, 1);
      break;
    case TypeAniRun::runJetBallMagnet:
      run(aniRunJetBallMagnet, 1);
      break;
    case TypeAniRun::runJumper:
      run(Pick(aniRunJumper), 1.3f);
      break;
    default:
      break;
  }
  statusHero = StatusHero::run;
  // A stumble's slow-down lasts as long as its clip, which is over when the run returns.
  if (stumbleSlow) {
    RemoveSpeedSlow();
    stumbleSlow = false;
  }
  AutoControlLast();
}

// Tries the waiting swipe again: 1 left, 2 right, 3 jump, 4 roll. Nothing is cleared here; a swipe
// that succeeds sets addMoreMove to 0 itself, and a jump or roll that is refused again keeps
// waiting.
void HeroController::AutoControlLast() {
  if (modules().statusGame != StatusGame::play) return;
  switch (addMoreMove) {
    case 1:
      MoveLeft(false);
      break;
    case 2:
      MoveRight(false);
      break;
    case 3:
      MoveUp(true);
      break;
    case 4:
      MoveDown(true);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Crossroads, periodic tick, tutorial

bool HeroController::CheckCrossroads(Vec3 direction) {
  Modules& m = modules();
  // Cleared first, so the answer at the end reflects this swipe alone.
  m.runCrossroads = false;
  PhysicsWorld* physics = Physics();
  if (!physics || !pointCheckRay) return false;
  // The first solid thing that way: a wall or a train beside the runner hides a side road's end.
  RaycastHit hit;
  if (!physics->Raycast(pointCheckRay->transform().position(), direction, hit, PhysicsWorld::kInfinity,
                        probeMask_, QueryTriggers::Ignore))
    return false;
  const Crossroads* side = hit.gameObject ? hit.gameObject->GetComponent<Crossroads>() : nullptr;
  // The side road must be the first thing hit and must be open, otherwise the swipe stays an
  // ordinary side step.
  if (!side || !side->Open()) return false;
  SetRunCrossroads(side->terrainCrossroads, direction.x < 0);
  // Returns the flag because SetRunCrossroads leaves it false when the side road has no segment.
  return m.runCrossroads;
}

// Hands the turn over through Modules. From then on RequestLaneChange refuses swipes as long as
// runCrossroads is set.
void HeroController::SetRunCrossroads(GameObject* segment, bool leftDirect) {
  Modules& m = modules();
  if (!segment) return;
  const TerrainInformation* info = segment->GetComponent<TerrainInformation>();
  m.terrainCrossroads = segment;
  m.rotateCrossroads = info ? info->objectRotate : nullptr;
  m.runCrossroads = true;
  m.leftCrossroads = leftDirect;
  m.moveCrossroads = true;
  m.detalTerrain = segment ? segment->transform().position().z : 0;
}

void HeroController::ReportRoll() {
  TaskReporter* tasks = session_(*this).taskReporter.get();
  if (!tasks) return;
  tasks->Report(TaskEvent::rolls, 1);
  // Uses the target lane, so a roll right after a swipe counts for the lane the runner was heading
  // to.
  tasks->Report(numberLaneNew == 0  ? TaskEvent::rollsInCentreLane
                : numberLaneNew < 0 ? TaskEvent::rollsInLeftLane
                                    : TaskEvent::rollsInRightLane,
                1);
  // typeRunOn was set by the last landing, so these counts depend on LandOn having seen the train.
  if (typeRunOn == "GroundTrain")
    tasks->Report(TaskEvent::rollsOnGroundTrain, 1);
  else if (typeRunOn == "MonoTrain")
    tasks->Report(TaskEvent::rollsOnMonorail, 1);
}

// Runs every half second from ReStart on, until a CancelInvoke without a name stops it.
void HeroController::CheckCeintBlock() {
  Modules& m = modules();
  // The lane-stay and run clocks tick whatever the probe below does.
  session_(*this).tasks.TickHalfSecond();
  if (m.statusGame != StatusGame::play || m.gameGuide == "YES" || m.useBonus || m.useTemple || !pointCheckRay)
    return;
  PhysicsWorld* physics = Physics();
  if (!physics) return;
  RaycastHit hit;
  // Looks straight up to see whether a hoverbike has room. A hit on layer 0 changes nothing, so
  // the last answer stands.
  if (!physics->Raycast(pointCheckRay->transform().position(), Vec3{0, 1, 0}, hit, PhysicsWorld::kInfinity,
                        probeMask_, QueryTriggers::Ignore)) {
    AllowHoverbike(true);  // open sky
  } else if (hit.gameObject && hit.gameObject->layer() != 0) {
    AllowHoverbike(false);  // under a roof
  }
}

void HeroController::AllowHoverbike(bool allow) {
  Modules& m = modules();
  // The button's lock is redrawn only when SetAllowHoverbike returns true, which spares the work
  // on the other ticks.
  if (m.SetAllowHoverbike(allow)) ButtonItemBuy::ShowHeadStartLock(m.containButtonBuy, !allow);
}

// Gives back one step of chase distance. It is set as a single delayed call after a restart or a
// slow-down, not as a repeating one.
void HeroController::UpdateFarEnemy() { modules().setDistanceEnemy(modules().distanEnemy + 1); }

// The tutorial goes through left (0), right (1), up (2) and down (3). A swipe that does not match
// the present step changes nothing, so the steps cannot be skipped.
void HeroController::AdvanceGuide(int expectedStep) {
  Modules& m = modules();
  if (m.gameGuide != "YES" || m.stepGuide != expectedStep) return;
  // The first step looks up the parts of the panel, and the later steps use the stored pointers.
  if (expectedStep == 0 && m.panelGameGuide) {
    GameObject* panel = m.panelGameGuide;
    textGuide = Modules::SearchByName(panel, "TextGuide");
    arrowGuide = Modules::SearchByName(panel, "ArrowGuide");
    keyLeft = Modules::SearchByName(panel, "KeyLeft");
    keyRight = Modules::SearchByName(panel, "KeyRight");
    keyUp = Modules::SearchByName(panel, "KeyUp");
    keyDown = Modules::SearchByName(panel, "KeyDown");
    keySpace = Modules::SearchByName(panel, "KeySpace");
  }
  auto trigger = [](GameObject* key, const char* name) {
    if (!key) return;
    if (auto* anim = key->GetComponent<Animator>()) anim->SetTrigger(name);
  };
  auto arrow = [this](float z) {
    if (arrowGuide) arrowGuide->transform().setLocalEulerAngles({0, 0, z});
  };
  // Each case quiets the key just used and starts the next one, so after the swipe left the right
  // key plays.
  switch (expectedStep) {
    case 0:
      arrow(180);
      trigger(keyLeft, "TriIdle");
      trigger(keyRight, "TriPlay");
      break;
    case 1:
      arrow(270);
      trigger(keyRight, "TriIdle");
      trigger(keyUp, "TriPlay");
      break;
    case 2:
      arrow(90);
      trigger(keyUp, "TriIdle");
      trigger(keyDown, "TriPlay");
      break;
    case 3:
      // The last step hides the arrow and the four direction keys.
      if (arrowGuide) arrowGuide->SetActive(false);
      for (GameObject* k : {keyLeft, keyRight, keyUp, keyDown})
        if (k) k->SetActive(false);
      break;
    default:
      break;
  }
  // After the roll this becomes 4, which no swipe asks for, so the tutorial does not start over.
  m.stepGuide = expectedStep + 1;
}

VT_REGISTER_COMPONENT(HeroController)

}  // namespace vt
