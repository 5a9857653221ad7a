/*
 * Finds token models by index or name and shows the chosen one under a holder, reusing copies
 * already there.
 */
#include "game/track/DailyTokenModels.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/core/Modules.h"

namespace vt {

void DailyTokenModels::Assign(const GameObject& models, Modules& m) {
  // Clearing first keeps a repeated Assign from doubling the lists. They hold pointers into the
  // template, not copies, so it must outlive them.
  auto entries = [&models](std::string_view name, std::vector<GameObject*>& out) {
    out.clear();
    for (GameObject* c : models.children())
      if (c->name() == name)
        for (GameObject* e : c->children()) out.push_back(e);
  };
  entries("Missions", m.listMissions);
  entries("Letters", m.listChallenge);
}

const GameObject* DailyTokenModels::Mission(const Modules& m, int token) {
  // The token is the index itself: 2 gives the third entry, and a negative or too large one gives
  // null.
  return token >= 0 && size_t(token) < m.listMissions.size() ? m.listMissions[size_t(token)] : nullptr;
}

const GameObject* DailyTokenModels::Letter(const Modules& m, std::string_view letter) {
  for (const GameObject* e : m.listChallenge)
    if (e && e->name() == letter) return e;
  return nullptr;
}

GameObject* DailyTokenModels::Show(World& world, GameObject& holder, const GameObject& entry) {
  GameObject* shown = nullptr;
  for (GameObject* c : holder.children()) {
    // Only the first child with the name is shown; later ones of the same name are hidden with the
    // rest.
    const bool match = !shown && c->name() == entry.name();
    c->SetActive(match);
    if (match) shown = c;
  }
  if (!shown) {
    shown = world.Instantiate(entry, &holder);
    shown->transform().setLocalPosition({0, 0, 0});
    shown->transform().setLocalRotation(Quat::Identity());
    shown->SetActive(true);
  }
  return shown;
}

}  // namespace vt
