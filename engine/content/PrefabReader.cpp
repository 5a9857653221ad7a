/*
 * Turns parsed JSON descriptions into template objects in the World, and collects every problem as
 * a ContentError instead of stopping at the first. Build walks the tree depth first: BuildObject
 * creates an object, applies its header, adds its components, then goes on to its children. Plain
 * field values are written as they are read, but references between objects wait in pending_ until
 * the whole tree stands, so a path may name an object that comes later in the file. Prefab asset
 * references are gathered in prefabRefs_ with the address of their slot, to be filled in later. A
 * bad value is reported and leaves the default in place.
 */
#include "engine/content/PrefabReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/content/ContentReader.h"
#include "engine/scene/Curve.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace vt {

using nlohmann::json;

namespace {

std::string Describe(const json& v) { return ContentReader::Describe(v); }

// Completes the phrase "expected ..., got ..." in Mismatch and in the list error of ReadField.
// Kinds without a special notation in the file fall through to their plain kind name.
std::string Expected(FieldKind k) {
  switch (k) {
    case FieldKind::Vec2:
      return "a 2-vector [x, y]";
    case FieldKind::Vec3:
      return "a 3-vector [x, y, z]";
    case FieldKind::Color:
      return "a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)] from 0 to 1";
    case FieldKind::Quat:
      return "a rotation [x, y, z] in degrees or {\"quat\": [x, y, z, w]}";
    case FieldKind::Curve:
      return "a curve {\"keys\": [[time, value, inTangent, outTangent], ...]}";
    case FieldKind::Object:
      return "an object reference {\"ref\": \"Child/Path\"} or a path";
    case FieldKind::Component:
      return "a component reference {\"ref\": \"Child/Path\"} or a path";
    case FieldKind::Asset:
      return "an asset reference {\"prefab\": name}, {\"asset\": name} or a name";
    default:
      return FieldKindName(k);
  }
}

std::string Mismatch(FieldKind k, const json& v) {
  return "expected " + Expected(k) + ", got " + Describe(v);
}

// "0..32" for a field's range, whole numbers for whole-number fields.
std::string RangeText(const FieldInfo& f, FieldKind kind) {
  // Limits are stored as doubles. Whole-number fields print them through int64_t, so 32.0 becomes
  // "32"; the others go through the JSON writer, which gives "0.5" where std::to_string would give
  // "0.500000".
  auto num = [&](double d) {
    if (kind == FieldKind::Int) return std::to_string(int64_t(d));
    json j = d;
    return j.dump();
  };
  return num(f.min) + ".." + num(f.max);
}

// {"prefab": name}, {"asset": name}, a bare name, or null for none.
std::string ReadAsset(const json& v, AssetRef* out, bool& isPrefab) {
  // Cleared on entry because callers reuse one flag for a whole list. A null value falls through
  // with an empty name and so writes an empty AssetRef.
  isPrefab = false;
  std::string name;
  if (v.is_null()) {
  } else if (v.is_string()) {
    name = v.get<std::string>();
  } else if (v.is_object() && v.size() == 1 && (v.contains("prefab") || v.contains("asset"))) {
    isPrefab = v.contains("prefab");
    const json& n = isPrefab ? v["prefab"] : v["asset"];
    // The object forms need a non-empty name, while a bare empty string is accepted above and
    // reads the same as null.
    if (!n.is_string() || n.get_ref<const std::string&>().empty())
      return std::string("expected the ") + (isPrefab ? "prefab" : "asset") + " name as a text, got " +
             Describe(n);
    name = n.get<std::string>();
  } else {
    return Mismatch(FieldKind::Asset, v);
  }
  // The template pointer starts as nullptr; for the prefab form ReadField records the slot so that
  // it can be pointed at its template later.
  if (out) *out = AssetRef{std::move(name), nullptr};
  return {};
}

// Reads a value that needs nothing outside itself into slot; with a null slot only checks it.
// Returns what is wrong, or nothing.
std::string ReadPlain(const FieldInfo& f, FieldKind kind, const json& v, void* slot, bool& isPrefab) {
  isPrefab = false;
  switch (kind) {
    case FieldKind::Bool:
      if (!v.is_boolean()) return Mismatch(kind, v);
      if (slot) *static_cast<bool*>(slot) = v.get<bool>();
      return {};
    case FieldKind::Int: {
      int i = 0;
      // Tells a wrong kind from a wrong size: 2.5 is reported as not being an integer, while 2.0
      // has a whole value and goes on to the range check.
      if (!v.is_number() || (v.is_number_float() && std::floor(v.get<double>()) != v.get<double>()))
        return Mismatch(kind, v);
      // The limits are narrowed to what an int can hold before the cast, since converting a double
      // that does not fit int64_t is undefined. A field limited to 0..32 and given 40 reports "the
      // integer 40 is outside 0..32".
      if (!ContentReader::Int(v, i, int64_t(std::max(f.min, -2147483648.0)),
                              int64_t(std::min(f.max, 2147483647.0))))
        return "the integer " + v.dump() +
               (f.ranged() ? " is outside " + RangeText(f, kind) : " is out of range");
      if (slot) *static_cast<int*>(slot) = i;
      return {};
    }
    case FieldKind::Float: {
      float x;
      // Read first without limits, so that a value of the wrong kind gets the mismatch message and
      // a number outside the limits gets the range message below.
      if (!ContentReader::Float(v, x)) return Mismatch(kind, v);
      if (!ContentReader::Float(v, x, f.min, f.max)) return v.dump() + " is outside " + RangeText(f, kind);
      if (slot) *static_cast<float*>(slot) = x;
      return {};
    }
    case FieldKind::String:
      if (!v.is_string()) return Mismatch(kind, v);
      if (slot) *static_cast<std::string*>(slot) = v.get_ref<const std::string&>();
      return {};
    case FieldKind::Vec2: {
      Vec2 x;
      if (!ContentReader::ReadVec2(v, x)) return Mismatch(kind, v);
      if (slot) *static_cast<Vec2*>(slot) = x;
      return {};
    }
    case FieldKind::Vec3: {
      Vec3 x;
      if (!ContentReader::ReadVec3(v, x)) return Mismatch(kind, v);
      if (slot) *static_cast<Vec3*>(slot) = x;
      return {};
    }
    case FieldKind::Color: {
      Color c;
      if (!ContentReader::ReadColor(v, c)) return Mismatch(kind, v);
      if (slot) *static_cast<Color*>(slot) = c;
      return {};
    }
    case FieldKind::Quat: {
      Quat q;
      if (!ContentReader::Rotation(v, q)) return Mismatch(kind, v);
      if (slot) *static_cast<Quat*>(slot) = q;
      return {};
    }
    case FieldKind::Curve:
      // The slot is handed on even when null, which is how a list of curves is checked before it
      // is written.
      return ContentReader::ReadCurve(v, static_cast<Curve*>(slot));
    case FieldKind::Asset:
      return ReadAsset(v, static_cast<AssetRef*>(slot), isPrefab);
    // ReadField queues object and component references itself, single or in lists, so what reaches
    // the message below is a list whose elements are lists.
    case FieldKind::Object:
    case FieldKind::Component:
    case FieldKind::List:
      break;
  }
  return "lists of lists cannot be read from content";
}

// A reference inside the prefab: {"ref": "A/B"}, a bare path, or null.
bool ReadRefPath(const json& v, std::optional<std::string>& out) {
  // Null means "no object" and succeeds with no path. That differs from an empty string, which is
  // a path and names the root.
  if (v.is_null()) {
    out.reset();
    return true;
  }
  const json* p = &v;
  if (v.is_object()) {
    if (v.size() != 1 || !v.contains("ref")) return false;
    p = &v["ref"];
  }
  // Also refuses {"ref": null}: none is written as a bare null.
  if (!p->is_string()) return false;
  out = p->get<std::string>();
  return true;
}

// "" and "." name the root; otherwise each part names a direct child.
GameObject* ResolvePath(GameObject& root, std::string_view path) {
  // Stays true while each part is empty or ".", so "", "." and "./." all give the root. Any other
  // path goes whole to FindByPath.
  bool self = true;
  size_t start = 0;
  while (start <= path.size()) {
    // Without a further slash, find returns npos, which min turns into the end of the path. For
    // "A/B" the parts are [0,1) and [2,3); start then becomes 4, past the size of 3, and the loop
    // ends. An empty path still makes one pass.
    size_t end = std::min(path.find('/', start), path.size());
    std::string_view part = path.substr(start, end - start);
    if (!part.empty() && part != ".") self = false;
    start = end + 1;
  }
  return self ? &root : root.FindByPath(path);
}

// Deeper trees are a mistake in the file, and would only exhaust the stack.
constexpr int kMaxDepth = 64;
// Eight times the largest shipped segment: more is a mistake that every copy would multiply.
constexpr int kMaxObjects = 4096;

// The members an object description may have, found in one pass over its keys rather than a look-up
// each: a track segment holds thousands of descriptions.
enum Member {
  kName,
  kTag,
  kLayer,
  kActive,
  kPosition,
  kRotation,
  kScale,
  kMesh,
  kCollider,
  kColliders,
  kRigidbody,
  kComponents,
  kChildren,
  kPrefab,
  kMemberCount,
  kUnknown = kMemberCount
};
// Must stay in the order of Member, because MemberOf turns an index in this table straight into
// the enum value. kInstanceMember below is indexed in the same way.
constexpr std::string_view kMemberNames[kMemberCount] = {
    "name", "tag",      "layer",     "active",    "position",   "rotation", "scale",
    "mesh", "collider", "colliders", "rigidbody", "components", "children", "prefab"};
// A copy of another prefab may set its name and header, nothing else.
constexpr bool kInstanceMember[kMemberCount] = {true,  true,  true,  true,  true,  true,  true,
                                                false, false, false, false, false, false, true};

// Gives kUnknown for a key that is not in the table. That value equals kMemberCount, one past the
// end of the arrays, so callers must test for it before using the result as an index.
Member MemberOf(std::string_view key) {
  for (int m = 0; m < kMemberCount; ++m)
    if (kMemberNames[m] == key) return Member(m);
  return kUnknown;
}

}  // namespace

