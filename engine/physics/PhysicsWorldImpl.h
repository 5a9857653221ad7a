// The Bullet side of a PhysicsWorld: its bodies, the swept fixed step and the contact pairs between steps.
// Owned by its PhysicsWorld; only engine/physics includes this header.
//
// One Bullet object per static collider, per trigger that rides on a rigidbody, and per rigidbody (a
// compound of its solid colliders).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace vt {

enum class BodyKind {
  Static,    // a collider with no Rigidbody above it, moved (swept) by its transform
  Trigger,   // a trigger collider of a rigidbody, carried along with that body
  Compound,  // a rigidbody with its solid colliders
};

struct PhysicsBody {
  BodyKind kind = BodyKind::Static;
  std::unique_ptr<btRigidBody> bt;
  std::unique_ptr<btCollisionShape> shape;  // the lone collider's shape or the compound
  std::vector<Collider*> children;          // Compound: its colliders, in child-shape order
  std::vector<std::unique_ptr<btCollisionShape>> childShapes;
  Collider* collider = nullptr;  // Static and Trigger
  Rigidbody* rb = nullptr;       // Compound and Trigger
  size_t index = 0;              // in PhysicsWorldImpl::bodies
  ShapeDesc desc;                // Static and Trigger: what the shape was made for

  // Static and kinematic bodies travel from stepPose to target during the next step.
  btTransform stepPose = btTransform::getIdentity();
  btTransform target = btTransform::getIdentity();
  bool inWorld = false;
  bool rebuild = false;    // Compound: children or their shapes changed
  bool readd = false;      // what it may collide with changed: leave the Bullet world and rejoin
  bool fresh = true;       // joined since the last step, so it is awake for one step
  bool teleport = false;   // jump to the target instead of sweeping
  bool poseDirty = false;  // the Bullet pose lags the target (queries bring it up to date)
  bool turned = false;     // during a step: stepPose and target differ in their bases
  bool moving = false;     // during a step
  bool near = false;       // during a step: may meet a rigidbody, so it moves in every substep
  bool dynamic = false;    // Compound of a non-kinematic rigidbody
  bool trigger = false;
  bool lagging = false;   // its broadphase box is behind where Bullet would have put it
  bool listed = false;    // in PhysicsWorldImpl::laggards
  bool lagKnown = false;  // during a step: `lag` was measured after the substeps and still holds
  float lag = 0;          // how far its broadphase box was from its pose when last measured
  // Static: the most its broadphase box can be from where Bullet would put it at boundOrigin with
  // boundBasis, infinite when unknown. A move without a turn adds at most its length, so most frames
  // need not measure the box again to know it is still close enough.
  float lagBound = std::numeric_limits<float>::infinity();
  btVector3 boundOrigin{0, 0, 0};
  btMatrix3x3 boundBasis = btMatrix3x3::getIdentity();
  uint32_t layerBits = 0;    // layers of its colliders
  uint32_t collideMask = 0;  // layers those collide with
  float thickness = 0, boundRadius = 0;
  float travel = 0;   // during a step: how far any of its points may move
  Vec3 stepVelocity;  // during a step: linear velocity, for the contacts' relative velocity

  Collider* ColliderAt(int childIndex) const;
  int colliderCount() const { return kind == BodyKind::Compound ? int(children.size()) : 1; }
  Collider* colliderByIndex(int i) const {
    return kind == BodyKind::Compound ? children[size_t(i)] : collider;
  }
};

// Two colliders touching after a step. `a` has the lower serial; normals point from b towards a.
struct ContactPair {
  uint64_t key = 0;
  Collider* a = nullptr;
  Collider* b = nullptr;
  bool trigger = false;
  bool close = false;  // within the contact offset; a pair must be close to begin, not to stay
  Vec3 relVel;         // a's velocity minus b's
  int count = 0;
  ContactPoint points[4];
};

// The solver, with room for its scratch pools put by in advance: their first growth would take from
// the heap in the middle of play.
struct Solver : btSequentialImpulseConstraintSolver {
  void Reserve(int bodies, int contacts);
};

struct PhysicsWorldImpl {
  PhysicsWorldImpl(PhysicsWorld& owner, World& world);
  ~PhysicsWorldImpl();

  // Membership, from the components' OnEnable / OnDisable.
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddRigidbody(Rigidbody& rb);
  void RemoveRigidbody(Rigidbody& rb);
  void ForgetAll();

  // Rigidbody field changes and pending moves; `all` sets every property again.
  void ApplyRigidbody(Rigidbody& rb, bool all);
  void SetGravity(Vec3 g);
  void SetIgnoreLayers(int a, int b, bool ignore);
  bool LayersCollide(int a, int b) const { return (matrix[a & 31] >> (b & 31)) & 1u; }

