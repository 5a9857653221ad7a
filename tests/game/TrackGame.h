// Test fixture: a whole headless game on the track, composed as the program composes one: the
// services and the session first, so they outlive the World; then physics, drawing, sound, the UI and
// the game. One per test; owns its World.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/AudioService.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameMoments.h"
#include "game/core/GameSession.h"
#include "game/setup/GameSetup.h"
#include "tests/scene/ScriptedServices.h"

namespace vt::test {

struct TrackGame {
  ScriptedServices services;
  AudioService audio;
  NullRenderer renderer;
  GameSession session;
  World world;
  PhysicsWorld physics{world};
  RenderSystem drawing{world, renderer};
  UiSystem ui{world};
  GameContent content{world};

  TrackGame(uint64_t seed, std::string_view keys, GameStart start = PressPlay())
      : services(seed, keys, GameMoments::kLabels) {
    services.Join(world);
    world.services().Set<AudioService>(&audio);
    session.AttachTo(world);
    world.AddSystem(&audio);
    renderer.SetViewport(480, 800);
    services.input.SetScreenSize(480, 800);
    ui.AttachTo(drawing);
    SetupGame(world, content, VT_CONTENT_DIR, GameGround::Track, start);
    for (const ContentError& e : content.errors) ADD_FAILURE() << "content: " << e.Line();
  }
  static GameStart PressPlay() {
    GameStart s;
    s.pressPlay = true;
    return s;
  }
  void Frame() { services.Frame(world); }
  // The dump, once the run is on: a game still loading would prove little.
  std::string Record() const {
    EXPECT_EQ(session.modules.statusGame, StatusGame::play) << "the run must have started";
    return services.Record(world);
  }
};

}  // namespace vt::test
