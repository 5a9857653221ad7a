// The registry of component types: each class declares its fields and its by-name methods once,
// next to the class, in a static Reflect(TypeBuilder<T>&). Content loading, copies of templates,
// delayed calls and animation events all go through it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Curve.h"
#include "engine/scene/Math.h"

namespace vt {

class Component;
class GameObject;
struct TypeInfo;

// A reference to something outside the prefab: another prefab, a sound, a clip, a material.
// The content loader fills `name`; the service that owns that kind of asset resolves `ptr`.
struct AssetRef {
  std::string name;
  const void* ptr = nullptr;
  bool operator==(const AssetRef& o) const { return name == o.name; }
  bool empty() const { return name.empty(); }
};

enum class FieldKind {
  Bool, Int, Float, String, Vec2, Vec3, Color, Quat, Curve,
  Object,     // GameObject*
  Component,  // pointer to a component of compType (or a subclass)
  Asset,      // AssetRef
  List,       // std::vector of elemKind
};

const char* FieldKindName(FieldKind k);

struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Int;
  FieldKind elemKind = FieldKind::Int;  // for List
  // For Component (or List of Component): the referenced type. A function, because a class may
  // refer to its own type while that type is being registered.
  const TypeInfo* (*compTypeFn)() = nullptr;
  const TypeInfo* componentType() const { return compTypeFn ? compTypeFn() : nullptr; }
  // Address of the member inside a component: T* for values, std::vector<T>* for lists.
  std::function<void*(Component&)> address;
  // Component slots are typed pointers; these convert to and from the base class safely.
  std::function<Component*(const void* slot)> getComponent;
  std::function<bool(void* slot, Component* value)> setComponent;  // false when the type does not fit
  // Lists, type-erased.
  std::function<size_t(const void* list)> listSize;
  std::function<void(void* list, size_t n)> listResize;
  std::function<void*(void* list, size_t i)> listElement;
  // Int and Float fields (and their lists): the values content may set; others keep the default.
  double min = -1e30, max = 1e30;
  bool ranged() const { return min > -1e30 || max < 1e30; }
};

struct MethodInfo {
  std::string name;
  std::function<void(Component&)> call;
};

struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* FindField(std::string_view n) const;   // own fields, then the base's
  const MethodInfo* FindMethod(std::string_view n) const;  // own methods, then the base's
  bool IsA(const TypeInfo& other) const;
  // Calls fn for every field, the base's first.
  void ForEachField(const std::function<void(const FieldInfo&)>& fn) const;
};

namespace detail {
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Elem = T; };

template <class M> constexpr bool IsComponentPtr() {
  if constexpr (std::is_pointer_v<M>) {
    using P = std::remove_cv_t<std::remove_pointer_t<M>>;
    return std::is_base_of_v<Component, P>;
  } else {
    return false;
  }
}

template <class M> constexpr FieldKind KindOf() {
  static_assert(!std::is_enum_v<M> || sizeof(M) == sizeof(int),
                "enum fields are stored as int: give the enum an int-sized underlying type");
  if constexpr (std::is_same_v<M, bool>) return FieldKind::Bool;
  else if constexpr (std::is_enum_v<M> || std::is_same_v<M, int>) return FieldKind::Int;
  else if constexpr (std::is_same_v<M, float>) return FieldKind::Float;
  else if constexpr (std::is_same_v<M, std::string>) return FieldKind::String;
  else if constexpr (std::is_same_v<M, Vec2>) return FieldKind::Vec2;
  else if constexpr (std::is_same_v<M, Vec3>) return FieldKind::Vec3;
  else if constexpr (std::is_same_v<M, Color>) return FieldKind::Color;
  else if constexpr (std::is_same_v<M, Quat>) return FieldKind::Quat;
  else if constexpr (std::is_same_v<M, Curve>) return FieldKind::Curve;
  else if constexpr (std::is_same_v<M, GameObject*>) return FieldKind::Object;
  else if constexpr (std::is_same_v<M, AssetRef>) return FieldKind::Asset;
  else if constexpr (IsComponentPtr<M>()) return FieldKind::Component;
  else if constexpr (IsVector<M>::value) return FieldKind::List;
  else static_assert(sizeof(M) == 0, "field type not supported by the registry");
}

template <class P> const TypeInfo* ComponentTypeOf();  // defined in Component.h
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M>
  TypeBuilder& field(std::string name, M T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = detail::KindOf<M>();
    f.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
    if constexpr (detail::IsVector<M>::value) {
      using E = typename detail::IsVector<M>::Elem;
      static_assert(!std::is_same_v<E, bool>, "use std::vector<int> for lists of switches");
      f.elemKind = detail::KindOf<E>();
      f.listSize = [](const void* l) { return static_cast<const M*>(l)->size(); };
      f.listResize = [](void* l, size_t n) { static_cast<M*>(l)->resize(n); };
      f.listElement = [](void* l, size_t i) -> void* { return &(*static_cast<M*>(l))[i]; };
      if constexpr (detail::IsComponentPtr<E>()) SetComponentAccess<E>(f);
    } else if constexpr (detail::IsComponentPtr<M>()) {
      SetComponentAccess<M>(f);
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // Limits the field declared last: counts and sizes that content could otherwise set absurdly.
  TypeBuilder& range(double min, double max) {
    info_.fields.back().min = min;
    info_.fields.back().max = max;
    return *this;
  }

  TypeBuilder& method(std::string name, void (T::*fn)()) {
    info_.methods.push_back({std::move(name), [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }

 private:
  template <class P>
  static void SetComponentAccess(FieldInfo& f) {
    using C = std::remove_cv_t<std::remove_pointer_t<P>>;
    f.compTypeFn = &detail::ComponentTypeOf<C>;
    f.getComponent = [](const void* slot) -> Component* { return *static_cast<C* const*>(slot); };
    f.setComponent = [](void* slot, Component* v) {
      C* typed = v ? dynamic_cast<C*>(v) : nullptr;
      if (v && !typed) return false;
      *static_cast<C**>(slot) = typed;
      return true;
    };
  }
  TypeInfo& info_;
};

// Types by name, for content files.
class Registry {
 public:
  static Registry& Get();
  void Add(const TypeInfo* t);
  const TypeInfo* Find(std::string_view name) const;
  std::vector<const TypeInfo*> All() const;

 private:
  std::map<std::string, const TypeInfo*, std::less<>> byName_;
};

// Lets a content file name the class: put VT_REGISTER_COMPONENT(MyComponent) in its source file
// (and link the library whole, see cmake/Helpers.cmake).
#define VT_REGISTER_COMPONENT(T)                                                       \
  namespace {                                                                          \
  [[maybe_unused]] const bool vt_registered_##T = [] {                                 \
    ::vt::Registry::Get().Add(::vt::TypeOf<T>());                                      \
    return true;                                                                       \
  }();                                                                                 \
  }

}  // namespace vt
