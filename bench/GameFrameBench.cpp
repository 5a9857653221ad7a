// The whole game headless, built as the program builds it (physics, the null renderer, the UI, sound
// through the null backend), on the track with the runner changing lanes, jumping and rolling:
// per-frame median, p99 and max, heap allocations per frame from the first play frame, and how many
// times faster than real time a three-minute run goes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string_view>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/audio/AudioService.h"
#include "engine/input/InputQueue.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/HeapSettings.h"
#include "engine/platform/Random.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/FrameMoments.h"
#include "engine/scene/World.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameMoments.h"
#include "game/core/GameSession.h"
#include "game/setup/GameSetup.h"

namespace vt {
namespace {

using Clock = std::chrono::steady_clock;

long HeapAllocations() { return bench::Allocations() + long(BulletMemory::heapAllocations()); }

// One headless game, composed as the program composes it without a window; it hears when play starts.
class HeadlessGame final : public FrameMoments {
 public:
  // With autoplay the bot plays the run instead of the fixed round of keys.
  explicit HeadlessGame(bool autoplay = false) : autoplay_(autoplay) {
    HeapSettings::Apply();  // as the program does
    world_.services().Set<AudioService>(&audio_);
    world_.services().Set<Random>(&random_);
    world_.services().Set<InputQueue>(&input_);
    world_.services().Set<FrameMoments>(this);
    session_.AttachTo(world_);
    world_.AddSystem(&audio_);
    renderer_.SetViewport(480, 800);
    renderer_.Init();
    physics_ = std::make_unique<PhysicsWorld>(world_);
    drawing_ = std::make_unique<RenderSystem>(world_, renderer_);
    drawing_->drawScene = false;
    drawing_->drawOverlays = false;
    fonts_.LoadLanguageFontsInBackground();
    input_.SetScreenSize(480, 800);
    ui_ = std::make_unique<UiSystem>(world_);
    ui_->AttachTo(*drawing_);
    ui_->SetFonts(&fonts_);
    content_ = std::make_unique<GameContent>(world_);
    GameStart start;
    start.pressPlay = true;  // the game opens on the menu; the bench measures play
    start.autoplay = autoplay;
    SetupGame(world_, *content_, VT_CONTENT_DIR, GameGround::Track, start);
  }
  ~HeadlessGame() {
    content_.reset();
    ui_.reset();
    drawing_.reset();
    physics_.reset();
  }
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  void MarkLabel(std::string_view label, long) override {
    if (label == GameMoments::kPlay && playFrame_ < 0) playFrame_ = frame_;
  }

  void Step() {
    static const Key moves[] = {Key::Left, Key::Right, Key::Up, Key::Right, Key::Left, Key::Down};
    input_.BeginFrame();
    if (!autoplay_ && frame_ % 45 == 0) input_.Push({InputEventType::KeyDown, moves[(frame_ / 45) % 6]});
    world_.Step(1.0f / 60.0f);
    ++frame_;
  }
  // Steps through the loading until the run starts; the frames that follow are play.
  void StepToPlay() {
    while (playFrame_ < 0 && frame_ < 100000) Step();
  }

  int64_t frame() const { return frame_; }
  World& world() { return world_; }
  const GameSession& session() const { return session_; }

 private:
  AudioService audio_;
  Random random_{1};
  InputQueue input_;
  GameSession session_;  // outlives the World, as in the program
  World world_;
  NullRenderer renderer_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<RenderSystem> drawing_;
  FontLibrary fonts_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<GameContent> content_;
  int64_t frame_ = 0;
  int64_t playFrame_ = -1;
  bool autoplay_ = false;
};

double Percentile(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0;
  size_t i = size_t(q * double(sorted.size() - 1) + 0.5);
  return sorted[std::min(i, sorted.size() - 1)];
}

// Twenty seconds of play (the first pass of every segment, the first pickups), then the timed frames.
// Allocations count from the first play frame on.
void TimeFrames(benchmark::State& state, HeadlessGame& game, int warmFrames) {
  game.StepToPlay();
  // The timings' own buffer is not the game's.
  std::vector<double> micros;
  micros.reserve(size_t(state.max_iterations));
  long allocStart = HeapAllocations();
  for (int i = 0; i < warmFrames; ++i) game.Step();
  for (auto _ : state) {
    auto t0 = Clock::now();
    game.Step();
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  long allocs = HeapAllocations() - allocStart;
  std::sort(micros.begin(), micros.end());
  double frames = double(warmFrames) + double(micros.size());
  state.counters["allocs_from_play"] = double(allocs);
  state.counters["allocs_per_frame"] = double(allocs) / frames;
  state.counters["median_us"] = Percentile(micros, 0.5);
  state.counters["p99_us"] = Percentile(micros, 0.99);
  state.counters["max_us"] = micros.empty() ? 0.0 : micros.back();
  state.counters["objects"] = double(game.world().objectCount());
  state.counters["status"] = double(int(game.session().modules.statusGame));
}

void BM_GameFrame(benchmark::State& state) {
  HeadlessGame game;
  TimeFrames(state, game, 1200);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond)->Iterations(3600);

// The bot playing: early (20 s into the run) and late (two minutes in).
void BM_AutoplayFrame(benchmark::State& state) {
  HeadlessGame game(true);
  TimeFrames(state, game, int(state.range(0)));
}
BENCHMARK(BM_AutoplayFrame)->Arg(1200)->Arg(7200)->Unit(benchmark::kMicrosecond)->Iterations(3600);

// A whole three-minute run from the start, loading included: game seconds per wall second, and the
// wall time of the loading (the game composed, its content read) and of the frames until play.
void BM_HeadlessRun(benchmark::State& state) {
  for (auto _ : state) {
    auto t0 = Clock::now();
    HeadlessGame game;
    auto loaded = Clock::now();
    game.StepToPlay();
    auto playing = Clock::now();
    for (int i = 0; i < 10800; ++i) game.Step();
    double secs = std::chrono::duration<double>(Clock::now() - t0).count();
    state.counters["frames"] = double(game.frame());
    state.counters["load_ms"] = std::chrono::duration<double, std::milli>(loaded - t0).count();
    state.counters["to_play_ms"] = std::chrono::duration<double, std::milli>(playing - loaded).count();
    state.counters["realtime_factor"] = secs > 0 ? double(game.frame()) / 60.0 / secs : 0.0;
  }
}
BENCHMARK(BM_HeadlessRun)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace vt

BENCHMARK_MAIN();
