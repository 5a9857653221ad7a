#include "game/run/ButtonItemBuy.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UiImage.h"
#include "game/core/Modules.h"
#include "game/core/TypeItems.h"

namespace vt {

void ButtonItemBuy::ShowHeadStartLock(GameObject* containButtonBuy, bool locked) {
  if (!containButtonBuy) return;
  std::string_view headStart = TypeItemsName(TypeItems::headStart);
  for (GameObject* child : containButtonBuy->children()) {
    auto* button = child->GetComponent<ButtonItemBuy>();
    if (!button || button->codeItem != headStart) continue;
    GameObject* lock = Modules::SearchByName(child, "IconLock");
    if (!lock) continue;
    for (auto& c : lock->components())
      if (c->type() && c->type()->IsA(*TypeOf<UiImage>())) c->setEnabled(locked);
    for (GameObject* g : lock->children()) g->SetActive(locked);
  }
}

VT_REGISTER_COMPONENT(ButtonItemBuy)

}  // namespace vt
