// The runner's hoverboard and boat: taking a board from the stock, riding it, its crash shield, the
// boat under the runner on water, and how both end.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Haptics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/core/EffectSound.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/text/TextTable.h"
#include "game/vehicles/BoatController.h"
#include "game/vehicles/JetpackController.h"
#include "game/vehicles/PlayFlameSkis.h"
#include "game/vehicles/PlaySparksBoat.h"
#include "game/vehicles/SkisController.h"

namespace vt {

namespace {
constexpr float kBoatBoost = 0.18f;
constexpr float kBoatBoostTime = 10;
constexpr float kGuideEndDelay = 1;
constexpr float kTextBeginDelay = 10;
constexpr int kShieldChaseDistance = 2;
constexpr float kShieldBurstTime = 0.6f;

// The template of a roster list whose code field is code; the first one when none is.
template <class T>
GameObject* ByCode(const std::vector<GameObject*>& list, std::string T::*codeField, const std::string& code) {
  for (GameObject* g : list)
    if (const T* c = g ? g->GetComponent<T>() : nullptr; c && c->*codeField == code) return g;
  return list.empty() ? nullptr : list.front();
}
const std::string& InUse(const std::string& trying, const std::string& use) {
  return trying.empty() ? use : trying;
}
}  // namespace

void HeroController::ReflectVehicles(TypeBuilder<HeroController>& t) {
  t.method("RemoveBoatSpeedUp", &HeroController::RemoveBoatSpeedUp)
      .method("RemoveGuide", &HeroController::RemoveGuide)
      .method("ShowTextBegin", &HeroController::ShowTextBegin)
      .method("HideShieldBurst", &HeroController::HideShieldBurst);
}

bool HeroController::OnHoverbike() const {
  const SkisController* board =
      skisNow && modules().useSkis ? skisNow->GetComponent<SkisController>() : nullptr;
  return board && board->isHoverbike;
}

const AudioClip* HeroController::BoardSwipe(AssetRef SkisController::*clip) const {
  if (!modules().useSkis || !skisNow) return nullptr;
  SkisController* board = skisNow->GetComponent<SkisController>();
  if (!board || !board->haveSwipe) return nullptr;
  return EffectSound::Resolve(world(), board->*clip);
}

void HeroController::FitVehicles() {
  // The run's board, boat and jetpack: the ones on trial, else the ones in use.
  const Modules& m = modules();
  if (!m.listSkisUse.empty())
    mySkis = ByCode(m.listSkisUse, &SkisController::idSkis, InUse(m.codeSkisTrying, m.codeSkisUse));
  if (!m.listBoatUse.empty())
    myBoat = ByCode(m.listBoatUse, &BoatController::idBoat, InUse(m.codeBoatTrying, m.codeBoatUse));
  if (!m.listJetpackUse.empty())
    myJetpack =
        ByCode(m.listJetpackUse, &JetpackController::idJetpack, InUse(m.codeJetpackTrying, m.codeJetpackUse));
}

void HeroController::RestartVehicles() {
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  session.boards.Register(this);
  session.flights.Register(this);
  FitVehicles();
  // A continue clears the run's vehicle and flight flags: what they left on the runner goes too,
  // and a trampoline's saved base speed comes back instead of being forgotten.
  if (!m.useSkis && !m.useBoat) {
    Modules::RemoveModelUseItem(&gameObject(), "Skis");
    skisNow = skisHide = boatNow = nullptr;
    m.speedPercentSkis = 0;
  }
  if (!m.useRocket) Modules::RemoveModelUseItem(&gameObject(), "Rocket");
  if (!m.useCable) Modules::RemoveModelUseItem(&gameObject(), "Cable");
  if (!m.useJetBall) Modules::RemoveModelUseItem(&gameObject(), "JetBall");
  if (oldSpeedRun != -1) {
    m.speedGame = oldSpeedRun;
    oldSpeedRun = -1;
  }
  if (!Flying()) SetBodyWidth(originScaleX);
  // A run that starts on water starts on the boat.
  RaycastHit hit;
  Vec3 p = transform().position();
  PhysicsWorld* physics = Physics();
  if (physics &&
      physics->Raycast({p.x, p.y, p.z + 10}, Vec3{0, -1, 0}, hit, PhysicsWorld::kInfinity, probeMask_,
                       QueryTriggers::Ignore) &&
      hit.gameObject && hit.gameObject->CompareTag("WaterSurface"))
    CallBoats();
}

// ---------------------------------------------------------------------------------------------
// The hoverboard

void HeroController::UseSkis() {
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  if (m.statusGame != StatusGame::play || m.lockControll || m.useBonus || m.useTemple || m.useBoat) return;
  if (!CheckAniAllowSkis() || m.totalSkis < 1) return;
  if (m.gameGuide == "YES" && m.stepGuide == 5) GuideTakesBoard();
  if (m.gameGuide == "YES" && m.stepGuide != 6) return;

  PlaySound(audio().clips.audioUpSkis);
  if (Haptics* haptics = world().Find<Haptics>()) haptics->Play(HapticCue::failure);
  if (TimerPanels* panels = session.timerPanels.get()) panels->SetPanelShowItem(TypeItems::hoverboard);
  m.useSkis = true;
  m.totalSkis -= 1;
  session.save().SaveSkis();
  ReportTask(TaskEvent::hoverboardUsed, 1);

  skisNow = Modules::SetModelUseItem(&gameObject(), idHero, mySkis, "Skis");
  const SkisController* board = skisNow ? skisNow->GetComponent<SkisController>() : nullptr;
  m.speedPercentSkis = board ? board->speedPercent : 0;

  if (OnHoverbike()) {
    RemoveSpeedSlow();
    bool magnet = typeAniRun == TypeAniRun::runMagnet;
    typeAniRun = magnet ? TypeAniRun::runSkisMagnet : TypeAniRun::runSkis;
    CallAniNew(magnet ? aniRunCableMagnet : aniRunCable, typeAniRun, true, 1, m.moreSpeedAni, m.maxSpeedAni);
  } else {
    if (typeAniRun == TypeAniRun::runNormal) typeAniRun = TypeAniRun::runSkis;
    if (typeAniRun == TypeAniRun::runMagnet) typeAniRun = TypeAniRun::runSkisMagnet;
    // The summon; the return to the run plays the board's run clip once it is done.
    CallAniNew(aniCallSkis, TypeAniRun::callSkis, false, 1, 0, -1);
  }
  ResetDown(false, false);
}

void HeroController::GuideTakesBoard() {
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  m.stepGuide = 6;
  keySpace = Modules::SearchByName(m.panelGameGuide, "KeySpace");
  if (keySpace) keySpace->SetActive(false);
  if (m.totalHeadStart < 1) {
    // The tutorial ends with the board: double coins, and the missions appear a moment later.
    if (PowerUpLink* powerUps = session.powerUps.get())
      powerUps->RunFunctionItem(TypeItems::doubleCoin, transform().position().x, false);
    m.gameGuide = "NO";
    session.save().SaveGameGuide();
    if (m.panelGameGuide) m.panelGameGuide->SetActive(false);
    Invoke("RemoveGuide", kGuideEndDelay);
    return;
  }
  // A head start is in stock: the tutorial goes on with it.
  AllowHoverbike(true);
  if (!textGuide) textGuide = Modules::SearchByName(m.panelGameGuide, "TextGuide");
  if (UiText* text = textGuide ? textGuide->GetComponent<UiText>() : nullptr)
    text->text = std::string(TextTable::English("playUseHoverbike"));
  if (GameObject* icon = Modules::SearchByName(m.panelGameGuide, "IconItemBuy"))
    if (auto* picture = icon->GetComponent<UiImage>()) picture->setEnabled(true);
}

void HeroController::RemoveGuide() {
  // The mission and challenge panels come with the HUD; the start text follows them.
  Invoke("ShowTextBegin", kTextBeginDelay);
}

void HeroController::ShowTextBegin() {
  Modules& m = modules();
  m.ShowBanner(world(), m.textStartMove);
}

void HeroController::RemoveSkisBeforeJump() {
  GameSession& session = session_(*this);
  TimerPanels* panels = session.timerPanels.get();
  if (!session.modules.useSkis || !panels || !panels->LastTime(TypeItems::hoverboard)) return;
  // Its time ran out in the air: the ride ended well, before the next take-off.
  RemoveSkisItem(true, true);
  panels->RemoveProgress(TypeItems::hoverboard, false);
}

void HeroController::RemoveSkisItem(bool setAni, bool finish) {
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  if (finish) ReportTask(TaskEvent::hoverboardClean, 1);
  m.useSkis = false;
  if (m.useBoat) {
    m.useBoat = false;
    audio().StopAudioClipLoop(m.containMainGame);
    if (m.showDownBoat == 0 && m.panelGameGuide) m.panelGameGuide->SetActive(false);
  }
  m.speedPercentSkis = 0;
  Modules::RemoveModelUseItem(&gameObject(), "Skis");
  // The model goes at the end of the frame; nothing may point at it after that.
  skisNow = skisHide = boatNow = nullptr;
  if (setAni) SetAniRemoveSkis();
}

void HeroController::SetAniRemoveSkis() {
  Modules& m = modules();
  bool plain = typeAniRun == TypeAniRun::runSkis, magnet = typeAniRun == TypeAniRun::runSkisMagnet;
  if (plain || magnet) {
    typeAniRun = magnet ? TypeAniRun::runMagnet : TypeAniRun::runNormal;
    const std::string& clip = magnet ? (m.usePower ? aniRunSneakerMagnet : aniRunMagnet)
                                     : (m.usePower ? aniRunSneaker : aniRunNormal);
    if (doneJumpHero) CallAniNew(clip, typeAniRun, true, 1, m.moreSpeedAni, m.maxSpeedAni);
  }
  ResetDown(false, false);
}

void HeroController::RebornSkis(bool resetLane) {
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  Vec3 p = transform().position();
  if (GameObject* effect = m.parSkisCollider) {
    effect->transform().setPosition(p);
    effect->SetActive(true);
    CancelInvoke("HideShieldBurst");
    Invoke("HideShieldBurst", kShieldBurstTime);
  }
  PlaySound(audio().clips.audioParColSkis);
  if (HazardSweep* hazards = session.hazards.get()) hazards->SweepHazards(p, m.rangeReborn * m.speedGame);
  // The board is spent at once, not at its panel's next count: the next deadly hit is a crash.
  if (m.useSkis) {
    RemoveSkisItem(true, false);
    if (TimerPanels* panels = session.timerPanels.get()) panels->RemoveProgress(TypeItems::hoverboard, false);
  }
  m.setDistanceEnemy(kShieldChaseDistance);
  statusHero = StatusHero::run;
  if (!resetLane) return;
  numberLaneOld = numberLaneNew = 0;
  transform().setPosition({0, p.y, p.z});
  if (PhysicsWorld* physics = Physics()) physics->MarkTeleported(gameObject());
  oldPointBefore = transform().position();
}

// ---------------------------------------------------------------------------------------------
// The boat

void HeroController::CallBoats() {
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  if (m.useBoat) return;  // already afloat: a second boat would sit on the first
  ReportTask(TaskEvent::boatRide, 1);
  if (m.useSkis) {
    RemoveSkisItem(true, false);
    if (TimerPanels* panels = session.timerPanels.get()) panels->RemoveProgress(TypeItems::hoverboard, false);
  }
  boatNow = Modules::SetModelUseItem(&gameObject(), idHero, myBoat, "Skis");
  if (auto* spray = boatNow ? boatNow->GetComponent<PlaySparksBoat>() : nullptr) spray->ShowHideSparks(true);
  PlaySound(audio().clips.audioBoatDown);
  audio().PlayAudioClipLoop(audio().clips.audioBoatRun, m.containMainGame, false, false);
  const BoatController* boat = boatNow ? boatNow->GetComponent<BoatController>() : nullptr;
  m.speedPercentSkis = boat ? boat->speedPercent : 0;
  RemoveSpeedSlow();
  if (typeAniRun == TypeAniRun::runMagnet) {
    typeAniRun = TypeAniRun::runSkisMagnet;
    CallAniNew(aniRunBoatMagnet, typeAniRun, true, 1, m.moreSpeedAni, m.maxSpeedAni);
  } else if (typeAniRun == TypeAniRun::runNormal) {
    typeAniRun = TypeAniRun::runSkis;
    CallAniNew(aniRunBoat, typeAniRun, true, 1, m.moreSpeedAni, m.maxSpeedAni);
  }
  ResetDown(false, false);
  m.useBoat = true;
  m.setDistanceEnemy(kShieldChaseDistance);
  if (m.showDownBoat != 0 || !m.panelGameGuide) return;
  // The first boat ever: how to speed it up.
  GameObject* panel = m.panelGameGuide;
  panel->SetActive(true);
  if (GameObject* text = Modules::SearchByName(panel, "TextGuide"))
    if (auto* t = text->GetComponent<UiText>()) t->text = std::string(TextTable::English("playDownBoat"));
  auto show = [panel](const char* name, bool on) {
    if (GameObject* g = Modules::SearchByName(panel, name)) g->SetActive(on);
  };
  // A desktop shows the keys and points at the down key.
  show("ArrowGuide", false);
  show("KeySpace", false);
  for (const char* key : {"KeyUp", "KeyDown", "KeyLeft", "KeyRight"}) show(key, true);
  if (GameObject* down = Modules::SearchByName(panel, "KeyDown"))
    if (auto* anim = down->GetComponent<Animator>()) anim->SetTrigger("TriPlay");
}

void HeroController::BoostOnRoll() {
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  if (!m.useBoat) {
    if (auto* flame = skisNow ? skisNow->GetComponent<PlayFlameSkis>() : nullptr) flame->PlaySpeedFlame();
    return;
  }
  m.speedBoatUp = kBoatBoost;
  if (m.parSpeedFly) m.parSpeedFly->SetActive(true);
  CancelInvoke("RemoveBoatSpeedUp");
  Invoke("RemoveBoatSpeedUp", kBoatBoostTime);
  if (m.showDownBoat != 0) return;
  m.showDownBoat = 1;
  session.save().SaveShowDownBoat();
  if (m.panelGameGuide) m.panelGameGuide->SetActive(false);
}

void HeroController::HideShieldBurst() {
  if (GameObject* effect = modules().parSkisCollider) effect->SetActive(false);
}

void HeroController::RemoveBoatSpeedUp() {
  modules().speedBoatUp = 0;
  SetStopEffectQuick();
}

}  // namespace vt
