// Steady animation allocates nothing per frame. This binary counts allocations with the
// shared replaced operator new, so it is kept apart from the other animation tests.
#include <gtest/gtest.h>

#include "bench/AllocCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <tuple>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

// The sanitizer brings its own allocator; counting is for the plain build.
#if defined(__SANITIZE_ADDRESS__)
#define VT_COUNT_ALLOCATIONS 0
#else
#define VT_COUNT_ALLOCATIONS 1
#endif

using vt::bench::g_allocations;

namespace vt {
namespace {

// Counts the calls made by animation events. Reflect registers Step under the same text that the
// controller's events name as their method.
class Footsteps : public Behaviour<Footsteps> {
  VT_COMPONENT(Footsteps)
 public:
  int steps = 0;
  void Step() { ++steps; }
  static void Reflect(TypeBuilder<Footsteps>& t) { t.method("Step", &Footsteps::Step); }
};

const char* kBones[] = {"Hips",         "Spine",         "Head",          "LeftUpperArm",
                        "LeftLowerArm", "RightUpperArm", "RightLowerArm", "LeftUpperLeg",
                        "LeftLowerLeg", "RightUpperLeg", "RightLowerLeg"};

// Builds a looping clip with three rotation keys per bone, each key led by its time. The first and
// last keys are equal, so the loop closes without a jump.
std::string ClipJson(const char* name, float length, float swing) {
  std::string j = std::string(R"({"name": ")") + name + R"(", "length": )" + std::to_string(length) +
                  R"(, "loop": true, "bones": {)";
  for (size_t i = 0; i < std::size(kBones); ++i) {
    if (i) j += ",";
    // The factor runs 1, 2, 3 and repeats: with swing 30, Head at index 2 turns from 90 to -90 and
    // back to 90.
    float a = swing * float(i % 3 + 1);
    j += std::string("\"") + kBones[i] + R"(": {"rot": [[0, )" + std::to_string(a) + R"(, 0, 0], [)" +
         std::to_string(length / 2) + ", " + std::to_string(-a) + R"(, 0, 5], [)" + std::to_string(length) +
         ", " + std::to_string(a) + R"(, 0, 0]])";
    // Only Hips also moves, so position tracks are exercised as well as rotations.
    if (i == 0) j += R"(, "pos": [[0, 0, 1, 0], [)" + std::to_string(length) + R"(, 0, 1.1, 0]])";
    j += "}";
  }
  return j + "}}";
}

// Sets up an Animator with a controller and an Animation that plays clips directly, runs both
// until their first-use work is done, then requires 1200 further frames to leave the allocation
// count unchanged.
TEST(AnimAllocationTest, SteadyPlayAllocatesNothingPerFrame) {
  ClipLibrary library;
  for (auto [name, length, swing] : {std::tuple{"run", 0.6f, 30.0f}, {"jump", 0.8f, 10.0f}}) {
    auto clip = AnimClip::FromJson(ClipJson(name, length, swing));
    ASSERT_TRUE(clip);
    library.AddClip(*clip);
  }
  auto ctrl = AnimatorController::FromJson(R"({"name": "runner", "default": "Run",
      "parameters": [{"name": "TriJump", "type": "trigger"}, {"name": "Fast", "type": "bool"}],
      "states": [{"name": "Run", "clip": "run", "events": [{"time": 0.25, "method": "Step"},
                                                           {"time": 0.75, "method": "Step"}]},
                 {"name": "Jump", "clip": "jump", "loop": false}],
      "transitions": [{"from": "Run", "to": "Jump", "conditions": [{"param": "TriJump"}], "duration": 0.1},
                      {"from": "Jump", "to": "Run", "exitTime": 1, "duration": 0.15}]})");
  ASSERT_TRUE(ctrl);
  library.AddController(*ctrl);

  World world;
  GameObject* runner = world.CreateObject("Runner");
  GameObject* parent = runner;
  // Each bone becomes the child of the one before it.
  for (const char* b : kBones) parent = world.CreateObject(b, parent);  // a chain is enough for the search
  auto* animator = runner->AddComponent<Animator>();
  animator->SetLibrary(&library);
  animator->controller.name = "runner";
  auto* feet = runner->AddComponent<Footsteps>();
  GameObject* prop = world.CreateObject("Prop");
  // The prop has only this one bone, so the clips' other ten names have no object under it.
  world.CreateObject("Hips", prop);
  auto* legacy = prop->AddComponent<Animation>();
  legacy->SetLibrary(&library);
  legacy->clips = {"run", "jump"};
  legacy->clip = "run";

  // What the game does each frame: names by text, parameters, fades.
  auto frame = [&](int i) {
    // The periods 40, 97 and 61 differ so that jumps and fades start at changing points of one
    // another.
    if (i % 40 == 0) animator->SetTrigger("TriJump");
    if (i % 97 == 0) animator->CrossFade("Run", 0.2f);
    // 61 is odd, so successive multiples alternate in parity: frame 61 fades to jump, 122 to run,
    // 183 to jump.
    if (i % 61 == 0) legacy->CrossFade(i % 2 ? "jump" : "run", 0.2f);
    animator->SetBool("Fast", i % 2 == 0);
    (void)animator->IsName("Jump");
    (void)animator->GetNormalizedTime();
    world.Step(1.0f / 60);
  };
  // These 200 frames include five triggers, three Animator fades and legacy fades in both
  // directions, so first-time allocations fall before the count begins.
  for (int i = 0; i < 200; ++i) frame(i);  // binds and runs every path once
  ASSERT_TRUE(animator->GetController());

  // Taken after the assertion above, so that only the frames lie between the two readings.
  long before = g_allocations.load();
  int stepsBefore = feet->steps;
  for (int i = 200; i < 1400; ++i) frame(i);
  // Under the address sanitizer only this check is left out; the frames and the step check still
  // run.
  if (VT_COUNT_ALLOCATIONS) {
    EXPECT_EQ(g_allocations.load() - before, 0);
  }
  // Without this, an animator that did nothing would pass the allocation check too.
  EXPECT_GT(feet->steps, stepsBefore);  // the frames did animate
}

}  // namespace
}  // namespace vt
