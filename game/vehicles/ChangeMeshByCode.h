// The look switchers' shared part: each time the object becomes active, the first look whose id is
// the code in use dresses the parent's mesh. The board and jetpack switchers derive from it and say
// which code is in use; owned by the object they sit on.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class ChangeMeshByCode : public Component {
 public:
  static constexpr std::string_view kTypeName = "ChangeMeshByCode";
  using BaseType = Component;

  // The looks as parallel lists: entry i is (id[i], mesh[i], colour[i]); a short list keeps the
  // parent's own mesh or colour for that entry.
  std::vector<std::string> listId;
  std::vector<std::string> listMeshName;
  std::vector<Color> listColor;
  std::string oldCode;

  static void Reflect(TypeBuilder<ChangeMeshByCode>& t) {
    t.field("listId", &ChangeMeshByCode::listId)
        .field("listMeshName", &ChangeMeshByCode::listMeshName)
        .field("listColor", &ChangeMeshByCode::listColor)
        .field("oldCode", &ChangeMeshByCode::oldCode);
  }

  void OnEnable() override;

 protected:
  // The code whose look is wanted: the one on trial, else the one in use.
  virtual const std::string& Code(const Modules& m) const = 0;

 private:
  SessionRef session_;
};

}  // namespace vt
