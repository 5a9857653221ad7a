// Bodies, contacts, triggers, layers and queries of the PhysicsWorld, driven through a real World.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace vt {
namespace {

// Counts what one object hears.
class ContactLog : public Behaviour<ContactLog> {
  VT_COMPONENT(ContactLog)
 public:
  // Nothing resets these counts, so a test with several phases compares running totals.
  int enters = 0, stays = 0, exits = 0;
  int triggerEnters = 0, triggerStays = 0, triggerExits = 0;
  std::vector<ContactPoint> enterPoints;
  GameObject* lastOther = nullptr;
  Collider* lastThis = nullptr;
  Collider* lastTrigger = nullptr;

  void OnCollisionEnter(const Collision& c) override {
    ++enters;
    // The points arrive as a pointer and a count, so they are copied for checks made after the
    // step. A later enter replaces the set.
    enterPoints.assign(c.points, c.points + c.pointCount);
    lastOther = c.gameObject;
    // With child colliders under one rigidbody, this tells which of them took part when the log
    // sits on the rigidbody's object.
    lastThis = c.thisCollider;
  }
  void OnCollisionStay(const Collision&) override { ++stays; }
  void OnCollisionExit(const Collision&) override { ++exits; }
  void OnTriggerEnter(Collider& other) override {
    ++triggerEnters;
    lastTrigger = &other;
  }
  void OnTriggerStay(Collider&) override { ++triggerStays; }
  void OnTriggerExit(Collider&) override { ++triggerExits; }
};

// Moves its object by transform every frame, the way the game moves its track.
class Mover : public Behaviour<Mover> {
  VT_COMPONENT(Mover)
 public:
  Vec3 velocity;
  void Update() override {
    // The move is scaled by the frame's time, not the fixed step's, so how far the object has gone
    // between two fixed steps depends on the frame rate.
    transform().setPosition(transform().position() + velocity * world().clock().deltaTime);
  }
};

// Picks up what it touches, the way the runner collects coins.
class Collector : public Behaviour<Collector> {
  VT_COMPONENT(Collector)
 public:
  int collected = 0;
  void OnTriggerEnter(Collider& other) override {
    ++collected;
    // The destruction happens inside the callback, while the contact that caused it is still being
    // reported.
    world().Destroy(&other.gameObject());
  }
};

// Holds a rigidbody's velocity every fixed step.
class Driver : public Behaviour<Driver> {
  VT_COMPONENT(Driver)
 public:
  Vec3 velocity;
  // Setting the velocity anew each step restores what a contact took away, so a driven body keeps
  // pressing against a wall instead of stopping dead.
  void FixedUpdate() override { GetComponent<Rigidbody>()->setVelocity(velocity); }
};

// None means a collider without a rigidbody, which the physics treats as static even when its
// transform is moved.
enum class Body { None, Kinematic, Dynamic };

class PhysicsTest : public ::testing::Test {
 protected:
  World world;
  // Declared after world, so it is built on a finished World and destroyed before it.
  PhysicsWorld physics{world};

  // Size is the full edge length, unlike the half extents of the geometry tests: a floor of height
  // 1 centred at -0.5 has its top at y 0.
  GameObject* Box(Vec3 pos, Vec3 size, Body body = Body::None, GameObject* parent = nullptr) {
    GameObject* g = world.CreateObject("box", parent);
    g->transform().setPosition(pos);
    g->AddComponent<BoxCollider>()->size = size;
    AddBody(g, body);
    return g;
  }
  GameObject* Sphere(Vec3 pos, float radius, Body body = Body::None) {
    GameObject* g = world.CreateObject("sphere");
    g->transform().setPosition(pos);
    g->AddComponent<SphereCollider>()->radius = radius;
    AddBody(g, body);
    return g;
  }
  // Returns null for Body::None. The kinematic flag is written right after the component is added,
  // before any step has run; tests that switch it later go through setIsKinematic.
  static Rigidbody* AddBody(GameObject* g, Body body) {
    if (body == Body::None) return nullptr;
    auto* rb = g->AddComponent<Rigidbody>();
    rb->isKinematic = body == Body::Kinematic;
    return rb;
  }
  // The default frame equals one fixed step of 0.02, so frame counts read as time: 50 frames are
  // one second.
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }
};

TEST_F(PhysicsTest, BoxComesToRestOnAMovingKinematicFloorWithOneContact) {
  GameObject* floor = Box({0, -0.5f, 0}, {20, 1, 20}, Body::Kinematic);
  floor->AddComponent<Mover>()->velocity = {0, 0, 1};
  // The box's underside starts 0.5 above the floor. That fall takes about 0.32 seconds, or 16
  // steps, which leaves well over 100 of the 150 for stays.
  GameObject* box = Box({0, 1.0f, 0}, {1, 1, 1}, Body::Dynamic);
  auto* log = box->AddComponent<ContactLog>();
  auto* floorLog = floor->AddComponent<ContactLog>();

  Frames(150);

  EXPECT_EQ(log->enters, 1);
  EXPECT_EQ(log->exits, 0);
  EXPECT_GT(log->stays, 100);
  // The kinematic floor hears the same single contact as the box, although it is not moved by it.
  EXPECT_EQ(floorLog->enters, 1);
  EXPECT_EQ(floorLog->exits, 0);
  EXPECT_EQ(log->lastOther, floor);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
  // Friction carries the box along with the floor.
  EXPECT_GT(box->transform().position().z, 2.0f);
  ASSERT_FALSE(log->enterPoints.empty());
  EXPECT_NEAR(log->enterPoints[0].normal.y, 1.0f, 1e-3f);  // from the floor towards the box
}

