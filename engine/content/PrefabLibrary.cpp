#include "engine/content/PrefabLibrary.h"

#include <nlohmann/json.hpp>

#include "engine/content/ContentFile.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace vt {

int PrefabLibrary::LoadFolder(const std::filesystem::path& dir) {
  int loaded = 0;
  for (const std::filesystem::path& f : ContentFile::List(dir, ".json", true, errors_))
    if (AddFile(f, (dir / f.lexically_relative(dir)).generic_string())) ++loaded;
  ResolveReferences();
  return loaded;
}

bool PrefabLibrary::AddFile(const std::filesystem::path& path, std::string label) {
  if (label.empty()) label = path.generic_string();
  std::string text, why;
  if (!ContentFile::Read(path, text, &why)) {
    errors_.push_back({label, "", "", why, 0});
    return false;
  }
  return AddText(std::move(label), text);
}

bool PrefabLibrary::AddText(std::string file, std::string_view text) {
  PrefabReader reader(world_, file);
  nlohmann::json doc;
  GameObject* root = reader.Parse(text, doc) ? reader.Build(doc) : nullptr;
  errors_.insert(errors_.end(), reader.errors().begin(), reader.errors().end());
  if (!root) return false;

  auto it = prefabs_.find(root->name());
  if (it != prefabs_.end()) {
    errors_.push_back(
        {file, root->name(), "", "a prefab of this name is already loaded from " + it->second.file, 0});
    world_.Destroy(root);
    return false;
  }
  prefabs_.emplace(root->name(), Entry{root, std::move(file)});
  for (auto& r : reader.TakePrefabRefs()) unresolved_.push_back(std::move(r));
  return true;
}

void PrefabLibrary::ResolveReferences() {
  for (PrefabReader::PrefabRef& r : unresolved_) {
    GameObject* target = Get(r.slot->name);
    r.slot->ptr = target;
    if (!target) {
      r.where.what = "no prefab named \"" + r.slot->name + "\" is loaded";
      errors_.push_back(std::move(r.where));
    }
  }
  unresolved_.clear();
}

GameObject* PrefabLibrary::Get(std::string_view name) const {
  auto it = prefabs_.find(name);
  return it == prefabs_.end() ? nullptr : it->second.root;
}

GameObject* PrefabLibrary::Instantiate(std::string_view name, GameObject* parent) {
  GameObject* t = Get(name);
  return t ? world_.Instantiate(*t, parent) : nullptr;
}

std::string_view PrefabLibrary::FileOf(std::string_view name) const {
  auto it = prefabs_.find(name);
  return it == prefabs_.end() ? std::string_view{} : std::string_view(it->second.file);
}

std::vector<std::string> PrefabLibrary::Names() const {
  std::vector<std::string> names;
  names.reserve(prefabs_.size());
  for (auto& [n, e] : prefabs_) names.push_back(n);
  return names;
}

}  // namespace vt
