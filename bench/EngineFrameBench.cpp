// The engine's frame with 2000 active objects and 500 kinematic colliders moving along z:
// microseconds per frame and heap allocations per steady frame (operator new, and Bullet's pools
// going to the heap).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/AllocCounter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace vt {
namespace {


// Moves its object towards the runner and wraps it back, as the track does.
class Mover : public Behaviour<Mover> {
  VT_COMPONENT(Mover)
 public:
  float speed = 30;
  void Update() override {
    Vec3 p = transform().localPosition();
    p.z -= speed * world().clock().deltaTime;
    if (p.z < -50) p.z += 400;
    transform().setLocalPosition(p);
  }
};

// A component with nothing to do, standing in for scenery behaviours.
class Idle : public Behaviour<Idle> {
  VT_COMPONENT(Idle)
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
};

void BM_EngineFrame(benchmark::State& state) {
  {
    World world;
    PhysicsWorld physics(world);
    // The runner: a dynamic body resting on a static floor.
    GameObject* floor = world.CreateObject("Floor");
    floor->transform().setLocalScale({20, 1, 1000});
    floor->AddComponent<BoxCollider>();
    GameObject* runner = world.CreateObject("Runner");
    runner->transform().setLocalPosition({0, 1.5f, 0});
    runner->AddComponent<BoxCollider>()->size = {0.8f, 1.8f, 0.6f};
    runner->AddComponent<Rigidbody>()->constraints = 112;

    for (int i = 0; i < 1500; ++i) world.CreateObject("Scenery")->AddComponent<Idle>();
    for (int i = 0; i < 500; ++i) {
      GameObject* o = world.CreateObject("Obstacle");
      o->transform().setLocalPosition({float((i % 5) - 2) * 5.0f, 0.5f + float(i % 3), float(i) * 0.8f});
      o->AddComponent<BoxCollider>();
      o->AddComponent<Rigidbody>()->isKinematic = true;
      o->AddComponent<Mover>();
    }
    for (int i = 0; i < 1000; ++i) world.Step(1.0f / 60.0f);  // one whole wrap of the obstacles

    long allocs = 0, bulletAllocs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
      long before = bench::Allocations();
      int64_t bulletBefore = BulletMemory::heapAllocations();
      world.Step(1.0f / 60.0f);
      allocs += bench::Allocations() - before;
      bulletAllocs += long(BulletMemory::heapAllocations() - bulletBefore);
      ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? double(allocs + bulletAllocs) / double(frames) : 0.0;
    state.counters["bullet_allocs_per_frame"] = frames ? double(bulletAllocs) / double(frames) : 0.0;
    state.counters["objects"] = double(world.objectCount());
  }
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace vt

BENCHMARK_MAIN();