TEST_F(PhysicsTest, BoxDrivenIntoAWallTouchesItsFaceOnceAndLeavesWhenPulledBack) {
  GameObject* wall = Box({0, 0, 5}, {6, 6, 1});
  GameObject* box = Box({0, 0, 0}, {1, 1, 1}, Body::Dynamic);
  // Without gravity or a floor, the wall is the one thing the box can touch, so the counts below
  // belong to it alone.
  box->GetComponent<Rigidbody>()->useGravity = false;
  auto* driver = box->AddComponent<Driver>();
  driver->velocity = {0, 0, 3};
  auto* log = box->AddComponent<ContactLog>();
  auto* wallLog = wall->AddComponent<ContactLog>();

  // The gap from the box's front at 0.5 to the wall's face at 4.5 is 4 units, covered at speed 3
  // in about 67 steps. The remaining steps push against the wall, and the contact must neither
  // break nor begin again.
  Frames(150);
  EXPECT_EQ(log->enters, 1);
  EXPECT_EQ(log->exits, 0);
  EXPECT_EQ(wallLog->enters, 1);
  ASSERT_FALSE(log->enterPoints.empty());
  for (const ContactPoint& p : log->enterPoints) {
    EXPECT_NEAR(p.point.z, 4.5f, 0.05f);  // on the wall's near face
    // The points stay within the box's own half width of 0.5, although the wall reaches 3 units to
    // each side.
    EXPECT_LE(std::fabs(p.point.x), 0.51f);
    EXPECT_NEAR(p.normal.z, -1.0f, 1e-3f);  // the wall's face normal, towards the box
  }
  ASSERT_FALSE(wallLog->enterPoints.empty());
  // The normal is turned round for the other listener: each side gets the one that points towards
  // itself.
  EXPECT_NEAR(wallLog->enterPoints[0].normal.z, 1.0f, 1e-3f);
  // The wall's face at 4.5 less the box's half depth of 0.5.
  EXPECT_NEAR(box->transform().position().z, 4.0f, 0.05f);

  // Twenty steps at speed 3 take the box 1.2 units back, far enough to part from the wall, and
  // each side must hear that once.
  driver->velocity = {0, 0, -3};
  Frames(20);
  EXPECT_EQ(log->exits, 1);
  EXPECT_EQ(wallLog->exits, 1);
  EXPECT_EQ(log->enters, 1);
}

// The track moves its obstacles by transform at up to 60 units per second towards the runner.
struct FastWallCase {
  float frame;
  // The wall covers 60 times the frame time between frames: 1.2 units at 0.02 but 2 at 1/30, so
  // the longer move must be cut into more pieces.
  int substepsAtLeast;
  int exits;  // at 50 frames a second the wall keeps pushing; otherwise a double step flings the runner off
};

class FastWallTest : public PhysicsTest, public ::testing::WithParamInterface<FastWallCase> {};

TEST_P(FastWallTest, WallMovedByTransformMeetsTheRunnerInsteadOfPassingThrough) {
  const FastWallCase& c = GetParam();
  Box({0, -0.5f, 0}, {10, 1, 200});
  GameObject* runner = Box({0, 0.9f, 0}, {0.8f, 1.8f, 0.6f}, Body::Dynamic);
  // Keeps the tall, narrow runner upright when the wall strikes it; the position bounds below
  // count on its depth staying along z.
  runner->GetComponent<Rigidbody>()->constraints = Rigidbody::FreezeRotation;
  auto* log = runner->AddComponent<ContactLog>();
  Frames(30, c.frame);  // settle on the floor
  // This one enter is the floor's. It shows that the runner has settled before the wall exists.
  ASSERT_EQ(log->enters, 1);
  GameObject* wall = Box({0, 1, 12}, {3, 2, 1});
  wall->AddComponent<Mover>()->velocity = {0, 0, -60};
  auto* wallLog = wall->AddComponent<ContactLog>();
  int substeps = 0;
  // The place at which the physics last saw the wall, which can lag behind its transform because
  // Update moves it after the fixed steps.
  float stepWallZ = wall->transform().position().z;
  // 0.6 seconds at 60 units a second take the wall from 12 to about -24. The cast to int may lose
  // a frame, at most 2 units, so the check afterwards asks for no more than -20.
  for (int i = 0; i < int(0.6f / c.frame); ++i) {
    // Where this frame's fixed steps (if any) take the wall; its Update then moves it on.
    float wallZ = wall->transform().position().z;
    int64_t steps = world.clock().fixedStepCount;
    world.Step(c.frame);
    // In a frame without a fixed step the physics has not seen the new place, so the old one stays
    // the reference. The 0.8 in the bound below is the wall's half depth of 0.5 plus the runner's
    // 0.3, with 0.1 allowed for penetration.
    if (world.clock().fixedStepCount != steps) stepWallZ = wallZ;
    // The count describes the latest step, so the largest one of the whole run is kept.
    substeps = std::max(substeps, physics.lastSubstepCount());
    // The runner stays in front of the wall's face.
    ASSERT_LT(runner->transform().position().z, stepWallZ - 0.8f + 0.1f) << "frame " << i;
  }
  EXPECT_LT(wall->transform().position().z, -20.0f);
  EXPECT_EQ(wallLog->enters, 1);
  EXPECT_EQ(wallLog->exits, c.exits);
  EXPECT_EQ(log->exits, c.exits);  // the floor contact never broke
  EXPECT_GE(substeps, c.substepsAtLeast);
}

// A frame of 0.02 carries one fixed step. At 1/60 some frames carry none and at 1/30 some carry
// two, so the wall's motion reaches the physics in uneven portions.
INSTANTIATE_TEST_SUITE_P(FrameRates, FastWallTest,
                         ::testing::Values(FastWallCase{0.02f, 4, 0}, FastWallCase{1 / 60.0f, 4, 1},
                                           FastWallCase{1 / 30.0f, 7, 1}));

TEST_F(PhysicsTest, FastWallBeginsContactOnceWithARunnerThatCannotBePushed) {
  Box({0, -0.5f, 0}, {10, 1, 200});
  GameObject* runner = Box({0, 0.9f, 0}, {0.8f, 1.8f, 0.6f}, Body::Dynamic);
  // With z frozen as well, the wall cannot push the runner ahead of itself, and the pair has to
  // overlap and part again.
  runner->GetComponent<Rigidbody>()->constraints = Rigidbody::FreezeRotation | Rigidbody::FreezePositionZ;
  Frames(20);
  // The wall spans heights 0.8 to 1.2, clear of the floor and well within the runner's 0 to 1.8.
  GameObject* wall = Box({0, 1, 12}, {3, 0.4f, 1});
  wall->AddComponent<Mover>()->velocity = {0, 0, -60};
  auto* wallLog = wall->AddComponent<ContactLog>();
  // A value far outside the bounds checked below, so it cannot pass for a contact position if it
  // is never replaced.
  float wallZAtContact = 1e9f;
  // The wall's centre has 11.2 units to go to touch, about ten steps; the limit of 40 ends the
  // loop if no contact comes.
  for (int i = 0; i < 40 && wallLog->enters == 0; ++i) {
    // Read before the step, because the fixed step works with this place and Update then moves the
    // wall on.
    float wallZ = wall->transform().position().z;
    world.Step(0.02f);
    if (wallLog->enters) wallZAtContact = wallZ;
  }
  ASSERT_EQ(wallLog->enters, 1);
  Frames(30);
  EXPECT_EQ(wallLog->enters, 1);
  EXPECT_EQ(wallLog->exits, 1);  // it cannot push the runner, so it passes
  // Reported in the step that brings the wall's face to the runner's front (z 0.3), not after it went
  // through: a wall this fast covers 1.2 per step.
  EXPECT_GT(wallZAtContact, 0.8f - 1.2f);
  EXPECT_LT(wallZAtContact, 0.8f + 1.2f);
}

