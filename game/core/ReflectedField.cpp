/*
 * Finds a component on an object by its registered type name and reads one named field straight
 * from the component's memory. The lookups go through Resolve, which keeps the type and field
 * pointers in mutable members, so even the const readers may write to them.
 */
#include "game/core/ReflectedField.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"

namespace vt {

ReflectedField::ReflectedField(std::string_view typeName, std::string_view fieldName)
    : typeName_(typeName), fieldName_(fieldName) {}

void ReflectedField::Resolve() const {
  // Types register at start-up, but a library linked later may add one: look again until found.
  if (type_) return;
  type_ = Registry::Get().Find(typeName_);
  // The field is sought only in the call that finds the type. If the type lacks it, field_ stays
  // null from then on and the readers give their fallback or null.
  if (type_) field_ = type_->FindField(fieldName_);
}

bool ReflectedField::resolved() const {
  Resolve();
  return field_ != nullptr;
}

Component* ReflectedField::Find(const GameObject* obj) const {
  Resolve();
  if (!obj || !type_) return nullptr;
  // The first match in component order wins, and IsA lets a derived type match too.
  for (auto& c : obj->components())
    if (c->type() && c->type()->IsA(*type_)) return c.get();
  return nullptr;
}

bool ReflectedField::ReadBool(const GameObject* obj, bool fallback) const {
  Component* c = Find(obj);
  // The address is untyped, so the kind must be Bool before the cast.
  if (!c || !field_ || field_->kind != FieldKind::Bool) return fallback;
  return *static_cast<const bool*>(field_->address(*c));
}

GameObject* ReflectedField::ReadObject(const GameObject* obj) const {
  Component* c = Find(obj);
  if (!c || !field_) return nullptr;
  void* slot = field_->address(*c);
  if (field_->kind == FieldKind::Object) return *static_cast<GameObject**>(slot);
  if (field_->kind == FieldKind::Component && field_->getComponent) {
    Component* target = field_->getComponent(slot);
    return target ? &target->gameObject() : nullptr;
  }
  return nullptr;
}

}  // namespace vt
