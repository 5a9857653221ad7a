/*
 * Reads a scene's JSON text and fills the World with its objects, giving back a Scene that lists
 * the roots and the errors. Load gets the text from disk and hands it to LoadText, which checks
 * the outer members itself and leaves the entries of "objects" to one shared PrefabReader. An
 * entry is built as a template, gets its prefab pointers, is instantiated and then destroyed, so
 * the copy is what roots_ holds. A bad entry is skipped and the later ones still load.
 */
#include "engine/content/Scene.h"

#include "engine/content/ContentFile.h"
#include "engine/content/ContentReader.h"
#include "engine/content/PrefabLibrary.h"
#include "engine/content/PrefabReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace vt {

Scene Scene::Load(World& world, const std::filesystem::path& path, const PrefabLibrary* prefabs) {
  std::string text, why;
  if (!ContentFile::Read(path, text, &why)) {
    Scene s;
    s.errors_.push_back({path.generic_string(), "", "", why, 0});
    return s;
  }
  return LoadText(world, path.generic_string(), text, prefabs);
}

Scene Scene::LoadText(World& world, std::string file, std::string_view text, const PrefabLibrary* prefabs) {
  Scene s;
  PrefabReader reader(world, file);
  if (prefabs)
    reader.setInstanceLookup([prefabs](std::string_view n) -> const GameObject* { return prefabs->Get(n); });
  nlohmann::json doc;
  if (!reader.Parse(text, doc)) {
    s.errors_ = reader.errors();
    return s;
  }
  auto error = [&](std::string field, std::string what) {
    s.errors_.push_back({file, "", std::move(field), std::move(what), 0});
  };
  if (!doc.is_object()) {
    error("", "expected a scene object {\"name\": ..., \"objects\": [...]}");
    return s;
  }
  for (auto& [key, value] : doc.items())
    if (key != "name" && key != "objects" && key != "extra") error(key, "unknown member");
  if (auto n = doc.find("name"); n != doc.end()) {
    if (n->is_string()) {
      s.name_ = n->get<std::string>();
    } else {
      error("name", "expected a text, got " + ContentReader::Describe(*n));
    }
  }
  if (auto e = doc.find("extra"); e != doc.end()) s.extra_ = *e;

  auto objects = doc.find("objects");
  // A scene without "objects" is valid: no roots and no error.
  if (objects == doc.end()) return s;
  if (!objects->is_array()) {
    error("objects", "expected a list of objects, got " + ContentReader::Describe(*objects));
    return s;
  }
  s.roots_.reserve(objects->size());
  std::vector<ContentError> refErrors;
  for (const nlohmann::json& desc : *objects) {
    GameObject* tpl = reader.Build(desc);
    // Build has returned nullptr for an entry that is no object or has no name; roots_ gets no
    // null for it.
    if (!tpl) continue;
    // Prefab references must point at their templates before the copy carries them away.
    for (PrefabReader::PrefabRef& r : reader.TakePrefabRefs()) {
      const GameObject* target = prefabs ? prefabs->Get(r.slot->name) : nullptr;
      // The slot lies in the template, so this must precede Instantiate; an unknown name leaves it
      // null.
      r.slot->ptr = target;
      if (!target) {
        r.where.what = "no prefab named \"" + r.slot->name + "\" is loaded";
        refErrors.push_back(std::move(r.where));
      }
    }
    s.roots_.push_back(world.Instantiate(*tpl));
    world.Destroy(tpl);
  }
  // Errors are grouped by source, not by place in the file: outer members, then the reader's, then
  // missing prefabs.
  s.errors_.insert(s.errors_.end(), reader.errors().begin(), reader.errors().end());
  s.errors_.insert(s.errors_.end(), refErrors.begin(), refErrors.end());
  return s;
}

}  // namespace vt
