// The game's state of one World (the record by domain) and the hooks its parts register with each
// other. Owned by whoever composes the World, set as its GameSession service, and made before the
// World so that it outlives every component (they still reach it while the World tears down).
#pragma once

#include <optional>

#include "game/core/GameAudio.h"
#include "game/core/GameHooks.h"
#include "game/core/GameSave.h"
#include "game/core/Modules.h"
#include "game/core/PlayHooks.h"
#include "game/tasks/DailyGoals.h"
#include "game/tasks/TaskData.h"

namespace vt {

class Component;
class TerrainController;
class World;

class GameSession {
 public:
  // The task record answers the task hooks from the start.
  GameSession() {
    taskReporter.Register(&tasks);
    taskRecord.Register(&tasks);
  }
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // The session of a component's World; a World composed without one is reported and stops.
  static GameSession& Of(const Component& c);

  // Makes this the World's session, and its save routines the store of the record's hooks; its
  // sound routines play through that World (and its clips come from the World's SoundLibrary, set before).
  void AttachTo(World& world);

  Modules modules;
  // The sound routines and every clip by its role.
  GameAudio audio{modules};

  // The stored part of the record: its start-up load and its Save... routines, on the World's
  // store. Exists once AttachTo has given the session its World.
  GameSave& save() { return *save_; }
  bool attached() const { return save_.has_value(); }
  // The World it was attached to, null before.
  World* world() const { return world_; }
  // Fills the record from the store (and the task record, once the task list has registered).
  void LoadDataSave() {
    if (save_) save_->LoadDataSave(taskRecord.get());
  }

  // Registered by their owners, null while nobody has.
  HookSlot<TrialListStore> trialStore;            // the save store
  HookSlot<RestingPlaceStore> restingPlaceStore;  // the save store
  HookSlot<TaskReporter> taskReporter;            // the task list
  HookSlot<TaskRecordLoader> taskRecord;          // the task list
  HookSlot<GroundProbe> groundProbe;              // the runner on the track
  HookSlot<TerrainController> track;              // the track generator, while started
  HookSlot<RunEnder> runEnder;                    // the main page
  HookSlot<ScoreKeeper> scoreKeeper;              // the main page
  HookSlot<TimerPanels> timerPanels;              // the in-run page's HUD
  HookSlot<PowerUpLink> powerUps;                 // the runner's power-ups
  HookSlot<FlightLink> flights;                   // the runner's flights
  HookSlot<BoardLink> boards;                     // the runner's hoverboard and boat
  HookSlot<ChaserLink> chaser;                    // the chaser
  HookSlot<ContinueOffer> continueOffer;          // the continue dialog
  HookSlot<ScorePoster> scorePoster;              // the online client
  HookSlot<HazardSweep> hazards;                  // the obstacles and pickups of the track

  // The task list's record: pages, flags, counters.
  TaskData tasks{*this};
  // The mission and the challenge of the day.
  DailyGoals daily{*this};

  // Runs begun (the status became play from the start-up scene) and ended (game over) this session.
  int runsStarted = 0;
  int runsEnded = 0;

  // Uses up the run's trials and hands every changed list to the store.
  void ResetTrialItems() { modules.ResetTrialItems(trialStore.get()); }

 private:
  std::optional<GameSave> save_;
  World* world_ = nullptr;
};

// A component's way to its World's session: looked up on first use and kept (a component never
// changes World, and copies are made in the same World).
class SessionRef {
 public:
  GameSession& operator()(const Component& owner) const {
    if (!session_) session_ = &GameSession::Of(owner);
    return *session_;
  }

 private:
  mutable GameSession* session_ = nullptr;
};

}  // namespace vt
