// The animation controller: timing, parameters and transitions, events, poses on bones, copies.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace vt {
namespace {

// Counts the event methods an Animator calls on its object.
class Listener : public Behaviour<Listener> {
  VT_COMPONENT(Listener)
 public:
  int hits = 0;
  Animator* switchTo = nullptr;  // when set, a hit jumps the animator to "Rest"
  void Hit() {
    ++hits;
    if (switchTo) switchTo->Play("Rest");
  }
  static void Reflect(TypeBuilder<Listener>& t) { t.method("Hit", &Listener::Hit); }
};

AnimClip Clip(const char* json) {
  std::string error;
  auto c = AnimClip::FromJson(json, &error);
  EXPECT_TRUE(c) << error;
  return c ? *c : AnimClip{};
}

std::shared_ptr<const AnimatorController> Controller(const std::string& json) {
  std::string error;
  auto c = AnimatorController::FromJson(json, &error);
  EXPECT_TRUE(c) << error;
  return c ? std::make_shared<const AnimatorController>(*c) : nullptr;
}

// Degrees between a bone's local rotation and a rotation of `deg` about z.
float OffZ(const GameObject* g, float deg) {
  return Quat::Angle(g->transform().localRotation(), Quat::Euler(0, 0, deg));
}

class AnimatorTest : public ::testing::Test {
 protected:
  Animator* Make(const std::string& json) {
    obj = world.CreateObject("Figure");
    auto* a = obj->AddComponent<Animator>();
    a->SetLibrary(&library);
    a->SetController(Controller(json));
    return a;
  }
  // Steps of 1/8 s: exact in binary, so normalised times compare exactly.
  void Run(float seconds) {
    for (int n = int(seconds * 8 + 0.5f); n > 0; --n) world.Step(0.125f);
  }