// Index of one object description by Member. The pointers lead into the JSON document, which must
// outlive this and stay unchanged. A null pointer means the key is absent; a key written with a
// JSON null is present, so "mesh": null is reported as a wrong value rather than ignored.
struct PrefabReader::Members {
  const json* at[kMemberCount] = {};
  bool unknown = false;  // some key is none of them

  explicit Members(const json& desc) {
    for (auto it = desc.begin(); it != desc.end(); ++it) {
      Member m = MemberOf(it.key());
      if (m == kUnknown) {
        unknown = true;
      } else {
        at[m] = &*it;
      }
    }
  }
  const json* operator[](Member m) const { return at[m]; }
};

PrefabReader::PrefabReader(World& world, std::string file) : world_(world), file_(std::move(file)) {}

// With no object to name, as for a root that was never created, the path in the error is left
// empty.
void PrefabReader::Error(const GameObject* obj, std::string field, std::string what) {
  errors_.push_back({file_, obj ? obj->Path() : std::string(), std::move(field), std::move(what), 0});
}

// The error is filled with the file name up front, and is kept only when parsing fails.
bool PrefabReader::Parse(std::string_view text, json& out) {
  ContentError err{file_, "", "", "", 0};
  if (ContentReader::Parse(text, out, err)) return true;
  errors_.push_back(std::move(err));
  return false;
}

