// The whole game headless, built as the program builds it (physics, drawing through the null
// renderer, the UI, sound through the null backend): microseconds and heap allocations per steady
// frame of a run on the track, with the runner changing lanes, jumping and rolling.
#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"
#include "engine/audio/AudioService.h"
#include "engine/input/InputQueue.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Random.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameSession.h"
#include "game/setup/GameSetup.h"

namespace vt {
namespace {

void BM_GameFrame(benchmark::State& state) {
  AudioService audio;
  Random random(1);
  InputQueue input;
  {
    GameSession session;
    World world;
    world.services().Set<AudioService>(&audio);
    world.services().Set<Random>(&random);
    world.services().Set<InputQueue>(&input);
    session.AttachTo(world);
    world.AddSystem(&audio);
    NullRenderer renderer;
    renderer.SetViewport(480, 800);
    renderer.Init();
    PhysicsWorld physics(world);
    RenderSystem drawing(world, renderer);
    FontLibrary fonts;
    fonts.LoadLanguageFonts();
    input.SetScreenSize(480, 800);
    UiSystem ui(world);
    ui.AttachTo(drawing);
    ui.SetFonts(&fonts);
    GameContent content(world);
    SetupGame(world, content, VT_CONTENT_DIR);

    const Key moves[] = {Key::Left, Key::Right, Key::Up, Key::Right, Key::Left, Key::Down};
    int64_t frame = 0;
    auto step = [&] {
      input.BeginFrame();
      if (frame % 45 == 0) input.Push({InputEventType::KeyDown, moves[(frame / 45) % 6]});
      world.Step(1.0f / 60.0f);
      ++frame;
    };
    for (int i = 0; i < 1200; ++i) step();  // load, lay the track, twenty seconds of the run

    long allocs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
      long before = bench::Allocations();
      int64_t bulletBefore = BulletMemory::heapAllocations();
      step();
      allocs += bench::Allocations() - before + long(BulletMemory::heapAllocations() - bulletBefore);
      ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0.0;
    state.counters["objects"] = double(world.objectCount());
    state.counters["status"] = double(int(session.modules.statusGame));
  }
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond)->Iterations(3600);

}  // namespace
}  // namespace vt

BENCHMARK_MAIN();
