// The legacy clip player: wrap modes, play and stop, cross-fades and poses.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace vt {
namespace {

using Wrap = Animation::WrapMode;

// An object with an Animation on it, wired to a library that starts empty. Playing on start is
// switched off, so a test decides itself when a clip begins.
class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    obj = world.CreateObject("Lid");
    anim = obj->AddComponent<Animation>();
    anim->SetLibrary(&library);
    anim->playAutomatically = false;
  }
  // Steps of 1/8 s are exact in binary, so the times add up without rounding error. Adding 0.5
  // before the cast rounds to the nearest count: 0.375 s gives 3.5, cut to 3 steps.
  void Run(float seconds) {
    for (int n = int(seconds * 8 + 0.5f); n > 0; --n) world.Step(0.125f);
  }
  // A failed ASSERT_TRUE leaves this helper before the empty clip is dereferenced, but the calling
  // test carries on with the failure recorded.
  void AddLibraryClip(const char* json) {
    std::string error;
    auto c = AnimClip::FromJson(json, &error);
    ASSERT_TRUE(c) << error;
    library.AddClip(*c);
  }

  World world;
  ClipLibrary library;
  // Both belong to the world, which created them; the fixture just borrows the pointers.
  GameObject* obj = nullptr;
  Animation* anim = nullptr;
};

TEST_F(AnimationTest, WrapModesDecideWhenAClipStops) {
  struct Case {
    const char* what;
    Wrap wrap;
    float length, clipSpeed, playerSpeed, seconds;
    bool playing;
    float normalised;
  };
  // The expected value is seconds * clipSpeed * playerSpeed / length, so the loop row gives 1.25 /
  // 0.5 = 2.5 and counts on past 1. A Once clip that reaches 1 stops and goes back to 0 instead.
  const Case cases[] = {
      {"once at speed 2, half way", Wrap::Once, 1, 2, 1, 0.25f, true, 0.5f},
      {"once at clip speed 2 stops after 0.5 s and rewinds", Wrap::Once, 1, 2, 1, 0.5f, false, 0},
      {"once at player speed 2 stops after 0.5 s", Wrap::Once, 1, 1, 2, 0.5f, false, 0},
      {"loop keeps going", Wrap::Loop, 0.5f, 1, 1, 1.25f, true, 2.5f},
      {"ping-pong keeps going", Wrap::PingPong, 0.5f, 1, 1, 1.25f, true, 2.5f},
      {"clamp-forever holds at the end, playing", Wrap::ClampForever, 0.5f, 1, 1, 1.0f, true, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One player serves all rows and the name is reused, so adding under a taken name must succeed
    // and bring in the new length and wrap mode.
    ASSERT_TRUE(anim->AddClip("c", c.length, c.wrap));
    // Both speeds are set in every pass, or a 2 from an earlier row would still apply to the loop
    // rows.
    anim->SetClipSpeed("c", c.clipSpeed);
    anim->speed = c.playerSpeed;
    ASSERT_TRUE(anim->Play("c"));
    Run(c.seconds);
    EXPECT_EQ(anim->IsPlaying("c"), c.playing);
    EXPECT_EQ(anim->isPlaying(), c.playing);
    EXPECT_FLOAT_EQ(anim->GetNormalizedTime("c"), c.normalised);
  }
}

TEST_F(AnimationTest, PlayStopsTheOthersAndUnknownNamesChangeNothing) {
  anim->AddClip("open", 1, Wrap::Loop);
  anim->AddClip("shut", 1, Wrap::Loop);
  anim->Play("open");
  Run(0.25f);
  anim->Play("shut");
  // No step has run since Play, so the switch has to take effect within the call.
  EXPECT_FALSE(anim->IsPlaying("open"));
  EXPECT_TRUE(anim->IsPlaying("shut"));
  EXPECT_FALSE(anim->Play("spin"));
  EXPECT_FALSE(anim->CrossFade("spin"));
  EXPECT_TRUE(anim->IsPlaying("shut"));
  EXPECT_FALSE(anim->IsPlaying("spin"));
  EXPECT_FLOAT_EQ(anim->GetLength("spin"), 0);
  anim->Stop();
  EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, ContentClipsComeFromTheLibraryAndPlayOnStart) {
  AddLibraryClip(
      R"({"name": "bob", "length": 0.5, "loop": true,
          "bones": {"Top": {"pos": [[0, 0, 0, 0], [0.5, 0, 1, 0]]}}})");
  AddLibraryClip(R"({"name": "pop", "length": 2})");
  GameObject* top = world.CreateObject("Top", obj);
  anim->clips = {"bob", "pop"};
  anim->clip = "bob";
  anim->playAutomatically = true;
  // Started in the first frame's Start: that frame's step does not count, the next two do.
  Run(0.375f);
  EXPECT_TRUE(anim->IsPlaying("bob"));
  // Two counted steps make 0.25 s, half of the clip's 0.5 s, so Top is halfway from y = 0 to y =
  // 1.
  EXPECT_NEAR(top->transform().localPosition().y, 0.5f, 1e-5f);
  Run(0.5f);
  EXPECT_TRUE(anim->IsPlaying("bob"));  // the library clip loops
  EXPECT_FLOAT_EQ(anim->GetLength("pop"), 2);
  EXPECT_EQ(anim->clipCount(), 2);
}

// Each clip holds a single key, so its own pose is the same at any time and the angle of the hinge
// depends on the fade alone.
TEST_F(AnimationTest, CrossFadeBlendsAndThenStopsTheOldClip) {
  AddLibraryClip(
      R"({"name": "up", "length": 1, "loop": true, "bones": {"Hinge": {"rot": [[0, 90, 0, 0]]}}})");
  AddLibraryClip(
      R"({"name": "down", "length": 1, "loop": true, "bones": {"Hinge": {"rot": [[0, 0, 0, 0]]}}})");
  GameObject* lid = world.CreateObject("Hinge", obj);
  anim->clips = {"up", "down"};
  anim->Play("up");
  Run(0.25f);
  EXPECT_TRUE(anim->CrossFade("down", 1.0f));
  Run(0.5f);
  EXPECT_TRUE(anim->IsPlaying("up"));
  EXPECT_TRUE(anim->IsPlaying("down"));
  // Half of the one-second fade has passed: halfway between 90 and 0 degrees about x is 45.
  EXPECT_LT(Quat::Angle(lid->transform().localRotation(), Quat::Euler(45, 0, 0)), 0.1f);
  Run(0.5f);
  // The old clip loops and would not end by itself; the finished fade is what stops it.
  EXPECT_FALSE(anim->IsPlaying("up"));
  EXPECT_LT(Quat::Angle(lid->transform().localRotation(), Quat::Identity()), 0.1f);
}

// The clip was added by a call and is not in the library, so the copy can know it only from the
// original. Playing is separate: starting the copy leaves the original stopped.
TEST_F(AnimationTest, CopiesKeepClipsAddedByCode) {
  anim->AddClip("spin", 1, Wrap::Once);
  GameObject* copy = world.Instantiate(*obj);
  auto* other = copy->GetComponent<Animation>();
  EXPECT_TRUE(other->Play("spin"));
  world.Step(0.125f);
  EXPECT_TRUE(other->IsPlaying("spin"));
  EXPECT_FALSE(anim->IsPlaying("spin"));
}

}  // namespace
}  // namespace vt