  World world;
  ClipLibrary library;
  GameObject* obj = nullptr;
};

TEST_F(AnimatorTest, NormalisedTimeFollowsLengthSpeedsAndTimeScale) {
  struct Case {
    const char* what;
    bool loop;
    float length, stateSpeed, animatorSpeed, timeScale, seconds;
    float normalised;
    bool finished;
  };
  const Case cases[] = {
      {"non-loop at state speed 2, half way", false, 1, 2, 1, 1, 0.25f, 0.5f, false},
      {"non-loop at state speed 2 ends after 0.5 s", false, 1, 2, 1, 1, 0.5f, 1.0f, true},
      {"non-loop at animator speed 2 ends after 0.5 s", false, 1, 1, 2, 1, 0.5f, 1.0f, true},
      {"non-loop keeps counting plays after its end", false, 0.5f, 1, 1, 1, 1.0f, 2.0f, true},
      {"loop wraps: integer part counts the loops", true, 0.5f, 1, 1, 1, 0.75f, 1.5f, false},
      {"time scale 0 freezes it", true, 1, 1, 1, 0, 2.0f, 0.0f, false},
      {"animator speed 0 freezes it", false, 1, 1, 0, 1, 2.0f, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Animator* a =
        Make(R"({"states": [{"name": "S", "length": )" + std::to_string(c.length) + R"(, "loop": )" +
             (c.loop ? "true" : "false") + R"(, "speed": )" + std::to_string(c.stateSpeed) + "}]}");
    a->setSpeed(c.animatorSpeed);
    world.clock().timeScale = c.timeScale;
    Run(c.seconds);
    EXPECT_FLOAT_EQ(a->GetNormalizedTime(), c.normalised);
    EXPECT_EQ(a->IsFinished(), c.finished);
    world.Destroy(obj);
    world.clock().timeScale = 1;
  }
}

TEST_F(AnimatorTest, PlayStartsTheNamedStateAndIgnoresUnknownNames) {
  Animator* a = Make(R"({"default": "Idle", "states": [{"name": "Idle", "loop": true}, {"name": "Jump"}]})");
  EXPECT_TRUE(a->IsName("Idle"));
  Run(0.5f);
  EXPECT_TRUE(a->Play("Jump", 0.25f));
  EXPECT_EQ(a->GetCurrentStateName(), "Jump");
  EXPECT_FLOAT_EQ(a->GetNormalizedTime(), 0.25f);
  Run(0.25f);
  EXPECT_FLOAT_EQ(a->GetNormalizedTime(), 0.5f);

  EXPECT_FALSE(a->Play("Nope"));
  EXPECT_FALSE(a->CrossFade("Nope", 0.2f));
  EXPECT_TRUE(a->IsName("Jump"));
  EXPECT_FLOAT_EQ(a->GetNormalizedTime(), 0.5f);
}

TEST_F(AnimatorTest, TriggerPicksItsTransitionAndIsConsumed) {
  Animator* a = Make(R"({"default": "Idle",
    "parameters": [{"name": "TriOpen", "type": "trigger"}, {"name": "TriClose", "type": "trigger"}],
    "states": [{"name": "Idle", "loop": true}, {"name": "Open"}, {"name": "Close"}],
    "transitions": [{"from": "Idle", "to": "Open", "conditions": [{"param": "TriOpen"}]},
                    {"from": "Open", "to": "Close", "conditions": [{"param": "TriClose"}]}]})");
  // A trigger no transition of the current state uses waits until one does.
  EXPECT_TRUE(a->SetTrigger("TriClose"));
  Run(0.25f);
  EXPECT_TRUE(a->IsName("Idle"));

  EXPECT_TRUE(a->SetTrigger("TriOpen"));
  world.Step(0.125f);
  EXPECT_TRUE(a->IsName("Open"));
  world.Step(0.125f);
  EXPECT_TRUE(a->IsName("Close"));  // the waiting trigger fires from the new state

  // Both were consumed: back in Idle nothing moves on.
  a->Play("Idle");
  Run(0.5f);
  EXPECT_TRUE(a->IsName("Idle"));

  a->SetTrigger("TriOpen");
  EXPECT_TRUE(a->ResetTrigger("TriOpen"));
  Run(0.25f);
  EXPECT_TRUE(a->IsName("Idle"));
  EXPECT_FALSE(a->SetTrigger("Missing"));
}

TEST_F(AnimatorTest, BoolAndFloatConditionsPickTransitions) {
  Animator* a = Make(R"({"default": "Run",
    "parameters": [{"name": "Grounded", "type": "bool", "default": true}, {"name": "Speed", "type": "float"}],
    "states": [{"name": "Run", "loop": true}, {"name": "Fall", "loop": true},
               {"name": "Sprint", "loop": true}],
    "transitions": [{"from": "Run", "to": "Fall", "conditions": [{"param": "Grounded", "equals": false}]},
                    {"from": "Fall", "to": "Run", "conditions": [{"param": "Grounded", "equals": true}]},
                    {"from": "Run", "to": "Sprint", "conditions": [{"param": "Speed", "greater": 2}]}]})");
  EXPECT_TRUE(a->GetBool("Grounded"));
  Run(0.25f);
  EXPECT_TRUE(a->IsName("Run"));

  a->SetBool("Grounded", false);
  world.Step(0.125f);
  EXPECT_TRUE(a->IsName("Fall"));
  Run(0.25f);
  EXPECT_TRUE(a->IsName("Fall"));  // a bool is a state, not an event: it keeps holding
  a->SetBool("Grounded", true);
  world.Step(0.125f);
  EXPECT_TRUE(a->IsName("Run"));

  a->SetFloat("Speed", 2);
  world.Step(0.125f);
  EXPECT_TRUE(a->IsName("Run"));
  a->SetFloat("Speed", 2.5f);
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 2.5f);
  world.Step(0.125f);
  EXPECT_TRUE(a->IsName("Sprint"));

  EXPECT_FALSE(a->SetBool("Speed", true));  // a float is not a bool
  EXPECT_FALSE(a->SetTrigger("Grounded"));
}

