// A scene file brought into the World: its root objects, its name and its "extra" data for
// whoever needs more than objects. Owned by the code that loaded it; the objects belong to the World.
//
// {"name": "Main", "objects": [ object trees as in prefabs, or {"prefab": "Seg_A00", "position": ...} ],
//  "extra": { anything }}
// Each tree is built as a template and then copied into the scene, so components wake with their
// field values set and references ({"ref": "A/B"}, relative to each tree's root) pointing into the scene.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentError.h"

namespace vt {

class GameObject;
class PrefabLibrary;
class World;

class Scene {
 public:
  // Bad values are reported and left out as in prefabs; a file that is not JSON creates nothing.
  // prefabs resolves {"prefab": ...} values and copies; without it they are reported.
  static Scene Load(World& world, const std::filesystem::path& path, const PrefabLibrary* prefabs);
  static Scene LoadText(World& world, std::string file, std::string_view text, const PrefabLibrary* prefabs);

  const std::string& name() const { return name_; }
  const std::vector<GameObject*>& roots() const { return roots_; }
  // The "extra" member as written, null when absent.
  const nlohmann::json& extra() const { return extra_; }
  const std::vector<ContentError>& errors() const { return errors_; }

 private:
  std::string name_;
  std::vector<GameObject*> roots_;
  nlohmann::json extra_;
  std::vector<ContentError> errors_;
};

}  // namespace vt
