// Clip and controller files: what they read, how bad ones are refused, and the folder library.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipLibrary.h"

namespace vt {
namespace {

// A rotation key of four numbers is a time and Euler angles in degrees; one of five is a time and
// a quaternion, x, y, z, w. The Arm's keys are listed with time 2 ahead of time 0, so the sample
// at time 1 comes out right only when the keys end up in time order.
TEST(AnimClipTest, ReadsEulerAndQuaternionKeysInTimeOrder) {
  std::string error;
  auto clip = AnimClip::FromJson(R"({"name": "wave", "length": 2, "loop": true, "bones": {
      "Arm": {"rot": [[2, 0, 0, 90], [0, 0, 0, 0]]},
      "Hand": {"rot": [[0, 0, 0, 0.7071068, 0.7071068]], "pos": [[0, 1, 2, 3], [1, 3, 2, 1]]}}})",
                                 &error);
  // An assertion and not an expectation: the lines below dereference the clip, so the test has to
  // end here when there is none.
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->name, "wave");
  EXPECT_TRUE(clip->loop);
  // FindTrack answers -1 for a name the clip lacks, which the cast would turn into a huge index.
  // The name therefore has to be one from the JSON above.
  const AnimClip::Track& arm = clip->tracks[size_t(clip->FindTrack("Arm"))];
  // Time 1 is halfway between the keys at 0 and 2, and so is the angle: 45 of 90 degrees.
  EXPECT_LT(Quat::Angle(AnimClip::SampleRotation(arm, 1), Quat::Euler(0, 0, 45)), 0.1f);
  EXPECT_LT(Quat::Angle(AnimClip::SampleRotation(arm, 5), Quat::Euler(0, 0, 90)),
            0.1f);  // held after the end
  const AnimClip::Track& hand = clip->tracks[size_t(clip->FindTrack("Hand"))];
  // 0.7071068 is both the sine and the cosine of 45 degrees, so z = w = 0.7071068 is a quarter
  // turn about z, the same as Euler (0, 0, 90).
  EXPECT_LT(Quat::Angle(AnimClip::SampleRotation(hand, 0), Quat::Euler(0, 0, 90)), 0.1f);
  // Halfway from (1, 2, 3) to (3, 2, 1) is (2, 2, 2). Here x rises and z falls to reach 2, while y
  // stays at 2 throughout and would show nothing.
  Vec3 p = AnimClip::SamplePosition(hand, 0.5f);
  EXPECT_NEAR(p.x, 2, 1e-5f);
  EXPECT_NEAR(p.z, 2, 1e-5f);
  EXPECT_EQ(clip->FindTrack("Leg"), -1);
}

