/*
 * Puts motion controls in front of Bullet's rigid bodies. While a PhysicsBody is attached,
 * velocity and pose come from its btRigidBody; without one they come from fields kept here or from
 * the transform. Impulses change velocity at once, while forces, most torques and moves are stored
 * for PhysicsWorldImpl to take up in the next step. Vectors and quaternions that are not finite
 * are ignored.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/physics/PhysicsWorldImpl.h"

namespace vt {

VT_REGISTER_COMPONENT(Rigidbody)

namespace {
btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

// Copies the settings only. The world and body pointers, velocities and pending forces keep their
// defaults, so a copy does not share the original's Bullet body.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Behaviour<Rigidbody>(o),
      mass(o.mass),
      useGravity(o.useGravity),
      isKinematic(o.isKinematic),
      drag(o.drag),
      angularDrag(o.angularDrag),
      constraints(o.constraints) {}

Rigidbody::~Rigidbody() { Leave(); }

void Rigidbody::Leave() {
  // Reached from disable, destroy and the destructor, so it must do nothing when no world holds
  // this component.
  if (physics_) physics_->impl_->RemoveRigidbody(*this);
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* p = world().Find<PhysicsWorld>()) p->impl_->AddRigidbody(*this);
}

void Rigidbody::OnDisable() { Leave(); }

void Rigidbody::OnDestroy() { Leave(); }

void Rigidbody::Apply() {
  if (physics_) physics_->impl_->ApplyRigidbody(*this, false);
}

Vec3 Rigidbody::velocity() const { return body_ ? FromBt(body_->bt->getLinearVelocity()) : velocity_; }

void Rigidbody::setVelocity(Vec3 v) {
  if (!Finite(v)) return;
  if (!body_) {
    velocity_ = v;
  } else if (body_->dynamic) {
    // The linear factor is 0 on a frozen axis, so a velocity set by hand cannot break the
    // constraints. A kinematic body ignores the call.
    body_->bt->setLinearVelocity(ToBt(v) * body_->bt->getLinearFactor());
    body_->bt->activate(true);
  }
}

Vec3 Rigidbody::angularVelocity() const {
  return body_ ? FromBt(body_->bt->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
  if (!Finite(w)) return;
  if (!body_) {
    angularVelocity_ = w;
  } else if (body_->dynamic) {
    body_->bt->setAngularVelocity(ToBt(w) * body_->bt->getAngularFactor());
    body_->bt->activate(true);
  }
}

Vec3 Rigidbody::position() const {
  return body_ ? FromBt(body_->bt->getWorldTransform().getOrigin()) : transform().position();
}

Quat Rigidbody::rotation() const {
  if (!body_) return transform().rotation();
  btQuaternion q = body_->bt->getWorldTransform().getRotation();
  return {float(q.x()), float(q.y()), float(q.z()), float(q.w())};
}

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
  if (!Finite(f) || isKinematic) return;
  // The floor keeps the division below finite when mass is zero, negative or NaN. With mass 2, an
  // impulse of 4 adds 2 to the velocity, and an acceleration of 3 is stored as a force of 6.
  float m = std::isfinite(mass) && mass > 1e-7f ? mass : 1e-7f;
  switch (mode) {
    case ForceMode::Force:
      force_ += f;
      break;
    case ForceMode::Acceleration:
      force_ += f * m;
      break;
    case ForceMode::Impulse:
      setVelocity(velocity() + f / m);
      break;
    case ForceMode::VelocityChange:
      setVelocity(velocity() + f);
      break;
  }
  // Storing a force does not touch Bullet, so a sleeping body has to be woken here; the other two
  // modes wake it through setVelocity.
  if (body_ && (mode == ForceMode::Force || mode == ForceMode::Acceleration)) body_->bt->activate(true);
}

void Rigidbody::AddTorque(Vec3 t, ForceMode mode) {
  if (!Finite(t) || isKinematic) return;
  switch (mode) {
    case ForceMode::Force:
      torque_ += t;
      if (body_) body_->bt->activate(true);
      break;
    case ForceMode::Impulse:
      if (body_) {
        // Bullet divides by the body's inertia here. With no body there is no inertia to use, so
        // the impulse is added to the kept angular velocity as it is.
        body_->bt->applyTorqueImpulse(ToBt(t));
        body_->bt->activate(true);
      } else {
        angularVelocity_ += t;
      }
      break;
    // Acceleration is spread over one fixed step: 10 with a step of 0.02 s adds 0.2 radians per
    // second.
    case ForceMode::Acceleration:
    case ForceMode::VelocityChange:
      // Taken as a change of angular velocity, whatever the body's inertia.
      setAngularVelocity(angularVelocity() +
                         (mode == ForceMode::Acceleration ? t * world().clock().fixedDeltaTime : t));
      break;
  }
}

void Rigidbody::MovePosition(Vec3 p) {
  if (!Finite(p)) return;
  // Only the latest target before the step counts, as a second call overwrites the first.
  hasMove_ = true;
  movePosition_ = p;
}

void Rigidbody::MoveRotation(Quat q) {
  if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) return;
  hasMoveRotation_ = true;
  moveRotation_ = q.Normalized();
}

void Rigidbody::Sleep() {
  if (!body_ || !body_->dynamic) return;
  body_->bt->setLinearVelocity(btVector3(0, 0, 0));
  body_->bt->setAngularVelocity(btVector3(0, 0, 0));
  // Forced, because Bullet's plain setter refuses to change the state of a body whose deactivation
  // is disabled.
  body_->bt->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (body_ && body_->dynamic) body_->bt->activate(true);
}

bool Rigidbody::IsSleeping() const { return body_ && body_->bt->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::setIsKinematic(bool k) {
  isKinematic = k;
  Apply();
}

void Rigidbody::setUseGravity(bool g) {
  useGravity = g;
  Apply();
  // A body asleep in mid-air would otherwise hang there after gravity is turned on.
  if (body_ && g) body_->bt->activate(true);
}

void Rigidbody::setConstraints(int c) {
  constraints = c;
  Apply();
}

}  // namespace vt