// Which pairs report, with a static trigger and a mover of each kind passing through it.
struct PassCase {
  Body mover;
  // Exactly one of the two is a trigger: the standing sphere whenever the mover is not.
  bool moverIsTrigger;
  Body standing;
  int expected;
};

class TriggerPassTest : public PhysicsTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(TriggerPassTest, EnterAndExitOnceOnBothSides) {
  const PassCase& c = GetParam();
  GameObject* standing = Sphere({0, 0, 5}, 0.5f, c.standing);
  standing->GetComponent<Collider>()->isTrigger = !c.moverIsTrigger;
  if (c.standing == Body::Dynamic) standing->GetComponent<Rigidbody>()->useGravity = false;
  GameObject* mover = Box({0, 0, 0}, {1, 1, 1}, c.mover);
  mover->GetComponent<Collider>()->isTrigger = c.moverIsTrigger;
  // A dynamic mover is driven by velocity, so that the solver moves it; the other kinds are moved
  // through their transform.
  if (c.mover == Body::Dynamic) {
    mover->GetComponent<Rigidbody>()->useGravity = false;
    mover->AddComponent<Driver>()->velocity = {0, 0, 5};
  } else {
    mover->AddComponent<Mover>()->velocity = {0, 0, 5};
  }
  auto* a = mover->AddComponent<ContactLog>();
  auto* b = standing->AddComponent<ContactLog>();
  // Two seconds at speed 5 carry the mover from 0 to about 10. It overlaps the sphere between 4
  // and 6, so both the enter and the exit fall within the run.
  Frames(100);
  EXPECT_GT(mover->transform().position().z, 8.0f);
  for (ContactLog* log : {a, b}) {
    EXPECT_EQ(log->triggerEnters, c.expected);
    EXPECT_EQ(log->triggerExits, c.expected);
    // A pair with a trigger must not be reported as a solid contact as well.
    EXPECT_EQ(log->enters, 0);
  }
  // When no report is expected, lastTrigger is still null and there is nothing to compare.
  // Otherwise each side must have been given the other's collider.
  if (c.expected) {
    EXPECT_GT(a->triggerStays, 0);
    EXPECT_EQ(a->lastTrigger, standing->GetComponent<Collider>());
    EXPECT_EQ(b->lastTrigger, mover->GetComponent<Collider>());
  }
}

// A trigger pair needs a rigidbody on at least one side, and a kinematic one is enough; which side
// holds the trigger makes no difference.
INSTANTIATE_TEST_SUITE_P(Pairs, TriggerPassTest,
                         ::testing::Values(PassCase{Body::Dynamic, false, Body::None, 1},
                                           PassCase{Body::Kinematic, false, Body::None, 1},
                                           PassCase{Body::None, false, Body::None,
                                                    0},  // two static colliders never report
                                           PassCase{Body::None, true, Body::Kinematic, 1},
                                           PassCase{Body::Kinematic, true, Body::Kinematic, 1},
                                           PassCase{Body::Dynamic, true, Body::Dynamic, 1}));

struct SolidCase {
  Body mover, standing;
  // Enters heard by the standing object; the mover carries no log.
  int expected;
};

class SolidPassTest : public PhysicsTest, public ::testing::WithParamInterface<SolidCase> {};

TEST_P(SolidPassTest, ContactsNeedADynamicBody) {
  const SolidCase& c = GetParam();
  GameObject* standing = Box({0, 0, 3}, {1, 1, 1}, c.standing);
  if (c.standing == Body::Dynamic) standing->GetComponent<Rigidbody>()->useGravity = false;
  GameObject* mover = Box({0, 0, 0}, {1, 1, 1}, c.mover);
  mover->AddComponent<Mover>()->velocity = {0, 0, 5};
  auto* log = standing->AddComponent<ContactLog>();
  // 60 frames at speed 5 are 6 units, enough to take the mover right through an object at 3 that
  // does not stop it.
  Frames(60);
  EXPECT_EQ(log->enters, c.expected);
}

// Unlike triggers, solid pairs stay silent when neither side is dynamic. A static collider moved
// by its transform still reports against a dynamic body.
INSTANTIATE_TEST_SUITE_P(Pairs, SolidPassTest,
                         ::testing::Values(SolidCase{Body::Kinematic, Body::None, 0},
                                           SolidCase{Body::Kinematic, Body::Kinematic, 0},
                                           SolidCase{Body::None, Body::Kinematic, 0},
                                           SolidCase{Body::Kinematic, Body::Dynamic, 1},
                                           SolidCase{Body::None, Body::Dynamic, 1}));