TEST_F(AnimatorTest, ExitTimeTransitions) {
  Animator* a = Make(R"({"default": "Land",
    "parameters": [{"name": "TriWave", "type": "trigger"}],
    "states": [{"name": "Land", "length": 0.5}, {"name": "Idle", "loop": true}, {"name": "Wave"}],
    "transitions": [{"from": "Land", "to": "Idle", "exitTime": 1},
                    {"from": "Idle", "to": "Wave", "exitTime": 0.5,
                     "conditions": [{"param": "TriWave"}]}]})");
  Run(0.375f);
  EXPECT_TRUE(a->IsName("Land"));
  world.Step(0.125f);
  EXPECT_TRUE(a->IsName("Idle"));

  // In a loop the exit comes once per loop, as its time passes: a trigger set just after
  // waits for the next loop.
  Run(0.625f);  // Idle at 0.625
  a->SetTrigger("TriWave");
  Run(0.75f);  // 1.375
  EXPECT_TRUE(a->IsName("Idle"));
  world.Step(0.125f);  // passes 1.5
  EXPECT_TRUE(a->IsName("Wave"));
}

TEST_F(AnimatorTest, AnyStateTransitionsLeaveTheirOwnDestinationAlone) {
  Animator* a = Make(R"({"default": "Idle",
    "parameters": [{"name": "Hurt", "type": "bool"}],
    "states": [{"name": "Idle", "loop": true}, {"name": "Stagger", "loop": true}],
    "transitions": [{"from": "*", "to": "Stagger", "conditions": [{"param": "Hurt"}]}]})");
  a->SetBool("Hurt", true);
  world.Step(0.125f);
  EXPECT_TRUE(a->IsName("Stagger"));
  Run(0.5f);
  // Without toSelf the held bool does not restart the state every frame.
  EXPECT_FLOAT_EQ(a->GetNormalizedTime(), 0.5f);
}

TEST_F(AnimatorTest, EventsFireOncePerPassEvenWhenAFrameStepsOverThem) {
  Animator* a = Make(R"({"default": "Swing", "states": [
      {"name": "Swing", "loop": true, "events": [{"time": 0.5, "method": "Hit"}]},
      {"name": "Once", "length": 1, "events": [{"time": 0.5, "method": "Hit"}, {"time": 0, "method": "Hit"}]},
      {"name": "Rest", "loop": true},
      {"name": "Spin", "loop": true, "events": [{"time": 0, "method": "Hit"}]}]})");
  auto* first = obj->AddComponent<Listener>();
  auto* second = obj->AddComponent<Listener>();
  // Frames of 0.3 s never land on 0.5, 1.5 or 2.5.
  for (int i = 0; i < 4; ++i) world.Step(0.3f);  // 1.2
  EXPECT_EQ(first->hits, 1);
  EXPECT_EQ(second->hits, 1);
  for (int i = 0; i < 5; ++i) world.Step(0.3f);  // 2.7
  EXPECT_EQ(first->hits, 3);

  // One frame across several loops fires once for each pass.
  a->setSpeed(10);
  world.Step(0.25f);  // 2.7 -> 5.2: passes 3.5 and 4.5
  EXPECT_EQ(first->hits, 5);

  // Without a loop there is one pass; the event at 0 fires on entering.
  a->setSpeed(1);
  a->Play("Once");
  for (int i = 0; i < 10; ++i) world.Step(0.3f);
  EXPECT_EQ(first->hits, 7);
  a->Play("Once");
  world.Step(0.3f);
  EXPECT_EQ(first->hits, 8);

  // In a loop an event at 0 fires on entering and then at every wrap.
  a->Play("Spin");
  world.Step(0.3f);
  EXPECT_EQ(first->hits, 9);
  for (int i = 0; i < 3; ++i) world.Step(0.3f);  // 1.2
  EXPECT_EQ(first->hits, 10);
}

TEST_F(AnimatorTest, AnEventMayChangeTheStateItCameFrom) {
  Animator* a = Make(R"({"default": "Swing", "states": [
      {"name": "Swing", "loop": true, "events": [{"time": 0.5, "method": "Hit"}]},
      {"name": "Rest", "loop": true}]})");
  auto* first = obj->AddComponent<Listener>();
  auto* second = obj->AddComponent<Listener>();
  first->switchTo = a;
  Run(0.75f);
  EXPECT_TRUE(a->IsName("Rest"));
  // The state the event belonged to is gone, so the rest of its calls are dropped.
  EXPECT_EQ(first->hits, 1);
  EXPECT_EQ(second->hits, 0);
}

