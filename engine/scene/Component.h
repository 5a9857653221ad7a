// Base of every behaviour: lifecycle calls from the World, contact and trigger callbacks,
// delayed calls by name and routines. Owned by its GameObject.
#pragma once

#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/scene/Registry.h"
#include "engine/time/Routine.h"

namespace vt {

class GameObject;
class Transform;
class World;
class Collider;

struct ContactPoint {
  Vec3 point;
  Vec3 normal;  // points from the other collider towards this one
  float separation = 0;
};

// What a component learns about a contact; `points` lives only during the callback.
struct Collision {
  GameObject* gameObject = nullptr;  // the other object
  Collider* collider = nullptr;      // the other collider
  Collider* thisCollider = nullptr;
  Vec3 relativeVelocity;
  const ContactPoint* points = nullptr;
  int pointCount = 0;
  Vec3 normal() const { return pointCount > 0 ? points[0].normal : Vec3{}; }
};

class Component {
 public:
  Component() = default;
  // Copies carry field values only; the copy is attached and started like a new component.
  Component(const Component& o) : enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  static constexpr std::string_view kTypeName = "Component";
  using BaseType = void;

  virtual const TypeInfo* type() const;
  virtual std::unique_ptr<Component> Clone() const = 0;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;
  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyPending_; }

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

  // Lifecycle, in the World's frame order.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Which of FixedUpdate, Update and LateUpdate this class overrides (kPhase bits): the World calls
  // each only on the components that have it. All three unless the class says otherwise.
  static constexpr unsigned kPhaseFixed = 1, kPhaseUpdate = 2, kPhaseLate = 4;
  virtual unsigned framePhases() const { return kPhaseFixed | kPhaseUpdate | kPhaseLate; }

  // Physics callbacks; the Collision is valid during the call only.
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

  // Named delayed calls, on game time. A name must be a registered method of this class.
  bool Invoke(std::string_view method, float delaySeconds);
  bool InvokeRepeating(std::string_view method, float delaySeconds, float rateSeconds);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;
  // Calls a registered method by name at once; false when there is none.
  bool CallMethod(std::string_view method);

  // Routines run on the main thread once per frame after Update; stopped when the
  // object is deactivated or destroyed.
  RoutineId StartRoutine(Routine r);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable was called and OnDisable not yet
  bool destroyPending_ = false;
  bool inWorldList_ = false;
  int activeSlot_ = -1;         // index in the World's list of enabled components, -1 when not in it
  bool activePending_ = false;  // waiting to join that list at the next frame's start
  int pendingSlot_ = -1;        // its index in the World's list of those waiting, while it waits
};

template <class T>
const TypeInfo* TypeOf();

template <>
const TypeInfo* TypeOf<Component>();

// CRTP helper: every concrete component derives from Behaviour<Self, Base>.
// Put VT_COMPONENT(Self) in the class body and, if it has fields or by-name methods,
//   static void Reflect(TypeBuilder<Self>& t) { t.field("speed", &Self::speed).method("Stop", &Self::Stop); }
template <class Derived, class Base = Component>
class Behaviour : public Base {
 public:
  using BaseType = Base;
  const TypeInfo* type() const override { return TypeOf<Derived>(); }
  // A step named on Derived's side resolves to a member of Derived or of a base between it and
  // Component; one that is only Component's own does nothing.
  unsigned framePhases() const override {
    using Step = void (Component::*)();
    unsigned p = 0;
    if (!std::is_same_v<decltype(&Derived::FixedUpdate), Step>) p |= Component::kPhaseFixed;
    if (!std::is_same_v<decltype(&Derived::Update), Step>) p |= Component::kPhaseUpdate;
    if (!std::is_same_v<decltype(&Derived::LateUpdate), Step>) p |= Component::kPhaseLate;
    return p;
  }
  std::unique_ptr<Component> Clone() const override {
    if constexpr (std::is_copy_constructible_v<Derived>) {
      return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    } else {
      static_assert(std::is_copy_constructible_v<Derived>, "components must be copyable for templates");
      return nullptr;
    }
  }
};

#define VT_COMPONENT(T) \
 public:                \
  static constexpr std::string_view kTypeName = #T;

template <class T>
const TypeInfo* TypeOf() {
  static const TypeInfo* info = [] {
    auto* t = new TypeInfo;
    t->name = std::string(T::kTypeName);
    using B = typename T::BaseType;
    if constexpr (std::is_same_v<B, Component>) {
      t->base = TypeOf<Component>();
    } else if constexpr (!std::is_void_v<B>) {
      t->base = TypeOf<B>();
    }
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      t->create = [] { return std::unique_ptr<Component>(new T()); };
    }
    if constexpr (requires(TypeBuilder<T> & b) { T::Reflect(b); }) {
      TypeBuilder<T> b(*t);
      T::Reflect(b);
    }
    return t;
  }();
  return info;
}

namespace detail {
template <class P>
const TypeInfo* ComponentTypeOf() {
  return TypeOf<P>();
}
}  // namespace detail

}  // namespace vt
