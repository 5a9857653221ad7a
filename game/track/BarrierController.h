// One obstacle of a segment: whether it shows on this pass (or its stand-ins do), its livery, its
// own drive towards the runner, its horn, and its retirement once passed. On the obstacle's root;
// owned by its GameObject, pooled with its segment.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class BarrierController : public Behaviour<BarrierController> {
  VT_COMPONENT(BarrierController)
 public:
  float lengthBarrier = 0;  // along z; the origin is the centre
  int percentShow = 100;
  float speedMove = 0;  // own speed along +z, scaled by the game speed; below 0 drives at the runner
  std::vector<GameObject*> objectOther;  // shown instead when the obstacle is not
  std::vector<GameObject*> objectMore;   // shown with it
  float farMoreHide = 0;
  GameObject* listLights = nullptr;
  AssetRef audioHorn;
  int percentPlay = 100;
  std::vector<GameObject*> listMaterials;  // parts that take the livery
  std::vector<Color> listLiveries;         // the liveries one is drawn from

  // Units a second an obstacle drives per unit of its own speed, at game speed 1.
  static constexpr float kMoveScale = 50;

  float distancePlay = 40;
  bool statusPlay = false;
  bool startNow = false;

  static void Reflect(TypeBuilder<BarrierController>& t);

  void CallStart();
  void ResetBarrier() { startNow = false; }
  void Update() override;

  // Shows each object of the list and starts the obstacle or pickups it carries.
  static void CallStartObject(const std::vector<GameObject*>& list);
  // Starts the pickup the object carries, if any (the pickups register their component by name,
  // so the track does not depend on them).
  static void StartPickup(GameObject& o);
  // The near end's z in the world.
  float Front() const;

 private:
  void Retire();
  Modules& modules() const { return session_(*this).modules; }
  SessionRef session_;
};

}  // namespace vt
