// What a scripted headless World runs with: its own generator, input, dump and script, set on it
// as the program sets them. Owned by the test's game, declared before its World so they outlive it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Dump.h"
#include "engine/app/ScriptedInput.h"
#include "engine/input/InputQueue.h"
#include "engine/platform/Random.h"
#include "engine/scene/FrameMoments.h"
#include "engine/scene/World.h"

namespace vt::test {

struct ScriptedServices {
  Random random;
  InputQueue input;
  Dump dump;
  ScriptedInput script;

  // keys as --input gives them, counting from the frame labels given (registered here first).
  ScriptedServices(uint64_t seed, std::string_view keys, std::span<const std::string_view> labels)
      : random(seed) {
    for (std::string_view label : labels) RegisterFrameLabel(std::string(label));
    std::vector<ScriptedAction> actions;
    std::string error;
    EXPECT_TRUE(ParseScript(keys, actions, error)) << error;
    script.Load(std::move(actions));
  }
  void Join(World& world) {
    Services& s = world.services();
    s.Set<Random>(&random);
    s.Set<InputQueue>(&input);
    s.Set<Dump>(&dump);
    s.Set<FrameMoments>(&script);
  }
  // One headless frame, with the script's input for it.
  void Frame(World& world) {
    input.BeginFrame();
    script.Feed(long(world.clock().frameCount) + 1, input);
    world.Step(1.0f / 60.0f);
  }
  std::string Record(const World& world) const { return dump.Build(world).dump(); }
};

}  // namespace vt::test
