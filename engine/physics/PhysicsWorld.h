// The physics of one World on Bullet: the fixed step, contacts, triggers, layers, ray casts, overlaps.
// Owned by whoever made the World (create it after, destroy it before); it plugs in as a WorldSystem.
//
// Static colliders (no Rigidbody above them) may be moved by their transforms every frame: each step
// sweeps them from their last pose to the new one, cut into substeps short enough that nothing thin
// is skipped, so a fast obstacle meets a body instead of passing through it.
#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "engine/scene/World.h"

namespace vt {

class Collider;
class Rigidbody;
struct PhysicsWorldImpl;

struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  Rigidbody* rigidbody = nullptr;
};

enum class QueryTriggers { Ignore, Collide };

class PhysicsWorld : public WorldSystem {
 public:
  static constexpr unsigned kAllLayers = ~0u;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  World& world() const;

  Vec3 gravity() const;
  void setGravity(Vec3 g);

  // The 32 x 32 matrix of layers that collide; every pair collides at first. Contacts and triggers
  // follow it; queries use their own layer masks.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;

  // Queries see every transform as it is now. A direction need not be unit length; a zero or
  // non-finite one, or a maxDistance below zero, finds nothing.
  bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
               unsigned layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity, unsigned layerMask = kAllLayers,
               QueryTriggers triggers = QueryTriggers::Collide);
  // Every collider along the ray, nearest first; writes into `out` (cleared) and returns the count.
  int RaycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& out, float maxDistance = kInfinity,
                 unsigned layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
  std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                     unsigned layerMask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::Collide);
  // Colliders touching or inside the sphere, in a stable order; writes into `out` (cleared).
  int OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, unsigned layerMask = kAllLayers,
                    QueryTriggers triggers = QueryTriggers::Collide);
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, unsigned layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide);

  // Brings Bullet up to date with the transforms; queries and steps do it themselves.
  void SyncTransforms();
  // The colliders and bodies in this tree jump to their transforms on the next step instead of sweeping
  // there, e.g. a track piece moved from behind the runner to far ahead of it.
  void MarkTeleported(GameObject& root);
  // Makes the Bullet bodies of the colliders in this tree now, switched off or not, so that switching
  // them on later (a pooled track piece's first pass) takes nothing from the heap.
  void Prepare(GameObject& root);
  // Moves longer than this in one step are jumps, not sweeps.
  float maxSweepDistance = 25;
  // Upper bound on the substeps of one fixed step.
  int maxSubsteps = 16;

  // For tests and benchmarks: substeps of the last fixed step, Bullet objects in the world.
  int lastSubstepCount() const;
  int bodyCount() const;

  void FixedStep(World& world, float dt) override;
  void ComponentDestroyed(Component& c) override;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend struct PhysicsWorldImpl;
  std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace vt
