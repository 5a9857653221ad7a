// Builds the game scene in a World whose engine services already exist: content, the runner, the
// test ground, the follow camera and the in-run page. Called by the host once, before the first frame.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/ClipLibrary.h"
#include "engine/content/ContentError.h"
#include "engine/content/PrefabLibrary.h"

namespace vt {

class World;

// What the game loads; owned by the host and kept alive as long as the World.
struct GameContent {
  explicit GameContent(World& world) : world(world), prefabs(world) {}
  // Takes the clips back out of the World, which may outlive them.
  ~GameContent();
  GameContent(const GameContent&) = delete;
  GameContent& operator=(const GameContent&) = delete;
  World& world;
  PrefabLibrary prefabs;
  ClipLibrary clips;
  std::vector<ContentError> errors;  // every content problem found while loading, once each
  // False when an error is fatal: the program then stops before the first frame.
  bool CanRun() const;
};

// Loads the clips of <contentDir>/clips (and sets them as the World's library) and the prefabs of each named
// folder under contentDir into `content`, collecting every error.
void LoadContent(GameContent& content, const std::string& contentDir,
                 const std::vector<std::string>& prefabFolders);

// The frame labels ("play") the game marks; call before the flags are parsed.
void RegisterGameLabels();

// Needs: the World's GameSession and PhysicsWorld (added before this call), the RenderSystem when
// drawing, and the World's InputQueue fed each frame. Loads the stored state (when the World has a
// store), clips and prefabs into `content` and makes the scene. On the track the game opens on the menu
// once the track is laid; on the test ground the run starts at once. "play" is marked when a run
// begins. Registers the dump keys "statusGame", "runner", the run counts, the page shown, the totals and
// the tutorial's (and the track's). Every content problem goes to content.errors; when one is fatal (no
// runner, no run clip, a track that cannot be laid) the caller must not start.
// Track: the endless railway, built while a loading bar fills; the run starts once it is laid.
// TestGround: the flat scrolling test ground with wide stretches and a raised block, for runner checks.
enum class GameGround { Track, TestGround };
// How the program starts the game: press play once the menu shows; force the tutorial run on or off.
struct GameStart {
  bool pressPlay = false;
  // The bot plays from the start (--autoplay).
  bool autoplay = false;
  enum class Tutorial { asSaved, no, yes } tutorial = Tutorial::asSaved;
  // The game server: its base address ("" leaves the exchanges without one: they fail at once),
  // what the dump calls it, and whether its replies are applied at fixed frames (headless).
  std::string server;
  std::string serverLabel;
  bool repliesAtFixedFrames = false;
};
void SetupGame(World& world, GameContent& content, const std::string& contentDir,
               GameGround ground = GameGround::Track, GameStart start = {});

// The program is closing: the run in progress keeps the track's resting place, so the next launch
// starts where this one stopped.
void StopGame(World& world);

}  // namespace vt
