// The moving track with the whole pool built, headless: microseconds and heap allocations per steady
// frame, with the physics that mirrors the segments' colliders and the drawing of the null renderer,
// and without them (the track and the frame loop alone).
#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench/AllocCounter.h"
#include "engine/content/PrefabLibrary.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Random.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "game/core/GameSession.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/TerrainController.h"
#include "game/track/TrackSetup.h"

namespace vt {
namespace {

void* CountedBulletAlloc(size_t n) {
  bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n);
}
void BulletFree(void* p) { std::free(p); }

void TrackFrames(benchmark::State& state, bool withServices) {
  btAlignedAllocSetCustom(CountedBulletAlloc, BulletFree);
  {
    GameSession session;
    Modules& m = session.modules;
    m.gameGuide = "NO";
    Random random(3);
    World world;
    world.services().Set<Random>(&random);
    session.AttachTo(world);
    std::unique_ptr<PhysicsWorld> physics;
    NullRenderer renderer;
    std::unique_ptr<RenderSystem> drawing;
    if (withServices) {
      physics = std::make_unique<PhysicsWorld>(world);
      drawing = std::make_unique<RenderSystem>(world, renderer);
    }
    PrefabLibrary prefabs(world);
    TrackBuild track = TrackSetup::BuildTrack(world, prefabs, VT_CONTENT_DIR, nullptr);
    const float dt = 1.0f / 60;
    for (int i = 0; i < 20000 && m.statusGame != StatusGame::play; ++i) world.Step(dt);
    // A minute of play first: every buffer has met its largest frame and the speed is up.
    for (int i = 0; i < 3600; ++i) world.Step(dt);

    long frames = 0;
    long allocations = 0;
    const size_t objects = world.objectCount();
    for (auto _ : state) {
      long before = bench::Allocations();
      world.Step(dt);
      allocations += bench::Allocations() - before;
      ++frames;
    }
    state.counters["allocs_per_frame"] = double(allocations) / double(frames ? frames : 1);
    state.counters["objects"] = double(objects);
    state.counters["objects_created"] = double(world.objectCount()) - double(objects);
    state.counters["segments_built"] = track.pool ? track.pool->BuiltCount() : 0;
    state.counters["speedGame"] = m.speedGame;
  }
  btAlignedAllocSetCustom(std::malloc, std::free);
}

void BM_TrackFrame(benchmark::State& state) { TrackFrames(state, true); }
void BM_TrackFrameAlone(benchmark::State& state) { TrackFrames(state, false); }

BENCHMARK(BM_TrackFrame)->Unit(benchmark::kMicrosecond)->Iterations(7200);
BENCHMARK(BM_TrackFrameAlone)->Unit(benchmark::kMicrosecond)->Iterations(7200);

}  // namespace
}  // namespace vt

BENCHMARK_MAIN();