// Clears the per-tree state, builds, then resolves the references inside the tree, which needs all
// its objects to exist. errors_ and prefabRefs_ are not cleared here, so they add up over several
// calls on one reader. Returns nullptr when the root itself could not be made.
GameObject* PrefabReader::Build(const json& desc, GameObject* parent) {
  pending_.clear();
  built_ = 0;
  GameObject* root = BuildObject(desc, parent, 0);
  if (root) ResolveRefs(*root);
  pending_.clear();
  return root;
}

// Returns nullptr when nothing was created: the description is not an object, the root has no
// usable name, or a prefab copy failed. Problems inside an object are reported and the object is
// kept.
GameObject* PrefabReader::BuildObject(const json& desc, GameObject* parent, int depth) {
  if (!desc.is_object()) {
    Error(parent, parent ? "children" : "", "expected an object description, got " + Describe(desc));
    return nullptr;
  }
  const Members members(desc);
  // Decided by the presence of the key before anything is created, so a description with "prefab"
  // never becomes a plain object, even when the value is bad.
  if (members[kPrefab]) return BuildInstance(desc, members, parent);

  const json* nameValue = members[kName];
  // A missing, empty or non-text name stops a root, but a child is still created under the name
  // "GameObject" and the problem is reported against it.
  bool named = nameValue && nameValue->is_string() && !nameValue->get_ref<const std::string&>().empty();
  if (!named && !parent) {
    // The root's name is how the prefab is known; without one there is nothing to load.
    Error(nullptr, "name", !nameValue ? "missing" : "expected a name, got " + Describe(*nameValue));
    return nullptr;
  }
  GameObject* obj = world_.CreateTemplate(
      named ? nameValue->get_ref<const std::string&>() : std::string("GameObject"), parent);
  ++built_;
  if (!named) Error(obj, "name", !nameValue ? "missing" : "expected a name, got " + Describe(*nameValue));

  // A second pass over the keys, made just when the first one met a key it did not know, so that
  // each such key is named in an error.
  if (members.unknown)
    for (auto& [key, value] : desc.items())
      if (MemberOf(key) == kUnknown) Error(obj, key, "unknown member");
  ReadHeader(members, *obj);
  ReadComponents(members, *obj);

  if (const json* ch = members[kChildren]) {
    if (!ch->is_array()) {
      // The root has depth 0, so objects exist at depths 0 to 63, which makes 64 levels. An object
      // at depth 63 that has a children list, even an empty one, is reported and the list is not
      // read.
      Error(obj, "children", "expected a list of objects, got " + Describe(*ch));
    } else if (depth + 1 >= kMaxDepth) {
      Error(obj, "children", "objects are nested deeper than " + std::to_string(kMaxDepth) + " levels");
    } else {
      for (const json& c : *ch) {
        // Tested before each child, so exactly 4096 objects pass without an error if no child is
        // left over. The break ends this list alone; an ancestor with children still to come meets
        // the same test and reports it too.
        if (built_ >= kMaxObjects) {
          Error(
              obj, "children",
              "the tree holds more than " + std::to_string(kMaxObjects) + " objects; the rest are left out");
          break;
        }
        // The result is not needed: a child that could not be made has already been reported, and
        // its siblings are still built.
        BuildObject(c, obj, depth + 1);
      }
    }
  }
  return obj;
}

