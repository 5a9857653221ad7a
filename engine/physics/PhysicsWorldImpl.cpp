#include "engine/physics/PhysicsWorldImpl.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/physics/BulletMemory.h"
#include "engine/scene/GameObject.h"

namespace vt {

namespace {

// Contacts begin when the surfaces come this close, and last until they are kStayDistance apart, so a
// resting or pushed body does not flicker in and out.
constexpr float kContactOffset = 0.01f;
constexpr float kStayDistance = 0.05f;
// A step is cut so that nothing moves more than this share of the thinner shape's width per substep:
// a shallow overlap is pushed out the near side, never the far one.
constexpr float kSweepFraction = 0.5f;
constexpr float kFriction = 0.6f;
constexpr float kPoseEpsilon = 1e-5f;
// A static body's broadphase box may fall this far behind it before it is brought up; until then the
// searches that read boxes widen by the lag.
constexpr float kMaxBoxLag = 10.0f;
// Contact points the solver has room for before its pools grow; a run has a few dozen at most.
constexpr int kContactRoom = 256;
// Blocks of every small size put by when the world is made: the islands', pairs' and solver's scratch
// arrays grow on the first steps that have contacts, and they find room instead of the heap.
constexpr int kScratchBlocks = 8;

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat FromBt(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Quat q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

int LayerOf(const GameObject& g) {
  int l = g.layer();
  return l >= 0 && l < 32 ? l : 0;
}

static_assert(sizeof(btScalar) == sizeof(float), "a collider keeps its pose matrix in floats");

bool RigidbodyPose(const Rigidbody& rb, btTransform& out) {
  const Transform& t = rb.transform();
  Vec3 p = t.position();
  Quat q = t.rotation().Normalized();
  if (!Finite(p) || !Finite(q)) return false;
  out = btTransform(ToBt(q), ToBt(p));
  return true;
}

// A digest of the ancestor chain: it changes when the object or one above it moves to another parent.
uint64_t ChainOf(const GameObject& g) {
  uint64_t h = 0;
  for (const GameObject* p = g.parent(); p; p = p->parent())
    h = (h ^ uint64_t(uintptr_t(p))) * 0x100000001b3ull;
  return h;
}

bool SamePose(const btTransform& a, const btTransform& b) {
  btVector3 d = a.getOrigin() - b.getOrigin();
  btQuaternion qa = a.getRotation(), qb = b.getRotation();
  float dot = std::fabs(float(qa.dot(qb)));
  return d.length2() < kPoseEpsilon * kPoseEpsilon && dot > 1 - kPoseEpsilon * kPoseEpsilon;
}

// `turned`: the two bases differ (the caller compared them once for the whole step).
btTransform Interpolate(const btTransform& a, const btTransform& b, float f, bool turned) {
  if (f <= 0) return a;
  if (f >= 1) return b;
  btTransform r(a.getBasis(), a.getOrigin().lerp(b.getOrigin(), f));
  if (turned) r.setRotation(a.getRotation().slerp(b.getRotation(), f));
  return r;
}

btCollisionShape* MakeShape(const ShapeDesc& d) {
  switch (d.kind) {
    case ShapeKind::Box: {
      auto* s = new btBoxShape(ToBt(d.halfExtents));
      // Bullet keeps its margin inside the box; thin boxes need a thinner one.
      float minHalf = std::min({d.halfExtents.x, d.halfExtents.y, d.halfExtents.z});
      s->setMargin(std::min(0.04f, 0.2f * minHalf));
      return s;
    }
    case ShapeKind::Sphere:
      return new btSphereShape(d.radius);
    case ShapeKind::Capsule:
      if (d.axis == 0) return new btCapsuleShapeX(d.radius, 2 * d.halfSegment);
      if (d.axis == 2) return new btCapsuleShapeZ(d.radius, 2 * d.halfSegment);
      return new btCapsuleShape(d.radius, 2 * d.halfSegment);
  }
  return new btSphereShape(d.radius);
}

PhysicsBody* BodyOfObject(const btCollisionObject* o) {
  return static_cast<PhysicsBody*>(o->getUserPointer());
}

// Slab test of a ray against an axis-aligned box: the parameter where it leaves, or false.
bool RayLeavesBox(const btVector3& o, const btVector3& d, const btVector3& mn, const btVector3& mx,
                  float& tExit) {
  float t0 = 0, t1 = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < mn[i] || o[i] > mx[i]) return false;
      continue;
    }
    float a = (mn[i] - o[i]) / d[i], b = (mx[i] - o[i]) / d[i];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  tExit = t1;
  return true;
}

struct RayGather : btBroadphaseRayCallback {
  std::vector<PhysicsBody*>* out = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    out->push_back(BodyOfObject(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
    return true;
  }
};

struct BoxGather : btBroadphaseAabbCallback {
  std::vector<PhysicsBody*>* out = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    out->push_back(BodyOfObject(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
    return true;
  }
};

template <class F>
void SendToObject(GameObject& g, F&& f) {
  const auto& comps = g.components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (c->isActiveAndEnabled() && !c->destroyed()) f(*c);
  }
}

// Every component of the collider's object, and of its rigidbody's object when that is another one.
template <class F>
void SendToCollider(Collider& c, F&& f) {
  GameObject& g = c.gameObject();
  Rigidbody* rb = c.attachedRigidbody();
  SendToObject(g, f);
  if (rb && &rb->gameObject() != &g) SendToObject(rb->gameObject(), f);
}

enum class Phase { Enter, Stay, Exit };

}  // namespace

// World pose of a collider's centre; false when the transform holds nonsense.
bool PhysicsWorldImpl::ColliderPose(Collider& c, btTransform& out) {
  const Transform& t = c.transform();
  Vec3 p = t.TransformPoint(c.localCenter());
  Quat raw = t.rotation();
  if (c.poseBasisOk_ && std::memcmp(&raw, &c.poseRot_, sizeof raw) == 0) {
    if (!Finite(p)) return false;
    const float* m = c.poseBasis_;
    out = btTransform(btMatrix3x3(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]), ToBt(p));
    return true;
  }
  Quat q = raw.Normalized();
  if (!Finite(p) || !Finite(q)) return false;
  out = btTransform(ToBt(q), ToBt(p));
  const btMatrix3x3& b = out.getBasis();
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) c.poseBasis_[3 * r + k] = b[r][k];
  c.poseRot_ = raw;
  c.poseBasisOk_ = true;
  return true;
}

Collider* PhysicsBody::ColliderAt(int childIndex) const {
  if (kind != BodyKind::Compound) return collider;
  if (childIndex >= 0 && size_t(childIndex) < children.size()) return children[size_t(childIndex)];
  return children.size() == 1 ? children[0] : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Set-up

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& o, World& w) : owner(o), world(w) {
  std::fill(std::begin(matrix), std::end(matrix), ~0u);
  filter.impl = this;
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  gCompoundChildShapePairCallback = &PhysicsWorldImpl::ChildPairAllowed;
  gCompoundCompoundChildShapePairCallback = &PhysicsWorldImpl::ChildPairAllowed;
  dynamics.setGravity(btVector3(0, 0, 0));  // each body carries its own
  // Only bodies that are awake move; the others' boxes are refreshed where they are moved.
  dynamics.setForceUpdateAllAabbs(false);
  bodies.reserve(1024);
  rbBodies.reserve(64);
  colliders.reserve(1024);
  rigidbodies.reserve(64);
  previous.reserve(256);
  current.reserve(256);
  substep.reserve(256);
  merged.reserve(256);
  candidates.reserve(256);
  rayHits.reserve(64);
  laggards.reserve(1024);
  // The broadphase's pair search keeps its stack between calls; it starts at 128 entries.
  for (btDbvt& set : broadphase.m_sets) set.m_stkStack.reserve(512);
  BulletMemory::ReserveEveryClass(kScratchBlocks);
  ReserveRoom(0);
}

PhysicsWorldImpl::~PhysicsWorldImpl() { ForgetAll(); }

void PhysicsWorldImpl::ForgetAll() {
  for (Collider* c : colliders) {
    c->physics_ = nullptr;
    c->body_ = nullptr;
    c->attached_ = nullptr;
    c->serial_ = 0;
  }
  for (Rigidbody* rb : rigidbodies) {
    rb->physics_ = nullptr;
    rb->body_ = nullptr;
  }
  for (auto& b : bodies)
    if (b->inWorld) dynamics.removeRigidBody(b->bt.get());
  colliders.clear();
  rigidbodies.clear();
  rbBodies.clear();
  bodies.clear();
  laggards.clear();
  boxLag = 0;
  previous.clear();
  current.clear();
}

