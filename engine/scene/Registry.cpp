/*
 * Looks up component types by name, and their fields and methods by walking from a type up its
 * chain of base pointers. The registry stores plain pointers, so each added TypeInfo must outlive
 * it. It is built on first use, which lets static initialisers in other source files add types in
 * whatever order they run.
 */
#include "engine/scene/Registry.h"

#include <cstdio>

#include "engine/scene/Component.h"

namespace vt {

const char* FieldKindName(FieldKind k) {
  switch (k) {
    case FieldKind::Bool: return "a switch";
    case FieldKind::Int: return "an integer";
    case FieldKind::Float: return "a number";
    case FieldKind::String: return "a text";
    case FieldKind::Vec2: return "a 2-vector";
    case FieldKind::Vec3: return "a 3-vector";
    case FieldKind::Color: return "a colour";
    case FieldKind::Quat: return "a rotation";
    case FieldKind::Curve: return "a curve";
    case FieldKind::Object: return "an object reference";
    case FieldKind::Component: return "a component reference";
    case FieldKind::Asset: return "an asset reference";
    case FieldKind::List: return "a list";
  }
  return "?";
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  // The walk starts at the most derived type, so a field there hides a base field of the same
  // name.
  for (const TypeInfo* t = this; t; t = t->base)
    for (const FieldInfo& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const MethodInfo& m : t->methods)
      if (m.name == n) return &m;
  return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
  // Recursing before the loop puts the root type's fields first.
  if (base) base->ForEachField(fn);
  for (const FieldInfo& f : fields) fn(f);
}

Registry& Registry::Get() {
  static Registry r;
  return r;
}

void Registry::Add(const TypeInfo* t) {
  // emplace keeps the first entry. Adding the same pointer again is silent; a different type under
  // that name is reported and not stored.
  auto [it, inserted] = byName_.emplace(t->name, t);
  if (!inserted && it->second != t)
    std::fprintf(stderr, "registry: two component types are named %s\n", t->name.c_str());
}

const TypeInfo* Registry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::All() const {
  // The map is ordered, so the result is sorted by name.
  std::vector<const TypeInfo*> v;
  for (auto& [n, t] : byName_) v.push_back(t);
  return v;
}

}  // namespace vt
