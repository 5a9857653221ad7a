// The task record: the current page of ten tasks, their done flags and counters, the events that
// advance them, the page reward and the skip for coins. One per GameSession, which owns it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/content/ContentError.h"
#include "game/core/GameHooks.h"
#include "game/tasks/TaskCatalogue.h"

namespace vt {

class GameSession;

// Shows a task done during a run and says whether the run's display is up; the task pop-up answers it.
class TaskAnnouncer {
 public:
  // True while the main game container and its in-run display are both showing.
  virtual bool InRunShowing() const = 0;
  // True while the main game container is showing (menu or run).
  virtual bool MainGameShowing() const = 0;
  virtual void ShowMessageTask(int id) = 0;

 protected:
  ~TaskAnnouncer() = default;
};

class TaskData final : public TaskReporter, public TaskRecordLoader {
 public:
  static constexpr int kPageSize = TaskCatalogue::kPageSize;
  static constexpr int kTasks = TaskCatalogue::kTasks;
  static constexpr const char* kPageKey = "SaveTaskPage";
  static constexpr const char* kListKey = "SaveTaskList";
  static constexpr const char* kValueKeyPrefix = "SaveTask";

  explicit TaskData(GameSession& session) : session_(session) {}
  TaskData(const TaskData&) = delete;
  TaskData& operator=(const TaskData&) = delete;

  TaskCatalogue catalogue;
  // Reads the catalogue from content; without it no task moves.
  bool LoadCatalogue(const std::filesystem::path& file, std::vector<ContentError>& errors) {
    return catalogue.Load(file, errors);
  }

  int32_t pageTask = 0;
  int32_t pageTaskShow = 0;
  std::array<int32_t, kPageSize> listTask{};
  int32_t maxPage = TaskCatalogue::kPages - 1;
  std::array<float, kTasks> countVar{};
  float countTimeStay = 0;
  float countTimeRun = 0;
  int32_t diamondSkip = 5000;
  int32_t newTaskDone = -1;
  // A page was completed away from the main game: its card is paid, its panel still owed.
  bool newTaskPage = false;

  // The store: the page, the ten flags, and the stored counters. Bad values read as defaults.
  void LoadDataTask() override;
  void SaveTaskData();
  void SaveTaskValue(int id);

  // A run starts: the run clock and the current page's per-run counters restart.
  void ResetOneRun();
  // True when the task is done or not on the current page (so it cannot move).
  bool CheckTaskDone(int id) const;
  void UpdateTaskDone(int id);

  void HandleTask(int id, float numX, float maxValue, float minValue) override;
  void HandleTaskSave(int id, float numX, float maxValue, float minValue);
  void HandleTaskStay(int id, float numX, float maxValue) override;
  void HandleTaskLess(int id, float numX, float minValue);

  // Every task of the current page that counts the event moves, as the catalogue says.
  void Report(TaskEvent event, float amount) override;
  // The runner lost coins: the coin tasks give them back, never below zero.
  void ReportCoinLoss(float coins, bool jetpackActive) override;
  // Half a second of a run went by; the lane time restarts on a lane change (StayReset).
  void TickHalfSecond();
  void StayReset() { countTimeStay = 0; }

  // The skip of a task of the current page for coins.
  enum class Skip { done, notEnough, notAllowed };
  bool CanSkip(int slot) const;
  Skip SkipTask(int slot);

  // The main game came up: the task done elsewhere is announced, the owed page panel shown.
  void ShowOwedAnnouncements();

  HookSlot<TaskAnnouncer> announcer;

 private:
  int IdOf(int slot) const { return pageTask * kPageSize + slot; }
  void Move(int id, float amount);
  bool HasStore() const;

  GameSession& session_;
};

}  // namespace vt