TEST_F(PhysicsTest, RaycastsFindTheFirstAllSortedAndRespectDistanceAndMasks) {
  GameObject* near = Box({0, 0, 5}, {1, 1, 1});
  GameObject* mid = Sphere({0, 0, 10}, 1);
  GameObject* far = Box({0, 0, 5000}, {2, 2, 2});
  // Created last but nearest to the origin, so the order of the results has to come from distance
  // and not from creation.
  GameObject* trigger = Box({0, 0, 2}, {1, 1, 1});
  trigger->GetComponent<Collider>()->isTrigger = true;
  mid->setLayer(8);
  far->setLayer(9);

  RaycastHit hit;
  // The direction has length 2, yet the distance comes back as 4.5 in world units, so it is not
  // scaled by the direction's length.
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 2}, hit, PhysicsWorld::kInfinity, PhysicsWorld::kAllLayers,
                              QueryTriggers::Ignore));
  EXPECT_EQ(hit.gameObject, near);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
  EXPECT_EQ(hit.rigidbody, nullptr);
  // With the remaining arguments left out, the ray is unlimited, covers the layers used here and
  // does hit triggers.
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject, trigger);

  std::vector<RaycastHit> all;
  ASSERT_EQ(physics.RaycastAll({0, 0, 0}, {0, 0, 1}, all), 4);
  EXPECT_EQ(all[0].gameObject, trigger);
  EXPECT_EQ(all[1].gameObject, near);
  EXPECT_EQ(all[2].gameObject, mid);
  EXPECT_NEAR(all[2].distance, 9.0f, 1e-3f);
  EXPECT_EQ(all[3].gameObject, far);
  EXPECT_NEAR(all[3].distance, 4999.0f, 1e-2f);  // an unlimited ray reaches it

  // The entry distances are 1.5, 4.5, 9 and 4999, so a limit of 9.5 keeps the first three.
  EXPECT_EQ(physics.RaycastAll({0, 0, 0}, {0, 0, 1}, all, 9.5f), 3);
  // The limit is inclusive: the trigger's face lies at 1.5, missed with 1.4 and hit with exactly
  // 1.5.
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 1.4f));
  EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 1.5f));
  // Bit n of the mask stands for layer n.
  unsigned onlyMidAndFar = (1u << 8) | (1u << 9);
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, PhysicsWorld::kInfinity, onlyMidAndFar));
  EXPECT_EQ(hit.gameObject, mid);
  EXPECT_EQ(physics.RaycastAll({0, 0, 0}, {0, 0, 1}, all, PhysicsWorld::kInfinity, 1u << 9), 1);
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, -1}));  // behind
}

TEST_F(PhysicsTest, QueriesRejectNonsenseQuietly) {
  Box({0, 0, 5}, {1, 1, 1});
  const float nan = std::nanf("");
  // Both vectors start with a stale entry, so finding them empty afterwards shows that a refused
  // query still clears its output.
  std::vector<RaycastHit> hits{RaycastHit{}};
  std::vector<Collider*> found{nullptr};
  // A direction of zero length cannot be normalised, so it has to be refused and not divided by
  // its length.
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 0}));
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {nan, 0, 1}));
  EXPECT_FALSE(physics.Raycast({nan, 0, 0}, {0, 0, 1}));
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, -1.0f));
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, nan));
  EXPECT_EQ(physics.RaycastAll({0, 0, 0}, {0, 0, 0}, hits), 0);
  EXPECT_TRUE(hits.empty());
  EXPECT_EQ(physics.OverlapSphere({0, 0, 5}, nan, found), 0);
  EXPECT_EQ(physics.OverlapSphere({0, 0, 5}, -1, found), 0);
  EXPECT_TRUE(found.empty());
}

TEST_F(PhysicsTest, OverlapSphereFindsTouchingCollidersByMaskIntoTheCallersVector) {
  // Surfaces at 0.5 (box), 0.7 (sphere) and 0.6 (capsule) from the query centre (1, 0, 0).
  GameObject* a = Box({0, 0, 0}, {1, 1, 1});
  GameObject* b = Sphere({2.2f, 0, 0}, 0.5f);
  GameObject* c = Box({0, 3, 0}, {1, 1, 1});
  auto* capsule = world.CreateObject("capsule")->AddComponent<CapsuleCollider>();
  capsule->transform().setPosition({1, 0, -1.6f});
  // Direction 2 lays the capsule along z. Its near tip is then 1 from its centre, at z -0.6, which
  // gives the distance of 0.6.
  capsule->direction = 2;
  b->setLayer(4);
  std::vector<Collider*> out;
  out.reserve(8);
  // The results come in order of creation and not of distance: the sphere at 0.7 precedes the
  // capsule at 0.6.
  ASSERT_EQ(physics.OverlapSphere({1, 0, 0}, 0.75f, out), 3);
  EXPECT_EQ(out[0], a->GetComponent<Collider>());
  EXPECT_EQ(out[1], b->GetComponent<Collider>());
  EXPECT_EQ(out[2], capsule);
  // The mask leaves out layer 4, and with it the sphere. The smaller radii below drop first the
  // sphere and then the capsule.
  EXPECT_EQ(physics.OverlapSphere({1, 0, 0}, 0.75f, out, ~(1u << 4)), 2);
  EXPECT_EQ(physics.OverlapSphere({1, 0, 0}, 0.65f, out), 2);
  EXPECT_EQ(physics.OverlapSphere({1, 0, 0}, 0.55f, out), 1);
  // The box below is 1.4 away and the one above 0.6, both within 1.45. The nearer one still comes
  // second, as it was created later.
  EXPECT_EQ(physics.OverlapSphere({0, 1.9f, 0}, 1.45f, out), 2);  // a below and c above
  EXPECT_EQ(out[1], c->GetComponent<Collider>());
}

TEST_F(PhysicsTest, CollisionMatrixLetsIgnoredLayersPassThrough) {
  physics.IgnoreLayerCollision(8, 9);
  // Asked with the layers swapped, since ignoring a pair holds in both directions.
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(9, 8));
  EXPECT_FALSE(physics.GetIgnoreLayerCollision(8, 8));
  // Layer 40 does not fit a 32-bit mask; the answer is a plain false.
  EXPECT_FALSE(physics.GetIgnoreLayerCollision(40, 8));
  GameObject* ghostFloor = Box({0, -0.5f, 0}, {10, 1, 10});
  ghostFloor->setLayer(9);
  GameObject* trigger = Box({0, -3, 0}, {4, 1, 4});
  trigger->GetComponent<Collider>()->isTrigger = true;
  trigger->setLayer(9);
  GameObject* box = Box({0, 1, 0}, {1, 1, 1}, Body::Dynamic);
  box->setLayer(8);
  auto* log = box->AddComponent<ContactLog>();
  // 1.2 seconds of free fall are about 7 units, taking the box from 1 to around -6, past both the
  // floor and the trigger.
  Frames(60);
  EXPECT_LT(box->transform().position().y, -5.0f);  // through the floor and the trigger below it
  EXPECT_EQ(log->enters, 0);
  EXPECT_EQ(log->triggerEnters, 0);
  // Queries do not follow the matrix.
  EXPECT_TRUE(physics.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, 1u << 9));

  // Turning the pair back on takes effect for bodies already in the world.
  physics.IgnoreLayerCollision(8, 9, false);
  box->transform().setPosition({0, 1, 0});
  // The box is still falling at nearly 12 units a second; without this it would hit the floor at
  // that speed instead of dropping gently.
  box->GetComponent<Rigidbody>()->setVelocity({});
  Frames(50);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
  // The first contact of the whole test, because the earlier fall through the floor reported none.
  EXPECT_EQ(log->enters, 1);

  // So does moving the body to a layer that ignores the floor's.
  physics.IgnoreLayerCollision(10, 9);
  box->setLayer(10);
  // 0.4 seconds of fall are about 0.8 units, which brings the centre from 0.5 to below the floor's
  // top at 0.
  Frames(20);
  EXPECT_LT(box->transform().position().y, 0.0f);
}

