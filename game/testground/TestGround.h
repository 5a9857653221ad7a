// The test ground: equal-length pieces of ground laid end to end that scroll towards the runner
// during play and go back to the front once far behind. Stands in for the track generator on the
// test ground; on the ground's root object, owned by its GameObject.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class TestGround : public Behaviour<TestGround> {
  VT_COMPONENT(TestGround)
 public:
  float numEditSpeed = 40;          // world units per second per unit of game speed
  float pieceLength = 60;           // along z; a piece's origin is its centre
  float recycleBehind = 90;         // a piece whose centre is this far behind the runner moves to the front
  std::vector<GameObject*> pieces;  // the direct children when left empty

  static void Reflect(TypeBuilder<TestGround>& t) {
    t.field("numEditSpeed", &TestGround::numEditSpeed)
        .field("pieceLength", &TestGround::pieceLength)
        .field("recycleBehind", &TestGround::recycleBehind)
        .field("pieces", &TestGround::pieces);
  }

  // How far the ground has moved since the start.
  float distance() const { return distance_; }

  void Start() override;
  void LateUpdate() override;

 private:
  float distance_ = 0;

  // The World's game state, looked up on first use.
  Modules& modules() const { return session_(*this).modules; }
  SessionRef session_;
};

}  // namespace vt
