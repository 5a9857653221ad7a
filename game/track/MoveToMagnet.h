// A coin flying to a magnet: it leaves its segment, flies at its own speed and is credited when it
// reaches the magnet, then goes back home hidden. Sits disabled on every coin; a magnet detector
// enables it (so steady play makes no components), and the coin owns it.
#pragma once

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class MoveToMagnet : public Behaviour<MoveToMagnet> {
  VT_COMPONENT(MoveToMagnet)
 public:
  GameObject* myMagnet = nullptr;
  float speedMove = 10;
  float radiusEnd = 0.1f;
  GameObject* oldParent = nullptr;

  static void Reflect(TypeBuilder<MoveToMagnet>& t) {
    t.field("myMagnet", &MoveToMagnet::myMagnet)
        .field("speedMove", &MoveToMagnet::speedMove)
        .field("radiusEnd", &MoveToMagnet::radiusEnd);
  }

  // Sends the coin to target: detached from its segment, its trigger off.
  void Attach(GameObject* target, float speed, float catchRadius);
  // True while it is pulling its coin.
  bool Pulling() const { return enabled() && myMagnet != nullptr; }
  void Update() override;

 private:
  void Catch();
  // Back under its segment where it lay, trigger on, reset and hidden.
  void Release();

  Vec3 oldLocalPoint_{};
  Modules& modules() const { return session_(*this).modules; }
  SessionRef session_;
};

}  // namespace vt