// Places a copy of a loaded template and lays the name and header of the description over it. No
// components or children are read here; those come from the source.
GameObject* PrefabReader::BuildInstance(const json& desc, const Members& members, GameObject* parent) {
  const json& p = *members[kPrefab];
  if (!p.is_string()) {
    Error(parent, "prefab", "expected a prefab name, got " + Describe(p));
    return nullptr;
  }
  const std::string& name = p.get_ref<const std::string&>();
  // Without a look-up function the reader cannot find other prefabs, so the copy is refused with a
  // message of its own, apart from that for a name that is not loaded.
  if (!lookup_) {
    Error(parent, "prefab", "copies of other prefabs (\"" + name + "\") can only be placed in scenes");
    return nullptr;
  }
  const GameObject* source = lookup_(name);
  if (!source) {
    Error(parent, "prefab", "no prefab named \"" + name + "\" is loaded");
    return nullptr;
  }
  // Copied first, so that the members given below override the copied values and those left out
  // keep the values of the source.
  GameObject* obj = world_.CopyTemplate(*source, parent);
  if (const json* n = members[kName]) {
    if (n->is_string() && !n->get_ref<const std::string&>().empty()) {
      obj->setName(n->get<std::string>());
    } else {
      Error(obj, "name", "expected a name, got " + Describe(*n));
    }
  }
  for (auto& [key, value] : desc.items()) {
    // The order of this test matters: kUnknown is no valid index into kInstanceMember. A key such
    // as "mesh" is known but marked false there, so it is reported as well.
    Member m = MemberOf(key);
    if (m == kUnknown || !kInstanceMember[m]) Error(obj, key, "unknown member of a prefab copy");
  }
  ReadHeader(members, *obj);
  return obj;
}