bool PhysicsWorldImpl::ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
  auto* c0 = static_cast<const Collider*>(s0->getUserPointer());
  auto* c1 = static_cast<const Collider*>(s1->getUserPointer());
  if (!c0 || !c1 || !c0->physics_) return true;
  return c0->physics_->impl_->LayersCollide(c0->layer_, c1->layer_);
}

bool PhysicsWorldImpl::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const PhysicsBody* a = BodyOfObject(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const PhysicsBody* b = BodyOfObject(static_cast<const btCollisionObject*>(p1->m_clientObject));
  return a && b && impl->PairAllowed(*a, *b);
}

// Something must carry a Rigidbody; solids need a dynamic one, triggers any. Everything else is scenery
// the game moves itself and needs no reports about.
bool PhysicsWorldImpl::PairAllowed(const PhysicsBody& a, const PhysicsBody& b) const {
  if (!a.rb && !b.rb) return false;
  if (a.rb && a.rb == b.rb) return false;
  if (!(a.collideMask & b.layerBits)) return false;
  if (a.trigger || b.trigger) return true;
  return a.dynamic || b.dynamic;
}

void PhysicsWorldImpl::SetGravity(Vec3 g) {
  if (!Finite(g)) return;
  gravity = g;
  for (PhysicsBody* b : rbBodies) {
    if (b->kind != BodyKind::Compound || !b->dynamic) continue;
    b->bt->setGravity(b->rb->useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
    b->bt->activate(true);
  }
}

void PhysicsWorldImpl::SetIgnoreLayers(int a, int b, bool ignore) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
  bool was = LayersCollide(a, b);
  if (ignore) {
    matrix[a] &= ~(1u << b);
    matrix[b] &= ~(1u << a);
  } else {
    matrix[a] |= 1u << b;
    matrix[b] |= 1u << a;
  }
  if (was == LayersCollide(a, b)) return;
  uint32_t touched = (1u << a) | (1u << b);
  for (auto& body : bodies) {
    RefreshMasks(*body);
    if (body->layerBits & touched) body->readd = true;
  }
}

void PhysicsWorldImpl::RefreshMasks(PhysicsBody& b) {
  uint32_t bits = 0;
  for (int i = 0; i < b.colliderCount(); ++i) {
    Collider* c = b.colliderByIndex(i);
    c->layer_ = LayerOf(c->gameObject());
    bits |= 1u << c->layer_;
  }
  uint32_t mask = 0;
  for (int l = 0; l < 32; ++l)
    if (bits & (1u << l)) mask |= matrix[l];
  if (bits != b.layerBits) b.readd = true;
  b.layerBits = bits;
  b.collideMask = mask;
}

// ---------------------------------------------------------------------------------------------------
// Membership

void PhysicsWorldImpl::AddCollider(Collider& c) {
  if (c.physics_) return;
  c.physics_ = &owner;
  c.serial_ = nextSerial++;
  c.body_ = nullptr;
  c.child_ = -1;
  c.attached_ = nullptr;
  c.syncedStamp_ = 0;
  c.lossy_ = c.transform().lossyScale();
  c.chain_ = ChainOf(c.gameObject());
  c.layer_ = LayerOf(c.gameObject());
  colliders.push_back(&c);
}

void PhysicsWorldImpl::RemoveCollider(Collider& c) {
  if (c.physics_ != &owner) return;
  Detach(c);
  colliders.erase(std::find(colliders.begin(), colliders.end(), &c));
  c.physics_ = nullptr;
  c.serial_ = 0;
  if (delivering) {
    purgePending = true;
  } else {
    Purge();
  }
}

void PhysicsWorldImpl::AddRigidbody(Rigidbody& rb) {
  if (rb.physics_) return;
  rb.physics_ = &owner;
  rigidbodies.push_back(&rb);
  std::pair<const GameObject*, Rigidbody*> entry{&rb.gameObject(), &rb};
  rigidbodyObjects.insert(std::upper_bound(rigidbodyObjects.begin(), rigidbodyObjects.end(), entry,
                                           [](const auto& a, const auto& b) { return a.first < b.first; }),
                          entry);
  BodyOf(rb);
  placementDirty = true;
}

void PhysicsWorldImpl::RemoveRigidbody(Rigidbody& rb) {
  if (rb.physics_ != &owner) return;
  if (PhysicsBody* b = rb.body_) {
    rb.velocity_ = FromBt(b->bt->getLinearVelocity());
    rb.angularVelocity_ = FromBt(b->bt->getAngularVelocity());
    // Its colliders become static, or join a rigidbody further up, at the next sync.
    for (size_t i = rbBodies.size(); i-- > 0;) {
      PhysicsBody* t = rbBodies[i];
      if (t->kind == BodyKind::Trigger && t->rb == &rb) Detach(*t->collider);
    }
    while (!b->children.empty()) Detach(*b->children.back());
    btVector3 mn, mx;
    b->bt->getAabb(mn, mx);
    Recycle(DestroyBody(*b));
    WakeAround(mn, mx);
  }
  rb.body_ = nullptr;
  rb.physics_ = nullptr;
  rigidbodies.erase(std::find(rigidbodies.begin(), rigidbodies.end(), &rb));
  rigidbodyObjects.erase(std::find_if(rigidbodyObjects.begin(), rigidbodyObjects.end(),
                                      [&rb](const auto& e) { return e.second == &rb; }));
  placementDirty = true;
}

Rigidbody* PhysicsWorldImpl::FindOwner(const Collider& c) const {
  if (rigidbodyObjects.empty()) return nullptr;
  for (const GameObject* g = &c.gameObject(); g; g = g->parent()) {
    auto it = std::lower_bound(rigidbodyObjects.begin(), rigidbodyObjects.end(), g,
                               [](const auto& e, const GameObject* o) { return e.first < o; });
    if (it != rigidbodyObjects.end() && it->first == g) return it->second;
  }
  return nullptr;
}

void PhysicsWorldImpl::Place(Collider& c) {
  Rigidbody* rb = FindOwner(c);
  bool trigger = c.isTrigger;
  if (c.body_ && c.attached_ == rb && c.placedTrigger_ == trigger) return;
  Detach(c);
  Attach(c, rb, trigger);
}