// Every row pairs a bad file text with a fragment its message must contain. For a bad key that
// fragment can be the bone, the channel and the key's index, such as "Arm rot key 0", which is
// what an author needs to find it in a long clip.
TEST(AnimClipTest, BadClipsAreRefusedWithAReason) {
  struct Case {
    const char* json;
    const char* says;
  };
  // A rot key has four or five numbers, so three are too few; a pos key has exactly four, so five
  // are too many. The length is required and cannot be negative, and loop takes a real boolean,
  // not 1. Four zeros after the time make a quaternion that stands for no rotation, as it cannot
  // be scaled to unit length.
  const Case cases[] = {
      {"", "malformed JSON"},
      {R"({"length": 1,)", "malformed JSON"},
      {"[1, 2]", "object"},
      {R"({"name": "a"})", "length"},
      {R"({"length": -1})", "length"},
      {R"({"length": "long"})", "length"},
      {R"({"length": 1, "loop": 1})", "loop"},
      {R"({"length": 1, "bones": [1]})", "bones"},
      {R"({"length": 1, "bones": {"Arm": {"rot": [[0, 1, 2]]}}})", "Arm rot key 0"},
      {R"({"length": 1, "bones": {"Arm": {"pos": [[0, 1, 2, 3, 4]]}}})", "Arm pos key 0"},
      {R"({"length": 1, "bones": {"Arm": {"rot": [[0, 1, "x", 3]]}}})", "not a finite number"},
      {R"({"length": 1, "bones": {"Arm": {"rot": [[-1, 0, 0, 0]]}}})", "negative time"},
      {R"({"length": 1, "bones": {"Arm": {"rot": [[0, 0, 0, 0, 0]]}}})", "zero quaternion"},
      {R"({"length": 1, "bones": {"Arm": {"rotation": []}}})", "unknown channel rotation"},
      {R"({"length": 1, "bones": {"Arm": 5}})", "Arm"},
  };
  for (const Case& c : cases) {
    // All rows fail on the same source lines, so the trace adds the JSON that tells them apart.
    SCOPED_TRACE(c.json);
    // Declared inside the loop so that a message left by one row cannot satisfy the search of the
    // next.
    std::string error;
    EXPECT_FALSE(AnimClip::FromJson(c.json, &error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  EXPECT_FALSE(AnimClip::FromJson("{"));  // no error slot: still no crash
}

// The controller refers to states and parameters by name in JSON and by list index once loaded.
// The indices follow the order in the file: A is 0 and B is 1, T is 0, On is 1 and F is 2.
TEST(AnimatorControllerTest, ResolvesNamesToIndicesAndTests) {
  std::string error;
  auto c = AnimatorController::FromJson(R"({"default": "B",
      "parameters": [{"name": "T", "type": "trigger"}, {"name": "On", "type": "bool", "default": true},
                     {"name": "F", "type": "float", "default": 1.5}],
      "states": [{"name": "A", "clip": "a", "length": 0.5, "loop": true, "speed": 2,
                  "events": [{"time": 0.25, "method": "Step"}]}, {"name": "B"}],
      "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "T"}, {"param": "On"}],
                       "duration": 0.2},
                      {"from": "*", "to": "A", "conditions": [{"param": "F", "less": 0}], "offset": 0.5},
                      {"to": "B", "exitTime": 2, "conditions": [{"param": "On", "equals": false}]}]})",
                                        &error);
  ASSERT_TRUE(c) << error;
  // The default is B, the second state, so a loader that just took the first one would show 0
  // here.
  EXPECT_EQ(c->defaultIndex, 1);
  EXPECT_EQ(c->FindState("A"), 0);
  EXPECT_EQ(c->FindState("C"), -1);
  EXPECT_EQ(c->FindParameter("F"), 2);
  EXPECT_FLOAT_EQ(c->parameters[2].defaultValue, 1.5f);
  EXPECT_EQ(*c->states[0].length, 0.5f);
  // A length left out stays empty instead of becoming some number, so the animator can still tell
  // that it has to take the length from elsewhere.
  EXPECT_FALSE(c->states[1].length.has_value());
  // The lists hold indices into transitions, not the transitions themselves. The one leaving A is
  // the first in the file.
  EXPECT_EQ(c->stateTransitions[0], std::vector<int>{0});
  // Both "from": "*" and a missing "from" mean any state, and the indices keep the order of the
  // file.
  EXPECT_EQ(c->anyTransitions, (std::vector<int>{1, 2}));
  EXPECT_EQ(c->transitions[0].conditions[1].test,
            AnimatorController::Test::IsTrue);  // a bare bool means true
  EXPECT_EQ(c->transitions[1].conditions[0].test, AnimatorController::Test::Less);
  // "equals": false becomes a test of its own, so no value to compare with has to be read from the
  // condition.
  EXPECT_EQ(c->transitions[2].conditions[0].test, AnimatorController::Test::IsFalse);
}