// Serves new objects and prefab copies alike. Each member is handled by itself: a missing or bad
// one leaves what the object already has, which is the default for a new object and the source's
// value for a copy.
void PrefabReader::ReadHeader(const Members& members, GameObject& obj) {
  if (const json* it = members[kTag]) {
    if (it->is_string()) {
      obj.setTag(it->get<std::string>());
    } else {
      Error(&obj, "tag", "expected a text, got " + Describe(*it));
    }
  }
  if (const json* it = members[kLayer]) {
    if (it->is_string()) {
      // A negative result stands for a name that is not a layer.
      int l = Layers::FromName(it->get_ref<const std::string&>());
      if (l >= 0) {
        obj.setLayer(l);
      } else {
        Error(&obj, "layer", "unknown layer \"" + it->get<std::string>() + "\"");
      }
    } else if (it->is_number_integer() || it->is_number_unsigned()) {
      // An unsigned value may be too large for int64_t, so it is capped at 2^30 before the
      // conversion. 18446744073709551615 thus becomes 1073741824 for the range test, not -1, while
      // the message still prints the number as written.
      int64_t l = it->is_number_unsigned() ? int64_t(std::min<uint64_t>(it->get<uint64_t>(), 1u << 30))
                                           : it->get<int64_t>();
      if (l >= 0 && l < Layers::kCount) {
        obj.setLayer(int(l));
      } else {
        Error(&obj, "layer", "layer " + it->dump() + " is outside 0.." + std::to_string(Layers::kCount - 1));
      }
    } else {
      Error(&obj, "layer", "expected a layer name or number, got " + Describe(*it));
    }
  }
  if (const json* it = members[kActive]) {
    if (it->is_boolean()) {
      obj.SetActive(it->get<bool>());
    } else {
      Error(&obj, "active", "expected a switch, got " + Describe(*it));
    }
  }
  Vec3 v;
  if (const json* it = members[kPosition]) {
    if (ContentReader::ReadVec3(*it, v)) {
      obj.transform().setLocalPosition(v);
    } else {
      Error(&obj, "position", Mismatch(FieldKind::Vec3, *it));
    }
  }
  if (const json* it = members[kRotation]) {
    Quat q;
    if (ContentReader::Rotation(*it, q)) {
      obj.transform().setLocalRotation(q);
    } else {
      Error(&obj, "rotation", Mismatch(FieldKind::Quat, *it));
    }
  }
  if (const json* it = members[kScale]) {
    if (ContentReader::ReadVec3(*it, v)) {
      obj.transform().setLocalScale(v);
    } else {
      Error(&obj, "scale", Mismatch(FieldKind::Vec3, *it));
    }
  }
}

