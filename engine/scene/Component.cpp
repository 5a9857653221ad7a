/*
 * Connects a component to its owner's World: enabling is reported to the World, while named calls
 * and routines go to the World's scheduler with this component as their key. Names are resolved
 * through the component's TypeInfo, so only registered methods can be reached. Destroyed
 * components get no new calls or routines.
 */
#include "engine/scene/Component.h"

#include <cstdio>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace vt {

template <>
const TypeInfo* TypeOf<Component>() {
  // Built once on first use and never freed, so the pointer stays valid for the whole run.
  static const TypeInfo* info = [] {
    auto* t = new TypeInfo;
    t->name = "Component";
    return t;
  }();
  return info;
}

const TypeInfo* Component::type() const { return TypeOf<Component>(); }

Transform& Component::transform() const { return owner_->transform(); }

World& Component::world() const { return owner_->world(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && !owner_->isTemplate() && owner_->activeInHierarchy();
}

void Component::setEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  // The flag is already stored by now; the World is told only if the change takes effect, not
  // under an inactive object or in a template.
  if (!owner_ || owner_->isTemplate() || !owner_->activeInHierarchy() || destroyPending_) return;
  if (e) {
    owner_->world().ComponentActivated(*this);
  } else {
    owner_->world().ComponentDeactivated(*this);
  }
}

static const MethodInfo* FindOrWarn(const Component& c, std::string_view method) {
  const MethodInfo* m = c.type()->FindMethod(method);
  if (!m)
    std::fprintf(stderr, "%s has no method %.*s to call by name\n", c.type()->name.c_str(), int(method.size()),
                 method.data());
  return m;
}

bool Component::Invoke(std::string_view method, float delay) {
  const MethodInfo* m = FindOrWarn(*this, method);
  if (!m || destroyPending_) return false;
  // Passes -1 as the rate, while InvokeRepeating passes zero or more, which keeps a single call
  // distinct from a repeating one.
  world().scheduler().Invoke(this, m, delay, -1);
  return true;
}

bool Component::InvokeRepeating(std::string_view method, float delay, float rate) {
  const MethodInfo* m = FindOrWarn(*this, method);
  if (!m || destroyPending_) return false;
  world().scheduler().Invoke(this, m, delay, rate > 0 ? rate : 0.0f);
  return true;
}

void Component::CancelInvoke(std::string_view method) {
  // An empty name is ignored here because the overload without a name passes an empty one to the
  // same Cancel.
  if (!method.empty()) world().scheduler().Cancel(this, method);
}

void Component::CancelInvoke() { world().scheduler().Cancel(this, {}); }

bool Component::IsInvoking(std::string_view method) const {
  return owner_ && world().scheduler().IsPending(this, method);
}

bool Component::CallMethod(std::string_view method) {
  const MethodInfo* m = type()->FindMethod(method);
  if (!m) return false;
  m->call(*this);
  return true;
}

RoutineId Component::StartRoutine(Routine r) {
  // As with the usual engine rule, an inactive object cannot start routines.
  if (!owner_ || destroyPending_ || owner_->isTemplate() || !owner_->activeInHierarchy()) return 0;
  return world().scheduler().Start(this, std::move(r));
}

void Component::StopRoutine(RoutineId id) {
  if (owner_) world().scheduler().Stop(id);
}

void Component::StopAllRoutines() {
  if (owner_) world().scheduler().StopAll(this);
}

}  // namespace vt
