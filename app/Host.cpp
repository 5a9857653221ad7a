#include "app/Host.h"

#include <cstdio>

#include "engine/app/Dump.h"
#include "engine/app/ScriptedInput.h"
#include "engine/input/InputQueue.h"
#include "engine/scene/World.h"

namespace vt {

namespace {
constexpr float kHeadlessFrame = 1.0f / 60.0f;
}

void RegisterGameFrameLabels() {}

int RunGame(const Options& opt) {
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
    input.BeginFrame();
    script.Feed(next, input);
    world.Step(kHeadlessFrame);
  }

  if (!opt.dumpPath.empty() && !Dump::Get().Write(opt.dumpPath, world)) return 1;
  return 0;
}

}  // namespace vt
