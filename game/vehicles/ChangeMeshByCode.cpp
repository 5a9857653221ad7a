/*
 * Dresses the parent's mesh when the wanted code differs from the last one applied.
 */
#include "game/vehicles/ChangeMeshByCode.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace vt {

void ChangeMeshByCode::OnEnable() {
  const std::string& code = Code(session_(*this).modules);
  if (code == oldCode) return;
  for (size_t i = 0; i < listId.size(); ++i) {
    if (listId[i] != code) continue;
    GameObject* target = gameObject().parent();
    if (MeshRenderer* r = target ? target->GetComponent<MeshRenderer>() : nullptr) {
      if (i < listMeshName.size() && !listMeshName[i].empty()) r->mesh = listMeshName[i];
      if (i < listColor.size()) r->color = listColor[i];
    }
    // Stored only once a look was applied, so an unlisted code or a parent without a renderer is
    // tried again at the next activation.
    oldCode = code;
    return;
  }
}

}  // namespace vt