  // Brings Bullet up to the scene: placement, shapes and the poses the next step moves towards.
  void Sync(bool stepping);
  void PlaceColliders();
  btCollisionShape* ReshapeIfChanged(Collider& c);
  static bool ColliderPose(Collider& c, btTransform& out);
  bool TakeMove(Collider& c, btTransform& pose);
  bool SetRelative(Collider& c, const btTransform& bodyPose, const btTransform& pose, btTransform& rel);
  void SyncCompound(PhysicsBody& b);
  void SyncLone(PhysicsBody& b);
  void PoseForQueries();
  void NoteLag(PhysicsBody& b);
  void BringUp(PhysicsBody& b);
  void SettleLaggards();
  float LagOf(const PhysicsBody& b) const;
  float LagBoundOf(const PhysicsBody& b) const;
  void TrueBox(const PhysicsBody& b, btVector3& mn, btVector3& mx) const;
  void SearchBox(const PhysicsBody& b, btVector3& mn, btVector3& mx) const;
  void Step(float dt);

  bool RaycastFirst(Vec3 origin, Vec3 dir, float maxDistance, unsigned mask, QueryTriggers triggers,
                    RaycastHit* hit);
  int RaycastAll(Vec3 origin, Vec3 dir, float maxDistance, unsigned mask, QueryTriggers triggers,
                 std::vector<RaycastHit>& out);
  int OverlapSphere(Vec3 center, float radius, unsigned mask, QueryTriggers triggers,
                    std::vector<Collider*>& out);
  void MarkTeleported(GameObject& root);

  // Placement of colliders into bodies.
  Rigidbody* FindOwner(const Collider& c) const;
  void Place(Collider& c);
  void Attach(Collider& c, Rigidbody* rb, bool trigger);
  void Detach(Collider& c);
  PhysicsBody& NewBody(BodyKind kind, btCollisionShape* shape, const btTransform& pose);
  PhysicsBody& TakeParked(Collider& c, BodyKind kind, const btTransform& pose);
  void Prepare(GameObject& root);
  void ReserveRoom(int moreBodies);
  PhysicsBody& BodyOf(Rigidbody& rb);
  // Out of Bullet's world and of the lists; the caller parks the shell or recycles it.
  std::unique_ptr<PhysicsBody> DestroyBody(PhysicsBody& b);
  void Recycle(std::unique_ptr<PhysicsBody> dead);
  void RebuildCompound(PhysicsBody& b);
  void UpdateMass(PhysicsBody& b);
  void Readd(PhysicsBody& b);
  void RefreshMasks(PhysicsBody& b);
  void WakeAround(const btVector3& min, const btVector3& max);
  bool PairAllowed(const PhysicsBody& a, const PhysicsBody& b) const;

  // Per step.
  void PlanBody(PhysicsBody& b, float dt);
  int CountSubsteps();
  void CollectContacts();
  void AddContactPoint(Collider& c0, Collider& c1, const PhysicsBody& b0, const PhysicsBody& b1, bool trigger,
                       const btManifoldPoint& pt);
  void KeepNearPairs();
  bool StillNear(ContactPair& p) const;
  bool ConvexOf(const Collider& c, const btConvexShape*& shape, btTransform& pose) const;
  void WriteBack();
  void Deliver();
  void Purge();

  bool GeometryOf(const PhysicsBody& b, int i, ColliderGeometry& g) const;
  bool QueryFilter(const Collider& c, unsigned mask, QueryTriggers triggers) const;
  bool ClipToWorld(Vec3 origin, Vec3 dir, float maxDistance, float& length) const;
  void GatherRay(Vec3 origin, Vec3 dir, float length);
  void GatherBox(btVector3 mn, btVector3 mx);

  static bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1);

  struct Filter : btOverlapFilterCallback {
    const PhysicsWorldImpl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  };

  PhysicsWorld& owner;
  World& world;
  Vec3 gravity{0, -9.81f, 0};
  uint32_t matrix[32];
  uint32_t nextSerial = 1;
  bool placementDirty = false;
  bool delivering = false;
  bool purgePending = false;
  int lastSubsteps = 0;
  // How far any broadphase box may be from its body (the lagging ones are listed); searches that read
  // boxes widen by this much.
  float boxLag = 0;
  std::vector<PhysicsBody*> laggards;
  float substepTime = 0;
  int bodyRoom = 0;  // bodies that may be in the world at once, beyond those in it
  int reservedRoom = -1;
  uint64_t placedVersion = 0;  // the World's hierarchy version at the last placement  // what Bullet's own
                               // lists were given room for

  std::vector<std::unique_ptr<PhysicsBody>> bodies;
  // Bodies of colliders that were switched off, kept for reuse: segments come and go all run long.
  std::vector<std::unique_ptr<PhysicsBody>> spareBodies;
  std::vector<PhysicsBody*> rbBodies;  // Compound and Trigger bodies: the ones that can report
  std::vector<Collider*> colliders;    // registered, in order of joining
  std::vector<Rigidbody*> rigidbodies;
  std::vector<std::pair<const GameObject*, Rigidbody*>> rigidbodyObjects;  // sorted, for FindOwner

  std::vector<ContactPair> previous;  // pairs of the last step, sorted by key
  std::vector<ContactPair> current;   // this step so far
  std::vector<ContactPair> substep;
  std::vector<ContactPair> merged;
  std::vector<PhysicsBody*> candidates;  // broadphase results of a query
  std::vector<RaycastHit> rayHits;

  Filter filter;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  Solver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
};

}  // namespace vt
