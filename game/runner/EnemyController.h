// The chaser: it copies the runner's moves a few frames late, comes near or falls back with the chase
// distance, plays its catch at the end of a run and poses beside the runner in the menu. On the chaser
// template; its copy is made and owned by the main page (createEnemyLeft).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"
#include "game/runner/StatusHero.h"

namespace vt {

class Animator;
class HeroController;

class EnemyController : public Behaviour<EnemyController>, public ChaserLink {
  VT_COMPONENT(EnemyController)
 public:
  // Content: the player of the clips, the seven clips, the display anchor and the placing.
  Animator* aniEnemy = nullptr;
  std::string aniRun, aniJump, aniFall, aniStan, aniAttack, aniIdleStart, aniRunStart;
  // The parts shown and hidden together (near and far, bonus roads); the whole figure when unset.
  GameObject* figure = nullptr;
  float numEditSpeed = 0.75f;
  GameObject* pointShow = nullptr;
  int timeDelayFollow = 10;
  bool playAudio = true;
  int speedMoveNearFar = 15;
  float pointZNear = -2.5f;
  float pointZFar = -14;
  float pointX = 0;

  // Following state.
  std::vector<Vec3> stepHero;
  std::vector<StatusHero> aniHero;
  Vec3 detalPoint{};
  Vec3 pointNewEnemy{};
  StatusHero mesRunAniNow = StatusHero::run;
  StatusHero mesRunAniOld = StatusHero::run;
  int oldDistanceEnemy = 1;
  bool mesMoveNearFar = false;
  float speedMove = 0;
  float pointFinalMove = 0;
  int sightCheckMove = 1;
  bool overGame = false;
  HeroController* myHero = nullptr;

  static void Reflect(TypeBuilder<EnemyController>& t) {
    t.field("aniEnemy", &EnemyController::aniEnemy)
        .field("aniRun", &EnemyController::aniRun)
        .field("aniJump", &EnemyController::aniJump)
        .field("aniFall", &EnemyController::aniFall)
        .field("aniStan", &EnemyController::aniStan)
        .field("aniAttack", &EnemyController::aniAttack)
        .field("aniIdleStart", &EnemyController::aniIdleStart)
        .field("aniRunStart", &EnemyController::aniRunStart)
        .field("figure", &EnemyController::figure)
        .field("numEditSpeed", &EnemyController::numEditSpeed)
        .field("pointShow", &EnemyController::pointShow)
        .field("timeDelayFollow", &EnemyController::timeDelayFollow)
        .field("playAudio", &EnemyController::playAudio)
        .field("speedMoveNearFar", &EnemyController::speedMoveNearFar)
        .field("pointZNear", &EnemyController::pointZNear)
        .field("pointZFar", &EnemyController::pointZFar)
        .field("pointX", &EnemyController::pointX);
  }

  EnemyController() = default;
  EnemyController(const EnemyController&) = default;

  // ChaserLink: a run start or a revive; placing by the chase distance; shown and hidden parts.
  void ReStart(bool firstStart) override;
  void SetNearFarPoint(bool newPointX) override;
  void ShowMesh() override;
  void HideMesh() override;

  // A clip on the home screen at `speed`; its length in seconds at that speed, 0 when none plays.
  float CallAniMenu(std::string_view aniClip, float speed);
  // A clip from its start, for the copied runner state `type`; speed numEditSpeed x speedMore +
  // speedAdd, capped at maxSpeed unless it is -1.
  void CallAniNew(std::string_view aniClip, StatusHero type, bool loopAni, float speedMore, float speedAdd,
                  float maxSpeed);
  // True while its figure shows.
  bool Shown() const;

  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  HeroController* Hero();
  void StartMoveNearFar(int distance);
  void RunMoveNearFar(float dt);
  void PlayStateClip(StatusHero state);

  Modules& modules() const { return session_(*this).modules; }
  SessionRef session_;
};

}  // namespace vt
