// Drives the start: asks the pool to build, and once every segment exists lays the track from the
// resting place and (until the menu takes over) starts the run. On the pool object.
#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class CreatePoolTerrains;
class TerrainController;

class TrackLoading : public Behaviour<TrackLoading> {
  VT_COMPONENT(TrackLoading)
 public:
  CreatePoolTerrains* pool = nullptr;
  TerrainController* controller = nullptr;
  // Sets statusGame to play once the track is laid and announces the "play" moment.
  bool startPlay = true;
  bool done = false;
  // Runs once the track is laid, before the run starts: where the game places its runner.
  std::function<void()> onLaid;

  static void Reflect(TypeBuilder<TrackLoading>& t) { t.field("startPlay", &TrackLoading::startPlay); }

  // The loading bar's fill, 0 to 1.
  float Progress() const;
  void Start() override;
  void Update() override;

 private:
  // The World's game state, looked up on first use.
  Modules& modules() const { return session_(*this).modules; }
  SessionRef session_;
};

}  // namespace vt
