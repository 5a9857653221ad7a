/*
 * Builds a whole game for a test and steps it frame by frame. The constructor puts the services
 * into the World before the physics and SetupGame are given it. Run pushes each frame's scripted
 * actions, then its raw events, ahead of the World's step.
 */
#include "tests/game/GameScene.h"

#include <gtest/gtest.h>

#include "game/runner/HeroController.h"

namespace vt {

GameScene::GameScene(int screenW, int screenH) {
  session.AttachTo(world);
  input.SetScreenSize(screenW, screenH);
  RegisterGameLabels();
  Services& s = world.services();
  s.Set<Random>(&random);
  s.Set<InputQueue>(&input);
  s.Set<Dump>(&dump);
  s.Set<FrameMoments>(&script);
  physics = std::make_unique<PhysicsWorld>(world);
  SetupGame(world, content, VT_CONTENT_DIR, GameGround::TestGround);
  for (auto& e : content.errors) ADD_FAILURE() << "content: " << e.Line();
}

GameScene::~GameScene() = default;

void GameScene::Script(std::string_view text) {
  std::vector<ScriptedAction> actions;
  std::string error;
  ASSERT_TRUE(ParseScript(text, actions, error)) << error;
  script.Load(std::move(actions));
}

void GameScene::At(long frame, InputEvent e) { raw_.push_back({frame, e}); }

void GameScene::Run(int frames) {
  InputQueue& q = input;
  for (int i = 0; i < frames; ++i) {
    long next = frame() + 1;
    q.BeginFrame();
    script.Feed(next, q);
    // An event for frame 31 goes in while frame() still reads 30; one for a frame already run is
    // never pushed.
    for (auto& [f, e] : raw_)
      if (f == next) q.Push(e);
    world.Step(kFrame);
  }
}

HeroController& GameScene::hero() { return *runner().GetComponent<HeroController>(); }

GameObject& GameScene::runner() { return *m.mainCharacter; }

}  // namespace vt
