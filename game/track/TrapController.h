// A trap the flying camera drops on the track: it falls and grows until it lands (then it lies there
// as a pickup), and on the runner's touch closes on its foot or explodes and costs coins. On the
// trap's root; owned by its GameObject.
#pragma once

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class TrapController : public Behaviour<TrapController> {
  VT_COMPONENT(TrapController)
 public:
  float speedDrop = 5;             // units per second
  float speedGrow = 1;             // scale per second
  GameObject* myAni = nullptr;     // the jaws; "TriPlay" closes them
  GameObject* aniFloat = nullptr;  // the floating look; "TriIdle" and "TriPlay"
  bool exploNow = false;
  GameObject* effectDestroy = nullptr;  // explosion template
  GameObject* effectFloat = nullptr;    // splash
  bool mesDrop = false;

  static void Reflect(TypeBuilder<TrapController>& t);

  void SetTrapDrop(Vec3 pointStart, GameObject* containTrap);
  void SetTrapPlay(GameObject* boneTrap);
  void Update() override;

  // The coin penalty of an exploding trap: taken off the run's coins (never below 0) and the coin
  // tasks, shown under the HUD's pop-up holder.
  static void ExploTrapBoom(GameSession& session, World& world, int amount);

 private:
  SessionRef session_;
};

}  // namespace vt
