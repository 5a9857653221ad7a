// The fitting table of an item model (board, shoes, magnet, jetpack): one SetupItemBody per
// character it fits. Lives on the item's template; read by Modules::SetModelUseItem.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/SetupItemBody.h"

namespace vt {

class ItemAddHero : public Behaviour<ItemAddHero> {
  VT_COMPONENT(ItemAddHero)
 public:
  // Content files hold the entries as five parallel lists, entry i being the i-th of each;
  // a list that is too short gives that entry the field's default.
  std::vector<std::string> codeBody;
  std::vector<std::string> nameBoneAdd;
  std::vector<Vec3> localPoint;
  std::vector<Vec3> localAngle;
  std::vector<Vec3> localScale;

  static void Reflect(TypeBuilder<ItemAddHero>& t) {
    t.field("codeBody", &ItemAddHero::codeBody)
        .field("nameBoneAdd", &ItemAddHero::nameBoneAdd)
        .field("localPoint", &ItemAddHero::localPoint)
        .field("localAngle", &ItemAddHero::localAngle)
        .field("localScale", &ItemAddHero::localScale);
  }

  int setupCount() const { return int(codeBody.size()); }
  // The first entry for that character, or -1.
  int FindSetup(std::string_view code) const;
  SetupItemBody GetSetup(int index) const;
  void AddSetup(const SetupItemBody& s);
};

}  // namespace vt
