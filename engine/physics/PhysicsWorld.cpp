/*
 * Forwards the public physics interface to a PhysicsWorldImpl that holds the Bullet state, and
 * ties it to one World. Construction registers a service and a system, then scans the existing
 * tree; after that FixedStep drives the simulation and ComponentDestroyed takes components out.
 * Queries sync with the transforms themselves, so they work between steps. The destructor still
 * uses the World, which must therefore outlive this object.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <utility>

#include "engine/physics/BulletMemory.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace vt {

namespace {
// An inactive object cuts off its whole subtree. Colliders and rigidbodies may be met in either
// order: AddCollider only lists a collider, and the next sync finds its owner.
void Scan(PhysicsWorldImpl& impl, GameObject& g) {
  if (!g.activeInHierarchy()) return;
  for (const auto& c : g.components()) {
    if (!c->isActiveAndEnabled() || c->destroyed()) continue;
    if (auto* col = dynamic_cast<Collider*>(c.get())) impl.AddCollider(*col);
    if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) impl.AddRigidbody(*rb);
  }
  for (GameObject* ch : g.children()) Scan(impl, *ch);
}
}  // namespace

namespace {
// Runs before the first Bullet object of the process is made.
std::unique_ptr<PhysicsWorldImpl> MakeImpl(PhysicsWorld& self, World& world) {
  BulletMemory::Install();
  return std::make_unique<PhysicsWorldImpl>(self, world);
}
}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : impl_(MakeImpl(*this, world)) {
  world.services().Set<PhysicsWorld>(this);
  world.AddSystem(this);
  // Components enabled before the physics existed join now.
  for (GameObject* root : world.roots()) Scan(*impl_, *root);
}

PhysicsWorld::~PhysicsWorld() {
  World& world = impl_->world;
  world.RemoveSystem(this);
  // Another PhysicsWorld may have taken the service slot since, and its entry must stay.
  if (world.Find<PhysicsWorld>() == this) world.services().Set<PhysicsWorld>(nullptr);
  // Clears the back pointers in colliders and rigidbodies, which can outlive this object.
  impl_->ForgetAll();
}

World& PhysicsWorld::world() const { return impl_->world; }

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::setGravity(Vec3 g) { impl_->SetGravity(g); }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) { impl_->SetIgnoreLayers(a, b, ignore); }

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  // A layer outside 0 to 31 reads as not ignored, matching SetIgnoreLayers, which drops such
  // pairs.
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
  return !impl_->LayersCollide(a, b);
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                           unsigned layerMask, QueryTriggers triggers) {
  // On a miss, hit keeps its old contents.
  return impl_->RaycastFirst(origin, direction, maxDistance, layerMask, triggers, &hit);
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, unsigned layerMask,
                           QueryTriggers triggers) {
  return impl_->RaycastFirst(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

int PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& out, float maxDistance,
                             unsigned layerMask, QueryTriggers triggers) {
  return impl_->RaycastAll(origin, direction, maxDistance, layerMask, triggers, out);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 unsigned layerMask, QueryTriggers triggers) {
  std::vector<RaycastHit> out;
  impl_->RaycastAll(origin, direction, maxDistance, layerMask, triggers, out);
  return out;
}

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, unsigned layerMask,
                                QueryTriggers triggers) {
  return impl_->OverlapSphere(center, radius, layerMask, triggers, out);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, unsigned layerMask,
                                                   QueryTriggers triggers) {
  std::vector<Collider*> out;
  impl_->OverlapSphere(center, radius, layerMask, triggers, out);
  return out;
}

// False means no step follows: bodies are posed for queries, but stepPose stays, so the next step
// still sweeps the full move.
void PhysicsWorld::SyncTransforms() { impl_->Sync(false); }

void PhysicsWorld::MarkTeleported(GameObject& root) { impl_->MarkTeleported(root); }
void PhysicsWorld::Prepare(GameObject& root) { impl_->Prepare(root); }

int PhysicsWorld::lastSubstepCount() const { return impl_->lastSubsteps; }

// Counts bodies, not colliders: a Rigidbody with three solid colliders and one trigger gives 2.
int PhysicsWorld::bodyCount() const { return int(impl_->bodies.size()); }

void PhysicsWorld::FixedStep(World&, float dt) { impl_->Step(dt); }

// Both removals ignore a component that never joined. Colliders of a removed Rigidbody are placed
// again at the next sync.
void PhysicsWorld::ComponentDestroyed(Component& c) {
  if (auto* col = dynamic_cast<Collider*>(&c)) {
    impl_->RemoveCollider(*col);
  } else if (auto* rb = dynamic_cast<Rigidbody*>(&c)) {
    impl_->RemoveRigidbody(*rb);
  }
}

}  // namespace vt
