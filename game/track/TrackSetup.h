// Puts the endless track into a World: loads the segment prefabs and scene data, makes the pool,
// gives the main camera the generator and registers the track's dump keys. Called by the game set-up.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/content/ContentError.h"

namespace vt {

class CreatePoolTerrains;
class GameSession;
class GameObject;
class PrefabLibrary;
class TerrainController;
class TrackLoading;
class World;

struct TrackBuild {
  GameObject* poolObject = nullptr;
  CreatePoolTerrains* pool = nullptr;
  TerrainController* controller = nullptr;
  TrackLoading* loading = nullptr;
  GameObject* worldObjects = nullptr;
  std::vector<ContentError> errors;
  // The track can run: a pool with scenes and a generator.
  bool ok() const { return pool && controller; }
};

class TrackSetup {
 public:
  TrackSetup() = delete;

  // contentDir holds terrains/ (segment prefabs, loaded into prefabs unless already there) and
  // scenes/. The generator goes on mainCamera, or on a new "TrackGenerator" object when null.
  // The pool builds itself over the next physics steps; TrackLoading lays the track when done.
  static TrackBuild BuildTrack(World& world, PrefabLibrary& prefabs, const std::filesystem::path& contentDir,
                               GameObject* mainCamera);
  // scorePlayer, speedGame, speedGameNow, maxSpeedGame and track {scene, onShow, codesOnShow, built},
  // from the World's GameSession into its Dump, when it has one.
  static void RegisterDump(World& world);
};

}  // namespace vt
