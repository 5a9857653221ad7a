// Base of the box, sphere and capsule colliders: the trigger switch, the rigidbody it belongs to and its
// shape in world space. Owned by its GameObject; the object's PhysicsWorld mirrors it in Bullet.
#pragma once

#include <cstdint>

#include "engine/physics/ColliderGeometry.h"
#include "engine/scene/Component.h"

namespace vt {

class PhysicsWorld;
class Rigidbody;
struct PhysicsBody;
struct PhysicsWorldImpl;

class Collider : public Component {
  VT_COMPONENT(Collider)
 public:
  using BaseType = Component;

  bool isTrigger = false;

  Collider() = default;
  // Copies carry the fields only; the copy joins physics on its own when enabled.
  Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger) {}
  ~Collider() override;

  const TypeInfo* type() const override { return TypeOf<Collider>(); }
  static void Reflect(TypeBuilder<Collider>& t) { t.field("isTrigger", &Collider::isTrigger); }

  // The Rigidbody that moves this collider: on its object or the nearest ancestor; null for a static one.
  Rigidbody* attachedRigidbody() const;
  // The shape where the transform puts it now.
  ColliderGeometry geometry() const;
  Bounds bounds() const { return geometry().bounds(); }
  Vec3 ClosestPoint(Vec3 p) const { return geometry().ClosestPoint(p); }

  // The shape in the collider's own frame, scaled by the transform's lossy scale, and its centre in
  // the object's local space.
  virtual ShapeDesc Describe(Vec3 lossyScale) const = 0;
  virtual Vec3 localCenter() const = 0;
  // The bits of the fields Describe reads besides the scale, so that a sync tells cheaply that the
  // shape cannot have changed.
  static constexpr int kShapeFields = 4;
  virtual void ShapeFields(float (&out)[kShapeFields]) const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorldImpl;
  void Leave();

  // Bookkeeping of the PhysicsWorld; never copied.
  PhysicsWorld* physics_ = nullptr;
  PhysicsBody* body_ = nullptr;
  int child_ = -1;  // index in the rigidbody's compound
  uint32_t serial_ = 0;
  Rigidbody* attached_ = nullptr;
  bool placedTrigger_ = false;
  uint64_t syncedStamp_ = 0;
  uint64_t stampNow_ = 0;  // read once a sync, when it places the collider
  uint64_t chain_ = 0;     // digest of the ancestors, to notice a move to another parent
  Vec3 lossy_{1, 1, 1};
  ShapeDesc desc_;
  // What desc_ was last described from, when shapeInOk_.
  float shapeIn_[kShapeFields] = {};
  Vec3 shapeLossy_;
  bool shapeInOk_ = false;
  int layer_ = -1;
  Vec3 relPos_;  // pose in the rigidbody's frame
  Quat relRot_;
  // The world rotation the last pose was made from and its matrix: the track moves without turning,
  // so most poses reuse it.
  Quat poseRot_;
  float poseBasis_[9] = {};
  bool poseBasisOk_ = false;
  // Its lone Bullet body while it is out of physics, made ahead or kept from its last time in.
  // Owned here (freed with the collider); the PhysicsWorld takes it back when the collider rejoins.
  PhysicsBody* parked_ = nullptr;
  void DropParked();
};

}  // namespace vt