// Gathers the shorthand members and the general list into calls of AddComponent. Components are
// added in the order mesh, collider, colliders, rigidbody, components, whatever the order of the
// keys in the file.
void PrefabReader::ReadComponents(const Members& members, GameObject& obj) {
  // Shorthands first, in a fixed order, then the general list.
  if (const json* it = members[kMesh]) {
    if (it->is_object()) {
      // The member's value serves as the field object itself, so an "enabled" flag is found among
      // the fields and the separate argument stays null.
      AddComponent(obj, "MeshRenderer", it, nullptr, "mesh", Shorthand::fields);
    } else {
      Error(&obj, "mesh", "expected an object of MeshRenderer fields, got " + Describe(*it));
    }
  }
  // Shared by the single and the list form; origin is the place shown in errors, such as
  // "collider" or "colliders[2]".
  auto collider = [&](const json& c, const std::string& origin) {
    if (!c.is_object()) {
      Error(&obj, origin, "expected a collider object, got " + Describe(c));
      return;
    }
    auto t = c.find("type");
    // Stays null for a missing type, one that is not a text, and an unrecognised text. The message
    // below tells these three apart, and no component is added.
    const char* type = nullptr;
    if (t != c.end() && t->is_string()) {
      const std::string& s = t->get_ref<const std::string&>();
      if (s == "box") type = "BoxCollider";
      if (s == "sphere") type = "SphereCollider";
      if (s == "capsule") type = "CapsuleCollider";
    }
    if (!type) {
      Error(&obj, origin + ".type",
            "expected \"box\", \"sphere\" or \"capsule\", got " + (t == c.end() ? std::string("nothing")
                                                                   : t->is_string()
                                                                       ? "\"" + t->get<std::string>() + "\""
                                                                       : Describe(*t)));
      return;
    }
    // The whole object is passed on, "type" included; Shorthand::collider makes AddComponent skip
    // that key instead of reporting an unknown field.
    AddComponent(obj, type, &c, nullptr, origin, Shorthand::collider);
  };
  if (const json* it = members[kCollider]) collider(*it, "collider");
  if (const json* it = members[kColliders]) {
    if (it->is_array()) {
      for (size_t i = 0; i < it->size(); ++i) collider((*it)[i], "colliders[" + std::to_string(i) + "]");
    } else {
      Error(&obj, "colliders", "expected a list of colliders, got " + Describe(*it));
    }
  }
  if (const json* it = members[kRigidbody]) {
    if (it->is_object()) {
      AddComponent(obj, "Rigidbody", it, nullptr, "rigidbody", Shorthand::fields);
    } else {
      Error(&obj, "rigidbody", "expected an object of Rigidbody fields, got " + Describe(*it));
    }
  }

  const json* list = members[kComponents];
  if (!list) return;
  if (!list->is_array()) {
    Error(&obj, "components", "expected a list of components, got " + Describe(*list));
    return;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const json& c = (*list)[i];
    auto at = [i] { return "components[" + std::to_string(i) + "]"; };
    if (!c.is_object()) {
      Error(&obj, at(), "expected a component object, got " + Describe(c));
      continue;
    }
    const json *type = nullptr, *fields = nullptr, *enabled = nullptr;
    bool unknown = false;
    for (auto it = c.begin(); it != c.end(); ++it) {
      const std::string& key = it.key();
      if (key == "type") {
        type = &*it;
      } else if (key == "fields") {
        fields = &*it;
      } else if (key == "enabled") {
        enabled = &*it;
      } else {
        unknown = true;
      }
    }
    // Checked before the unknown members, so an entry without a usable type gives one error and is
    // passed over.
    if (!type || !type->is_string()) {
      Error(&obj, at(),
            !type ? "missing the component type" : "expected a type name, got " + Describe(*type));
      continue;
    }
    if (unknown)
      for (auto& [key, value] : c.items())
        if (key != "type" && key != "enabled" && key != "fields")
          Error(&obj, at() + "." + key, "unknown member");
    // fields and enabled may both be null here; the component is then added with its defaults.
    AddComponent(obj, type->get_ref<const std::string&>(), fields, enabled, at(), Shorthand::none);
  }
}

// A short list of the types already met is searched before the registry. A name that is not found
// is not remembered, so it goes to the registry again the next time.
const TypeInfo* PrefabReader::FindType(std::string_view name) {
  // A file uses a handful of types thousands of times: the registry is asked once for each.
  for (const TypeInfo* t : types_)
    if (t->name == name) return t;
  const TypeInfo* t = Registry::Get().Find(name);
  if (t) types_.push_back(t);
  return t;
}

