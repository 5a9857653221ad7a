#include "engine/content/PrefabLibrary.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace vt {

int PrefabLibrary::LoadFolder(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    errors_.push_back({dir.generic_string(), "", "", "no such folder", 0});
    return 0;
  }
  std::vector<fs::path> files;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".json" && it->is_regular_file(ec)) files.push_back(it->path());
  }
  if (ec) errors_.push_back({dir.generic_string(), "", "", "cannot list the folder: " + ec.message(), 0});
  // Relative generic paths, so the order is the same on every machine.
  std::sort(files.begin(), files.end(), [&](const fs::path& a, const fs::path& b) {
    return a.lexically_relative(dir).generic_string() < b.lexically_relative(dir).generic_string();
  });
  int loaded = 0;
  for (const fs::path& f : files)
    if (AddFile(f, (dir / f.lexically_relative(dir)).generic_string())) ++loaded;
  ResolveReferences();
  return loaded;
}

bool PrefabLibrary::AddFile(const std::filesystem::path& path, std::string label) {
  if (label.empty()) label = path.generic_string();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors_.push_back({label, "", "", "cannot read the file", 0});
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return AddText(std::move(label), text.str());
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