TEST_F(AnimatorTest, ReEnablingReturnsToTheDefaultStateUnlessAskedToKeepIt) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "keep" : "reset");
    Animator* a = Make(R"({"default": "Closed", "parameters": [{"name": "Lit", "type": "bool"}],
      "states": [{"name": "Closed"}, {"name": "Open"}]})");
    a->keepStateOnDisable = keep;
    a->Play("Open");
    a->SetBool("Lit", true);
    Run(0.25f);
    obj->SetActive(false);
    obj->SetActive(true);
    EXPECT_EQ(a->IsName("Open"), keep);
    EXPECT_EQ(a->GetBool("Lit"), keep);
    world.Destroy(obj);
  }
}

TEST_F(AnimatorTest, ControllerFromTheLibraryByNameAndClipLengths) {
  library.AddClip(Clip(R"({"name": "run", "length": 0.6, "loop": true})"));
  auto ctrl = AnimatorController::FromJson(R"({"name": "runner", "states": [
      {"name": "Run", "clip": "run"}, {"name": "Dash", "clip": "run", "length": 0.3}, {"name": "Bare"}]})");
  ASSERT_TRUE(ctrl);
  ASSERT_TRUE(library.AddController(*ctrl));

  obj = world.CreateObject("Figure");
  auto* a = obj->AddComponent<Animator>();
  a->SetLibrary(&library);
  a->controller.name = "runner";
  EXPECT_TRUE(a->IsName("Run"));
  EXPECT_FLOAT_EQ(a->GetCurrentStateLength(), 0.6f);  // from the clip, which also loops
  Run(0.75f);
  EXPECT_FALSE(a->IsFinished());
  EXPECT_FLOAT_EQ(a->GetClipLength("run"), 0.3f);   // the last state playing it
  EXPECT_FLOAT_EQ(a->GetClipLength("Bare"), 1.0f);  // no clip: a state lasts a second
  EXPECT_FLOAT_EQ(a->GetClipLength("swim"), 0.0f);

  auto* lost = world.CreateObject("Lost")->AddComponent<Animator>();
  lost->SetLibrary(&library);
  lost->controller.name = "nobody";
  world.Step(0.125f);
  EXPECT_EQ(lost->GetCurrentStateName(), "");
  EXPECT_FALSE(lost->Play("Run"));
  EXPECT_FLOAT_EQ(lost->GetNormalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, BadInlineControllerLeavesAQuietAnimator) {
  obj = world.CreateObject("Figure");
  auto* a = obj->AddComponent<Animator>();
  a->controllerJson = R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]})";
  world.Step(0.125f);
  EXPECT_EQ(a->GetController(), nullptr);
  EXPECT_FALSE(a->Play("A"));
  EXPECT_FALSE(a->SetTrigger("x"));
  EXPECT_FALSE(a->IsInTransition());
}

// A figure: Figure > Body > (Arm, Leg), Hips under Figure.
class AnimatorPoseTest : public AnimatorTest {
 protected:
  void SetUp() override {
    library.AddClip(Clip(R"({"name": "reach", "length": 1, "loop": false,
        "bones": {"Arm": {"rot": [[0, 0, 0, 0], [1, 0, 0, 90]]}, "Leg": {"rot": [[0, 30, 0, 0]]},
                  "Hips": {"pos": [[0, 0, 1, 0], [1, 0, 2, 0]]}}})"));
    library.AddClip(Clip(R"({"name": "up", "length": 1, "loop": true,
        "bones": {"Arm": {"rot": [[0, 0, 0, 90]]}}})"));
    library.AddClip(Clip(R"({"name": "down", "length": 1, "loop": true,
        "bones": {"Arm": {"rot": [[0, 0, 0, 0]]}}})"));
    anim = Make(R"({"default": "Reach", "states": [{"name": "Reach", "clip": "reach"},
        {"name": "Up", "clip": "up"}, {"name": "Down", "clip": "down"}]})");
    GameObject* body = world.CreateObject("Body", obj);
    arm = world.CreateObject("Arm", body);
    leg = world.CreateObject("Leg", body);
    hips = world.CreateObject("Hips", obj);
    leg->transform().setLocalEulerAngles({10, 0, 0});
  }
  Animator* anim = nullptr;
  GameObject *arm = nullptr, *leg = nullptr, *hips = nullptr;
};