namespace {

std::unique_ptr<btRigidBody> MakeBulletBody(PhysicsBody& b, btCollisionShape* shape,
                                            const btTransform& pose) {
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
  info.m_startWorldTransform = pose;
  info.m_friction = kFriction;
  info.m_restitution = 0;
  auto bt = std::make_unique<btRigidBody>(info);
  bt->setUserPointer(&b);
  bt->setFlags(bt->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  return bt;
}

}  // namespace

PhysicsBody& PhysicsWorldImpl::NewBody(BodyKind kind, btCollisionShape* shape, const btTransform& pose) {
  std::unique_ptr<PhysicsBody> body;
  if (spareBodies.empty()) {
    body = std::make_unique<PhysicsBody>();
  } else {
    // A fresh body in an old shell: the lists keep their room.
    body = std::move(spareBodies.back());
    spareBodies.pop_back();
    std::vector<Collider*> children = std::move(body->children);
    std::vector<std::unique_ptr<btCollisionShape>> childShapes = std::move(body->childShapes);
    *body = PhysicsBody{};
    body->children = std::move(children);
    body->childShapes = std::move(childShapes);
  }
  PhysicsBody& b = *body;
  b.kind = kind;
  b.shape.reset(shape);
  b.bt = MakeBulletBody(b, shape, pose);
  b.stepPose = b.target = pose;
  b.index = bodies.size();
  bodies.push_back(std::move(body));
  return b;
}

// The collider's parked body back in use, as a new one would start: at the pose, at rest.
PhysicsBody& PhysicsWorldImpl::TakeParked(Collider& c, BodyKind kind, const btTransform& pose) {
  std::unique_ptr<PhysicsBody> body(c.parked_);
  c.parked_ = nullptr;
  std::unique_ptr<btRigidBody> bt = std::move(body->bt);
  std::unique_ptr<btCollisionShape> shape = std::move(body->shape);
  ShapeDesc desc = body->desc;
  *body = PhysicsBody{};
  PhysicsBody& b = *body;
  b.kind = kind;
  b.desc = desc;
  b.shape = std::move(shape);
  b.bt = std::move(bt);
  b.bt->setWorldTransform(pose);
  b.bt->setInterpolationWorldTransform(pose);
  b.bt->setLinearVelocity(btVector3(0, 0, 0));
  b.bt->setAngularVelocity(btVector3(0, 0, 0));
  b.bt->setInterpolationLinearVelocity(btVector3(0, 0, 0));
  b.bt->setInterpolationAngularVelocity(btVector3(0, 0, 0));
  b.bt->clearForces();
  b.bt->setDeactivationTime(0);
  b.bt->setHitFraction(1);
  b.stepPose = b.target = pose;
  b.index = bodies.size();
  bodies.push_back(std::move(body));
  return b;
}

void PhysicsWorldImpl::Prepare(GameObject& root) {
  int made = 0;
  auto visit = [&](auto& self, GameObject& g) -> void {
    for (const auto& comp : g.components()) {
      auto* c = dynamic_cast<Collider*>(comp.get());
      if (!c || c->destroyed() || c->body_ || c->parked_) continue;
      auto body = std::make_unique<PhysicsBody>();
      body->desc = c->Describe(c->transform().lossyScale());
      btCollisionShape* shape = MakeShape(body->desc);
      shape->setUserPointer(c);
      body->shape.reset(shape);
      btTransform pose = btTransform::getIdentity();
      ColliderPose(*c, pose);
      body->bt = MakeBulletBody(*body, shape, pose);
      c->parked_ = body.release();
      ++made;
    }
    for (GameObject* ch : g.children()) self(self, *ch);
  };
  visit(visit, root);
  ReserveRoom(made);
}

// Room for this many more bodies in the world at once, so none of them takes from the heap on joining.
void PhysicsWorldImpl::ReserveRoom(int moreBodies) {
  // Each body that joins takes a broadphase entry and two tree nodes.
  BulletMemory::Reserve(sizeof(btDbvtProxy), moreBodies);
  BulletMemory::Reserve(sizeof(btDbvtNode), 2 * moreBodies);
  bodyRoom += moreBodies;
  // Grown by doubling, so building a pool of pieces copies the lists a few times, not once a piece.
  int room = bodyRoom + int(bodies.size());
  if (room <= reservedRoom) return;
  reservedRoom = std::max(room, 2 * reservedRoom);
  dynamics.getCollisionObjectArray().reserve(reservedRoom);
  dynamics.getNonStaticRigidBodies().reserve(reservedRoom);
  solver.Reserve(reservedRoom, kContactRoom);
}

void Solver::Reserve(int bodies, int contacts) {
  m_tmpSolverBodyPool.reserve(bodies);
  m_tmpSolverContactConstraintPool.reserve(contacts);
  m_tmpSolverContactFrictionConstraintPool.reserve(2 * contacts);
  m_orderTmpConstraintPool.reserve(contacts);
  m_orderFrictionConstraintPool.reserve(2 * contacts);
}

PhysicsBody& PhysicsWorldImpl::BodyOf(Rigidbody& rb) {
  if (rb.body_) return *rb.body_;
  btTransform pose = btTransform::getIdentity();
  RigidbodyPose(rb, pose);
  PhysicsBody& b = NewBody(BodyKind::Compound, new btCompoundShape(), pose);
  // Room for a few colliders, so they join without the heap.
  b.children.reserve(8);
  b.childShapes.reserve(8);
  b.rb = &rb;
  rb.body_ = &b;
  rb.syncedStamp_ = rb.transform().changeStamp();
  rbBodies.push_back(&b);
  ApplyRigidbody(rb, true);
  b.bt->setLinearVelocity(ToBt(rb.velocity_));
  b.bt->setAngularVelocity(ToBt(rb.angularVelocity_));
  b.rebuild = true;
  b.readd = true;
  return b;
}

void PhysicsWorldImpl::Attach(Collider& c, Rigidbody* rb, bool trigger) {
  c.attached_ = rb;
  c.placedTrigger_ = trigger;
  c.desc_ = c.Describe(c.lossy_);
  c.shapeInOk_ = false;  // described here, not from shapeIn_
  c.layer_ = LayerOf(c.gameObject());
  btTransform pose = btTransform::getIdentity();
  ColliderPose(c, pose);
  if (rb) {
    btTransform bodyPose = BodyOf(*rb).bt->getWorldTransform();
    RigidbodyPose(*rb, bodyPose);
    btTransform rel = bodyPose.inverseTimes(pose);
    c.relPos_ = FromBt(rel.getOrigin());
    c.relRot_ = FromBt(rel.getRotation());
  }
  if (!rb || trigger) {
    BodyKind kind = rb ? BodyKind::Trigger : BodyKind::Static;
    PhysicsBody* made = nullptr;
    if (c.parked_ && c.parked_->desc == c.desc_) {
      made = &TakeParked(c, kind, pose);
    } else {
      c.DropParked();
      btCollisionShape* shape = MakeShape(c.desc_);
      shape->setUserPointer(&c);
      made = &NewBody(kind, shape, pose);
    }
    PhysicsBody& b = *made;
    b.desc = c.desc_;
    b.collider = &c;
    b.rb = rb;
    b.trigger = trigger;
    b.thickness = c.desc_.Thickness();
    b.boundRadius = c.desc_.BoundingRadius();
    c.body_ = &b;
    c.child_ = -1;
    if (rb) rbBodies.push_back(&b);
    RefreshMasks(b);
    b.readd = true;
    return;
  }
  PhysicsBody& b = BodyOf(*rb);
  btCollisionShape* shape = MakeShape(c.desc_);
  shape->setUserPointer(&c);
  c.body_ = &b;
  c.child_ = int(b.children.size());
  b.children.push_back(&c);
  b.childShapes.emplace_back(shape);
  b.rebuild = true;
}

void PhysicsWorldImpl::Detach(Collider& c) {
  PhysicsBody* b = c.body_;
  c.body_ = nullptr;
  c.child_ = -1;
  c.attached_ = nullptr;
  if (!b) return;
  btVector3 mn, mx;
  b->bt->getAabb(mn, mx);
  if (b->kind == BodyKind::Compound) {
    auto* compound = static_cast<btCompoundShape*>(b->shape.get());
    // Empty the compound before its shapes go; it is rebuilt at the next sync.
    while (compound->getNumChildShapes() > 0)
      compound->removeChildShapeByIndex(compound->getNumChildShapes() - 1);
    auto it = std::find(b->children.begin(), b->children.end(), &c);
    size_t i = size_t(it - b->children.begin());
    b->children.erase(it);
    b->childShapes.erase(b->childShapes.begin() + long(i));
    for (size_t k = 0; k < b->children.size(); ++k) b->children[k]->child_ = int(k);
    b->rebuild = true;
  } else {
    // Kept on the collider, shape and all: pooled pieces come back again and again.
    c.DropParked();
    c.parked_ = DestroyBody(*b).release();
  }
  WakeAround(mn, mx);
}

std::unique_ptr<PhysicsBody> PhysicsWorldImpl::DestroyBody(PhysicsBody& b) {
  if (b.inWorld) dynamics.removeRigidBody(b.bt.get());
  b.inWorld = false;
  if (b.listed) laggards.erase(std::find(laggards.begin(), laggards.end(), &b));
  b.lagging = b.listed = false;
  auto it = std::find(rbBodies.begin(), rbBodies.end(), &b);
  if (it != rbBodies.end()) rbBodies.erase(it);
  size_t i = b.index;
  if (i != bodies.size() - 1) {
    std::swap(bodies[i], bodies.back());
    bodies[i]->index = i;
  }
  std::unique_ptr<PhysicsBody> dead = std::move(bodies.back());
  bodies.pop_back();
  return dead;
}

void PhysicsWorldImpl::Recycle(std::unique_ptr<PhysicsBody> dead) {
  dead->bt.reset();
  dead->shape.reset();
  dead->children.clear();
  dead->childShapes.clear();
  spareBodies.push_back(std::move(dead));
}

// A body resting on something that leaves must not hang in the air asleep.
void PhysicsWorldImpl::WakeAround(const btVector3& mn, const btVector3& mx) {
  btVector3 pad(0.05f, 0.05f, 0.05f);
  for (PhysicsBody* b : rbBodies) {
    if (!b->dynamic || !b->inWorld || b->bt->isActive()) continue;
    btVector3 bmn, bmx;
    b->bt->getAabb(bmn, bmx);
    if (TestAabbAgainstAabb2(mn - pad, mx + pad, bmn, bmx)) b->bt->activate(true);
  }
}

void PhysicsWorldImpl::RebuildCompound(PhysicsBody& b) {
  auto* compound = static_cast<btCompoundShape*>(b.shape.get());
  while (compound->getNumChildShapes() > 0)
    compound->removeChildShapeByIndex(compound->getNumChildShapes() - 1);
  b.thickness = std::numeric_limits<float>::infinity();
  b.boundRadius = 0;
  for (size_t i = 0; i < b.children.size(); ++i) {
    Collider* c = b.children[i];
    c->child_ = int(i);
    compound->addChildShape(btTransform(ToBt(c->relRot_), ToBt(c->relPos_)), b.childShapes[i].get());
    b.thickness = std::min(b.thickness, c->desc_.Thickness());
    b.boundRadius = std::max(b.boundRadius, c->relPos_.Length() + c->desc_.BoundingRadius());
  }
  if (b.children.empty()) b.thickness = 0;
  RefreshMasks(b);
  UpdateMass(b);
  if (b.inWorld) dynamics.updateSingleAabb(b.bt.get());
  b.rebuild = false;
}

void PhysicsWorldImpl::UpdateMass(PhysicsBody& b) {
  btRigidBody& bt = *b.bt;
  int flags = bt.getCollisionFlags();
  if (!b.dynamic) {
    bt.setMassProps(0, btVector3(0, 0, 0));
  } else {
    float m = b.rb->mass;
    m = std::isfinite(m) ? std::max(m, 1e-7f) : 1.0f;
    btVector3 inertia(0, 0, 0);
    if (!b.children.empty()) b.shape->calculateLocalInertia(m, inertia);
    bt.setMassProps(m, inertia);
  }
  bt.updateInertiaTensor();
  // setMassProps marks a massless body static; ours stay kinematic so the solver sees their motion.
  bt.setCollisionFlags(flags & ~btCollisionObject::CF_STATIC_OBJECT);
  bt.setGravity(b.dynamic && b.rb->useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
}

void PhysicsWorldImpl::Readd(PhysicsBody& b) {
  if (b.inWorld) dynamics.removeRigidBody(b.bt.get());
  int flags = b.bt->getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (!b.dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  b.bt->setCollisionFlags(flags);
  dynamics.addRigidBody(b.bt.get());
  b.inWorld = true;
  b.lagging = false;  // its box is made anew where it stands
  b.lagBound = std::numeric_limits<float>::infinity();
  b.readd = false;
  // Awake for one step, so pairs found on joining get their contacts.
  b.fresh = true;
  if (b.dynamic) {
    b.bt->forceActivationState(ACTIVE_TAG);
    b.bt->activate(true);
  } else {
    b.bt->forceActivationState(DISABLE_DEACTIVATION);
  }
}

void PhysicsWorldImpl::ApplyRigidbody(Rigidbody& rb, bool all) {
  PhysicsBody* b = rb.body_;
  if (!b) return;
  btRigidBody& bt = *b->bt;
  bool massChanged = all || rb.mass != rb.appliedMass_ || rb.useGravity != rb.appliedGravity_;
  if (all || rb.isKinematic != rb.appliedKinematic_) {
    bool wasDynamic = b->dynamic;
    b->dynamic = !rb.isKinematic;
    rb.appliedKinematic_ = rb.isKinematic;
    if (b->dynamic != wasDynamic) {
      // Starts from rest where it is; it and its triggers pair with other things now.
      b->stepPose = b->target = bt.getWorldTransform();
      bt.setInterpolationWorldTransform(bt.getWorldTransform());
      bt.setLinearVelocity(btVector3(0, 0, 0));
      bt.setAngularVelocity(btVector3(0, 0, 0));
      b->readd = true;
      for (PhysicsBody* t : rbBodies)
        if (t->rb == &rb) t->readd = true;
    }
    massChanged = true;
  }
  if (massChanged) {
    rb.appliedMass_ = rb.mass;
    rb.appliedGravity_ = rb.useGravity;
    UpdateMass(*b);
  }
  if (all || rb.drag != rb.appliedDrag_ || rb.angularDrag != rb.appliedAngularDrag_) {
    rb.appliedDrag_ = rb.drag;
    rb.appliedAngularDrag_ = rb.angularDrag;
    auto damping = [](float d) { return std::isfinite(d) && d > 0 ? 1 - std::exp(-d) : 0.0f; };
    bt.setDamping(damping(rb.drag), damping(rb.angularDrag));
  }
  if (all || rb.constraints != rb.appliedConstraints_) {
    rb.appliedConstraints_ = rb.constraints;
    int c = rb.constraints;
    btVector3 lin(c & Rigidbody::FreezePositionX ? 0 : 1, c & Rigidbody::FreezePositionY ? 0 : 1,
                  c & Rigidbody::FreezePositionZ ? 0 : 1);
    btVector3 ang(c & Rigidbody::FreezeRotationX ? 0 : 1, c & Rigidbody::FreezeRotationY ? 0 : 1,
                  c & Rigidbody::FreezeRotationZ ? 0 : 1);
    bt.setLinearFactor(lin);
    bt.setAngularFactor(ang);
    bt.setLinearVelocity(bt.getLinearVelocity() * lin);
    bt.setAngularVelocity(bt.getAngularVelocity() * ang);
  }
}

// ---------------------------------------------------------------------------------------------------
// Keeping Bullet in step with the scene

void PhysicsWorldImpl::Sync(bool stepping) {
  PlaceColliders();
  for (size_t i = 0; i < bodies.size(); ++i) {
    PhysicsBody& b = *bodies[i];
    if (b.kind == BodyKind::Compound) {
      SyncCompound(b);
    } else {
      SyncLone(b);
    }
    if (b.readd) Readd(b);
  }
  if (!stepping) PoseForQueries();
}

// Which body each collider belongs to: a Rigidbody may have come or gone, or the tree changed.
void PhysicsWorldImpl::PlaceColliders() {
  // No object anywhere changed parent since the last sync: no chain can have changed either.
  const uint64_t version = world.hierarchyVersion();
  const bool treeSame = version == placedVersion;
  placedVersion = version;
  for (size_t i = 0; i < colliders.size(); ++i) {
    Collider& c = *colliders[i];
    uint64_t stamp = c.transform().changeStamp();
    c.stampNow_ = stamp;
    bool reparented = false;
    if (stamp != c.syncedStamp_) {
      c.lossy_ = c.transform().lossyScale();
      if (!treeSame) {
        uint64_t chain = ChainOf(c.gameObject());
        reparented = chain != c.chain_;
        c.chain_ = chain;
      }
    }
    if (!c.body_ || placementDirty || reparented || c.isTrigger != c.placedTrigger_) Place(c);
  }
  placementDirty = false;
}

// A new shape when the collider's size or kind changed since it was made; nullptr when it is the same.
btCollisionShape* PhysicsWorldImpl::ReshapeIfChanged(Collider& c) {
  // The shape is a function of these bits alone.
  float in[Collider::kShapeFields];
  c.ShapeFields(in);
  if (c.shapeInOk_ && std::memcmp(in, c.shapeIn_, sizeof in) == 0 &&
      std::memcmp(&c.lossy_, &c.shapeLossy_, sizeof c.lossy_) == 0)
    return nullptr;
  std::memcpy(c.shapeIn_, in, sizeof in);
  c.shapeLossy_ = c.lossy_;
  c.shapeInOk_ = true;
  ShapeDesc d = c.Describe(c.lossy_);
  if (d == c.desc_) return nullptr;
  c.desc_ = d;
  btCollisionShape* shape = MakeShape(d);
  shape->setUserPointer(&c);
  return shape;
}

// The collider's world pose, when its transform changed since the last sync.
bool PhysicsWorldImpl::TakeMove(Collider& c, btTransform& pose) {
  // Placement read the stamp at the start of this sync; nothing moves in between.
  uint64_t stamp = c.stampNow_;
  if (stamp == c.syncedStamp_) return false;
  c.syncedStamp_ = stamp;
  return ColliderPose(c, pose);
}

// Stores the collider's pose in its rigidbody's frame (also into rel); true when it moved there.
bool PhysicsWorldImpl::SetRelative(Collider& c, const btTransform& bodyPose, const btTransform& pose,
                                   btTransform& rel) {
  rel = bodyPose.inverseTimes(pose);
  if (SamePose(rel, btTransform(ToBt(c.relRot_), ToBt(c.relPos_)))) return false;
  c.relPos_ = FromBt(rel.getOrigin());
  c.relRot_ = FromBt(rel.getRotation());
  return true;
}

void PhysicsWorldImpl::SyncCompound(PhysicsBody& b) {
  Rigidbody& rb = *b.rb;
  ApplyRigidbody(rb, false);
  // Children are placed relative to the transform, which is where the body is unless moved.
  btTransform bodyPose = b.bt->getWorldTransform();
  RigidbodyPose(rb, bodyPose);
  uint64_t rbStamp = rb.transform().changeStamp();
  bool userMoved = rbStamp != rb.syncedStamp_;
  auto* compound = static_cast<btCompoundShape*>(b.shape.get());
  for (size_t k = 0; k < b.children.size(); ++k) {
    Collider& c = *b.children[k];
    if (btCollisionShape* shape = ReshapeIfChanged(c)) {
      while (compound->getNumChildShapes() > 0)
        compound->removeChildShapeByIndex(compound->getNumChildShapes() - 1);
      b.childShapes[k].reset(shape);
      b.rebuild = true;
    }
    if (LayerOf(c.gameObject()) != c.layer_) b.rebuild = true;
    btTransform pose, rel;
    if (TakeMove(c, pose) && SetRelative(c, bodyPose, pose, rel) && !b.rebuild) {
      compound->updateChildTransform(int(k), rel, true);
      b.poseDirty = true;
    }
  }
  if (b.rebuild) RebuildCompound(b);
  if (!userMoved && !rb.hasMove_ && !rb.hasMoveRotation_) return;
  rb.syncedStamp_ = rbStamp;
  btTransform pose = bodyPose;
  if (rb.hasMove_ && Finite(rb.movePosition_)) pose.setOrigin(ToBt(rb.movePosition_));
  if (rb.hasMoveRotation_ && Finite(rb.moveRotation_)) pose.setRotation(ToBt(rb.moveRotation_.Normalized()));
  if (b.dynamic) {
    // Setting a dynamic body's transform places it there, keeping its velocity.
    b.bt->setWorldTransform(pose);
    b.bt->setInterpolationWorldTransform(pose);
    b.bt->activate(true);
    b.poseDirty = true;
    rb.hasMove_ = rb.hasMoveRotation_ = false;
  } else if (!(pose == b.target)) {
    b.target = pose;
    b.poseDirty = true;
  }
}

// A static collider, or a trigger riding on a rigidbody.
void PhysicsWorldImpl::SyncLone(PhysicsBody& b) {
  Collider& c = *b.collider;
  if (btCollisionShape* shape = ReshapeIfChanged(c)) {
    b.bt->setCollisionShape(shape);
    b.shape.reset(shape);
    b.desc = c.desc_;
    b.thickness = c.desc_.Thickness();
    b.boundRadius = c.desc_.BoundingRadius();
    b.readd = true;  // drops the pair caches built for the old shape
  }
  if (LayerOf(c.gameObject()) != c.layer_) RefreshMasks(b);
  btTransform pose;
  if (!TakeMove(c, pose)) return;
  if (b.kind == BodyKind::Static) {
    if (!(pose == b.target)) {
      b.target = pose;
      b.poseDirty = true;
    }
    return;
  }
  btTransform bodyPose, rel;
  if (RigidbodyPose(*b.rb, bodyPose) && SetRelative(c, bodyPose, pose, rel)) b.poseDirty = true;
}

// Queries between steps see everything where the transforms say. The Bullet poses go ahead (the next
// step still sweeps from stepPose) but the broadphase keeps its boxes: a query widens its search by
// how far any box may lag instead, and the step brings the boxes up to date once.
void PhysicsWorldImpl::PoseForQueries() {
  for (size_t i = 0; i < bodies.size(); ++i) {
    PhysicsBody& b = *bodies[i];
    if (b.kind != BodyKind::Trigger) continue;
    PhysicsBody& body = *b.rb->body_;
    if (!b.poseDirty && !body.poseDirty) continue;
    // Triggers ride on their bodies.
    btTransform base = body.dynamic ? body.bt->getWorldTransform() : body.target;
    btTransform pose = base * btTransform(ToBt(b.collider->relRot_), ToBt(b.collider->relPos_));
    b.bt->setWorldTransform(pose);
    b.bt->setInterpolationWorldTransform(pose);
    NoteLag(b);
    b.poseDirty = false;
  }
  for (size_t i = 0; i < bodies.size(); ++i) {
    PhysicsBody& b = *bodies[i];
    if (!b.poseDirty || b.kind == BodyKind::Trigger) continue;
    if (!b.dynamic) b.bt->setWorldTransform(b.target);
    NoteLag(b);
  }
  for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->poseDirty = false;
}

// The box Bullet would give the body where it stands now.
void PhysicsWorldImpl::TrueBox(const PhysicsBody& b, btVector3& mn, btVector3& mx) const {
  b.bt->getCollisionShape()->getAabb(b.bt->getWorldTransform(), mn, mx);
  btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  mn -= threshold;
  mx += threshold;
}

// The box a search sees for this body: its broadphase box, or where that would be were it kept up.
void PhysicsWorldImpl::SearchBox(const PhysicsBody& b, btVector3& mn, btVector3& mx) const {
  if (b.lagging) {
    TrueBox(b, mn, mx);
    return;
  }
  const btBroadphaseProxy* p = b.bt->getBroadphaseHandle();
  mn = p->m_aabbMin;
  mx = p->m_aabbMax;
}

float PhysicsWorldImpl::LagOf(const PhysicsBody& b) const {
  const btBroadphaseProxy* p = b.bt->getBroadphaseHandle();
  if (!p) return 0;
  btVector3 mn, mx;
  TrueBox(b, mn, mx);
  btVector3 dmin = (mn - p->m_aabbMin).absolute(), dmax = (mx - p->m_aabbMax).absolute();
  float lag = float(std::max(dmin[dmin.maxAxis()], dmax[dmax.maxAxis()]));
  return std::isfinite(lag) ? lag : std::numeric_limits<float>::infinity();
}

// At least the lag LagOf would measure now, from the last measure and how far the body went since
// without turning; infinite when that cannot say. The pad covers the rounding of both box sums.
float PhysicsWorldImpl::LagBoundOf(const PhysicsBody& b) const {
  const float inf = std::numeric_limits<float>::infinity();
  if (b.kind != BodyKind::Static || !(b.lagBound < inf)) return inf;
  const btTransform& t = b.bt->getWorldTransform();
  // The same basis to the bit gives the same box about the origin (a row's fourth lane is padding).
  const btMatrix3x3& m = t.getBasis();
  for (int r = 0; r < 3; ++r)
    if (std::memcmp(&m[r], &b.boundBasis[r], 3 * sizeof(btScalar)) != 0) return inf;
  const btVector3& o = t.getOrigin();
  btVector3 d = o - b.boundOrigin;
  float moved = std::max({std::fabs(d.x()), std::fabs(d.y()), std::fabs(d.z())});
  float size = std::max({std::fabs(o.x()), std::fabs(o.y()), std::fabs(o.z())}) + moved + b.boundRadius;
  float bound = b.lagBound + moved + 1e-6f * (size + b.lagBound + 2);
  return std::isfinite(bound) ? bound : inf;
}

// The body's broadphase box is not brought to its pose now: it lags, and is listed. Whether it is
// brought up is decided as a measure would: only a bound past the limit is measured.
void PhysicsWorldImpl::NoteLag(PhysicsBody& b) {
  if (!b.inWorld) return;
  float lag = LagBoundOf(b);
  if (!(lag <= kMaxBoxLag)) {
    lag = LagOf(b);
    if (b.kind == BodyKind::Static) {
      b.boundOrigin = b.bt->getWorldTransform().getOrigin();
      b.boundBasis = b.bt->getWorldTransform().getBasis();
    }
  } else {
    b.boundOrigin = b.bt->getWorldTransform().getOrigin();
  }
  b.lag = b.lagBound = lag;
  if (!(lag <= kMaxBoxLag)) {
    BringUp(b);
    return;
  }
  boxLag = std::max(boxLag, lag);
  b.lagging = true;
  if (!b.listed) {
    b.listed = true;
    laggards.push_back(&b);
  }
}

void PhysicsWorldImpl::BringUp(PhysicsBody& b) {
  if (b.inWorld) dynamics.updateSingleAabb(b.bt.get());
  b.lagBound = std::numeric_limits<float>::infinity();
  b.lagging = false;  // leaves laggards at the next settle
}

// Drops the bodies whose boxes are up to date from laggards and measures how far the rest lag.
void PhysicsWorldImpl::SettleLaggards() {
  boxLag = 0;
  size_t w = 0;
  for (PhysicsBody* b : laggards) {
    float lag = !b->lagging ? 0.0f : b->lagKnown ? b->lag : LagOf(*b);
    b->lagKnown = false;
    if (lag == 0) {
      b->lagging = b->listed = false;
      continue;
    }
    boxLag = std::max(boxLag, lag);
    laggards[w++] = b;
  }
  laggards.resize(w);
}

// ---------------------------------------------------------------------------------------------------
// The step

void PhysicsWorldImpl::PlanBody(PhysicsBody& b, float dt) {
  btRigidBody& bt = *b.bt;
  if (b.kind == BodyKind::Trigger) return;  // follows its body, planned after it
  if (b.dynamic) {
    btVector3 v = bt.getLinearVelocity(), w = bt.getAngularVelocity();
    b.moving = bt.isActive();
    b.travel = b.moving ? float(v.length() + w.length() * b.boundRadius) * dt : 0.0f;
    b.stepVelocity = b.moving ? FromBt(v) : Vec3{};
    return;
  }
  btVector3 delta = b.target.getOrigin() - b.stepPose.getOrigin();
  if (b.teleport || b.fresh || !(float(delta.length()) <= owner.maxSweepDistance)) {
    // A jump: no sweep and no velocity, but awake for a step to meet what is at the new place.
    b.stepPose = b.target;
    b.fresh = true;
    delta.setZero();
  }
  float angle = 0;
  const bool turned = !(b.stepPose.getBasis() == b.target.getBasis());
  b.turned = turned;
  if (turned) {
    angle = float(b.stepPose.getRotation().angleShortestPath(b.target.getRotation()));
    if (!std::isfinite(angle)) angle = 0;
  }
  b.moving = turned || !(b.stepPose.getOrigin() == b.target.getOrigin());
  b.travel = float(delta.length()) + angle * b.boundRadius;
  b.stepVelocity = FromBt(delta / dt);
}

// Substeps for this step: enough that no pair that may meet closes more than a share of the thinner
// one's width per substep. Marks the bodies of such pairs as near; the others need no substeps. Only
// pairs with a rigidbody can meet, and the broadphase finds the ones close enough to matter.
int PhysicsWorldImpl::CountSubsteps() {
  int limit = std::max(1, owner.maxSubsteps);
  float n = 1;
  float maxTravel = 0;
  for (auto& b : bodies) {
    b->near = false;
    maxTravel = std::max(maxTravel, b->travel);
  }
  BoxGather gather;
  gather.out = &candidates;
  for (PhysicsBody* r : rbBodies) {
    if (!r->inWorld || !r->layerBits || r->travel + maxTravel <= 1e-6f) continue;
    btVector3 rbox[2];
    SearchBox(*r, rbox[0], rbox[1]);
    float wide = maxTravel + boxLag;  // lagging boxes are searched for where they may be
    btVector3 er(r->travel, r->travel, r->travel), reach(wide, wide, wide);
    btVector3 rmin = rbox[0] - er, rmax = rbox[1] + er;
    candidates.clear();
    broadphase.aabbTest(rmin - reach, rmax + reach, gather);
    for (PhysicsBody* x : candidates) {
      if (x == r || !x->inWorld) continue;
      float rel = r->travel + x->travel;
      if (rel <= 1e-6f || !PairAllowed(*r, *x)) continue;
      btVector3 xbox[2];
      SearchBox(*x, xbox[0], xbox[1]);
      btVector3 ex(x->travel, x->travel, x->travel);
      if (!TestAabbAgainstAabb2(rmin, rmax, xbox[0] - ex, xbox[1] + ex)) continue;
      r->near = x->near = true;
      float h = std::min(r->thickness, x->thickness);
      if (h > 0) n = std::max(n, std::ceil(rel / (kSweepFraction * h)));
    }
  }
  return n >= float(limit) ? limit : int(n);
}

void PhysicsWorldImpl::Step(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  // Bodies that ride with rigidbodies are few and read by their boxes: they come up now, where the
  // queries saw them. Static ones may go on lagging.
  for (PhysicsBody* b : laggards)
    if (b->lagging && b->kind != BodyKind::Static) BringUp(*b);
  Sync(true);
  current.clear();

  for (auto& b : bodies) PlanBody(*b, dt);
  for (PhysicsBody* t : rbBodies) {
    if (t->kind != BodyKind::Trigger) continue;
    PhysicsBody& body = *t->rb->body_;
    t->moving = body.moving || t->poseDirty || body.poseDirty;
    t->travel = body.travel;
    t->stepVelocity = body.stepVelocity;
  }
  int n = CountSubsteps();
  lastSubsteps = n;

  // Still static and kinematic bodies sleep, so what rests on them may sleep too; moving ones wake
  // whatever they touch.
  for (auto& up : bodies) {
    PhysicsBody& b = *up;
    if (b.dynamic) continue;
    int state = b.moving || b.fresh ? DISABLE_DEACTIVATION : ISLAND_SLEEPING;
    if (b.bt->getActivationState() != state) b.bt->forceActivationState(state);
    if (!b.moving) {
      b.bt->setWorldTransform(b.kind == BodyKind::Trigger ? b.bt->getWorldTransform() : b.stepPose);
      b.bt->setInterpolationWorldTransform(b.bt->getWorldTransform());
      b.bt->setLinearVelocity(btVector3(0, 0, 0));
      b.bt->setAngularVelocity(btVector3(0, 0, 0));
      if (b.fresh) BringUp(b);
    }
  }

  float h = dt / float(n);
  substepTime = h;
  for (int k = 1; k <= n; ++k) {
    float f0 = float(k - 1) / float(n), f1 = float(k) / float(n);
    for (auto& up : bodies) {
      PhysicsBody& b = *up;
      if (b.dynamic || !b.moving || b.kind == BodyKind::Trigger) continue;
      if (!b.near) {
        // Nothing to meet on the way: it rests, then jumps in the last substep. A static one keeps its
        // broadphase box, which lags until it matters (near a rigidbody, or too far behind).
        int state = k < n || b.kind == BodyKind::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION;
        if (b.bt->getActivationState() != state) b.bt->forceActivationState(state);
        if (k < n) continue;
      }
      // Bullet takes a kinematic body's velocity from these two poses.
      b.bt->setInterpolationWorldTransform(Interpolate(b.stepPose, b.target, f0, b.turned));
      b.bt->setWorldTransform(Interpolate(b.stepPose, b.target, f1, b.turned));
    }
    for (PhysicsBody* t : rbBodies) {
      if (t->kind == BodyKind::Trigger) {
        if (!t->moving) continue;
        btTransform pose = t->rb->body_->bt->getWorldTransform() *
                           btTransform(ToBt(t->collider->relRot_), ToBt(t->collider->relPos_));
        t->bt->setInterpolationWorldTransform(pose);
        t->bt->setWorldTransform(pose);
      } else if (t->dynamic) {
        Rigidbody& rb = *t->rb;
        if (rb.force_.SqrLength() > 0) t->bt->applyCentralForce(ToBt(rb.force_));
        if (rb.torque_.SqrLength() > 0) t->bt->applyTorque(ToBt(rb.torque_));
      }
    }
    dynamics.stepSimulation(h, 0, h);
    CollectContacts();
  }
  for (auto& up : bodies) {
    PhysicsBody& b = *up;
    // Bullet kept the boxes of the bodies awake in the substeps up to date itself.
    if (b.near || b.fresh) b.lagBound = std::numeric_limits<float>::infinity();
    if (b.kind == BodyKind::Static && b.moving && !b.near) {
      NoteLag(b);
      b.lagKnown = b.lagging;  // nothing moves it or its box before the settle just below
    }
  }
  SettleLaggards();

  for (auto& up : bodies) {
    PhysicsBody& b = *up;
    if (!b.dynamic && b.kind != BodyKind::Trigger) b.stepPose = b.target;
    b.fresh = false;
    b.teleport = false;
    b.poseDirty = false;
  }
  for (Rigidbody* rb : rigidbodies) rb->force_ = rb->torque_ = Vec3{};
  KeepNearPairs();
  WriteBack();
  Deliver();
}

// Bullet's box-box test reports nothing once the boxes part by a hair, so a body pushed along by a
// moving wall would drop out of contact every other step; pairs that were touching stay until the
// shapes are really apart. Bullet meets a moving static or kinematic body at the end of its substep
// and the body it pushes at the start, so after the step they stand apart by up to that substep's
// advance: it counts as touching.
void PhysicsWorldImpl::KeepNearPairs() {
  merged.clear();
  bool kept = false;
  size_t i = 0, j = 0;
  while (i < previous.size() || j < current.size()) {
    if (j == current.size() || (i < previous.size() && previous[i].key < current[j].key)) {
      ContactPair p = previous[i++];
      if (!p.trigger && StillNear(p)) {
        merged.push_back(p);
        kept = true;
      }
    } else if (i == previous.size() || current[j].key < previous[i].key) {
      merged.push_back(current[j++]);
    } else {
      merged.push_back(current[j++]);
      ++i;
    }
  }
  if (kept) current.swap(merged);
}

bool PhysicsWorldImpl::ConvexOf(const Collider& c, const btConvexShape*& shape, btTransform& pose) const {
  const PhysicsBody* b = c.body_;
  if (!b || !b->inWorld) return false;
  pose = b->bt->getWorldTransform();
  if (b->kind != BodyKind::Compound) {
    shape = static_cast<const btConvexShape*>(b->shape.get());
    return true;
  }
  auto* compound = static_cast<const btCompoundShape*>(b->shape.get());
  if (c.child_ < 0 || c.child_ >= compound->getNumChildShapes()) return false;
  shape = static_cast<const btConvexShape*>(b->childShapes[size_t(c.child_)].get());
  pose = pose * compound->getChildTransform(c.child_);
  return true;
}

bool PhysicsWorldImpl::StillNear(ContactPair& p) const {
  const PhysicsBody* ba = p.a->body_;
  const PhysicsBody* bb = p.b->body_;
  if (!ba || !bb || !PairAllowed(*ba, *bb) || !LayersCollide(p.a->layer_, p.b->layer_)) return false;
  const btConvexShape *sa, *sb;
  btTransform ta, tb;
  if (!ConvexOf(*p.a, sa, ta) || !ConvexOf(*p.b, sb, tb)) return false;
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver epa;
  btGjkPairDetector gjk(sa, sb, &simplex, &epa);
  btGjkPairDetector::ClosestPointInput in;
  in.m_transformA = ta;
  in.m_transformB = tb;
  btPointCollector out;
  gjk.getClosestPoints(in, out, nullptr);
  if (!out.m_hasResult) return false;
  Vec3 n = FromBt(out.m_normalOnBInWorld);  // from b towards a
  auto advance = [this, n](const PhysicsBody& x, float towards) {
    return x.dynamic ? 0.0f : std::max(0.0f, towards * Vec3::Dot(x.stepVelocity * substepTime, n));
  };
  float slack = advance(*ba, -1) + advance(*bb, 1);
  if (!(out.m_distance <= kStayDistance + slack)) return false;
  p.count = 1;
  p.points[0].normal = n;
  p.points[0].point = FromBt(out.m_pointInWorld) + n * (float(out.m_distance) * 0.5f);
  p.points[0].separation = float(out.m_distance);
  p.relVel = ba->stepVelocity - bb->stepVelocity;
  return true;
}

void PhysicsWorldImpl::WriteBack() {
  for (PhysicsBody* b : rbBodies) {
    if (b->kind != BodyKind::Compound) continue;
    Rigidbody& rb = *b->rb;
    bool moved = b->dynamic ? b->moving || b->bt->isActive() : (rb.hasMove_ || rb.hasMoveRotation_);
    rb.hasMove_ = rb.hasMoveRotation_ = false;
    if (!moved) continue;
    const btTransform& t = b->bt->getWorldTransform();
    Transform& tr = rb.transform();
    Vec3 p = FromBt(t.getOrigin());
    Quat q = FromBt(t.getRotation());
    if (!tr.parent()) {
      tr.SetLocalPositionAndRotation(p, q);
    } else {
      tr.setPosition(p);
      tr.setRotation(q);
    }
    rb.syncedStamp_ = tr.changeStamp();
  }
}

void PhysicsWorldImpl::CollectContacts() {
  substep.clear();
  int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int np = m->getNumContacts();
    if (np == 0) continue;
    const PhysicsBody* b0 = BodyOfObject(m->getBody0());
    const PhysicsBody* b1 = BodyOfObject(m->getBody1());
    if (!b0 || !b1) continue;
    bool trigger = b0->trigger || b1->trigger;
    for (int j = 0; j < np; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (trigger && pt.getDistance() > 0) continue;  // triggers report overlaps only
      Collider* c0 = b0->ColliderAt(pt.m_index0);
      Collider* c1 = b1->ColliderAt(pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      AddContactPoint(*c0, *c1, *b0, *b1, trigger, pt);
    }
  }
  if (substep.empty()) return;
  std::sort(substep.begin(), substep.end(),
            [](const ContactPair& a, const ContactPair& b) { return a.key < b.key; });
  // One entry per pair; a pair split over manifolds keeps up to four points.
  size_t w = 0;
  for (size_t r = 1; r < substep.size(); ++r) {
    if (substep[r].key == substep[w].key) {
      ContactPair& into = substep[w];
      into.close |= substep[r].close;
      for (int k = 0; k < substep[r].count && into.count < 4; ++k)
        into.points[into.count++] = substep[r].points[k];
    } else {
      substep[++w] = substep[r];
    }
  }
  substep.resize(w + 1);
  // Into this step's pairs: a pair seen in any substep counts, with its latest points.
  merged.clear();
  size_t i = 0, j = 0;
  while (i < current.size() || j < substep.size()) {
    if (j == substep.size() || (i < current.size() && current[i].key < substep[j].key)) {
      merged.push_back(current[i++]);
    } else if (i == current.size() || substep[j].key < current[i].key) {
      merged.push_back(substep[j++]);
    } else {
      bool wasClose = current[i++].close;
      merged.push_back(substep[j++]);
      merged.back().close |= wasClose;
    }
  }
  current.swap(merged);
}

void PhysicsWorldImpl::AddContactPoint(Collider& c0, Collider& c1, const PhysicsBody& b0,
                                       const PhysicsBody& b1, bool trigger, const btManifoldPoint& pt) {
  bool swap = c0.serial_ > c1.serial_;
  Collider& a = swap ? c1 : c0;
  Collider& b = swap ? c0 : c1;
  uint64_t key = (uint64_t(a.serial_) << 32) | b.serial_;
  if (substep.empty() || substep.back().key != key) {
    ContactPair p;
    p.key = key;
    p.a = &a;
    p.b = &b;
    p.trigger = trigger;
    p.close = trigger;
    Vec3 va = swap ? b1.stepVelocity : b0.stepVelocity, vb = swap ? b0.stepVelocity : b1.stepVelocity;
    p.relVel = va - vb;
    substep.push_back(p);
  }
  ContactPair& p = substep.back();
  if (trigger) return;
  if (pt.getDistance() <= kContactOffset) p.close = true;
  if (p.count >= 4) return;
  Vec3 n = FromBt(pt.m_normalWorldOnB);  // from body1 towards body0
  ContactPoint& cp = p.points[p.count++];
  cp.point = FromBt((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f);
  cp.normal = swap ? -n : n;
  cp.separation = float(pt.getDistance());
}

void PhysicsWorldImpl::Deliver() {
  delivering = true;
  auto send = [](const ContactPair& p, Phase phase) {
    Collider& a = *p.a;
    Collider& b = *p.b;
    if (p.trigger) {
      auto trig = [phase](Collider& self, Collider& other) {
        SendToCollider(self, [&](Component& comp) {
          if (phase == Phase::Enter) {
            comp.OnTriggerEnter(other);
          } else if (phase == Phase::Stay) {
            comp.OnTriggerStay(other);
          } else {
            comp.OnTriggerExit(other);
          }
        });
      };
      trig(a, b);
      trig(b, a);
      return;
    }
    ContactPoint flipped[4];
    int count = phase == Phase::Exit ? 0 : p.count;
    for (int k = 0; k < count; ++k) {
      flipped[k] = p.points[k];
      flipped[k].normal = -p.points[k].normal;
    }
    auto coll = [phase](Collider& self, const Collision& c) {
      SendToCollider(self, [&](Component& comp) {
        if (phase == Phase::Enter) {
          comp.OnCollisionEnter(c);
        } else if (phase == Phase::Stay) {
          comp.OnCollisionStay(c);
        } else {
          comp.OnCollisionExit(c);
        }
      });
    };
    Collision ca;
    ca.gameObject = &b.gameObject();
    ca.collider = &b;
    ca.thisCollider = &a;
    ca.relativeVelocity = -p.relVel;
    ca.points = p.points;
    ca.pointCount = count;
    coll(a, ca);
    Collision cb;
    cb.gameObject = &a.gameObject();
    cb.collider = &a;
    cb.thisCollider = &b;
    cb.relativeVelocity = p.relVel;
    cb.points = flipped;
    cb.pointCount = count;
    coll(b, cb);
  };
  // One pass in key order: a stable order that does not depend on Bullet's internals.
  size_t i = 0, j = 0;
  while (i < previous.size() || j < current.size()) {
    if (j == current.size() || (i < previous.size() && previous[i].key < current[j].key)) {
      send(previous[i++], Phase::Exit);
    } else if (i == previous.size() || current[j].key < previous[i].key) {
      if (current[j].close) {
        send(current[j], Phase::Enter);
      } else {
        current[j].key = 0;  // near but never touched: not a pair yet
      }
      ++j;
    } else {
      if (previous[i].trigger == current[j].trigger) {
        send(current[j], Phase::Stay);
      } else {
        send(previous[i], Phase::Exit);
        send(current[j], Phase::Enter);
      }
      ++i;
      ++j;
    }
  }
  delivering = false;
  current.erase(
      std::remove_if(current.begin(), current.end(), [](const ContactPair& p) { return p.key == 0; }),
      current.end());
  previous.swap(current);
  current.clear();
  if (purgePending) Purge();
}

// A collider that leaves takes its pairs along without exit events: a collected coin or a recycled track
// piece has nothing left to say.
void PhysicsWorldImpl::Purge() {
  purgePending = false;
  auto dead = [](const ContactPair& p) {
    return p.a->serial_ != uint32_t(p.key >> 32) || p.b->serial_ != uint32_t(p.key & 0xffffffffu);
  };
  previous.erase(std::remove_if(previous.begin(), previous.end(), dead), previous.end());
}

// ---------------------------------------------------------------------------------------------------
// Queries

bool PhysicsWorldImpl::GeometryOf(const PhysicsBody& b, int i, ColliderGeometry& g) const {
  const Collider* c = b.colliderByIndex(i);
  btTransform t = b.bt->getWorldTransform();
  if (b.kind == BodyKind::Compound) {
    auto* compound = static_cast<const btCompoundShape*>(b.shape.get());
    if (i >= compound->getNumChildShapes()) return false;
    t = t * compound->getChildTransform(i);
  }
  g.shape = c->desc_;
  g.position = FromBt(t.getOrigin());
  g.rotation = FromBt(t.getRotation());
  return true;
}

bool PhysicsWorldImpl::QueryFilter(const Collider& c, unsigned mask, QueryTriggers triggers) const {
  if (!(mask & (1u << c.layer_))) return false;
  return triggers == QueryTriggers::Collide || !c.isTrigger;
}

// An unlimited ray ends where it leaves everything there is, so Bullet gets a finite one. The broadphase
// drops boxes that a ray only reaches at its very end, hence the pad; the exact tests keep maxDistance.
bool PhysicsWorldImpl::ClipToWorld(Vec3 origin, Vec3 dir, float maxDistance, float& length) const {
  constexpr float kPad = 0.1f;
  const float grow = kPad + boxLag;
  btVector3 mn, mx, pad(grow, grow, grow);
  broadphase.getBroadphaseAabb(mn, mx);
  float exit;
  if (!RayLeavesBox(ToBt(origin), ToBt(dir), mn - pad, mx + pad, exit)) return false;
  length = std::min(maxDistance, exit) + kPad;
  return true;
}

void PhysicsWorldImpl::GatherRay(Vec3 origin, Vec3 dir, float length) {
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
  if (boxLag > 0) {
    // Boxes may lag their bodies: every box near the ray's box is a candidate; the exact tests decide.
    btVector3 lag(boxLag, boxLag, boxLag), mn = from, mx = from;
    mn.setMin(to);
    mx.setMax(to);
    GatherBox(mn - lag, mx + lag);
    return;
  }
  candidates.clear();
  RayGather cb;
  cb.out = &candidates;
  for (int i = 0; i < 3; ++i) {
    cb.m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
    cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0;
  }
  cb.m_lambda_max = length;
  broadphase.rayTest(from, to, cb);
}

void PhysicsWorldImpl::GatherBox(btVector3 mn, btVector3 mx) {
  candidates.clear();
  BoxGather cb;
  cb.out = &candidates;
  broadphase.aabbTest(mn, mx, cb);
}

bool PhysicsWorldImpl::RaycastFirst(Vec3 origin, Vec3 dir, float maxDistance, unsigned mask,
                                    QueryTriggers triggers, RaycastHit* hit) {
  Sync(false);
  float len = dir.Length();
  if (!Finite(origin) || !(len > 1e-12f) || !std::isfinite(len) || !(maxDistance >= 0)) return false;
  dir = dir / len;
  float length;
  if (!ClipToWorld(origin, dir, maxDistance, length)) return false;
  GatherRay(origin, dir, length);
  bool found = false;
  RaycastHit best;
  for (PhysicsBody* b : candidates) {
    for (int i = 0; i < b->colliderCount(); ++i) {
      Collider* c = b->colliderByIndex(i);
      ColliderGeometry g;
      if (!QueryFilter(*c, mask, triggers) || !GeometryOf(*b, i, g)) continue;
      float t;
      Vec3 n;
      float limit = found ? best.distance : maxDistance;
      if (!g.Raycast(origin, dir, limit, t, n)) continue;
      if (found && t == best.distance && c->serial_ > best.collider->serial_) continue;
      found = true;
      best.distance = t;
      best.normal = n;
      best.point = origin + dir * t;
      best.collider = c;
    }
  }
  if (found && hit) {
    best.gameObject = &best.collider->gameObject();
    best.rigidbody = best.collider->attached_;
    *hit = best;
  }
  return found;
}

int PhysicsWorldImpl::RaycastAll(Vec3 origin, Vec3 dir, float maxDistance, unsigned mask,
                                 QueryTriggers triggers, std::vector<RaycastHit>& out) {
  out.clear();
  Sync(false);
  float len = dir.Length();
  if (!Finite(origin) || !(len > 1e-12f) || !std::isfinite(len) || !(maxDistance >= 0)) return 0;
  dir = dir / len;
  float length;
  if (!ClipToWorld(origin, dir, maxDistance, length)) return 0;
  GatherRay(origin, dir, length);
  for (PhysicsBody* b : candidates) {
    for (int i = 0; i < b->colliderCount(); ++i) {
      Collider* c = b->colliderByIndex(i);
      ColliderGeometry g;
      if (!QueryFilter(*c, mask, triggers) || !GeometryOf(*b, i, g)) continue;
      RaycastHit h;
      if (!g.Raycast(origin, dir, maxDistance, h.distance, h.normal)) continue;
      h.point = origin + dir * h.distance;
      h.collider = c;
      h.gameObject = &c->gameObject();
      h.rigidbody = c->attached_;
      out.push_back(h);
    }
  }
  std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->serial_ < b.collider->serial_;
  });
  return int(out.size());
}

int PhysicsWorldImpl::OverlapSphere(Vec3 center, float radius, unsigned mask, QueryTriggers triggers,
                                    std::vector<Collider*>& out) {
  out.clear();
  Sync(false);
  if (!Finite(center) || !(radius >= 0) || !std::isfinite(radius)) return 0;
  float padded = radius + 1e-3f + boxLag;
  btVector3 r(padded, padded, padded);
  GatherBox(ToBt(center) - r, ToBt(center) + r);
  for (PhysicsBody* b : candidates) {
    for (int i = 0; i < b->colliderCount(); ++i) {
      Collider* c = b->colliderByIndex(i);
      ColliderGeometry g;
      if (!QueryFilter(*c, mask, triggers) || !GeometryOf(*b, i, g)) continue;
      if (g.OverlapsSphere(center, radius)) out.push_back(c);
    }
  }
  std::sort(out.begin(), out.end(),
            [](const Collider* a, const Collider* b) { return a->serial_ < b->serial_; });
  return int(out.size());
}

void PhysicsWorldImpl::MarkTeleported(GameObject& root) {
  for (auto& b : bodies) {
    const GameObject& g = b->kind == BodyKind::Compound ? b->rb->gameObject() : b->collider->gameObject();
    if (g.IsDescendantOf(root)) b->teleport = true;
  }
}

}  // namespace vt