// Adds one component and fills it from its field object. An unknown type, or one that content
// cannot make, adds nothing; after that point errors cost single values and the component stays.
// Most errors are labelled with the type name, and origin serves for a bad "fields" value.
void PrefabReader::AddComponent(GameObject& obj, std::string_view typeName, const json* fields,
                                const json* enabled, const std::string& origin, Shorthand shorthand) {
  const TypeInfo* type = FindType(typeName);
  if (!type) {
    Error(&obj, std::string(typeName), "unknown component type");
    return;
  }
  if (!type->create) {
    Error(&obj, std::string(typeName), "this component type cannot be made from content");
    return;
  }
  if (fields && !fields->is_object()) {
    Error(&obj, origin + ".fields", "expected an object of field values, got " + Describe(*fields));
    // Dropping the bad value still lets the component be added with its defaults and its enabled
    // flag applied.
    fields = nullptr;
  }
  Component* c = obj.AddComponent(*type);
  if (enabled) {
    if (enabled->is_boolean()) {
      c->setEnabled(enabled->get<bool>());
    } else {
      Error(&obj, std::string(typeName) + ".enabled", "expected a switch, got " + Describe(*enabled));
    }
  }
  if (!fields) return;
  for (auto it = fields->begin(); it != fields->end(); ++it) {
    const std::string& key = it.key();
    const json& value = *it;
    // A collider's kind sits among its fields, and is read already.
    if (shorthand == Shorthand::collider && key == "type") continue;
    // In the shorthands the enabled flag sits among the fields.
    if (shorthand != Shorthand::none && key == "enabled" && !type->FindField(key)) {
      // A type that declares a field of its own called "enabled" does not come here: the key is
      // then read as that field below.
      if (value.is_boolean()) {
        c->setEnabled(value.get<bool>());
      } else {
        Error(&obj, std::string(typeName) + ".enabled", "expected a switch, got " + Describe(value));
      }
      continue;
    }
    const FieldInfo* f = type->FindField(key);
    if (!f) {
      Error(&obj, std::string(typeName) + "." + key, "unknown field");
      continue;
    }
    ReadField(obj, *c, *f, value, typeName, key);
  }
}

// Handles a field in one of three ways: object and component references are queued for
// ResolveRefs, single plain values are written at once, and plain lists are read twice, first to
// check and then to write.
void PrefabReader::ReadField(GameObject& obj, Component& c, const FieldInfo& f, const json& v,
                             std::string_view typeName, std::string_view key) {
  // Made only when something is reported or kept: most fields read cleanly.
  auto label = [&] { return std::string(typeName) + "." + std::string(key); };
  bool isPrefab = false;
  if (f.kind == FieldKind::Object || f.kind == FieldKind::Component) {
    std::optional<std::string> path;
    if (!ReadRefPath(v, path)) {
      Error(&obj, label(), Mismatch(f.kind, v));
      return;
    }
    // A null reference is queued too, with no path, so that for an object field ResolveRefs writes
    // nullptr over whatever default the component has.
    pending_.push_back({&c, &f, false, {std::move(path)}, label()});
    return;
  }
  if (f.kind != FieldKind::List) {
    void* slot = f.address(c);
    std::string why = ReadPlain(f, f.kind, v, slot, isPrefab);
    // The error must be looked at before isPrefab, because ReadAsset sets the flag before it has
    // checked the name.
    if (!why.empty()) {
      Error(&obj, label(), why);
    } else if (isPrefab) {
      // Keeps the address of the slot inside the component, so the component must still exist, at
      // the same place, when the prefab references are resolved.
      prefabRefs_.push_back({static_cast<AssetRef*>(slot), {file_, obj.Path(), label(), "", 0}});
    }
    return;
  }

  if (!v.is_array()) {
    Error(&obj, label(), "expected a list of " + Expected(f.elemKind) + ", got " + Describe(v));
    return;
  }
  // Every element is checked before anything is written, so a bad list keeps its default whole.
  bool ok = true;
  if (f.elemKind == FieldKind::Object || f.elemKind == FieldKind::Component) {
    // One entry stands for the whole list, with a path per element and no path for a null. An
    // empty list is queued as well and sets the field to length 0.
    PendingRef ref{&c, &f, true, {}, label()};
    ref.paths.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      if (!ReadRefPath(v[i], ref.paths[i])) {
        Error(&obj, label() + "[" + std::to_string(i) + "]", Mismatch(f.elemKind, v[i]));
        ok = false;
      }
    }
    if (ok) pending_.push_back(std::move(ref));
    return;
  }
  for (size_t i = 0; i < v.size(); ++i) {
    // The null slot makes this a check alone, and the loop runs on after a failure so that all bad
    // elements are reported at once.
    std::string why = ReadPlain(f, f.elemKind, v[i], nullptr, isPrefab);
    if (!why.empty()) {
      Error(&obj, label() + "[" + std::to_string(i) + "]", why);
      ok = false;
    }
  }
  if (!ok) return;
  void* list = f.address(c);
  // The list gets its final length before any element address is taken, because prefabRefs_ keeps
  // such addresses and a later resize could move the elements.
  f.listResize(list, v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    void* slot = f.listElement(list, i);
    // Cannot fail for a reason not already caught by the first pass, so the text is dropped. The
    // call sets isPrefab afresh: for [{"prefab": "a"}, "b"] just element 0 is recorded.
    ReadPlain(f, f.elemKind, v[i], slot, isPrefab);
    if (isPrefab)
      prefabRefs_.push_back({static_cast<AssetRef*>(slot),
                             {file_, obj.Path(), label() + "[" + std::to_string(i) + "]", "", 0}});
  }
}