TEST_F(AnimatorPoseTest, ClipKeysDriveBonesFoundByNameAndHoldTheEnd) {
  Run(0.5f);
  EXPECT_LT(OffZ(arm, 45), 0.1f);
  EXPECT_LT(Quat::Angle(leg->transform().localRotation(), Quat::Euler(30, 0, 0)), 0.1f);
  EXPECT_NEAR(hips->transform().localPosition().y, 1.5f, 1e-5f);
  Run(1.0f);
  EXPECT_LT(OffZ(arm, 90), 0.1f);  // held at the last key
  EXPECT_NEAR(hips->transform().localPosition().y, 2, 1e-5f);

  // Bones the new clip does not name go back to where they were bound.
  anim->Play("Down");
  world.Step(0.125f);
  EXPECT_LT(OffZ(arm, 0), 0.1f);
  EXPECT_LT(Quat::Angle(leg->transform().localRotation(), Quat::Euler(10, 0, 0)), 0.1f);
}

TEST_F(AnimatorPoseTest, CrossFadeBlendsTheTwoPosesByTheFadeFraction) {
  anim->Play("Up");
  world.Step(0.125f);
  EXPECT_LT(OffZ(arm, 90), 0.1f);
  EXPECT_TRUE(anim->CrossFade("Down", 1.0f));
  EXPECT_TRUE(anim->IsInTransition());
  EXPECT_TRUE(anim->IsName("Down"));
  Run(0.5f);
  EXPECT_LT(OffZ(arm, 45), 0.1f);
  Run(0.5f);
  EXPECT_FALSE(anim->IsInTransition());
  EXPECT_LT(OffZ(arm, 0), 0.1f);

  // A fade that interrupts another starts from the pose shown, not from either clip.
  anim->CrossFade("Up", 1.0f);
  Run(0.5f);  // 45
  anim->CrossFade("Down", 1.0f);
  Run(0.5f);
  EXPECT_LT(OffZ(arm, 22.5f), 0.1f);
}

TEST_F(AnimatorPoseTest, FrozenTimeLeavesTransformsUntouched) {
  Run(0.25f);
  uint64_t stamp = arm->transform().changeStamp();
  world.clock().timeScale = 0;
  Run(0.5f);
  EXPECT_EQ(arm->transform().changeStamp(), stamp);
}

TEST_F(AnimatorPoseTest, CopiesPoseTheirOwnBones) {
  Run(0.25f);
  GameObject* copy = world.Instantiate(*obj);
  GameObject* copyArm = copy->FindChild("Arm");
  ASSERT_NE(copyArm, nullptr);
  auto* copyAnim = copy->GetComponent<Animator>();
  copyAnim->Play("Up");
  anim->Play("Down");
  Run(0.25f);
  EXPECT_LT(OffZ(copyArm, 90), 0.1f);
  EXPECT_LT(OffZ(arm, 0), 0.1f);
}

TEST_F(AnimatorPoseTest, BonesFollowChangesOfTheTree) {
  Run(0.25f);
  world.Destroy(arm);
  Run(0.25f);                         // the freed arm is not touched
  world.CreateObject("Spacer", obj);  // takes the freed arm's memory, should it be handed out again
  GameObject* newArm = world.CreateObject("Arm", obj);
  anim->Play("Up");
  Run(0.25f);
  EXPECT_LT(OffZ(newArm, 90), 0.1f);
  // Rebinding kept the leg's rest pose, not the pose the old clip had left it in.
  EXPECT_LT(Quat::Angle(leg->transform().localRotation(), Quat::Euler(10, 0, 0)), 0.1f);
}

}  // namespace
}  // namespace vt
