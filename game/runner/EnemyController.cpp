/*
 * Each active Update puts the runner's position and state at the back of two parallel queues and,
 * once the delay is full, takes the oldest pair to place the chaser and choose its clip. In play,
 * x and height come from the queues, while z moves separately between a near and a far place as
 * the chase distance changes. ReStart empties the queues and measures the offset anew, so no step
 * of an earlier run is copied.
 */
#include "game/runner/EnemyController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"

namespace vt {

void EnemyController::Start() {
  session_(*this).chaser.Register(this);
  // Room for the whole delay once: following allocates nothing per frame.
  size_t room = size_t(timeDelayFollow > 0 ? timeDelayFollow : 0) + 1;
  stepHero.reserve(room);
  aniHero.reserve(room);
}

void EnemyController::OnDestroy() { session_(*this).chaser.Clear(this); }

HeroController* EnemyController::Hero() {
  GameObject* runner = modules().mainCharacter;
  // The cached pointer is dropped with its runner and looked up again when another object becomes
  // the main character.
  if (!runner || runner->destroyed()) return myHero = nullptr;
  if (!myHero || &myHero->gameObject() != runner) myHero = runner->GetComponent<HeroController>();
  return myHero;
}

void EnemyController::ReStart(bool firstStart) {
  stepHero.clear();
  aniHero.clear();
  overGame = false;
  mesMoveNearFar = false;
  // Matching the current distance here keeps the next Update from starting a near or far move on
  // top of the placing below.
  oldDistanceEnemy = modules().distanEnemy;
  mesRunAniNow = mesRunAniOld = StatusHero::run;
  SetNearFarPoint(true);
  HeroController* hero = Hero();
  Vec3 runner = hero ? hero->transform().position() : transform().position();
  // Measured after the placing, which has already set the runner's height, so what remains to keep
  // is the sideways gap.
  detalPoint = runner - transform().position();
  if (!firstStart) {
    const Modules& m = modules();
    CallAniNew(aniRun, StatusHero::run, true, 1, m.moreSpeedAni, m.maxSpeedAni);
  }
}

void EnemyController::SetNearFarPoint(bool newPointX) {
  const Modules& m = modules();
  HeroController* hero = Hero();
  Vec3 now = transform().position();
  float y = hero ? hero->transform().position().y : now.y;
  // Distances 0 and 1 both use the near place; from 2 on the chaser stands far back and hidden.
  float z = m.distanEnemy >= 2 ? pointZFar : pointZNear;
  pointNewEnemy = {newPointX ? pointX : now.x, y, z};
  transform().setPosition(pointNewEnemy);
  if (m.distanEnemy < 2)
    ShowMesh();
  else
    HideMesh();
}

void EnemyController::ShowMesh() {
  const Modules& m = modules();
  // On these roads the call changes nothing, so parts that are hidden stay hidden.
  if (m.useBonus || m.useTemple) return;
  if (figure) {
    figure->SetActive(true);
    return;
  }
  for (GameObject* child : gameObject().children()) child->SetActive(true);
}

void EnemyController::HideMesh() {
  if (figure) {
    figure->SetActive(false);
    return;
  }
  for (GameObject* child : gameObject().children()) child->SetActive(false);
}

bool EnemyController::Shown() const {
  if (figure) return figure->activeSelf();
  for (const GameObject* child : gameObject().children())
    if (child->activeSelf()) return true;
  return false;
}

float EnemyController::CallAniMenu(std::string_view aniClip, float speed) {
  // The speed divides the length below, so zero, negative and NaN are turned away; a 2 s clip at
  // speed 0.5 returns 4.
  if (!aniEnemy || aniClip.empty() || !(speed > 0)) return 0;
  float length = aniEnemy->GetClipLength(aniClip);
  aniEnemy->setSpeed(speed);
  if (!aniEnemy->Play(aniClip, 0)) return 0;
  return length / speed;
}

void EnemyController::CallAniNew(std::string_view aniClip, StatusHero type, bool, float speedMore,
                                 float speedAdd, float maxSpeed) {
  // Set before the early return, so the copied state stays right even without an animator or a
  // clip.
  mesRunAniNow = type;
  if (!aniEnemy || aniClip.empty()) return;
  float speed = numEditSpeed * speedMore + speedAdd;
  if (maxSpeed != -1 && speed > maxSpeed) speed = maxSpeed;
  aniEnemy->setSpeed(speed);
  aniEnemy->Play(aniClip, 0);  // a clip may loop or not: the controller's state says which
}

void EnemyController::PlayStateClip(StatusHero state) {
  const Modules& m = modules();
  switch (state) {
    case StatusHero::fall:
      CallAniNew(aniFall, state, false, 1, 0, -1);
      break;
    case StatusHero::jump:
      CallAniNew(aniJump, state, false, 1, 0, -1);
      break;
    case StatusHero::run:
      CallAniNew(aniRun, state, true, 1, m.moreSpeedAni, m.maxSpeedAni);
      break;
    default:
      break;  // the other states keep the clip that plays
  }
}

void EnemyController::StartMoveNearFar(int distance) {
  GameSession& session = session_(*this);
  const Modules& m = session.modules;
  // Fixed for the whole move: a later change of speedGame does not alter a move under way.
  speedMove = m.speedGame * float(speedMoveNearFar);
  const bool far = distance >= 2;
  if (playAudio && !m.useBonus && !m.useTemple) {
    const auto& voice = far ? session.audio.clips.audioPoFar : session.audio.clips.audioPoNear;
    session.audio.PlayAudioClipFree(GameClips::InLanguage(voice, m.indexLanguage));
  }
  pointFinalMove = far ? pointZFar : pointZNear;
  sightCheckMove = far ? -1 : 1;
  // Coming near, the figure shows before it moves; falling back, it stays visible until
  // RunMoveNearFar reaches the far place.
  if (!far) ShowMesh();
  mesMoveNearFar = true;
}

void EnemyController::RunMoveNearFar(float dt) {
  if (!mesMoveNearFar) return;
  Vec3 p = transform().position();
  float left = pointFinalMove - p.z;
  float step = speedMove * dt;
  // The last step lands exactly on the goal. From -14 to -2.5 at speed 15 the 11.5 units take
  // about 0.77 s.
  p.z = std::fabs(left) <= step ? pointFinalMove : p.z + (left > 0 ? step : -step);
  transform().setPosition(p);
  // The sign makes the product positive while way remains in either direction.
  if ((pointFinalMove - p.z) * float(sightCheckMove) > 0) return;
  mesMoveNearFar = false;
  if (sightCheckMove < 0) HideMesh();
}

void EnemyController::Update() {
  Modules& m = modules();
  const StatusGame status = m.statusGame;
  if (world().clock().timeScale == 0 || status == StatusGame::menu || status == StatusGame::start ||
      status == StatusGame::pause)
    return;
  HeroController* hero = Hero();
  if (!hero) return;
  const bool over = status == StatusGame::over || status == StatusGame::stop;

  // The runner's place and state go in; the chaser takes the oldest once the delay is full.
  stepHero.push_back(hero->transform().position());
  aniHero.push_back(hero->statusHero);
  // With a delay of 10, the tenth push makes the front nine frames old; each later frame adds one
  // and takes one. Until then pointNewEnemy keeps the place from the restart.
  if (int(stepHero.size()) >= timeDelayFollow) {
    Vec3 p = stepHero.front();
    StatusHero s = aniHero.front();
    stepHero.erase(stepHero.begin());
    aniHero.erase(aniHero.begin());
    float x = over ? hero->GetOldPoint().x : p.x - detalPoint.x;
    pointNewEnemy = {x, p.y - detalPoint.y, transform().position().z};
    mesRunAniNow = s;
  }

  // The end of a run: the catch, or the stunned look when the runner only fell.
  if (over && !overGame) {
    // Any other state leaves overGame false, so the check repeats next frame until a fall state
    // appears; then the clip starts just once.
    StatusHero now = hero->statusHero;
    if (now == StatusHero::fallC) {
      CallAniNew(aniAttack, now, false, 1, 0, -1);
      overGame = true;
    } else if (now == StatusHero::fallB || now == StatusHero::fallA) {
      CallAniNew(aniStan, now, false, 1, 0, -1);
      overGame = true;
    }
  }

  // A caught runner (0) starts no move: the catch places the chaser itself.
  if (m.distanEnemy != oldDistanceEnemy && m.distanEnemy != 0) {
    oldDistanceEnemy = m.distanEnemy;
    StartMoveNearFar(m.distanEnemy);
  }
  RunMoveNearFar(world().clock().deltaTime);
  // z is read again because RunMoveNearFar has just changed it, and the z in pointNewEnemy is
  // older.
  transform().setPosition({pointNewEnemy.x, pointNewEnemy.y, transform().position().z});

  if (status == StatusGame::play && mesRunAniNow != mesRunAniOld) {
    PlayStateClip(mesRunAniNow);
    mesRunAniOld = mesRunAniNow;
  }
  // A finished clip starts again while its state lasts, such as a jump still being copied; fall is
  // not restarted.
  if (!over && aniEnemy && aniEnemy->IsFinished() && mesRunAniNow != StatusHero::fall)
    PlayStateClip(mesRunAniNow);
}

VT_REGISTER_COMPONENT(EnemyController)

}  // namespace vt