TEST(AnimatorControllerTest, BadControllersAreRefusedWithAReason) {
  struct Case {
    const char* json;
    const char* says;
  };
  // Rows about a missing state carry an exitTime, because a transition with neither conditions nor
  // exitTime is refused for another reason: nothing would hold it back from firing every frame.
  // Event times are fractions of the state, so 1.5 is outside 0..1. A trigger takes no "equals",
  // and a float needs exactly one of its tests, so both none and two are refused.
  const Case cases[] = {
      {"{states: []}", "malformed JSON"},
      {R"({"states": {}})", "states must be a list"},
      {R"({"stats": []})", "unknown key stats"},
      {R"({"states": [{"clip": "a"}]})", "needs a name"},
      {R"({"states": [{"name": "A"}, {"name": "A"}]})", "two states are named A"},
      {R"({"states": [{"name": "A", "length": 0}]})", "length"},
      {R"({"states": [{"name": "A", "speed": "fast"}]})", "speed"},
      {R"({"states": [{"name": "A", "events": [{"time": 0.5}]}]})", "event"},
      {R"({"states": [{"name": "A", "events": [{"time": 1.5, "method": "M"}]}]})", "0..1"},
      {R"({"default": "Z", "states": [{"name": "A"}]})", "default state Z"},
      {R"({"parameters": [{"name": "P", "type": "int"}]})", "trigger, bool or float"},
      {R"({"parameters": [{"name": "P", "type": "bool", "default": 2}]})", "default does not fit"},
      {R"({"parameters": [{"name": "P", "type": "bool"}, {"name": "P", "type": "float"}]})",
       "two parameters"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
       "no state B"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "Q", "to": "A", "exitTime": 1}]})",
       "no state Q"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})", "fire every frame"},
      {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": [{"param": "X"}]}]})",
       "no parameter X"},
      {R"({"parameters": [{"name": "T", "type": "trigger"}], "states": [{"name": "A"}],
           "transitions": [{"to": "A", "conditions": [{"param": "T", "equals": true}]}]})",
       "does not fit its type"},
      {R"({"parameters": [{"name": "F", "type": "float"}], "states": [{"name": "A"}],
           "transitions": [{"to": "A", "conditions": [{"param": "F"}]}]})",
       "does not fit its type"},
      {R"({"parameters": [{"name": "F", "type": "float"}], "states": [{"name": "A"}],
           "transitions": [{"to": "A", "conditions": [{"param": "F", "greater": 1, "less": 2}]}]})",
       "more than one test"},
      {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "exitTime": -1}]})", "exitTime"},
      {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "exitTime": 1, "duration": -0.5}]})",
       "duration"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::string error;
    EXPECT_FALSE(AnimatorController::FromJson(c.json, &error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

// Gives every test a folder of its own in the system's temporary directory, named after the
// running test so that two tests do not see each other's files.
class ClipLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("vt_anim_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what a run that ended before TearDown may have left; a path that does not exist is no
    // error here.
    std::filesystem::remove_all(dir);
    // Creates the test folder together with the nested one. Write needs both to exist, as opening
    // a file does not create its folder.
    std::filesystem::create_directories(dir / "nested");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The stream is a temporary, so the file is flushed and closed by the end of the statement and a
  // load on the next line sees the whole text.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  std::filesystem::path dir;
};

TEST_F(ClipLibraryTest, LoadsClipsAndControllersFromAFolder) {
  Write("run.clip.json", R"({"length": 0.6, "loop": true, "bones": {"Hips": {"rot": [[0, 0, 0, 0]]}}})");
  Write("jump.json", R"({"name": "leap", "length": 0.8})");
  // Nothing in this file names its kind or itself: it has to be taken for a controller by its
  // content and named "door" after the file.
  Write("door.json", R"({"states": [{"name": "Closed"}, {"name": "Open"}]})");
  Write("broken.json", R"({"length": )");
  Write("notes.txt", "not a clip");
  Write("nested/deep.json", R"({"length": 1})");

  ClipLibrary lib;
  std::vector<ContentError> errors;
  // The three are run, leap and door. The broken file adds an error, the text file is passed over
  // without one, and the nested folder is not searched.
  EXPECT_EQ(lib.LoadFolder(dir.string(), &errors), 3);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].Line().find("broken.json"), std::string::npos);

  auto run = lib.FindClip("run");  // named after the file up to its first dot
  ASSERT_TRUE(run);
  EXPECT_FLOAT_EQ(run->length, 0.6f);
  EXPECT_TRUE(lib.FindClip("leap"));  // its own name wins
  EXPECT_FALSE(lib.FindClip("jump"));
  EXPECT_FALSE(lib.FindClip("deep"));
  auto door = lib.FindController("door");
  ASSERT_TRUE(door);
  EXPECT_EQ(door->FindState("Open"), 1);

  // Adding under a taken name replaces the entry; holders of the old one keep it.
  lib.AddClip({"run", 2.0f, false, {}});
  EXPECT_FLOAT_EQ(lib.FindClip("run")->length, 2.0f);
  EXPECT_FLOAT_EQ(run->length, 0.6f);
}

TEST_F(ClipLibraryTest, MissingFolderAndFilesAreReported) {
  ClipLibrary lib;
  std::vector<ContentError> errors;
  // A folder that is not there loads nothing and reports one error instead of throwing.
  EXPECT_EQ(lib.LoadFolder((dir / "absent").string(), &errors), 0);
  EXPECT_EQ(errors.size(), 1u);
  ContentError error;
  EXPECT_FALSE(lib.LoadFile((dir / "absent.json").string(), &error));
  EXPECT_EQ(error.Line(), (dir / "absent.json").string() + ": no such file");
  AnimatorController bad;
  // Controllers built in code are checked like those read from JSON, and a refused one must not be
  // stored, hence the count of 0 below.
  bad.states.resize(2);  // unnamed states
  std::string why;
  EXPECT_FALSE(lib.AddController(bad, &why));
  EXPECT_EQ(lib.controllerCount(), 0u);
}

}  // namespace
}  // namespace vt
