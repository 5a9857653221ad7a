// The runner's contacts: each new contact is classified by where it touched the body and turned into
// a landing, a bounce back from a side, a graze, a stumble or a crash; the chase distance, the
// bounce-back and the crash's hand-over to the continue offer live here too.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "game/core/Modules.h"
#include "game/runner/CameraController.h"
#include "game/runner/HeroController.h"
#include "game/runner/ShadowFixed.h"
#include "game/vehicles/PlaySparksBoat.h"

namespace vt {

namespace {

constexpr float kOwnLane = 1.5f;        // an object this close to the last lane's x stands in it
constexpr float kSideDeadZone = 0.05f;  // a touch this close to the body's middle is frontal
constexpr float kBelowCentre = -0.3f;   // a touch below this (body space) is at the feet
// A roll halves the body's height in SetCollider, so the limit between feet and front moves closer
// to the middle.
constexpr float kBelowCentreRoll = -0.05f;
constexpr float kWellBelowTop = 2.5f;  // a foot touch this far under an obstacle's top is a hit
constexpr float kFrontByHeight = 2;    // a runner this far under an obstacle's root hits it
constexpr float kGrazeOffCentre = 1;
constexpr float kBackSearch = 15;
// AddForceHero multiplies this by the game speed and numSpeedAct, so the push down grows with the
// pace of the run.
constexpr float kAfterBackPush = 5;
constexpr float kCrackFollow = 0.01f;

// One way of crashing. The clip is a pointer to member, so the name is read from the runner that
// crashes and one table serves every hero.
struct CrashLook {
  StatusHero status;
  std::string HeroController::*clip;
  TypeAniRun kind;
  // Seconds between the crash and ShowBoxSaveMe, which leave the crash clip time to be seen.
  float delay;
};
// ColliderWithBarrier indexes this table with the numeric value of TypeFalling, so the rows must
// stay in that enum's order. The status matters later too: fallA allows the splash in
// OnCollisionEnter, and fallB makes Update show the cracked glass.
const CrashLook kCrashLooks[] = {
    {StatusHero::fallA, &HeroController::aniDieFront, TypeAniRun::dieFront, 1},
    {StatusHero::fallA, &HeroController::aniDieBack, TypeAniRun::dieBack, 1},
    {StatusHero::fallB, &HeroController::aniDieBackScene, TypeAniRun::dieBackScene, 2},
    {StatusHero::fallC, &HeroController::aniDieCatch, TypeAniRun::dieCatch, 3},
};

}  // namespace

// Does nothing when no reporter is linked to the session, so callers need no check of their own.
void HeroController::ReportTask(TaskEvent event, float amount) {
  if (TaskReporter* tasks = session_(*this).taskReporter.get()) tasks->Report(event, amount);
}

void HeroController::HapticWarning() {
  if (Haptics* h = world().Find<Haptics>()) h->Play(HapticCue::warning);
}

// True also proves that the boards link exists, which is why callers use that link without testing
// it again.
bool HeroController::OnHoverboard() const {
  return modules().useSkis && !modules().useBoat && session_(*this).boards.get();
}

// Flying() covers this runner's own flights and the session's link covers the others. Contacts and
// slow-downs must respect both.
bool HeroController::AnyFlight() const {
  FlightLink* flights = session_(*this).flights.get();
  return Flying() || (flights && flights->Flying());
}

// ---------------------------------------------------------------------------------------------
// Contact begins

void HeroController::OnCollisionEnter(const Collision& c) {
  // A runner set up for a menu reacts to no contact, and a contact without an object cannot be
  // classified.
  if (onlyShowMenu > 0 || !c.gameObject) return;
  Modules& m = modules();
  GameObject* other = c.gameObject;
  BarrierInformation* bi = other->GetComponent<BarrierInformation>();
  const StatusGame status = m.statusGame;
  Vec3 pos = transform().position();

  // A crash that ends in water splashes and the runner is gone under.
  if (status == StatusGame::over && statusHero == StatusHero::fallA && other->CompareTag("WaterSurface")) {
    if (m.parWaterDown) {
      // The splash sits just above the surface: water at y 0 with a y scale of 2 gives 0 + 1 + 0.1
      // = 1.1.
      float top = other->transform().position().y + other->transform().localScale().y / 2 + 0.1f;
      world().Instantiate(*m.parWaterDown, {pos.x, top, pos.z}, Quat{}, nullptr);
    }
    if (auto* shadow = GetComponent<ShadowFixed>()) shadow->SetActiveShadow(false);
    gameObject().SetActive(false);
    return;
  }
  // Just after a revive the centre lane is left in peace, except by the track's side walls.
  if (m.timeSaveMeLatest > 0 && std::lround(pos.x) == 0 &&
      world().clock().time - double(m.timeSaveMeLatest) < double(m.timeSaveMeAllow) && !(bi && bi->IsWall()))
    return;
  // Outside play and the fly scene a touch has no effect except that its object is remembered, so
  // OnCollisionExit can still recognise it once play begins.
  if (status != StatusGame::play && status != StatusGame::flyScene) {
    checkEnterExitCol = other->instanceId();
    return;
  }
  // This frees the next jump, which MoveUp refuses while doneJumpHero is false. mesStartJump is
  // not touched here, so a rise under way goes on until a landing or another action stops it.
  doneJumpHero = true;
  // A jump kind left here would make CheckAniAllowJump refuse the next jump. A wall ride keeps its
  // kind because its clip is still in use.
  if (status != StatusGame::flyScene && handleJumpSkisWall == 0) mesAniRunNow = TypeAniRun::none;
  if (AnyFlight()) return;

  bool deadly = false;
  typeCollider = Classify(c, bi, deadly);
  // Only a touch underfoot is stored, so leaving a side wall is not mistaken for running off an
  // edge.
  if (typeCollider == TypeCollider::bottom) checkEnterExitCol = other->instanceId();

  const bool side = typeCollider == TypeCollider::left || typeCollider == TypeCollider::right;
  BoardLink* boards = session_(*this).boards.get();
  if (status != StatusGame::flyScene && other->layer() == Layers::FromName("MCG-Terrain") && boards) {
    // Terrain decides the vehicle: touching water other than from the side calls a boat when none
    // is in use, and touching dry terrain takes the boat away.
    bool water = other->CompareTag("WaterSurface");
    if (water && !side && !m.useBoat)
      boards->CallBoats();
    else if (!water && m.useBoat)
      boards->RemoveSkisItem(true, false);
  }

  // Tells whether this object becomes oldCol. That is written after the switch, so LandOn still
  // compares with the previous contact.
  bool keepOld = true;
  switch (typeCollider) {
    case TypeCollider::bottom:
      // checkFalling is cleared by the landing itself, so running from one piece of ground to the
      // next does not count as landing again.
      if (checkFalling) LandOn(*other, bi);
      if (m.useBoat) {
        // The engine loop and the spray come back here after MoveUp has stopped them for a jump.
        PlaySound(audio().clips.audioBoatDown);
        audio().PlayAudioClipLoop(audio().clips.audioBoatRun, m.containMainGame, false, false);
        if (auto* spray = boatNow ? boatNow->GetComponent<PlaySparksBoat>() : nullptr)
          spray->ShowHideSparks(true);
      }
      break;
    case TypeCollider::left:
    case TypeCollider::right: {
      bool left = typeCollider == TypeCollider::left;
      if (handleJumpSkisWall != 0) {
        keepOld = false;  // riding a wall: its further touches are part of the ride
      } else if (!doneBackHero) {
        // The sign of the touched side is compared with the direction of return. A runner going
        // back to the left has sightCheckBack -1, so a left touch (-1) is a new hit and a right
        // touch (1) is ignored.
        keepOld = false;
        // Only a touch on the side the runner is coming back to is a new hit; one behind it is the
        // same side it bounced off (a platform and the wall behind it meet the body in one step).
        if ((left ? -1 : 1) != sightCheckBack) break;
        if (OnHoverboard())
          boards->RebornSkis(deadly);
        else
          ColliderWithBarrier(TypeFalling::backScene);
      } else if (OnHoverboard() && bi && bi->supportSkis) {
        // An obstacle that supports the board turns the bump into a ride, with no cost in chase
        // distance.
        keepOld = false;
        RideWall(left);
      } else {
        // An ordinary bump costs chase distance first. The obstacles nearby are then collected
        // while the body is still where it touched, because RunBackHero moves it in later updates
        // and tests against that list.
        ColliderObjectSlowSpeed(0);
        GetCollWhenBack();
        BackHero(1);
        // Stops RunMoveHero, which would otherwise keep pushing toward the lane that was blocked.
        doneMoveLeftRight = stopMoveLeftRight = true;
      }
      break;
    }
    case TypeCollider::front:
      // A board takes the hit. On foot the obstacle's own typeFalling picks the crash, so a
      // frontal touch on something without BarrierInformation has no effect.
      if (OnHoverboard()) {
        boards->RebornSkis(deadly);
      } else if (bi) {
        PlaySound(audio().clips.audioColliderDie);
        ColliderWithBarrier(bi->typeFalling);
      }
      break;
    case TypeCollider::slower:
      if (!m.useBoat && !m.useSkis) CallAniNew(Pick(aniStumble), TypeAniRun::stumble, false, 1, 0, -1);
      // stumbleSlow makes LandOn leave the stumble clip alone, and SetReturnRunBasic clears it
      // together with the slow-down.
      stumbleSlow = true;
      ColliderObjectSlowSpeed(0.5f);
      break;
    case TypeCollider::top:
      break;
  }
  if (keepOld) oldCol = other->instanceId();
}

// Works in layers, later ones overriding earlier ones: height, touch point, the barrier's own
// type, and last the side walls. The result is kept in the member typeCollider because
// CheckStumbleSide may rewrite it halfway. Without contact points and without a height hit the
// answer stays bottom.
TypeCollider HeroController::Classify(const Collision& c, BarrierInformation* bi, bool& deadly) {
  GameObject& other = *c.gameObject;
  const Vec3 pos = transform().position();
  const Vec3 at = other.transform().position();
  typeCollider = TypeCollider::bottom;
  // With the obstacle's root at y 5 the limit is 3: a runner at 2.5 hits the front whatever the
  // touch points say, one at 3.5 goes on to the point test.
  const bool frontByHeight = bi && pos.y < bi->Parent().transform().position().y - kFrontByHeight;
  if (frontByHeight) typeCollider = TypeCollider::front;

  if (c.pointCount > 0 && myCollider && !frontByHeight) {
    Vec3 avg{};
    for (int i = 0; i < c.pointCount; ++i) avg += c.points[i].point;
    avg = avg / float(c.pointCount);
    // The mean of the contact points is taken into the body's space, so the limits below do not
    // depend on where the runner stands.
    const Vec3 local = myCollider->transform().InverseTransformPoint(avg);
    // Compares with the lane the runner last stood in, not its present x. From lane x 0, an
    // obstacle at 1.4 is in the runner's own lane and one at 1.5 is not.
    const bool ownLane = std::fabs(at.x - oldPointBefore.x) < kOwnLane;
    bool edgeCheck = false;
    auto sideOf = [&](TypeCollider fallback) {
      // A local x of -0.2 is left, 0.2 is right, and 0.03 falls in the dead zone and gives the
      // fallback.
      return local.x < -kSideDeadZone ? TypeCollider::left
                                      : (local.x > kSideDeadZone ? TypeCollider::right : fallback);
    };
    if (local.y < (isDown ? kBelowCentreRoll : kBelowCentre)) {
      // At the feet: a landing, unless it is low on the face of something tall.
      float top = c.collider ? c.collider->bounds().max().y : at.y + other.transform().localScale().y / 2;
      // With a top at 6 the limit is 3.5: feet touching at 3 hit the face, feet touching at 4
      // land. A neverFall barrier is exempt.
      if (bi && bi->typeBarrier != TypeBarrier::neverFall && avg.y < top - kWellBelowTop)
        typeCollider = TypeCollider::front;
      // A surface tilted about x in another lane is met from the side, even when the feet touch it
      // first.
      if (other.transform().localEulerAngles().x != 0 && !ownLane) typeCollider = sideOf(typeCollider);
      edgeCheck = typeCollider == TypeCollider::front;
    } else if (std::fabs(local.x) > kSideDeadZone) {
      typeCollider = sideOf(TypeCollider::front);
      if (ownLane) {
        // An off-centre touch on something in the runner's own lane is head-on, since the runner
        // did not come at it from the side. CheckStumbleSide may still soften it to a graze.
        typeCollider = TypeCollider::front;
        edgeCheck = true;
      }
    } else {
      typeCollider = TypeCollider::front;
      // An object whose position lies behind the runner, or a neverFall one in its own lane, is
      // taken as ground.
      if (at.z < pos.z || (bi && bi->typeBarrier == TypeBarrier::neverFall && ownLane)) {
        // On top of it after all: whatever rise was under way ends here.
        typeCollider = TypeCollider::bottom;
        // Putting the target below the present height makes RunJumpHero find the top reached in
        // its next step and go on to SetFallJumpHero.
        maxHeightJump = pos.y - 0.5f;
      } else {
        edgeCheck = true;
      }
    }
    if (edgeCheck && !(bi && bi->IsWall())) CheckStumbleSide(avg.x, at.x);
  }

  if (bi) {
    // The barrier's declared type outranks the geometry. deadly is written only for alwaysFall, so
    // the caller must start it as false.
    if (bi->typeBarrier == TypeBarrier::slowSpeed) {
      typeCollider = TypeCollider::slower;
    } else if (bi->typeBarrier == TypeBarrier::alwaysFall) {
      typeCollider = TypeCollider::front;
      deadly = true;
    }
    // A wall cannot be ground or a front, so such a touch becomes the wall's side. deadly keeps
    // its value, and slower is left as it is.
    if ((typeCollider == TypeCollider::front || typeCollider == TypeCollider::bottom) && bi->IsWall())
      typeCollider = bi->isWallLeft ? TypeCollider::left : TypeCollider::right;
  }
  return typeCollider;
}

// Resets the jump state, reports what was landed on and returns to the run clip. typeRunOn is kept
// for ReportRoll, which counts rolls on trains.
void HeroController::LandOn(GameObject& other, BarrierInformation* bi) {
  Modules& m = modules();
  // The landings of the carried flights belong to the fly scene, which answers them itself.
  if (m.statusGame == StatusGame::flyScene) return;
  HandleOnTerrain();
  typeRunOn = "Null";
  // Landing again on the object touched last reports nothing and leaves typeRunOn at "Null".
  if (bi && other.instanceId() != oldCol) {
    GameObject& parent = bi->Parent();
    if (parent.CompareTag("Barrier")) {
      ReportTask(TaskEvent::barrierLanded, 1);
      typeRunOn = "Barrier";
      PlaySound(audio().clips.audioCollider);
      if (!m.useBoat && !m.useSkis) {
        CallAniNew(Pick(aniStumble), TypeAniRun::stumble, false, 1, 0, -1);
        stumbleSlow = true;
      }
    } else if (parent.CompareTag("MonoTrain")) {
      ReportTask(TaskEvent::monorailLanded, 1);
      typeRunOn = "MonoTrain";
    } else if (parent.CompareTag("GroundTrain")) {
      ReportTask(TaskEvent::groundTrainLanded, 1);
      typeRunOn = "GroundTrain";
    }
  }
  // A roll or a stumble finishes its own clip first. Passing false lets the run clip replace a
  // jump or fall clip, which an automatic return would keep.
  if (!isDown && !stumbleSlow) SetReturnRunBasic(false);
  // A swipe stored while in the air is tried again now that the runner stands.
  AutoControlLast();
}

void HeroController::RideWall(bool left) {
  Modules& m = modules();
  // The jump comes first because its ResetDown clears handleJumpSkisWall when a roll is under way,
  // which would end the ride at once. The value is 1 for a left wall and 2 for a right one, and
  // MoveHero reads it to refuse a swipe into the wall.
  JumpHero(false);
  handleJumpSkisWall = left ? 1 : 2;
  bool cable = HoverbikeOrBoat();
  const std::string& clip = m.useMagnet ? (cable ? (left ? aniLeftCableWallMagnet : aniRightCableWallMagnet)
                                                 : (left ? aniLeftSkisWallMagnet : aniRightSkisWallMagnet))
                                        : (cable ? (left ? aniLeftCableWall : aniRightCableWall)
                                                 : (left ? aniLeftSkisWall : aniRightSkisWall));
  TypeAniRun kind = m.useMagnet ? (left ? TypeAniRun::wallLeftSkisMagnet : TypeAniRun::wallRightSkisMagnet)
                                : (left ? TypeAniRun::wallLeftSkis : TypeAniRun::wallRightSkis);
  CallAniNew(clip, kind, false, cable ? 1 : 0.75f, 0, -1);
  doneMoveLeftRight = stopMoveLeftRight = true;
}

// ---------------------------------------------------------------------------------------------
// Contact ends: ran off what it stood on

void HeroController::OnCollisionExit(const Collision& c) {
  if (onlyShowMenu > 0 || !c.gameObject) return;
  // Only leaving the object last stored as ground matters.
  if (modules().statusGame != StatusGame::play || c.gameObject->instanceId() != checkEnterExitCol) return;
  // Side steps, jumps and bounces make their own ground check when they finish, so leaving the
  // ground during one is not handled here.
  if (!doneMoveLeftRight || mesStartJump || !doneBackHero) return;
  SetRigibodyNormal();
  AddForceHero(kAfterBackPush);
  // With ground within 5.5 units the runner simply drops onto it. CheckNearGround also says true
  // when nothing at all lies below.
  if (!isDown && !CheckNearGround(5.5f)) {
    checkFalling = true;
    SetAniFalling();
    if (CameraController* cam = Camera()) cam->ResetTimeFollow();
  }
}

// ---------------------------------------------------------------------------------------------
// Grazes, stumbles and the chaser

void HeroController::PlayStunned(bool left) {
  // The effect stays on after the clip; ReStart and ColliderWithBarrier switch it off.
  CallAniNew(left ? aniSideLeft : aniSideRight, left ? TypeAniRun::seeSideLeft : TypeAniRun::seeSideRight,
             false, 1, 0, -1);
  if (effectStunned) effectStunned->SetActive(true);
}

void HeroController::CheckStumbleSide(float pointA, float pointB) {
  if (std::fabs(pointB - oldPointBefore.x) >= kOwnLane || std::fabs(pointA - pointB) <= kGrazeOffCentre)
    return;
  if (modules().useBoat || modules().useSkis) {
    typeCollider = TypeCollider::front;  // the board takes the hit
    stumbleSide = false;
    return;
  }
  // Calling it bottom keeps OnCollisionEnter from crashing the runner, unless the barrier's own
  // type overrides this afterwards. stumbleSide lets the end of the side step clear the slow-down.
  typeCollider = TypeCollider::bottom;
  PlayStunned(pointA < pointB);
  stumbleSide = true;
  ColliderObjectSlowSpeed(0);
}

void HeroController::ColliderObjectSlowSpeed(float moreSpeed) {
  Modules& m = modules();
  // Hits during the tutorial, or outside play, cost nothing.
  if (m.statusGame != StatusGame::play || m.gameGuide == "YES") return;
  ++stumbles;
  // Starting from a distance of 2, the first hit leaves 1 and slows the runner; a second hit
  // before UpdateFarEnemy gives a step back leaves 0 and the chaser catches up.
  if (!m.useTemple && !m.useBoat) m.setDistanceEnemy(m.distanEnemy - 1);
  if (m.distanEnemy != 0) {
    if (!AnyFlight()) m.speedAddMoreUse = m.speedSlowCollider + moreSpeed;
    // A pending recovery is dropped before the new one is set, so the wait restarts with each hit
    // instead of several recoveries adding up.
    CancelInvoke("UpdateFarEnemy");
    Invoke("UpdateFarEnemy", float(m.timeFarEnemy));
  } else if (!OnHoverboard()) {
    ColliderWithBarrier(TypeFalling::policeCatch);
  } else {
    // The board is given up instead of the run.
    if (TimerPanels* panels = session_(*this).timerPanels.get())
      panels->RemoveProgress(TypeItems::hoverboard, true);
    m.setDistanceEnemy(2);
    statusHero = StatusHero::run;
  }
  PlaySound(audio().clips.audioCollider);
  HapticWarning();
}

// ---------------------------------------------------------------------------------------------
// Bounce-back

void HeroController::BackHero(float timeMore) {
  // Only prepares the bounce; RunBackHero does the moving. With the last lane at x 0 and the
  // runner at 1.2, sightCheckBack is -1 and the body goes left.
  ReportTask(TaskEvent::sideBump, 1);
  RemoveForceHero(true);
  numberLaneNew = numberLaneOld;
  speedBack = numSpeedAct * speedMoveBack * timeMore;
  sightCheckBack = transform().position().x > oldPointBefore.x ? -1 : 1;
  doneBackHero = false;
  if (myRigid_) {
    myRigid_->setIsKinematic(false);
    // Gravity is off so the body holds its height on the way back; SetDoneBackHero turns it on
    // again.
    myRigid_->setUseGravity(false);
  }
  mesStartBack = true;
  mesStartMove = false;
}

void HeroController::HandleBackHero(float timeMore) {
  // A bounce already under way keeps its speed and direction.
  if (!doneBackHero) return;
  BackHero(timeMore);
  doneMoveLeftRight = stopMoveLeftRight = true;
}

void HeroController::GetCollWhenBack() {
  PhysicsWorld* physics = Physics();
  int barrier = Layers::FromName("MCG-Barrier");
  listCollCheck.clear();
  // Without a physics world or the barrier layer the list stays empty, and the bounce simply runs
  // to its end.
  if (!physics || barrier < 0) return;
  Vec3 p = transform().position();
  physics->OverlapSphere(p, kBackSearch, listCollCheck, 1u << barrier, QueryTriggers::Ignore);
  // What the body already reaches into is what it bounced off, not something it is pushed into.
  std::erase_if(listCollCheck, [p](Collider* c) { return c->bounds().Contains(p); });
}

void HeroController::RunBackHero(float dt) {
  if (modules().statusGame == StatusGame::flyScene) mesStartBack = false;
  if (!mesStartBack) return;
  Vec3 p = transform().position();
  for (Collider* col : listCollCheck) {
    // The list was taken when the bounce began, so obstacles switched off since then are passed
    // over.
    if (!col->enabled() || !col->gameObject().activeInHierarchy() || !col->bounds().Contains(p)) continue;
    // Pushed back into an obstacle.
    if (OnHoverboard()) {
      // The board absorbs the hit and the bounce goes on in this same step.
      session_(*this).boards->RebornSkis(false);
    } else {
      // Stopped before the crash is called, so no further bounce step moves the body.
      mesStartBack = false;
      ColliderWithBarrier(TypeFalling::backScene);
      return;
    }
    break;
  }
  float target = oldPointBefore.x;
  float step = speedBack * dt;
  // The last step snaps to the lane: with the target at 0 and a step of 0.2, x 0.1 becomes 0,
  // while x 1.2 becomes 1.0 and the bounce continues.
  float nx = std::fabs(target - p.x) <= step ? target : p.x + step * float(sightCheckBack);
  transform().setPosition({nx, p.y, p.z});
  if ((target - nx) * float(sightCheckBack) <= 0) SetDoneBackHero();
}

void HeroController::SetDoneBackHero() {
  Modules& m = modules();
  ReportTask(TaskEvent::bumpSurvived, 1);
  RemoveSpeedSlow();
  mesStartBack = false;
  handleJumpSkisWall = 0;
  doneBackHero = true;
  listCollCheck.clear();
  // The flags above are cleared in any case, but in these states the body's position and physics
  // are left to the flight or scene in charge.
  if (m.statusGame == StatusGame::flyScene || m.statusGame == StatusGame::bonusEffect || AnyFlight()) return;
  Vec3 p = transform().position();
  transform().setPosition({oldPointBefore.x, p.y, p.z});
  SetRigibodyNormal();
  // With the plain run the runner looks to a random side, as RangeExclusive(0, 2) gives 0 or 1.
  if (m.statusGame == StatusGame::play && typeAniRun == TypeAniRun::runNormal)
    PlayStunned(world().Get<Random>().RangeExclusive(0, 2) == 0);
  RemoveForceHero(false);
  AddForceHero(kAfterBackPush);
}

// ---------------------------------------------------------------------------------------------
// Crash

void HeroController::ColliderWithBarrier(TypeFalling typeDie) {
  // The one place where a contact ends the run: it settles the kind of crash, undoes boards and
  // boosts, starts the clip and sets the state to over. A second call then returns at once.
  Modules& m = modules();
  // A contact that arrives once the run has ended reports nothing more.
  if (m.statusGame == StatusGame::stop || m.statusGame == StatusGame::over) return;
  GameSession& session = session_(*this);
  if (m.useBoat) typeDie = TypeFalling::backScene;
  // A catch needs solid ground for the chaser. Over water it becomes a fall into the scene, and
  // the distance goes back to 2.
  if (typeDie == TypeFalling::policeCatch && pointCheckRay) {
    RaycastHit hit;
    if (CastDown(pointCheckRay->transform().position(), hit, PhysicsWorld::kInfinity) && hit.gameObject &&
        hit.gameObject->CompareTag("WaterSurface")) {
      typeDie = TypeFalling::backScene;
      m.setDistanceEnemy(2);
    }
  }
  if (effectStunned) effectStunned->SetActive(false);
  if (BoardLink* boards = session.boards.get()) boards->RemoveSkisItem(false, false);

  mesStartJump = false;
  doneJumpHero = true;
  SetBackObjectFollow();
  // Unless a bounce is already running, one is started to bring the body back to its lane; Update
  // keeps moving it while the state is over.
  if (doneBackHero) {
    BackHero(1);
    doneMoveLeftRight = stopMoveLeftRight = true;
  }
  if (PowerUpLink* powerUps = session.powerUps.get()) {
    powerUps->RemoveBoatSpeedUp();
    powerUps->RemoveBlueArrow();
  }
  // Drops all pending calls, among them the chaser's recovery and the ceiling probe. It must stay
  // ahead of the Invoke below, or the continue offer would be cancelled too.
  CancelInvoke();

  const CrashLook& look = kCrashLooks[size_t(typeDie)];
  statusHero = look.status;
  CallAniNew(this->*look.clip, look.kind, false, 1, 0, -1);
  if (typeDie == TypeFalling::backScene) {
    if (CameraController* cam = Camera()) cam->timeFollow = kCrackFollow;
  } else if (typeDie == TypeFalling::policeCatch) {
    ReportTask(TaskEvent::caughtEarly, session.tasks.countTimeRun);
    m.setDistanceEnemy(0);
    if (ChaserLink* chaser = session.chaser.get()) chaser->SetNearFarPoint(false);
  }
  if (m.panelChallenge) m.panelChallenge->SetActive(false);
  m.statusGame = StatusGame::over;
  lastCrash = int(typeDie);
  ++crashes;
  Invoke("ShowBoxSaveMe", look.delay);
  if (ScoreKeeper* score = session.scoreKeeper.get()) score->UpdateScoreNow();
  HapticWarning();
}

void HeroController::ShowBoxSaveMe() {
  Modules& m = modules();
  // The run may have left the over state during the delay, and then nothing must be offered.
  if (m.statusGame != StatusGame::over) return;
  GameSession& session = session_(*this);
  if (m.mesSaveMeBox) {
    m.mesSaveMeBox->SetActive(true);
    if (auto* anim = m.mesSaveMeBox->GetComponent<Animator>()) anim->SetTrigger("TriOpen");
  }
  // Without a continue offer the decision goes straight to the run's ender.
  if (ContinueOffer* offer = session.continueOffer.get())
    offer->StartShowMessage();
  else if (RunEnder* end = session.runEnder.get())
    end->EndOfRunDecision();
}

void HeroController::ShowPanelCrack() {
  Modules& m = modules();
  // Update calls this each frame once the fall clip has ended; the test for an active panel keeps
  // the sound from repeating.
  if (!m.panelCrackGlass || m.panelCrackGlass->activeSelf()) return;
  m.panelCrackGlass->SetActive(true);
  PlaySound(audio().clips.audioBrokenGlass);
  if (CameraController* cam = Camera()) cam->ResetTimeFollow();
}

void HeroController::SetBackObjectFollow() {
  if (CameraController* cam = Camera()) cam->ResetDeltaPoint();
}

void HeroController::SetStopGame() {
  Modules& m = modules();
  SetRigibodyNormal();
  // The last argument caps the idle clip's speed at 1, even for a hero with a higher numSpeedAni.
  CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1, 0, 1);
  statusHero = StatusHero::fallB;
  // In this state Update returns at once, so steps, jumps and bounces all stand still.
  m.statusGame = StatusGame::stop;
  if (m.panelBGEffectBonus) m.panelBGEffectBonus->SetActive(false);
  CancelInvoke();
}

}  // namespace vt
