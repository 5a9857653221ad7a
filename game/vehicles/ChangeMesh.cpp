/*
 * Steps through a list of objects on a timer that renews itself: each step ends by scheduling the
 * next by name.
 */
#include "game/vehicles/ChangeMesh.h"

#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace vt {

void ChangeMesh::Start() { WaitNext(); }

void ChangeMesh::WaitNext() {
  Random* random = world().Find<Random>();
  Invoke("NextMesh", random ? random->Range(timeChange.x, timeChange.y) : timeChange.x);
}

void ChangeMesh::NextMesh() {
  for (GameObject* o : listMesh)
    if (o) o->SetActive(false);
  if (!listMesh.empty()) {
    // The index moves before anything shows, so from 0 with three looks the steps show 1, 2, 0.
    indexNow = indexNow + 1 >= int(listMesh.size()) ? 0 : indexNow + 1;
    if (GameObject* o = listMesh[size_t(indexNow)]) o->SetActive(true);
  }
  WaitNext();
}

VT_REGISTER_COMPONENT(ChangeMesh)

}  // namespace vt
