#include "tests/game/GameScene.h"

#include <gtest/gtest.h>

#include "engine/anim/ClipLibrary.h"
#include "engine/input/InputQueue.h"
#include "engine/platform/Random.h"
#include "game/core/GameMoments.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"

namespace vt {

namespace {
void ResetInput(int w, int h) {
  InputQueue& q = InputQueue::Get();
  // Release anything an earlier test left held, then start clean.
  q.BeginFrame();
  for (Key k :
       {Key::Left, Key::Right, Key::Up, Key::Down, Key::W, Key::A, Key::S, Key::D, Key::Space, Key::Escape})
    q.Push({InputEventType::KeyUp, k});
  q.Push({InputEventType::PointerUp});
  q.BeginFrame();
  q.SetScreenSize(w, h);
}
}  // namespace

GameScene::GameScene(int screenW, int screenH) {
  Modules::ResetToInitial();
  Random::Global().Seed(1);
  ResetInput(screenW, screenH);
  GameMoments::RegisterLabels();
  SetFrameMarker([this](std::string_view label) { script.MarkLabel(label, frame()); });
  physics = std::make_unique<PhysicsWorld>(world);
  SetupGame(world, content, VT_CONTENT_DIR, GameGround::TestGround);
  for (auto& e : content.errors) ADD_FAILURE() << "content: " << e;
}

GameScene::~GameScene() {
  SetFrameMarker(nullptr);
  ClipLibrary::SetCurrent(nullptr);
  Modules::ResetToInitial();
}

void GameScene::Script(std::string_view text) {
  std::vector<ScriptedAction> actions;
  std::string error;
  ASSERT_TRUE(ParseScript(text, actions, error)) << error;
  script.Load(std::move(actions));
}

void GameScene::At(long frame, InputEvent e) { raw_.push_back({frame, e}); }

void GameScene::Run(int frames) {
  InputQueue& q = InputQueue::Get();
  for (int i = 0; i < frames; ++i) {
    long next = frame() + 1;
    q.BeginFrame();
    script.Feed(next, q);
    for (auto& [f, e] : raw_)
      if (f == next) q.Push(e);
    world.Step(kFrame);
  }
}

HeroController& GameScene::hero() { return *runner().GetComponent<HeroController>(); }

GameObject& GameScene::runner() { return *Modules::mainCharacter; }

}  // namespace vt
