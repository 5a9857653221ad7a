// A body the physics moves: dynamic (gravity, forces, velocity, sleep) or kinematic (follows its
// transform). Owns the colliders of its object and of children without their own. Owned by its GameObject.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace vt {

class PhysicsWorld;
struct PhysicsBody;
struct PhysicsWorldImpl;

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

class Rigidbody : public Behaviour<Rigidbody> {
  VT_COMPONENT(Rigidbody)
 public:
  // Bits of `constraints`, in world axes.
  static constexpr int FreezePositionX = 2, FreezePositionY = 4, FreezePositionZ = 8;
  static constexpr int FreezeRotationX = 16, FreezeRotationY = 32, FreezeRotationZ = 64;
  static constexpr int FreezePosition = 14, FreezeRotation = 112, FreezeAll = 126;

  float mass = 1;
  bool useGravity = true;
  bool isKinematic = false;
  float drag = 0;  // velocity falls by e^-drag each second
  float angularDrag = 0.05f;
  int constraints = 0;

  Rigidbody() = default;
  Rigidbody(const Rigidbody& o);
  ~Rigidbody() override;

  static void Reflect(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("constraints", &Rigidbody::constraints)
        .method("Sleep", &Rigidbody::Sleep)
        .method("WakeUp", &Rigidbody::WakeUp);
  }

  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // radians per second, world axes
  void setAngularVelocity(Vec3 w);
  // Pose of the body as of the last step (or the transform when not simulated).
  Vec3 position() const;
  Quat rotation() const;

  // Force and Acceleration act over the next fixed step; Impulse and VelocityChange at once.
  void AddForce(Vec3 f, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 t, ForceMode mode = ForceMode::Force);
  // Kinematic: travels there during the next step, pushing what is in the way. Dynamic: moved there.
  void MovePosition(Vec3 p);
  void MoveRotation(Quat q);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  // Field setters that take effect at once; changing the fields directly works from the next step.
  void setIsKinematic(bool k);
  void setUseGravity(bool g);
  void setConstraints(int c);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorldImpl;
  void Leave();
  void Apply();

  // Bookkeeping of the PhysicsWorld; never copied.
  PhysicsWorld* physics_ = nullptr;
  PhysicsBody* body_ = nullptr;
  uint64_t syncedStamp_ = 0;
  Vec3 velocity_;  // kept while not simulated
  Vec3 angularVelocity_;
  Vec3 force_;  // to apply during the next step
  Vec3 torque_;
  bool hasMove_ = false, hasMoveRotation_ = false;
  Vec3 movePosition_;
  Quat moveRotation_;
  // The field values the body was last set up with.
  float appliedMass_ = -1;
  bool appliedGravity_ = true;
  bool appliedKinematic_ = false;
  float appliedDrag_ = -1, appliedAngularDrag_ = -1;
  int appliedConstraints_ = -1;
};

}  // namespace vt