TEST_F(PhysicsTest, DeactivatedOrDisabledCollidersLeaveAndComeBack) {
  GameObject* parent = world.CreateObject("segment");
  GameObject* wall = Box({0, 0, 5}, {1, 1, 1}, Body::None, parent);
  auto* collider = wall->GetComponent<Collider>();
  EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}));
  // Switching off the parent takes the child's collider out as well. No frame runs between the
  // change and the query, so the effect has to be immediate.
  parent->SetActive(false);
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}));
  parent->SetActive(true);
  EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}));
  // Disabling the component alone has the same effect on queries, with its object still active.
  collider->setEnabled(false);
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}));
  collider->setEnabled(true);
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, collider);
  // The query misses the wall as soon as it is destroyed; the body count is checked after a frame
  // has run.
  world.Destroy(wall);
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}));
  Frames(1);
  EXPECT_EQ(physics.bodyCount(), 0);
}

// A pooled track piece: its bodies are made while it is switched off, and used when it comes on.
TEST_F(PhysicsTest, PreparedCollidersJoinWithTheShapeAndPlaceTheyHaveThenPassAfterPass) {
  Box({0, -1, 0}, {10, 1, 10});  // something already in the broadphase
  GameObject* piece = world.CreateObject("segment");
  GameObject* wall = Box({0, 0, 5}, {1, 1, 1}, Body::None, piece);
  GameObject* post = Box({3, 0, 8}, {1, 1, 1}, Body::None, piece);
  // Switched off before Prepare, so that the bodies are made for an inactive piece.
  piece->SetActive(false);
  physics.Prepare(*piece);
  post->GetComponent<BoxCollider>()->size = {1, 1, 4};  // changed after it was prepared
  Frames(1);
  for (int pass = 0; pass < 3; ++pass) {
    // The new place is set while the piece is still off, so joining must use the present transform
    // and not the one from Prepare or the last pass.
    piece->transform().setPosition({0, 0, float(pass)});
    piece->SetActive(true);
    Frames(1);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject, wall);
    // The wall's near face is at 5 - 0.5 = 4.5, shifted by the pass number.
    EXPECT_NEAR(hit.distance, 4.5f + float(pass), 1e-4f) << "pass " << pass;
    ASSERT_TRUE(physics.Raycast({3, 0, 0}, {0, 0, 1}, hit));
    // The post is now 4 deep around z 8, so its face is at 6; with the old depth of 1 it would be
    // at 7.5.
    EXPECT_NEAR(hit.distance, 6.0f + float(pass), 1e-4f) << "the post keeps the size it has now";
    piece->SetActive(false);
    Frames(1);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}));
  }
}

TEST_F(PhysicsTest, QueriesSeeTransformsAndScaleAsTheyAreNow) {
  GameObject* segment = world.CreateObject("segment");
  GameObject* wall = Box({0, 0, 5}, {1, 1, 1}, Body::None, segment);
  RaycastHit hit;
  // No frame is run anywhere in this test, so each query has to read the transforms itself. The
  // centre is at 3 + 5 = 8 and the face at 7.5.
  segment->transform().setPosition({0, 0, 3});  // moved between steps
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
  segment->transform().setLocalScale({1, 1, 4});
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.point.z, 3 + 20 - 2, 1e-3f);  // centre scaled to 20, half size to 2
  // Written straight to the field, with no setter to announce it. The half depth becomes 1 times
  // the scale of 4, so the face lies 4 before the centre at 23.
  wall->GetComponent<BoxCollider>()->size = {1, 1, 2};
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.point.z, 3 + 20 - 4, 1e-3f);
}

