// Reads a field of a component that another subsystem declares, by the names the registry knows,
// so game code can use a neighbour's data before (or without) including its header. Stateless.
#pragma once

#include <string_view>

namespace vt {

class Component;
class GameObject;
struct FieldInfo;
struct TypeInfo;

class ReflectedField {
 public:
  // Resolves "Type.field" once; an unknown type or field leaves it unresolved.
  ReflectedField(std::string_view typeName, std::string_view fieldName);

  // The component of that type on obj, or null (also when the type is not registered).
  Component* Find(const GameObject* obj) const;
  bool ReadBool(const GameObject* obj, bool fallback) const;
  // An object field, or a component field given as its object.
  GameObject* ReadObject(const GameObject* obj) const;
  bool resolved() const;

 private:
  void Resolve() const;
  std::string_view typeName_, fieldName_;
  mutable const TypeInfo* type_ = nullptr;
  mutable const FieldInfo* field_ = nullptr;
};

}  // namespace vt
