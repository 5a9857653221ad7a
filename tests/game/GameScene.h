// Test fixture: the game scene built as the app builds it (physics, content, SetupGame), stepped
// headless at 1/60 s with scripted input and raw pointer events. One per test; owns its World.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/app/Dump.h"
#include "engine/app/ScriptedInput.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputQueue.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Random.h"
#include "engine/scene/World.h"
#include "game/core/GameSession.h"
#include "game/setup/GameSetup.h"

namespace vt {

class HeroController;

class GameScene {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  GameScene(int screenW = 480, int screenH = 800);
  ~GameScene();

  // "30:left,45:press 240 400" as --input gives it; frames are absolute.
  void Script(std::string_view text);
  // A raw event in screen pixels, pushed at the start of that frame.
  void At(long frame, InputEvent e);
  void Run(int frames);
  long frame() const { return long(world.clock().frameCount); }

  HeroController& hero();
  GameObject& runner();

  // The World's services and the game's session, declared first so they outlive it.
  Random random{1};
  InputQueue input;
  Dump dump;
  ScriptedInput script;
  GameSession session;
  Modules& m = session.modules;
  World world;
  std::unique_ptr<PhysicsWorld> physics;
  GameContent content{world};

 private:
  std::vector<std::pair<long, InputEvent>> raw_;
};

}  // namespace vt