TEST_F(PhysicsTest, QueriesFindWhatMovedFarSinceTheLastStepOnlyWhereItIsNow) {
  GameObject* segment = world.CreateObject("segment");
  Box({0, 0, 5}, {1, 1, 1}, Body::None, segment);
  Box({0, 0, 9}, {1, 1, 1});
  Frames(1);  // both are in Bullet now, with their boxes where they stand
  std::vector<RaycastHit> hits;
  std::vector<Collider*> found;
  RaycastHit hit;
  // The second move crosses to the other side of the origin, so the piece must be lost from its
  // first new place as well as found in the next.
  for (float x : {40.0f, -25.0f}) {
    segment->transform().setPosition({x, 0, 0});
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.point.z, 8.5f, 1e-4f) << "the moved box is no longer on the ray";
    ASSERT_TRUE(physics.Raycast({x, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
    EXPECT_EQ(physics.RaycastAll({x, 10, 5}, {0, -1, 0}, hits), 1);
    EXPECT_EQ(physics.OverlapSphere({x, 0, 5}, 0.6f, found), 1);
    // The other box is still 3.5 away, so anything found here would be the moved box at its old
    // place.
    EXPECT_EQ(physics.OverlapSphere({0, 0, 5}, 0.6f, found), 0);
  }
}

// The track creeps a little every frame, far from any body: its boxes in Bullet fall behind and are
// brought up only now and then, yet every query still finds each piece where it is.
TEST_F(PhysicsTest, QueriesFindACreepingPieceWhereverItsBoxLags) {
  GameObject* segment = world.CreateObject("segment");
  Box({0, 0, 5}, {1, 1, 1}, Body::None, segment);
  // A second box on the same piece, 4 units from the first; the small overlap sphere below must
  // not pick it up.
  Box({0, 0, 1}, {0.5f, 0.5f, 0.5f}, Body::None, segment);
  Sphere({50, 0, 0}, 0.5f, Body::Dynamic)->GetComponent<Rigidbody>()->useGravity = false;
  RaycastHit hit;
  std::vector<Collider*> found;
  float z = 0;
  for (int frame = 0; frame < 120; ++frame) {
    // 120 frames of 0.37 add up to about 44 units, many times the size of the boxes.
    z -= 0.37f;
    segment->transform().setPosition({0, 0, z});
    if (frame == 70) segment->transform().setEulerAngles({0, 90, 0});  // a turn: boxes measured anew
    // Worked out from the transform each frame, since the turn at frame 70 swings the box from the
    // z side of the piece to its x side.
    Vec3 at = segment->transform().TransformPoint({0, 0, 5});
    // The ray starts 4 below the box's centre and meets its underside 0.5 below it, hence 3.5. The
    // quarter turn does not change that.
    ASSERT_TRUE(physics.Raycast(at - Vec3{0, 4, 0}, {0, 1, 0}, hit, 10)) << "frame " << frame;
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f) << "frame " << frame;
    EXPECT_EQ(physics.OverlapSphere(at, 0.1f, found), 1) << "frame " << frame;
    // The step comes after the queries, so they run while the piece has moved and the physics has
    // not yet caught up.
    world.Step(1.0f / 60);
  }
}

// A track piece moved a long way in one frame either sweeps through what is on the way or jumps.
struct JumpCase {
  // How far the piece is moved along z; its box starts at -5 and the body stands at 0, so both
  // distances take it past the body.
  float distance;
  bool marked;
  int enters;
};

class JumpTest : public PhysicsTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(JumpTest, LongMovesSweepUnlessMarkedOrTooFar) {
  const JumpCase& c = GetParam();
  GameObject* body = Box({0, 0, 0}, {1, 1, 1}, Body::Dynamic);
  body->GetComponent<Rigidbody>()->useGravity = false;
  auto* log = body->AddComponent<ContactLog>();
  GameObject* segment = world.CreateObject("segment");
  Box({0, 0, -5}, {2, 2, 1}, Body::None, segment);
  // Gives the piece a known earlier place in the physics, from which the long move can be swept.
  Frames(2);
  segment->transform().setPosition({0, 0, c.distance});
  // Marked after the move but before the next step, which is the one that would sweep it.
  if (c.marked) physics.MarkTeleported(*segment);
  Frames(2);
  EXPECT_EQ(log->enters, c.enters);
}

// Ten units are swept and touch the body once, unless marked. Thirty are taken for a jump without
// any mark, so the limit lies somewhere between the two.
INSTANTIATE_TEST_SUITE_P(Moves, JumpTest,
                         ::testing::Values(JumpCase{10, false, 1}, JumpCase{10, true, 0},
                                           JumpCase{30, false, 0}));

TEST_F(PhysicsTest, ForceModesAndDrag) {
  // Force gives 4 / 2 * 0.02 = 0.04 and Acceleration 4 * 0.02 = 0.08, leaving out the mass.
  // Impulse gives 4 / 2 = 2, and VelocityChange takes the 4 as it is.
  struct Case {
    ForceMode mode;
    float expected;  // x velocity after one step, mass 2, push 4
  };
  for (Case c : {Case{ForceMode::Force, 0.04f}, Case{ForceMode::Acceleration, 0.08f},
                 Case{ForceMode::Impulse, 2}, Case{ForceMode::VelocityChange, 4}}) {
    GameObject* g = Box({0, 10, 0}, {1, 1, 1}, Body::Dynamic);
    auto* rb = g->GetComponent<Rigidbody>();
    rb->mass = 2;
    rb->useGravity = false;
    // Brings the body into the simulation with its mass and gravity settings before the push is
    // applied.
    Frames(1);
    rb->AddForce({4, 0, 0}, c.mode);
    Frames(1);
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << int(c.mode);
    // The next case puts its body at the same spot, where a leftover one would collide with it.
    world.Destroy(g);
  }
  GameObject* g = Box({0, 10, 0}, {1, 1, 1}, Body::Dynamic);
  auto* rb = g->GetComponent<Rigidbody>();
  rb->useGravity = false;
  rb->drag = 1;
  rb->setVelocity({10, 0, 0});
  Frames(50);
  // One second at drag 1 leaves 10 / e, about 3.68. Multiplying by 1 - 0.02 in each step would
  // give 3.64 and miss the tolerance, so the decay must be truly exponential.
  EXPECT_NEAR(rb->velocity().x, 10 * std::exp(-1.0f), 0.01f);
}

TEST_F(PhysicsTest, DestroyingWhatATriggerTouchedIsSafe) {
  GameObject* runner = Box({0, 0, 0}, {1, 1, 1}, Body::Dynamic);
  runner->GetComponent<Rigidbody>()->useGravity = false;
  runner->AddComponent<Driver>()->velocity = {0, 0, 10};
  // Both components listen on the runner: destroying the coin in one must not keep the other from
  // hearing the enter.
  auto* collector = runner->AddComponent<Collector>();
  auto* log = runner->AddComponent<ContactLog>();
  for (int i = 0; i < 3; ++i) {
    GameObject* coin = Sphere({0, 0, 3.0f + 2 * float(i)}, 0.3f);
    coin->GetComponent<Collider>()->isTrigger = true;
    // Gives the coin a listener of its own, which goes away with the coin while the contact is
    // being delivered.
    coin->AddComponent<ContactLog>();
  }
  // 1.2 seconds at speed 10 are 12 units, past the coins at 3, 5 and 7.
  Frames(60);
  EXPECT_EQ(collector->collected, 3);
  EXPECT_EQ(log->triggerEnters, 3);
  EXPECT_EQ(log->triggerExits, 0);  // a collider that leaves takes its pairs along
  EXPECT_EQ(physics.bodyCount(), 1);
  EXPECT_FALSE(physics.Raycast({0, 0, 2}, {0, 0, 1}, 6.0f));  // where the coins were
}

TEST_F(PhysicsTest, DeactivatingTheFloorWakesASleepingBody) {
  GameObject* floor = Box({0, -0.5f, 0}, {10, 1, 10});
  GameObject* box = Box({0, 0.5f, 0}, {1, 1, 1}, Body::Dynamic);
  auto* rb = box->GetComponent<Rigidbody>();
  Frames(200);
  // The test means nothing unless the body really sleeps first, so it stops here if it does not.
  ASSERT_TRUE(rb->IsSleeping());
  // A sleeping body is not simulated, so unless the loss of its support wakes it, it would stay
  // hanging in the air.
  floor->SetActive(false);
  Frames(30);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_LT(box->transform().position().y, -0.5f);
}

struct FreezeCase {
  int constraints;
  Vec3 push;  // velocity change
  Vec3 spin;  // angular velocity change
  int axis;   // position axis that must hold, or -1
  bool rotationHeld;
};

class ConstraintTest : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(ConstraintTest, FrozenAxesHold) {
  const FreezeCase& c = GetParam();
  GameObject* box = Box({0, 5, 0}, {1, 1, 1}, Body::Dynamic);
  auto* rb = box->GetComponent<Rigidbody>();
  // Set before the first step; the pushes come after it, when the body is already in the
  // simulation.
  rb->setConstraints(c.constraints);
  Frames(1);
  rb->AddForce(c.push, ForceMode::VelocityChange);
  rb->AddTorque(c.spin, ForceMode::VelocityChange);
  // Half a second, in which a free body falls a little over 1.2 units from its start at 5.
  Frames(25);
  Vec3 p = box->transform().position();
  if (c.axis >= 0) {
    // The axis indexes x, y, z, and the body starts at 5 on y and at 0 on the others.
    EXPECT_NEAR(p[c.axis], c.axis == 1 ? 5.0f : 0.0f, 1e-4f);
  }
  if (c.axis != 1) {
    EXPECT_LT(p.y, 4.0f);  // gravity still acts on the free axis
  }
  if (c.rotationHeld) {
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::fabs(Quat::Dot(box->transform().rotation(), Quat::Identity())), 1.0f, 1e-5f);
  }
}

