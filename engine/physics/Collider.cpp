/*
 * Joins the PhysicsWorld when enabled and leaves it when disabled, destroyed or deleted; physics_
 * tells whether there is one to leave. The geometry is computed from the current transform on each
 * call.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/scene/GameObject.h"

namespace vt {

VT_REGISTER_COMPONENT(Collider)

Collider::~Collider() {
  Leave();
  DropParked();
}

void Collider::DropParked() {
  delete parked_;
  parked_ = nullptr;
}

void Collider::Leave() {
  if (physics_) physics_->impl_->RemoveCollider(*this);
}

void Collider::OnEnable() {
  if (PhysicsWorld* p = world().Find<PhysicsWorld>()) p->impl_->AddCollider(*this);
}

void Collider::OnDisable() { Leave(); }

void Collider::OnDestroy() { Leave(); }

Rigidbody* Collider::attachedRigidbody() const {
  // While in physics the recorded body answers; otherwise the nearest active and enabled Rigidbody
  // is searched for, starting at this object.
  if (physics_) return attached_;
  for (const GameObject* g = &gameObject(); g; g = g->parent())
    if (Rigidbody* rb = g->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

ColliderGeometry Collider::geometry() const {
  const Transform& t = transform();
  ColliderGeometry g;
  g.shape = Describe(t.lossyScale());
  g.position = t.TransformPoint(localCenter());
  g.rotation = t.rotation().Normalized();
  return g;
}

}  // namespace vt
