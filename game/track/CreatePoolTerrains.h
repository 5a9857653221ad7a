// Builds, once per process, every scene's segment instances from the templates: one instance per
// physics step so the loading screen keeps drawing. Owned by the pool object (Modules::poolTerrains).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "game/track/ListCodeTerrain.h"
#include "game/track/ListUseTerrain.h"

namespace vt {

class GameObject;
class TerrainInformation;

class CreatePoolTerrains : public Behaviour<CreatePoolTerrains> {
  VT_COMPONENT(CreatePoolTerrains)
 public:
  std::vector<std::string> listNameTerrain;
  std::vector<GameObject*> listTypeTerrain;
  std::vector<ListCodeTerrain> listSceneTerrain;
  std::vector<ListUseTerrain> listUseTerrain;
  bool useLocalAsset = true;
  int totalObject = 0;
  int runTime = 0;
  int indexI = 0;
  int indexJ = 0;
  std::vector<TerrainInformation*> listTerrainNow;
  bool mesStart = false;
  int indexLoad = 0;
  float processLoad = 0;
  // Where templates come from when they are not installed (the content bundle); a name it does not
  // know gives an empty entry.
  std::function<GameObject*(std::string_view name)> bundleLookup;

  static void Reflect(TypeBuilder<CreatePoolTerrains>& t) {
    t.field("listNameTerrain", &CreatePoolTerrains::listNameTerrain)
        .field("listTypeTerrain", &CreatePoolTerrains::listTypeTerrain)
        .field("useLocalAsset", &CreatePoolTerrains::useLocalAsset)
        .method("StartLoading", &CreatePoolTerrains::StartLoading)
        .method("CallStart", &CreatePoolTerrains::CallStart);
  }

  // Called by the loading page. Installed templates start building at once; otherwise the bundle
  // download reports into processLoad and the loading page calls CallStart when it is done.
  void StartLoading();
  // Starts building. A second call while building or after is ignored: the pool is built once.
  void CallStart();
  // 0 to 1: instances built (once building started), else the download progress.
  float GetPercent() const;
  int GetIndexLoad() const { return indexLoad; }
  bool IsBuilt() const;

  void FixedUpdate() override;

  // The instances of a scene, or null for an index that has none.
  const std::vector<TerrainInformation*>* Scene(int index) const;
  int SceneCount() const { return int(listUseTerrain.size()); }
  // Instances built so far, live in the World.
  int BuiltCount() const { return builtCount_; }

  // Builds one instance; false when there is nothing left to build.
  bool BuildNext();

 private:
  void CloseFinishedScenes();
  int builtCount_ = 0;
};

}  // namespace vt
