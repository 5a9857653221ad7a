// Narrow faces through which one part of the game asks another that may not exist yet (the save
// store, the task list, the runner's ground probe). Their owners register them on the GameSession.
#pragma once

#include "game/core/TaskEvent.h"

namespace vt {

// Where the runner's ground is under it; the runner answers it.
class GroundProbe {
 public:
  virtual float GetGroundNear() = 0;

 protected:
  ~GroundProbe() = default;
};

// Keeps the track's resting place (the five values the home screen starts from); the save store.
class RestingPlaceStore {
 public:
  virtual void SaveRestingPlace() = 0;

 protected:
  ~RestingPlaceStore() = default;
};

// Reads the task record from the store at start-up, inside the load of the saved state; the task list.
class TaskRecordLoader {
 public:
  virtual void LoadDataTask() = 0;

 protected:
  ~TaskRecordLoader() = default;
};

// Hears what tasks count: an event of the game with its amount (the catalogue decides which tasks
// move and how), and the direct moves of one task (an amount towards a target, kept at or above
// minValue; a streak value that completes at its target); the task list.
class TaskReporter {
 public:
  virtual void Report(TaskEvent event, float amount) = 0;
  virtual void ReportCoinLoss(float coins, bool jetpackActive) = 0;
  virtual void HandleTask(int id, float value, float target, float minValue) = 0;
  virtual void HandleTaskStay(int id, float value, float target) = 0;

 protected:
  ~TaskReporter() = default;
};

// Ends the run: the runner's fall out of the world calls game over at once; a crash whose continue
// offer ran out takes the end-of-run decision. The main page answers it.
class RunEnder {
 public:
  virtual void HandleGameOver() = 0;
  virtual void EndOfRunDecision() = 0;

 protected:
  ~RunEnder() = default;
};

// One registration: the owner sets it and clears it; clearing by someone else's pointer does nothing,
// so an owner that goes away cannot take a newer registration with it.
template <class T>
class HookSlot {
 public:
  void Register(T* p) { p_ = p; }
  void Clear(const T* p) {
    if (p_ == p) p_ = nullptr;
  }
  T* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  T* operator->() const { return p_; }

 private:
  T* p_ = nullptr;
};

}  // namespace vt