// Each push has a part along the frozen axis, which must be lost. The third row also freezes
// rotation, to show that the two kinds of flag work together.
INSTANTIATE_TEST_SUITE_P(
    Axes, ConstraintTest,
    ::testing::Values(
        FreezeCase{Rigidbody::FreezePositionX, {3, 0, 2}, {}, 0, false},
        FreezeCase{Rigidbody::FreezePositionY, {1, 3, 0}, {}, 1, false},
        FreezeCase{Rigidbody::FreezePositionZ | Rigidbody::FreezeRotation, {0, 0, 4}, {2, 3, 1}, 2, true},
        FreezeCase{Rigidbody::FreezeRotation, {}, {5, 5, 5}, -1, true}));

TEST_F(PhysicsTest, SwitchingKinematicOffMakesABodyFallAndBackOnHoldsIt) {
  GameObject* box = Box({0, 5, 0}, {1, 1, 1}, Body::Kinematic);
  auto* rb = box->GetComponent<Rigidbody>();
  Frames(25);
  EXPECT_FLOAT_EQ(box->transform().position().y, 5.0f);
  rb->setIsKinematic(false);
  Frames(25);
  float y = box->transform().position().y;
  EXPECT_LT(y, 4.0f);  // half a second of free fall: 1.2
  EXPECT_LT(rb->velocity().y, -3.0f);
  // The body is falling at about 4.9 units a second here; turning kinematic must stop it on the
  // spot.
  rb->setIsKinematic(true);
  Frames(10);
  EXPECT_FLOAT_EQ(box->transform().position().y, y);
  // Gravity goes off before the body is released. If the speed of the earlier fall had survived,
  // it would sink about 1 unit in these ten steps.
  rb->setUseGravity(false);
  rb->setIsKinematic(false);
  Frames(10);
  EXPECT_FLOAT_EQ(box->transform().position().y, y);
}

TEST_F(PhysicsTest, KinematicMovePositionPushesWhatIsInTheWay) {
  GameObject* pusher = Box({0, 0.5f, -2}, {1, 1, 1}, Body::Kinematic);
  Box({0, -0.5f, 0}, {10, 1, 10});
  GameObject* box = Box({0, 0.5f, 0}, {1, 1, 1}, Body::Dynamic);
  auto* log = box->AddComponent<ContactLog>();
  auto* rb = pusher->GetComponent<Rigidbody>();
  // 50 moves of 0.05 are 2.5 units, from -2 to 0.5.
  for (int i = 0; i < 50; ++i) {
    rb->MovePosition(rb->position() + Vec3{0, 0, 0.05f});
    world.Step(0.02f);
  }
  EXPECT_NEAR(pusher->transform().position().z, 0.5f, 1e-4f);
  // The centres cannot come closer than 1, so the box ends at about 1.5 or beyond; 0.1 is allowed
  // for penetration.
  EXPECT_GT(box->transform().position().z, 1.4f);
  EXPECT_EQ(log->enters, 2);  // the floor and the pusher
}

TEST_F(PhysicsTest, RigidbodyOwnsChildCollidersAndBothObjectsHearItsContacts) {
  GameObject* runner = world.CreateObject("runner");
  runner->AddComponent<Rigidbody>()->useGravity = false;
  runner->AddComponent<Driver>()->velocity = {0, 0, 4};
  // Neither child has a rigidbody of its own, so their colliders belong to the one on the runner.
  GameObject* body = Box({0, 1, 0}, {1, 2, 1}, Body::None, runner);
  GameObject* sensor = Sphere({0, 0, 0}, 1.5f);
  sensor->SetParent(runner);
  // The sensor and the body overlap, but as parts of one rigidbody they must not report each
  // other; the trigger counts below leave no room for it.
  sensor->GetComponent<Collider>()->isTrigger = true;
  auto* rootLog = runner->AddComponent<ContactLog>();
  auto* bodyLog = body->AddComponent<ContactLog>();
  auto* sensorLog = sensor->AddComponent<ContactLog>();
  GameObject* wall = Box({0, 1, 6}, {4, 4, 1});
  GameObject* coin = Sphere({0, 1, 3}, 0.3f);
  coin->GetComponent<Collider>()->isTrigger = true;

  RaycastHit hit;
  ASSERT_TRUE(
      physics.Raycast({0, 1, -5}, {0, 0, 1}, hit, 10, PhysicsWorld::kAllLayers, QueryTriggers::Ignore));
  EXPECT_EQ(hit.gameObject, body);
  EXPECT_EQ(hit.rigidbody, runner->GetComponent<Rigidbody>());
  EXPECT_EQ(body->GetComponent<Collider>()->attachedRigidbody(), runner->GetComponent<Rigidbody>());

  // 1.5 seconds at speed 4 would reach 6, so the wall's face at 5.5 stops the runner with its
  // centre at 5.
  Frames(75);
  EXPECT_NEAR(runner->transform().position().z, 5.0f, 0.05f);  // stopped by the wall
  EXPECT_EQ(bodyLog->enters, 1);
  EXPECT_EQ(rootLog->enters, 1);
  EXPECT_EQ(rootLog->lastThis, body->GetComponent<Collider>());
  EXPECT_EQ(rootLog->lastOther, wall);
  // The sensor rides with the body and met the coin and the wall; the body met the coin too.
  EXPECT_EQ(sensorLog->triggerEnters, 2);
  EXPECT_EQ(bodyLog->triggerEnters, 1);
  EXPECT_EQ(bodyLog->lastTrigger, coin->GetComponent<Collider>());
  // The rigidbody's object hears what either child hears: two from the sensor and one from the
  // body.
  EXPECT_EQ(rootLog->triggerEnters, 3);
}

