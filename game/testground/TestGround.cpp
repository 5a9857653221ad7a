/*
 * Scrolls ground pieces along z while the game is in play, moving each one that falls far enough
 * behind forward by the length of the whole row.
 */
#include "game/testground/TestGround.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/Modules.h"

namespace vt {

void TestGround::Start() {
  if (pieces.empty()) pieces = gameObject().children();
}

void TestGround::LateUpdate() {
  Modules& m = modules();
  m.speedGameNow = m.speedGame;
  if (m.statusGame != StatusGame::play || pieces.empty()) return;
  float step = numEditSpeed * m.speedGameNow * m.speedAddMoreUse * world().clock().deltaTime;
  distance_ += step;
  float loop = pieceLength * float(pieces.size());
  PhysicsWorld* physics = world().Find<PhysicsWorld>();
  for (GameObject* piece : pieces) {
    if (!piece) continue;
    Transform& t = piece->transform();
    Vec3 p = t.position();
    p.z -= step;
    bool wrapped = p.z < -recycleBehind;
    // With the default sizes, four pieces make a loop of 240, so a piece at -91 goes to 149 and
    // keeps its spacing to the others.
    if (wrapped) p.z += loop;
    t.setPosition(p);
    // A piece that jumps to the front must not sweep through the runner on its way.
    if (wrapped && physics) physics->MarkTeleported(*piece);
  }
}

VT_REGISTER_COMPONENT(TestGround)

}  // namespace vt
