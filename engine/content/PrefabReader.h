// Turns one JSON object description into a tree of template GameObjects with their components
// and field values. Used by PrefabLibrary and Scene for one file at a time; the World owns the objects.
//
// A bad value never stops the load: it is reported and the field keeps its default (also one
// outside the field's range), an unknown component is left out, a dangling reference stays null.
// Only a file that is not JSON (or nests past the content reader's limit), or a root that is not a
// named object, yields no tree.
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentError.h"

namespace vt {

class Component;
class GameObject;
class World;
struct AssetRef;
struct FieldInfo;
struct TypeInfo;

class PrefabReader {
 public:
  // An AssetRef written {"prefab": "Coin"}; the caller fills ptr once every prefab is loaded.
  struct PrefabRef {
    AssetRef* slot = nullptr;
    ContentError where;  // file, object and field, for the report when no such prefab exists
  };
  using PrefabLookup = std::function<const GameObject*(std::string_view name)>;

  PrefabReader(World& world, std::string file);

  // Parses text into out. On malformed JSON records one error with the line and returns false.
  bool Parse(std::string_view text, nlohmann::json& out);
  // Builds a template tree (under parent when given). References {"ref": "A/B"} are resolved
  // against the tree's root. nullptr when desc is not an object or the root has no name.
  GameObject* Build(const nlohmann::json& desc, GameObject* parent = nullptr);

  // Lets an object description be a copy of a loaded prefab: {"prefab": "Name", "position": ...}.
  // Without a lookup such entries are reported and left out.
  void setInstanceLookup(PrefabLookup lookup) { lookup_ = std::move(lookup); }

  const std::string& file() const { return file_; }
  const std::vector<ContentError>& errors() const { return errors_; }
  // Moves out the prefab references found so far.
  std::vector<PrefabRef> TakePrefabRefs() { return std::move(prefabRefs_); }

 private:
  // An object or component reference, resolved once the whole tree exists.
  struct PendingRef {
    Component* component = nullptr;
    const FieldInfo* field = nullptr;
    bool list = false;
    std::vector<std::optional<std::string>> paths;  // nullopt: an explicit null
    std::string label;
  };

  // The known members of one object description.
  struct Members;
  // How a component's fields are written: in its own "fields", or among the shorthand's members (where
  // "enabled" may sit too, and a collider's "type").
  enum class Shorthand { none, fields, collider };

  GameObject* BuildObject(const nlohmann::json& desc, GameObject* parent, int depth);
  GameObject* BuildInstance(const nlohmann::json& desc, const Members& members, GameObject* parent);
  void ReadHeader(const Members& members, GameObject& obj);
  void ReadComponents(const Members& members, GameObject& obj);
  const TypeInfo* FindType(std::string_view name);
  void AddComponent(GameObject& obj, std::string_view typeName, const nlohmann::json* fields,
                    const nlohmann::json* enabled, const std::string& origin, Shorthand shorthand);
  void ReadField(GameObject& obj, Component& c, const FieldInfo& f, const nlohmann::json& v,
                 std::string_view typeName, std::string_view key);
  void ResolveRefs(GameObject& root);
  void Error(const GameObject* obj, std::string field, std::string what);

  World& world_;
  std::string file_;
  PrefabLookup lookup_;
  std::vector<ContentError> errors_;
  std::vector<PrefabRef> prefabRefs_;
  std::vector<PendingRef> pending_;
  std::vector<const TypeInfo*> types_;  // found in the registry so far
  int built_ = 0;                       // objects of the tree being built
};

}  // namespace vt
