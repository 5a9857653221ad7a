// Scenario tests: the game scene as the app builds it, driven headless by scripted input.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/Dump.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/core/GameLayers.h"
#include "game/core/Modules.h"
#include "game/runner/CameraController.h"
#include "game/runner/HeroController.h"
#include "game/runner/ShadowFixed.h"
#include "game/tasks/TaskData.h"
#include "game/testground/TestGround.h"
#include "tests/game/GameScene.h"
#include "tools/validate/TrackValidator.h"

namespace vt {
namespace {

float X(GameScene& s) { return s.runner().transform().position().x; }
float Y(GameScene& s) { return s.runner().transform().position().y; }

TestGround& Ground(GameScene& s) { return *s.world.Find("TestGround")->GetComponent<TestGround>(); }

// Runs until the test ground has scrolled this far.
void RunUntilGround(GameScene& s, float distance) {
  for (int i = 0; i < 2000 && Ground(s).distance() < distance; ++i) s.Run(1);
}

// A static block fixed to the first ground piece, so it scrolls past the runner.
GameObject* AddBlock(GameScene& s, Vec3 center, Vec3 size, int layer = GameLayers::kTerrain) {
  GameObject* piece = s.world.Find("TestGround/Piece0");
  GameObject* block = s.world.CreateObject("Block", piece);
  block->setLayer(layer);
  block->transform().setPosition(center);
  block->AddComponent<BoxCollider>()->size = size;
  return block;
}

struct Flight {
  float peak = -1e9f;
  int airFrames = 0;
};

// Steps until the runner is back on the ground after leaving it, recording the peak height.
Flight FlyOut(GameScene& s, float groundY, int maxFrames = 240) {
  Flight f;
  bool left = false;
  for (int i = 0; i < maxFrames; ++i) {
    s.Run(1);
    float y = Y(s) - groundY;
    f.peak = std::max(f.peak, y);
    bool air = !s.hero().doneJumpHero || s.hero().checkFalling;
    if (air) {
      left = true;
      ++f.airFrames;
    } else if (left) {
      break;
    }
  }
  return f;
}

TEST(RunnerTest, LeftKeyEndsInLaneMinusOneAndTheDumpSaysSo) {
  GameScene s;
  s.Script("play+30:left");  // the run starts straight in play, on frame 0
  s.Run(29);
  EXPECT_FLOAT_EQ(X(s), 0);
  int framesToLane = 0;
  while (s.hero().mesStartMove || framesToLane == 0) {
    s.Run(1);
    if (++framesToLane > 60) break;
  }
  // A lane change takes about 0.15 to 0.2 s.
  EXPECT_GE(framesToLane, 9);
  EXPECT_LE(framesToLane, 12);
  s.Run(90 - int(s.frame()));

  nlohmann::json d = s.dump.Build(s.world);
  EXPECT_EQ(d["statusGame"], int(StatusGame::play));
  EXPECT_EQ(d["runner"]["lane"], -1);
  EXPECT_FLOAT_EQ(d["runner"]["x"].get<float>(), -5);
  EXPECT_EQ(d["runner"]["statusHero"], int(StatusHero::run));
  EXPECT_EQ(d["runner"]["typeAniRun"], int(TypeAniRun::runNormal));
  EXPECT_EQ(d["runner"]["isDown"], false);
  EXPECT_EQ(d["runner"]["checkFalling"], false);
  EXPECT_EQ(d["runner"]["doneJumpHero"], true);
  EXPECT_NEAR(d["runner"]["y"].get<float>(), 0, 0.1f);

  // The follow camera has come round behind and above the new lane.
  Vec3 cam = s.world.Find("MainCamera")->transform().position();
  EXPECT_NEAR(cam.x, -5, 0.1f);
  EXPECT_GT(cam.y, 3);
  EXPECT_LT(cam.z, -5);
}

TEST(RunnerTest, LaneChangesJumpsAndRollsSoundTheirCues) {
  GameScene s;
  // Every file the clip table names, a second long and named as the file, so each cue shows.
  SoundLibrary sounds;
  for (const GameClips::Role& r : GameClips::Roles())
    if (!sounds.Find(r.file))
      sounds.Add(AudioClip::FromFloat(std::string(r.file), 8000, 1, std::vector<float>(8000, 0.5f)));
  s.world.services().Set<SoundLibrary>(&sounds);
  s.session.audio.AttachTo(s.world);
  AudioService audio(s.world);
  auto sounding = [&] {
    std::vector<std::string> names;
    VoiceInfo v;
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i)
      if (audio.timeline().Inspect(i, v)) names.push_back(v.clip->name());
    return names;
  };
  struct Cue {
    const char* input;
    const char* file;
  };
  const Cue kCues[] = {{"left", "swipe"}, {"up", "jump"}, {"down", "roll"}};
  for (const Cue& c : kCues) {
    SCOPED_TRACE(c.input);
    audio.StopAll();
    s.Run(60);
    EXPECT_TRUE(sounding().empty());
    s.Script(std::to_string(s.frame() + 1) + ":" + c.input);
    s.Run(1);
    EXPECT_EQ(sounding(), std::vector<std::string>{c.file});
  }
}

TEST(RunnerTest, JumpsRollsAndLaneTimeReachTheTaskList) {
  GameScene s;
  TaskData& t = s.session.tasks;
  t.pageTask = 13;  // 139: rolls in the left lane; 134: score without jumping; 141: jumps on a boat
  s.Run(60);
  s.m.countScoreNoJump = 500;
  s.Script(std::to_string(s.frame() + 1) + ":up");
  s.Run(60);
  EXPECT_FLOAT_EQ(s.m.countScoreNoJump, 0) << "a jump ends the no-jump streak";
  s.Script(std::to_string(s.frame() + 1) + ":left," + std::to_string(s.frame() + 40) + ":down");
  s.Run(80);
  EXPECT_FLOAT_EQ(t.countVar[139], 1) << "a roll in a left lane";
  EXPECT_FLOAT_EQ(t.countVar[141], 0) << "not on a boat";
  EXPECT_LT(t.countTimeStay, 1.5f) << "the lane change restarted the lane clock";
  EXPECT_GT(t.countTimeRun, 2.5f);
}

TEST(RunnerTest, SameInputSameRun) {
  auto run = [] {
    GameScene s;
    s.Script("20:left,40:up,70:right,95:down,130:d,150:w,200:right");
    s.Run(260);
    return s.dump.Build(s.world).dump();
  };
  EXPECT_EQ(run(), run());
}

TEST(RunnerTest, MouseSwipesMoveTheRunner) {
  GameScene s(960, 1600);  // twice the reference size: the drags below are 45 reference pixels
  s.At(20, {InputEventType::PointerDown, Key::None, 0, 480, 800});
  s.At(21, {InputEventType::PointerMove, Key::None, 0, 390, 810});
  s.At(22, {InputEventType::PointerUp, Key::None, 0, 390, 810});
  s.At(60, {InputEventType::PointerDown, Key::None, 0, 480, 800});
  s.At(61, {InputEventType::PointerMove, Key::None, 0, 480, 710});  // up the screen
  s.At(62, {InputEventType::PointerUp, Key::None, 0, 480, 710});
  s.Run(40);
  EXPECT_EQ(s.hero().numberLaneNew, -1);
  EXPECT_FLOAT_EQ(X(s), -5);
  s.Run(25);
  EXPECT_FALSE(s.hero().doneJumpHero);
  EXPECT_EQ(s.hero().statusHero, StatusHero::jump);
}

TEST(RunnerTest, LaneChangesChainAndStopOneStepBeyondTheEdge) {
  struct Case {
    const char* name;
    float groundDistance;  // where the test ground's 3-, 4- and 5-lane stretches pass the runner
    int lanes;
    const char* script;  // presses, relative to the start of the case
    int wantLane;
  };
  const Case cases[] = {
      {"two quick lefts chain", 0, 3, "0:left,4:left", -2},
      {"a third is refused past the edge", 0, 3, "0:left,4:left,8:left", -2},
      {"after a finished step, one more", 0, 3, "0:left,30:left,60:left", -2},
      {"five lanes go one further", 160, 5, "0:left,4:left,8:left,12:left", -3},
      {"four lanes: right side is wide", 100, 4, "0:right,4:right,8:right,12:right", 3},
      {"four lanes: left side is not", 100, 4, "0:left,4:left,8:left", -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameScene s;
    RunUntilGround(s, c.groundDistance);
    ASSERT_EQ(s.hero().GetTotalLaneNow(), c.lanes);
    std::string script;
    long base = s.frame() + 1;
    for (std::string_view rest = c.script; !rest.empty();) {
      size_t comma = rest.find(',');
      std::string_view item = rest.substr(0, comma);
      size_t colon = item.find(':');
      long f = std::stol(std::string(item.substr(0, colon)));
      script +=
          (script.empty() ? "" : ",") + std::to_string(base + f) + ":" + std::string(item.substr(colon + 1));
      rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    }
    s.Script(script);
    s.Run(100);
    EXPECT_EQ(s.hero().numberLaneNew, c.wantLane);
    EXPECT_FLOAT_EQ(X(s), 5.0f * float(c.wantLane));
    EXPECT_TRUE(s.hero().doneMoveLeftRight);
  }
}

TEST(RunnerTest, EdgeStepIsRefusedOnTheBonusRoadAndInFlight) {
  for (bool Modules::*flag : {&Modules::useBonus, &Modules::useRocket}) {
    GameScene s;
    s.Script("10:left,40:left");
    s.Run(30);
    s.m.*flag = true;
    s.Run(40);
    EXPECT_EQ(s.hero().numberLaneNew, -1);
  }
}

TEST(RunnerTest, NormalJumpClearsABarrierWithAboutSixTenthsOfASecondInTheAir) {
  GameScene s;
  s.Run(20);
  s.hero().MoveUp(true);
  EXPECT_EQ(s.hero().statusHero, StatusHero::jump);
  EXPECT_EQ(s.hero().mesAniRunNow, TypeAniRun::jumpNormal);
  Flight f = FlyOut(s, 0);
  EXPECT_NEAR(f.peak, s.hero().jumpNormalHeight, 0.15f);
  EXPECT_GE(f.airFrames, 32);  // 0.53 s
  EXPECT_LE(f.airFrames, 42);  // 0.7 s
  EXPECT_EQ(s.hero().statusHero, StatusHero::run);
  EXPECT_FALSE(s.hero().checkFalling);
  s.Run(5);  // the landing frame may still be a little inside the ground
  EXPECT_NEAR(Y(s), 0, 0.05f);
}

TEST(RunnerTest, SneakerJumpGoesHigherUnlessTheCeilingIsLow) {
  {
    GameScene s;
    s.m.usePower = true;
    s.Run(20);
    s.hero().MoveUp(true);
    EXPECT_FLOAT_EQ(s.m.speedSneakerJump, 0.35f);
    EXPECT_EQ(s.hero().mesAniRunNow, TypeAniRun::jumpPower);
    Flight f = FlyOut(s, 0);
    EXPECT_NEAR(f.peak, s.hero().jumpPowerHeight, 0.15f);
    EXPECT_FLOAT_EQ(s.m.speedSneakerJump, 0);  // the landing ends the speed share
  }
  {
    GameScene s;
    s.m.usePower = true;
    s.Run(5);
    // A roof 8 units up leaves less than jumpPowerHeight + 3.6 above the take-off.
    AddBlock(s, {0, 8.5f, 0}, {10, 1, 200});
    s.Run(10);
    s.hero().MoveUp(true);
    EXPECT_FLOAT_EQ(s.m.speedSneakerJump, 0.35f);
    Flight f = FlyOut(s, 0);
    EXPECT_NEAR(f.peak, s.hero().jumpNormalHeight, 0.15f);
  }
}

TEST(RunnerTest, JumpAskedForInTheAirFiresAfterTheLanding) {
  GameScene s;
  s.Run(20);
  s.hero().MoveUp(true);
  s.Run(5);
  s.hero().MoveUp(true);  // still rising: remembered, not done
  EXPECT_EQ(s.hero().addMoreMove, 3);
  int takeOffs = 0;
  bool rising = true, landed = false;
  for (int i = 0; i < 120; ++i) {
    s.Run(1);
    landed = landed || s.hero().checkFalling;
    if (s.hero().mesStartJump && !rising && landed) ++takeOffs;
    rising = s.hero().mesStartJump;
  }
  EXPECT_EQ(takeOffs, 1);
  EXPECT_EQ(s.hero().addMoreMove, 0);
}

// Frames a roll lasts when nothing else happens.
int RollFrames() {
  GameScene s;
  s.Run(20);
  s.hero().MoveDown(true);
  int frames = 0;
  while (s.hero().isDown && frames < 120) {
    s.Run(1);
    ++frames;
  }
  return frames;
}

TEST(RunnerTest, RollSquashesTheBodyUntilItsAnimationEnds) {
  const int rollFrames = RollFrames();
  EXPECT_GT(rollFrames, 30);  // about 0.7 s
  EXPECT_LT(rollFrames, 55);

  GameScene s;
  s.Run(20);
  Transform& body = s.hero().myCollider->transform();
  const float scaleY = body.localScale().y, pointY = body.localPosition().y;
  s.hero().MoveDown(true);
  EXPECT_TRUE(s.hero().isDown);
  EXPECT_FLOAT_EQ(body.localScale().y, scaleY * 0.5f);
  EXPECT_FLOAT_EQ(body.localPosition().y, pointY * 0.5f);
  EXPECT_EQ(s.hero().mesAniRunNow, TypeAniRun::downNormal);
  s.hero().MoveDown(true);  // already rolling: remembered
  EXPECT_EQ(s.hero().addMoreMove, 4);
  // The buffered roll starts as the first one ends, so the body stays low.
  s.Run(rollFrames + 2);
  EXPECT_TRUE(s.hero().isDown);
  EXPECT_EQ(s.hero().addMoreMove, 0);
  EXPECT_FLOAT_EQ(body.localScale().y, scaleY * 0.5f);

  // A lane change ends a roll at once.
  s.hero().MoveRight(true);
  EXPECT_FALSE(s.hero().isDown);
  EXPECT_FLOAT_EQ(body.localScale().y, scaleY);
  EXPECT_FLOAT_EQ(body.localPosition().y, pointY);
  s.Run(30);
  EXPECT_EQ(s.hero().numberLaneNew, 1);
}

TEST(RunnerTest, RollInTheAirEndsTheRiseAndDives) {
  GameScene s;
  s.Run(20);
  s.hero().MoveUp(true);
  s.Run(6);
  ASSERT_TRUE(s.hero().mesStartJump);
  s.hero().MoveDown(true);
  EXPECT_FALSE(s.hero().mesStartJump);
  EXPECT_TRUE(s.hero().isDown);
  EXPECT_NEAR(s.hero().rigidbody()->velocity().y, -25 * s.m.speedGame * s.hero().numSpeedAct, 0.01f);
  float y = Y(s);
  s.Run(3);
  EXPECT_LT(Y(s), y - 1);
}

TEST(RunnerTest, RunningOffAHighBlockStartsTheFall) {
  GameScene s;
  s.Run(5);
  // A block 6 high under the runner whose far end is 4 units ahead.
  AddBlock(s, {0, 3, -4}, {4, 6, 16});
  s.hero().ReStart(6.05f);
  s.Run(5);
  EXPECT_FALSE(s.hero().checkFalling);
  EXPECT_NEAR(Y(s), 6, 0.15f);
  bool fell = false;
  for (int i = 0; i < 40 && !fell; ++i) {
    s.Run(1);
    fell = s.hero().checkFalling;
  }
  ASSERT_TRUE(fell);
  EXPECT_EQ(s.hero().statusHero, StatusHero::fall);
  EXPECT_EQ(s.hero().mesAniRunNow, TypeAniRun::fallNormal);
  for (int i = 0; i < 90 && s.hero().checkFalling; ++i) s.Run(1);
  EXPECT_FALSE(s.hero().checkFalling);
  EXPECT_EQ(s.hero().statusHero, StatusHero::run);
  EXPECT_NEAR(Y(s), 0, 0.1f);
}

TEST(RunnerTest, TestGroundRampLeadsOntoTheHighBlockAndOffItsEnd) {
  GameScene s;
  float top = -1;
  bool fell = false, landedAgain = false;
  for (int i = 0; i < 700 && !landedAgain; ++i) {
    s.Run(1);
    top = std::max(top, Y(s));
    if (s.hero().checkFalling) fell = true;
    if (fell && !s.hero().checkFalling) landedAgain = true;
  }
  EXPECT_GT(top, 5.9f);  // on top, with a small hop where the ramp meets the block
  EXPECT_LT(top, 6.6f);
  EXPECT_TRUE(fell);
  EXPECT_TRUE(landedAgain);
  EXPECT_EQ(s.hero().numberLaneNew, 0);
  EXPECT_FLOAT_EQ(X(s), 0);
}

TEST(RunnerTest, LowBlockIsLandedOnWithoutAFallState) {
  // Stepping off something low is just gravity: the ground is near enough.
  GameScene s;
  s.Run(5);
  AddBlock(s, {0, 1, -4}, {4, 2, 16});
  s.hero().ReStart(2.05f);
  for (int i = 0; i < 60; ++i) {
    s.Run(1);
    ASSERT_FALSE(s.hero().checkFalling) << "frame " << s.frame();
  }
  EXPECT_NEAR(Y(s), 0, 0.1f);
}

TEST(RunnerTest, FallingOutOfTheWorldEndsTheRun) {
  GameScene s;
  s.Run(5);
  s.runner().transform().setPosition({0, -49.8f, 0});
  s.physics->MarkTeleported(s.runner());
  s.Run(30);
  EXPECT_EQ(s.m.statusGame, StatusGame::over);
}

TEST(RunnerTest, ShadowStaysOnTheGroundDuringAJump) {
  GameScene s;
  s.Run(10);
  GameObject* disc = s.runner().GetComponent<ShadowFixed>()->shadowShow();
  ASSERT_NE(disc, nullptr);
  EXPECT_NEAR(disc->transform().position().y, 0.2f, 0.01f);
  s.hero().MoveUp(true);
  s.Run(15);
  EXPECT_GT(Y(s), 2);
  EXPECT_NEAR(disc->transform().position().y, 0.2f, 0.01f);
  EXPECT_TRUE(disc->activeInHierarchy());
}

TEST(RunnerTest, TutorialAdvancesOnlyInOrder) {
  GameScene s;
  ASSERT_EQ(s.m.gameGuide, "YES");
  s.Script("10:left,40:up,90:right,120:up");
  s.Run(20);
  EXPECT_EQ(s.m.stepGuide, 1);
  s.Run(40);
  EXPECT_EQ(s.m.stepGuide, 1);  // a jump out of order still jumps
  EXPECT_FALSE(s.hero().doneJumpHero);
  s.Run(70);
  EXPECT_EQ(s.m.stepGuide, 3);
}

TEST(RunnerTest, CeilingProbeLocksTheHeadStartUnderARoof) {
  GameScene s;
  s.m.gameGuide = "NO";
  s.Run(40);
  EXPECT_TRUE(s.m.allowUseHoverbike);
  GameObject* roof = AddBlock(s, {0, 8, 0}, {10, 1, 400});
  s.Run(40);
  EXPECT_FALSE(s.m.allowUseHoverbike);
  s.world.Destroy(roof);
  s.Run(40);
  EXPECT_TRUE(s.m.allowUseHoverbike);
  // A roof on the default layer changes nothing.
  AddBlock(s, {0, 8, 0}, {10, 1, 400}, 0);
  s.Run(40);
  EXPECT_TRUE(s.m.allowUseHoverbike);
}

TEST(RunnerTest, ChaserFallsBackSevenSecondsAfterTheRestart) {
  GameScene s;
  EXPECT_EQ(s.m.distanEnemy, 1);
  s.Run(60 * 7 - 5);
  EXPECT_EQ(s.m.distanEnemy, 1);
  s.Run(10);
  EXPECT_EQ(s.m.distanEnemy, 2);
}

TEST(RunnerTest, MenuClipsReportTheirLength) {
  GameScene s;
  HeroController& h = s.hero();
  EXPECT_FLOAT_EQ(h.GetAnimationLength("RunnerWave"), 2);
  EXPECT_FLOAT_EQ(h.CallAniMenu("RunnerWave", 2, false), 1);
  EXPECT_FLOAT_EQ(h.GetAnimationLength("NoSuchClip"), 0);
  EXPECT_FLOAT_EQ(h.CallAniMenu("NoSuchClip", 1, false), 0);
  // Every clip name on the template is a state of its controller.
  const TypeInfo* type = TypeOf<HeroController>();
  int checked = 0;
  type->ForEachField([&](const FieldInfo& f) {
    if (f.name.rfind("ani", 0) != 0 || f.name == "aniHero") return;
    void* slot = f.address(h);
    if (f.kind == FieldKind::String) {
      auto& name = *static_cast<std::string*>(slot);
      EXPECT_GT(h.GetAnimationLength(name), 0) << f.name << " = " << name;
      ++checked;
    } else if (f.kind == FieldKind::List) {
      for (auto& name : *static_cast<std::vector<std::string>*>(slot)) {
        EXPECT_GT(h.GetAnimationLength(name), 0) << f.name << " = " << name;
        ++checked;
      }
    }
  });
  EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace vt
namespace vt {
namespace {

// The track validator proves a line through every segment from these times; the runner must keep to
// them at the start speed and at the top speed.
TEST(RunnerTest, MovesKeepToTheTimesTheTrackIsProvedWith) {
  const RunnerMoves mv = TrackValidator::kMoves;
  const float clearTop = TrackValidator::kJumpTop + 0.1f;
  auto frames = [](float seconds) { return int(std::floor(seconds * 60 + 1e-3f)); };
  for (float speed : {TrackValidator::StartSpeed(), TrackValidator::TopSpeed()}) {
    SCOPED_TRACE(speed);
    GameScene s;
    s.m.speedGame = s.m.maxSpeedGame = speed;
    s.Run(20);
    s.hero().MoveRight(true);
    s.Run(frames(mv.laneChange));
    EXPECT_FALSE(s.hero().mesStartMove) << "a lane change takes longer";

    s.Run(20);
    s.hero().MoveUp(true);
    std::vector<float> heights;
    int landed = -1;
    for (int f = 1; f <= 90 && landed < 0; ++f) {
      s.Run(1);
      heights.push_back(Y(s));
      if (f > 3 && s.hero().doneJumpHero && !s.hero().checkFalling) landed = f;
    }
    ASSERT_GT(landed, 0);
    EXPECT_LE(landed, frames(mv.jumpAir) + 1) << "a jump stays in the air longer";
    for (int f = frames(mv.jumpClearFrom); f <= frames(mv.jumpClearTo); ++f)
      EXPECT_GT(heights[size_t(f - 1)], clearTop) << "frame " << f << " of the jump";

    s.Run(20);
    s.hero().MoveDown(true);
    for (int f = 1; f <= frames(mv.rollLowTo); ++f) {
      ASSERT_TRUE(s.hero().isDown) << "frame " << f << " of the roll";
      s.Run(1);
    }
    s.Run(frames(mv.roll) - frames(mv.rollLowTo) + 1);
    EXPECT_FALSE(s.hero().isDown) << "a roll lasts longer";

    // A roll in the air dives: from the top of a jump the feet are down within the dive's time.
    s.Run(20);
    s.hero().MoveUp(true);
    s.Run(9);
    ASSERT_GT(Y(s), 2);
    s.hero().MoveDown(true);
    int down = 0;
    while (Y(s) >= 0.3f && down < 60) {
      s.Run(1);
      ++down;
    }
    EXPECT_LE(down, frames(mv.dive)) << "a dive takes longer";
  }
}

}  // namespace
}  // namespace vt
