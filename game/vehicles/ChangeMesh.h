// A model with alternative looks placed in the scene: every few seconds (drawn from timeChange) the
// next look of listMesh shows and the others hide. Owned by its object.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace vt {

class ChangeMesh : public Behaviour<ChangeMesh> {
  VT_COMPONENT(ChangeMesh)
 public:
  std::vector<GameObject*> listMesh;
  Vec2 timeChange{1, 3};
  int indexNow = 0;

  static void Reflect(TypeBuilder<ChangeMesh>& t) {
    t.field("listMesh", &ChangeMesh::listMesh)
        .field("timeChange", &ChangeMesh::timeChange)
        .field("indexNow", &ChangeMesh::indexNow)
        .method("NextMesh", &ChangeMesh::NextMesh);
  }

  void Start() override;
  void NextMesh();

 private:
  void WaitNext();
};

}  // namespace vt
