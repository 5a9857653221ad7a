/*
 * Copies segment templates into a pool, one per physics step, keeping each scene's instances in
 * the order of its codes. CallStart sets up the cursor, with indexI as the scene and indexJ as the
 * code within it, and BuildNext moves it on. CloseFinishedScenes runs after each move, so the
 * cursor rests on a valid code or past the last scene.
 */
#include "game/track/CreatePoolTerrains.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderGroup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/track/TerrainInformation.h"

namespace vt {

void CreatePoolTerrains::StartLoading() {
  if (useLocalAsset) CallStart();
}

void CreatePoolTerrains::CallStart() {
  if (indexLoad != 0) return;
  indexLoad = 1;
  if (!useLocalAsset) {
    listTypeTerrain.clear();
    // Unknown names keep an empty entry, which the template search skips.
    for (const std::string& name : listNameTerrain)
      listTypeTerrain.push_back(bundleLookup ? bundleLookup(name) : nullptr);
  }
  indexI = indexJ = 0;
  runTime = 0;
  totalObject = 0;
  for (const ListCodeTerrain& s : listSceneTerrain) totalObject += int(s.listTerrain.size());
  listUseTerrain.clear();
  listUseTerrain.reserve(listSceneTerrain.size());
  listTerrainNow.clear();
  mesStart = true;
  // Scenes without codes at the front must be closed before BuildNext reads a code at the cursor.
  CloseFinishedScenes();
}

float CreatePoolTerrains::GetPercent() const {
  if (indexLoad == 0) return processLoad;
  // With nothing to build the answer is 1, which also avoids dividing by zero; otherwise 3 of 12
  // built gives 0.25.
  if (totalObject <= 0) return 1.0f;
  return float(runTime) / float(totalObject);
}

bool CreatePoolTerrains::IsBuilt() const {
  return indexLoad != 0 && runTime >= totalObject && listUseTerrain.size() == listSceneTerrain.size();
}

void CreatePoolTerrains::FixedUpdate() { BuildNext(); }

// Scenes whose codes are all built (or that have none) get their instance list.
void CreatePoolTerrains::CloseFinishedScenes() {
  // A loop, not a single test, because several empty scenes may follow each other; each still gets
  // an empty list, so scene indexes stay aligned.
  while (size_t(indexI) < listSceneTerrain.size() &&
         size_t(indexJ) >= listSceneTerrain[size_t(indexI)].listTerrain.size()) {
    listUseTerrain.push_back(ListUseTerrain{std::move(listTerrainNow)});
    listTerrainNow = {};
    ++indexI;
    indexJ = 0;
  }
}

bool CreatePoolTerrains::BuildNext() {
  if (!mesStart || runTime >= totalObject || size_t(indexI) >= listSceneTerrain.size()) return false;
  const std::string& code = listSceneTerrain[size_t(indexI)].listTerrain[size_t(indexJ)];
  const GameObject* source = nullptr;
  // The first template with the code wins.
  for (const GameObject* t : listTypeTerrain) {
    if (!t) continue;
    const TerrainInformation* info = t->GetComponent<TerrainInformation>();
    if (info && info->codeTerrain == code) {
      source = t;
      break;
    }
  }
  TerrainInformation* instance = nullptr;
  if (source) {
    GameObject* copy = world().Instantiate(*source, &gameObject());
    instance = copy->GetComponent<TerrainInformation>();
    instance->GetStart();
    copy->SetActive(false);
    // Drawn as a whole: a piece out of view is passed over without looking at its renderers.
    copy->AddComponent<RenderGroup>()->Prepare();
    // Its colliders' bodies are made now, while loading, not on the piece's first pass.
    if (PhysicsWorld* physics = world().Find<PhysicsWorld>()) physics->Prepare(*copy);
    ++builtCount_;
  }
  // A code without a template adds a null here and still counts as a step, so positions match the
  // codes and progress can reach the end. Users of a scene's list must expect nulls.
  listTerrainNow.push_back(instance);
  ++runTime;
  ++indexJ;
  CloseFinishedScenes();
  return true;
}

const std::vector<TerrainInformation*>* CreatePoolTerrains::Scene(int index) const {
  if (index < 0 || size_t(index) >= listUseTerrain.size()) return nullptr;
  return &listUseTerrain[size_t(index)].listTerrain;
}

VT_REGISTER_COMPONENT(CreatePoolTerrains)

}  // namespace vt
