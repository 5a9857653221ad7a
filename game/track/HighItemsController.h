// The coin lines laid high in the air during flights, with now and then a power-up beside them, and
// the pools of pop-in, coin-taken, item-taken and explosion effects every pickup shares. One object
// for the session (Modules::poolOthers); it owns its pooled groups until it hangs them under a segment.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class HighItemsController : public Behaviour<HighItemsController> {
  VT_COMPONENT(HighItemsController)
 public:
  float heighItems = 27;
  float farMaxItems = 50;
  Vec2 rangeChange = {15, 30};
  int percentItems = 5;
  std::vector<GameObject*> listCoins;
  std::vector<GameObject*> listItems;
  std::vector<GameObject*> listParCoins, listParEatCoins, listParEatItems, listParBoom;

  bool lockAllItem = true;
  int oldIndexCoins = 0;
  int runCoinLane = 0;
  int totalCoinLane = 15;
  int indexLane = 0;
  int oldLane = 0;
  float distance = 5;

  static void Reflect(TypeBuilder<HighItemsController>& t);

  void Start() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  // Hides every flight group and power-up (a run reset, or the power-ups changing).
  void ResetAllItems();

  void PlayEffectCoin(GameObject& group);
  void PlayEffectEatCoins(Vec3 point);
  void PlayEffectEatItems(Vec3 point);
  void PlayEffectBoom(Vec3 point);

 private:
  void StartLaneRun();
  void Place(GameObject& g, float x);
  void PlacePowerUps();
  static bool Shown(const GameObject* g) { return g && g->activeInHierarchy(); }

  std::vector<GameObject*> candidates_;
  Modules& modules() const { return session_(*this).modules; }
  SessionRef session_;
};

}  // namespace vt
