// The runner's four flights (jetpack, hoverbike, jet ball, trampoline): how one starts, its lane,
// speed and body width, its models and clips, how it ends, and what a flight started during
// another one does to it.
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Numbers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/Modules.h"
#include "game/runner/CameraController.h"
#include "game/runner/HeroController.h"
#include "game/vehicles/JetpackController.h"

namespace vt {

namespace {
constexpr float kTrampolineSpeed = -1.2f;  // negative: a fixed base speed of 1.2 for the flight
constexpr float kFlightChaseDistance = 2;
constexpr TypeItems kPanelFlights[] = {TypeItems::jetpack, TypeItems::hoverbike, TypeItems::jetball};
}  // namespace

bool HeroController::Flying() const {
  const Modules& m = modules();
  return m.useJumper || m.useRocket || m.useCable || m.useJetBall;
}

bool HeroController::OnBroom() const {
  const JetpackController* jetpack = myJetpack ? myJetpack->GetComponent<JetpackController>() : nullptr;
  return jetpack && jetpack->isBroom;
}

bool HeroController::OnWingOrBroom() const {
  const JetpackController* jetpack = myJetpack ? myJetpack->GetComponent<JetpackController>() : nullptr;
  return jetpack && (jetpack->isWing || jetpack->isBroom);
}

int HeroController::FlightLane(float pointItems) {
  int r = RoundToInt(pointItems);
  return r < -1 ? -1 : (r > 1 ? 1 : 0);
}

void HeroController::SetLaneFollowItem(float pointItems) {
  int lane = FlightLane(pointItems);
  numberLaneOld = numberLaneNew = lane;
  Vec3 p = transform().position();
  transform().setPosition({moveLeftRight * float(lane), p.y, p.z});
  if (PhysicsWorld* physics = Physics()) physics->MarkTeleported(gameObject());
  oldPointBefore = transform().position();
}

void HeroController::SetBodyWidth(float scaleX) {
  if (!myCollider) return;
  Transform& t = myCollider->transform();
  Vec3 s = t.localScale();
  if (s.x != scaleX) t.setLocalScale({scaleX, s.y, s.z});
}

void HeroController::StartFlight(TypeItems codeItem, float pointXItems, bool) {
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  if (m.statusGame == StatusGame::flyScene) return;
  // Each kind: its model, flag, panel, speed factor and switch (the item-effect routine has counted
  // the pickup for the tasks).
  bool* flag = nullptr;
  const GameObject* model = nullptr;
  const char* modelName = nullptr;
  float speedMore = 1;
  void (HeroController::*aniSwitch)() = nullptr;
  const bool withPanel = codeItem != TypeItems::trampoline;
  switch (codeItem) {
    case TypeItems::jetpack:
      flag = &m.useRocket;
      model = myJetpack;
      modelName = "Rocket";
      aniSwitch = &HeroController::SetAniAddRocket;
      if (const auto* jetpack = myJetpack ? myJetpack->GetComponent<JetpackController>() : nullptr)
        m.speedPercentJetpack = jetpack->speedPercent;
      break;
    case TypeItems::hoverbike:
      flag = &m.useCable;
      model = m.itemCable;
      modelName = "Cable";
      aniSwitch = &HeroController::SetAniAddCable;
      break;
    case TypeItems::jetball:
      flag = &m.useJetBall;
      model = m.itemJetBall;
      modelName = "JetBall";
      aniSwitch = &HeroController::SetAniAddJetBall;
      break;
    case TypeItems::trampoline:
      flag = &m.useJumper;
      speedMore = kTrampolineSpeed;
      aniSwitch = &HeroController::SetAniAddJumper;
      break;
    default:
      return;
  }
  if (modelName && !*flag) Modules::SetModelUseItem(&gameObject(), idHero, model, modelName);
  SetLaneFollowItem(pointXItems);
  m.setDistanceEnemy(int32_t(kFlightChaseDistance));
  *flag = true;
  if (withPanel)
    if (TimerPanels* panels = session.timerPanels.get()) panels->SetPanelShowItem(codeItem);
  CreateEffectItemFly(speedMore);
  JumpHero(false);
  (this->*aniSwitch)();
  // The carried delivery bag hides under a jetpack; the bag comes with the delivery rules. The
  // flying camera is sent away here too once it exists. The coin lines in the air are laid by the
  // pickups' flight-line generator, which watches the flight flags itself.
  if (codeItem == TypeItems::jetpack && myBagUse) myBagUse->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Speed and the speed streaks

void HeroController::CreateEffectItemFly(float speedMore) {
  Modules& m = modules();
  if (speedMore >= 0) {
    m.speedAddMoreUse = m.speedAddUseRocket * speedMore;
    // A trampoline flight is being replaced: its saved base speed comes back.
    if (oldSpeedRun != -1) {
      m.speedGame = oldSpeedRun;
      oldSpeedRun = -1;
    }
  } else {
    m.speedAddMoreUse = 1;
    // A trampoline during a trampoline keeps the base speed saved first, not the flight's own.
    if (oldSpeedRun == -1) oldSpeedRun = m.speedGame;
    m.speedGame = std::fabs(speedMore);
  }
  if (m.parSpeedFly) m.parSpeedFly->SetActive(true);
  SetBodyWidth(2 * originScaleX);  // twice as wide in the air
}

void HeroController::RemoveEffectItemFly() {
  Modules& m = modules();
  m.speedAddMoreUse = 1;
  if (oldSpeedRun != -1) {
    m.speedGame = oldSpeedRun;
    oldSpeedRun = -1;
    m.UpdateSpeedScoreBooster();
  }
  SetStopEffectQuick();
  SetBodyWidth(originScaleX);
  // The carried delivery bag shows again here once the delivery rules exist.
}

void HeroController::SetStopEffectQuick() {
  const Modules& m = modules();
  if (m.parSpeedFly && m.speedBoatUp == 0 && m.speedBuleArrow == 0 && !Flying())
    m.parSpeedFly->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Ends

void HeroController::RemoveRocketItem(bool setAni) {
  Modules& m = modules();
  m.useRocket = false;
  m.speedPercentJetpack = 0;
  Modules::RemoveModelUseItem(&gameObject(), "Rocket");
  if (setAni) SetAniRemoveJumperRocketCable();
  RemoveEffectItemFly();
}

void HeroController::RemoveCableItem(bool setAni) {
  modules().useCable = false;
  Modules::RemoveModelUseItem(&gameObject(), "Cable");
  if (setAni) SetAniRemoveJumperRocketCable();
  RemoveEffectItemFly();
}

void HeroController::RemoveJetBallItem(bool setAni) {
  modules().useJetBall = false;
  Modules::RemoveModelUseItem(&gameObject(), "JetBall");
  if (setAni) SetAniRemoveJumperRocketCable();
  RemoveEffectItemFly();
}

void HeroController::RemoveJumperItem(bool setAni) {
  modules().useJumper = false;
  if (setAni) SetAniRemoveJumperRocketCable();
  RemoveEffectItemFly();
}

bool HeroController::FlightPanelOpen() const {
  const TimerPanels* panels = session_(*this).timerPanels.get();
  if (!panels) return false;
  for (TypeItems kind : kPanelFlights)
    if (panels->PanelOpen(kind)) return true;
  return false;
}

bool HeroController::EndFlightAfterFall() {
  const Modules& m = modules();
  if (m.useJumper)
    RemoveJumperItem(true);
  else if (m.useRocket)
    RemoveRocketItem(true);
  else if (m.useCable)
    RemoveCableItem(true);
  else if (m.useJetBall)
    RemoveJetBallItem(true);
  else
    return false;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Switches: each flight start first ends what it excludes

void HeroController::FlightSwitchBoard() {
  Modules& m = modules();
  if (m.useBoat)
    RemoveSkisItem(false, false);  // a flight loses the boat
  else if (m.useSkis)
    skisHide = Modules::HideModelUseItem(&gameObject(), "Skis");  // and keeps the board, unseen
}

void HeroController::SwitchToFlight(TypeItems kind) {
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  if (TimerPanels* panels = session.timerPanels.get())
    for (TypeItems other : kPanelFlights)
      if (other != kind) panels->RemoveProgress(other, true);
  FlightSwitchBoard();
  // Cleared on the spot, without their speed undone: the new flight's own speed stays.
  if (kind != TypeItems::jetpack) {
    m.useRocket = false;
    m.speedPercentJetpack = 0;
    Modules::RemoveModelUseItem(&gameObject(), "Rocket");
  }
  if (kind != TypeItems::hoverbike) {
    m.useCable = false;
    Modules::RemoveModelUseItem(&gameObject(), "Cable");
  }
  if (kind != TypeItems::jetball) {
    m.useJetBall = false;
    Modules::RemoveModelUseItem(&gameObject(), "JetBall");
  }
  m.useJumper = false;
}

void HeroController::SetAniAddRocket() {
  SwitchToFlight(TypeItems::jetpack);
  const Modules& m = modules();
  typeAniRun = m.useMagnet ? TypeAniRun::runRocketMagnet : TypeAniRun::runRocket;
  bool broom = OnBroom();
  const std::string& clip =
      m.useMagnet ? (broom ? aniRunBroomMagnet : aniRunRocketMagnet) : (broom ? aniRunBroom : aniRunRocket);
  CallAniNew(clip, typeAniRun, true, 0.25f, m.moreSpeedAni, m.maxSpeedAni);
}

void HeroController::SetAniAddCable() {
  SwitchToFlight(TypeItems::hoverbike);
  const Modules& m = modules();
  typeAniRun = m.useMagnet ? TypeAniRun::runCableMagnet : TypeAniRun::runCable;
  CallAniNew(m.useMagnet ? aniRunCableMagnet : aniRunCable, typeAniRun, true, 1, m.moreSpeedAni,
             m.maxSpeedAni);
}

void HeroController::SetAniAddJetBall() {
  SwitchToFlight(TypeItems::jetball);
  const Modules& m = modules();
  typeAniRun = m.useMagnet ? TypeAniRun::runJetBallMagnet : TypeAniRun::runJetBall;
  CallAniNew(m.useMagnet ? aniRunJetBallMagnet : aniRunJetBall, typeAniRun, true, 1, m.moreSpeedAni,
             m.maxSpeedAni);
}

void HeroController::SetAniAddJumper() {
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  if (TimerPanels* panels = session.timerPanels.get())
    for (TypeItems kind : kPanelFlights) panels->RemoveProgress(kind, true);
  FlightSwitchBoard();
  // Through their end routines: their speed is undone, and with it the trampoline's own change.
  if (m.useCable) RemoveCableItem(false);
  if (m.useRocket) RemoveRocketItem(false);
  if (m.useJetBall) RemoveJetBallItem(false);
  typeAniRun = TypeAniRun::runJumper;
  CallAniNew(Pick(aniRunJumper), TypeAniRun::runJumper, false, 1.3f, 0, -1);
  ResetDown(false, false);
}

void HeroController::SetAniRemoveJumperRocketCable() {
  switch (typeAniRun) {
    case TypeAniRun::runRocket:
    case TypeAniRun::runRocketMagnet:
      CallAniNew(aniFallRocket, TypeAniRun::fallRocket, false, 1, 0, -1);
      break;
    case TypeAniRun::runJumper:
      CallAniNew(aniFallJumper, TypeAniRun::fallJumper, false, 1, 0, -1);
      break;
    case TypeAniRun::runCable:
    case TypeAniRun::runCableMagnet:
      CallAniNew(aniFallCable, TypeAniRun::fallCable, false, 1, 0, -1);
      break;
    case TypeAniRun::runJetBall:
    case TypeAniRun::runJetBallMagnet:
      CallAniNew(aniFallJetBall, TypeAniRun::fallJetBall, false, 1, 0, -1);
      break;
    default:
      break;
  }
  SetAniAfterFall();
}

void HeroController::SetAniAfterFall() {
  const Modules& m = modules();
  if (m.useSkis)
    typeAniRun = m.useMagnet ? TypeAniRun::runSkisMagnet : TypeAniRun::runSkis;
  else
    typeAniRun = m.useMagnet ? TypeAniRun::runMagnet : TypeAniRun::runNormal;
}

}  // namespace vt
