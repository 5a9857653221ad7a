// How the runner's contact code treats one obstacle collider: its kind, the crash it causes, whether
// it is a side wall. On every collider object of an obstacle; owned by its GameObject.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "game/core/PlayHooks.h"

namespace vt {

enum class TypeBarrier : int32_t { normal = 0, alwaysFall = 1, neverFall = 2, slowSpeed = 3 };
enum class TypeFalling : int32_t { front = 0, back = 1, backScene = 2, policeCatch = 3 };

class BarrierInformation : public Behaviour<BarrierInformation>, public ReviveClearing {
  VT_COMPONENT(BarrierInformation)
 public:
  bool supportSkis = false;  // a hoverboard rides along this side instead of bouncing
  TypeBarrier typeBarrier = TypeBarrier::normal;
  TypeFalling typeFalling = TypeFalling::back;
  bool isWallLeft = false, isWallRight = false;
  bool neverDestroy = false;            // the board's sweep leaves it; the ground probe counts it
  GameObject* parentBarrier = nullptr;  // the obstacle's root; its own object when left empty

  static void Reflect(TypeBuilder<BarrierInformation>& t);

  void Awake() override;
  bool IsWall() const { return isWallLeft || isWallRight; }
  // The root, even before Awake has filled it in.
  GameObject& Parent() { return parentBarrier ? *parentBarrier : gameObject(); }
  // A revive resets and hides the obstacle's root, unless it is marked to stay.
  bool ClearOnRevive() override;
  bool IsHazard() const override { return !neverDestroy; }
};

}  // namespace vt
