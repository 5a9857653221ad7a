#include "app/Host.h"

#include <chrono>
#include <cstdio>

#include "engine/app/Dump.h"
#include "engine/app/ScriptedInput.h"
#include "engine/input/InputQueue.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Random.h"
#include "engine/scene/World.h"

namespace vt {

namespace {
constexpr float kHeadlessFrame = 1.0f / 60.0f;
// Headless runs must not read the wall clock or the environment: these stand in.
constexpr const char* kHeadlessDate = "2026-01-01T12:00:00";
constexpr uint64_t kHeadlessSeed = 1;

bool SetUpPlatform(const Options& opt) {
  std::string err;
  std::filesystem::path dir = DataDir::Create(opt.dataDir, &err);
  if (dir.empty()) {
    std::fprintf(stderr, "voltrush: %s\n", err.c_str());
    return false;
  }
  // A store that cannot open leaves the game running on defaults; nothing is lost on disk.
  Preferences::Get().Open(dir / Preferences::kFileName);
  uint64_t seed = opt.seed ? *opt.seed : (opt.headless ? kHeadlessSeed : 0);
  if (!opt.seed && !opt.headless) {
    // A windowed game without --seed gets a fresh track each launch.
    seed = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
  }
  Random::Global().Seed(seed);
  Device& dev = Device::Get();
  dev.Open(dir, opt.headless ? std::optional<uint64_t>(seed) : std::nullopt);
  if (!opt.lang.empty()) {
    dev.PinLanguage(opt.lang);
  } else if (opt.headless) {
    dev.PinLanguage("en");
  }
  if (!opt.date.empty()) {
    dev.PinDate(opt.date);
  } else if (opt.headless) {
    dev.PinDate(kHeadlessDate);
  }
  return true;
}
}  // namespace

void RegisterGameFrameLabels() {}

int RunGame(const Options& opt) {
  if (!SetUpPlatform(opt)) return 1;
  World world;
  InputQueue& input = InputQueue::Get();
  input.SetScreenSize(480, 800);
  ScriptedInput script;
  script.Load(opt.input);

  for (;;) {
    long next = long(world.clock().frameCount) + 1;
    if (opt.frames) {
      long last = script.Resolve(*opt.frames);
      if (last >= 0 && next > last) break;
    }
    if (Device::Get().quitRequested()) break;
    input.BeginFrame();
    script.Feed(next, input);
    world.Step(kHeadlessFrame);
    if (Device::Get().datePinned()) Device::Get().AdvancePinned(world.clock().unscaledDeltaTime);
  }

  Preferences::Get().Flush();
  if (!opt.dumpPath.empty() && !Dump::Get().Write(opt.dumpPath, world)) return 1;
  return 0;
}

}  // namespace vt