// Runs once the tree is complete. For each queued field it first finds every target, and writes
// the field only if all were found, so a list is never left half filled by a bad path.
void PrefabReader::ResolveRefs(GameObject& root) {
  std::vector<GameObject*> objects;
  std::vector<Component*> components;
  for (PendingRef& r : pending_) {
    GameObject& owner = r.component->gameObject();
    FieldKind kind = r.list ? r.field->elemKind : r.field->kind;
    // Stays null when the field names no component type; each path given is then reported as
    // having no such component.
    const TypeInfo* want = kind == FieldKind::Component ? r.field->componentType() : nullptr;
    objects.assign(r.paths.size(), nullptr);
    components.assign(r.paths.size(), nullptr);
    bool ok = true;
    for (size_t i = 0; i < r.paths.size(); ++i) {
      // A null reference counts as found, and its entries in both vectors stay nullptr.
      if (!r.paths[i]) continue;
      std::string label = r.list ? r.label + "[" + std::to_string(i) + "]" : r.label;
      const std::string& path = *r.paths[i];
      // Paths start at the root of the tree just built, not at the object that holds the
      // reference: a component on "A/B" reaches its sibling C with "A/C".
      objects[i] = ResolvePath(root, path);
      if (!objects[i]) {
        Error(&owner, label, "no object at \"" + path + "\" in the prefab");
        ok = false;
      } else if (kind == FieldKind::Component) {
        // The object alone is not enough for a component field: it must also carry a component of
        // the wanted type, otherwise the whole field is given up.
        components[i] = want ? objects[i]->GetComponent(*want) : nullptr;
        if (!components[i]) {
          Error(
              &owner, label,
              "the object at \"" + path + "\" has no " + (want ? want->name : std::string("such component")));
          ok = false;
        }
      }
    }
    if (!ok) continue;  // the field keeps its default
    void* slot = r.field->address(*r.component);
    // Sized before the element addresses are taken in the loop below; a single field uses the slot
    // itself as its one element.
    if (r.list) r.field->listResize(slot, r.paths.size());
    for (size_t i = 0; i < r.paths.size(); ++i) {
      void* s = r.list ? r.field->listElement(slot, i) : slot;
      if (kind == FieldKind::Object) {
        *static_cast<GameObject**>(s) = objects[i];
      } else if (!r.field->setComponent(s, components[i])) {
        Error(&owner, r.label, "the component found does not fit the field");
      }
    }
  }
}

}  // namespace vt
