/*
 * Collects a segment's display and stand-by objects with their starting local positions, and puts
 * them back before another pass. GetStart fills the index-matched lists that ResetInstead and
 * ResetDisplay read, so it must run first; Restart calls it if it has not. Restart either resets
 * everything within the call or only arms startReset, and Update then works through the stand-bys
 * and after them the displays, keeping its place in typeReset and runReset.
 */
#include "game/track/TerrainInformation.h"

#include <cstdio>
#include <cstdlib>

#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "game/core/Modules.h"

namespace vt {

TerrainInformation::Starter TerrainInformation::FindStarter(const GameObject& obj) const {
  // Obstacles first: an obstacle that also carries a pickup description is started as an obstacle.
  // A kind not registered yet is simply not there; one that is must be startable.
  for (std::string_view name : starterTypes) {
    const TypeInfo* type = Registry::Get().Find(name);
    if (!type) continue;
    Component* c = obj.GetComponent(*type);
    if (!c) continue;
    const MethodInfo* callStart = type->FindMethod("CallStart");
    if (!callStart) {
      std::fprintf(stderr, "voltrush: %.*s has no CallStart method\n", int(name.size()), name.data());
      std::abort();
    }
    return {c, callStart};
  }
  return {};
}

void TerrainInformation::GetStart() {
  listDisplays.clear();
  listInsteads.clear();
  // A copy of a template arrives with the template's lists; everything below is rebuilt from this tree.
  auto children = [](GameObject* parent, std::vector<GameObject*>& out) {
    if (!parent) return;
    for (GameObject* c : parent->children()) out.push_back(c);
  };
  // Coins sit one level deeper, so the groups are skipped and only their children are listed.
  auto grandchildren = [&](GameObject* parent, std::vector<GameObject*>& out) {
    if (!parent) return;
    for (GameObject* group : parent->children()) children(group, out);
  };
  children(containDisplays, listDisplays);
  grandchildren(coinDisplays, listDisplays);
  for (GameObject* entry : listObjectChilds) {
    if (!entry) continue;
    // An entry with its own starter is one display; any other counts as a container for its direct
    // children.
    if (CarriesStarter(*entry)) {
      listDisplays.push_back(entry);
    } else {
      children(entry, listDisplays);
    }
  }
  children(containInsteads, listInsteads);
  grandchildren(coinInsteads, listInsteads);

  listOriginPointDisplays.clear();
  listOriginPointInsteads.clear();
  startersDisplays_.clear();
  listOriginPointDisplays.reserve(listDisplays.size());
  startersDisplays_.reserve(listDisplays.size());
  for (GameObject* d : listDisplays) {
    listOriginPointDisplays.push_back(d->transform().localPosition());
    startersDisplays_.push_back(FindStarter(*d));
  }
  listOriginPointInsteads.reserve(listInsteads.size());
  for (GameObject* s : listInsteads) listOriginPointInsteads.push_back(s->transform().localPosition());
  runReset = 0;
  typeReset = 0;
  startReset = false;
  started_ = true;
}

void TerrainInformation::ApplyEffectLevel() {
  if (objectRotate) objectRotate->transform().setLocalRotation(Quat::Identity());
  // Level 0 shows both objects, 1 hides only the water, 2 hides both.
  if (objectTwoSide) objectTwoSide->SetActive(modules().reducedEffect != 2);
  if (objectWater) objectWater->SetActive(modules().reducedEffect == 0);
}

void TerrainInformation::ResetInstead(size_t i) {
  GameObject* s = listInsteads[i];
  s->transform().setLocalPosition(listOriginPointInsteads[i]);
  s->SetActive(false);
}

void TerrainInformation::ResetDisplay(size_t i) {
  GameObject* d = listDisplays[i];
  d->SetActive(true);
  d->transform().setLocalPosition(listOriginPointDisplays[i]);
  const Starter& s = startersDisplays_[i];
  // Runs last, so CallStart finds the object active and back at its origin. The component pointer
  // was cached in GetStart, hence the destroyed check.
  if (s.component && s.callStart && !s.component->destroyed()) s.callStart->call(*s.component);
}

void TerrainInformation::Restart(bool handleSafe) {
  if (!started_) GetStart();
  ApplyEffectLevel();
  if (!handleSafe) {
    for (size_t i = 0; i < listInsteads.size(); ++i) ResetInstead(i);
    for (size_t i = 0; i < listDisplays.size(); ++i) ResetDisplay(i);
    runReset = 0;
    typeReset = 0;
    // Also ends a staged reset that was still under way.
    startReset = false;
    return;
  }
  runReset = 0;
  typeReset = 0;
  startReset = true;
}

void TerrainInformation::Update() {
  // A count below one would never finish the reset.
  int budget = handelPerTime > 0 ? handelPerTime : 1;
  // With a budget of 2, three stand-bys and four displays take four frames: two stand-bys, then
  // one of each, then two displays, then the last display.
  while (startReset && budget > 0) {
    if (typeReset == 0) {
      if (size_t(runReset) < listInsteads.size()) {
        ResetInstead(size_t(runReset++));
        --budget;
      }
      // Tested apart from the reset above, so an empty list moves on to the displays without using
      // up budget.
      if (size_t(runReset) >= listInsteads.size()) {
        typeReset = 1;
        runReset = 0;
      }
      continue;
    }
    if (size_t(runReset) < listDisplays.size()) {
      ResetDisplay(size_t(runReset++));
      --budget;
    }
    if (size_t(runReset) >= listDisplays.size()) {
      startReset = false;
      typeReset = 0;
      runReset = 0;
    }
  }
}

VT_REGISTER_COMPONENT(TerrainInformation)

}  // namespace vt