TEST_F(PhysicsTest, CopiesOfTemplatesJoinPhysicsOnTheirOwn) {
  GameObject* tpl = world.CreateTemplate("obstacle");
  tpl->AddComponent<BoxCollider>()->size = {2, 2, 2};
  GameObject* a = world.Instantiate(*tpl, {0, 0, 5}, Quat::Identity());
  GameObject* b = world.Instantiate(*tpl, {0, 0, 10}, Quat::Identity());
  std::vector<RaycastHit> all;
  ASSERT_EQ(physics.RaycastAll({0, 0, 0}, {0, 0, 1}, all), 2);
  EXPECT_EQ(all[0].gameObject, a);
  EXPECT_EQ(all[1].gameObject, b);
  // The copy's centre is at 10 and its half depth is 1, so the size set on the template came along
  // with it.
  EXPECT_NEAR(all[1].distance, 9.0f, 1e-4f);
}

TEST_F(PhysicsTest, AddingThePhysicsLatePicksUpExistingColliders) {
  // The fixture's world already has a PhysicsWorld, so a second, bare World is needed.
  World other;
  GameObject* g = other.CreateObject("early");
  g->AddComponent<BoxCollider>();
  g->transform().setPosition({0, 0, 3});
  // The collider was added before any physics existed, so the constructor has to look for those
  // already there.
  PhysicsWorld late(other);
  EXPECT_TRUE(late.Raycast({0, 0, 0}, {0, 0, 1}));
  EXPECT_EQ(other.Find<PhysicsWorld>(), &late);
}

TEST_F(PhysicsTest, BadFieldValuesGiveSafeShapes) {
  const float nan = std::nanf("");
  // NaN, negative and zero in one size, so each axis has to be repaired in its own way.
  GameObject* box = Box({0, 2, 0}, {nan, -1, 0}, Body::Dynamic);
  auto* rb = box->GetComponent<Rigidbody>();
  rb->mass = -3;
  rb->drag = nan;
  auto* capsule = box->AddComponent<CapsuleCollider>();
  // Past the three axes 0 to 2.
  capsule->direction = 7;
  capsule->height = nan;
  Box({0, -0.5f, 0}, {10, 1, 10});
  rb->AddForce({nan, 0, 0});
  box->transform().setPosition({nan, 0, 0});  // ignored by the physics
  Frames(50);
  // Taken from the rigidbody, because the transform was itself given a NaN above.
  Vec3 p = rb->position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

// Content files name the types and set their fields by name.
TEST_F(PhysicsTest, ContentNamesEveryTypeAndField) {
  // These strings are what content files use, so renaming a type or field breaks that content even
  // where the C++ still compiles.
  const std::pair<const char*, std::vector<const char*>> types[] = {
      {"Collider", {"isTrigger"}},
      {"BoxCollider", {"isTrigger", "center", "size"}},
      {"SphereCollider", {"isTrigger", "center", "radius"}},
      {"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
      {"Rigidbody", {"mass", "useGravity", "isKinematic", "drag", "angularDrag", "constraints"}},
  };
  for (const auto& [name, fields] : types) {
    const TypeInfo* t = Registry::Get().Find(name);
    ASSERT_NE(t, nullptr) << name;
    for (const char* f : fields) EXPECT_NE(t->FindField(f), nullptr) << name << "." << f;
  }
  // The type can be looked up but has no create function, so content cannot add a bare Collider.
  EXPECT_FALSE(Registry::Get().Find("Collider")->create);  // abstract

  GameObject* g = world.CreateObject("from content");
  g->transform().setPosition({0, 0, 4});
  // Added through its type record, as content loading would do it, and so handed back as a plain
  // Component.
  Component* c = g->AddComponent(*Registry::Get().Find("BoxCollider"));
  ASSERT_NE(c, nullptr);
  *static_cast<Vec3*>(c->type()->FindField("size")->address(*c)) = {4, 4, 4};
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  // The box is 4 deep around z 4, so the value written through the field's address has reached the
  // shape.
  EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
}

// Same inputs in the same order give the same bits.
TEST(PhysicsDeterminism, TwoRunsAgree) {
  // Each run builds its own World and PhysicsWorld, so nothing is carried over from the first to
  // the second.
  auto run = [] {
    World world;
    PhysicsWorld physics(world);
    GameObject* floor = world.CreateObject("floor");
    floor->AddComponent<BoxCollider>()->size = {20, 1, 20};
    floor->transform().setPosition({0, -0.5f, 0});
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 12; ++i) {
      GameObject* g = world.CreateObject("box");
      // The small sideways offsets and the tilts make the boxes strike and topple over one
      // another, which gives the solver many contacts to order.
      g->transform().setPosition({0.3f * float(i % 3), 1.0f + 1.1f * float(i), 0.2f * float(i % 2)});
      g->transform().setEulerAngles({float(i) * 7, float(i) * 13, 0});
      g->AddComponent<BoxCollider>();
      g->AddComponent<Rigidbody>();
      boxes.push_back(g);
    }
    for (int i = 0; i < 200; ++i) world.Step(1 / 60.0f);
    std::vector<float> out;
    for (GameObject* g : boxes) {
      Vec3 p = g->transform().position();
      Quat q = g->transform().rotation();
      // Seven floats for each of the 12 boxes. The vectors are compared element by element without
      // tolerance, so a NaN in either run fails the test too.
      out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace vt
