// The task list as data: 160 tasks in 16 pages of 10, each counting one event towards its target,
// and how each event counts. Read once from content; owned by the task record.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentError.h"
#include "game/core/TaskEvent.h"

namespace vt {

class TaskCatalogue {
 public:
  static constexpr int kPageSize = 10;
  static constexpr int kPages = 16;
  static constexpr int kTasks = kPageSize * kPages;

  // How an event's report moves a task: add the amount to the counter; report the counter itself
  // (done at the target or above); or done when the value is at most the target.
  enum class Mode { add, stay, less };

  struct Task {
    std::string text;  // English
    TaskEvent event = TaskEvent::coins;
    float target = 1;
    bool perRun = false;    // counter restarts with every run
    bool stored = false;    // counter kept in the save
    bool coinLoss = false;  // coins the runner loses are taken back from it
  };
  struct Event {
    Mode mode = Mode::add;
    // A report of this event also counts for that one (-1 for none).
    int alsoCounts = -1;
  };

  // Reads the file; every problem goes to errors. False (and the catalogue stays empty) unless all
  // 160 tasks and every event of the game are there and sound.
  bool Load(const std::filesystem::path& file, std::vector<ContentError>& errors);
  // The same from a file's text; `file` names it in errors.
  bool Parse(std::string_view text, const std::string& file, std::vector<ContentError>& errors);

  bool loaded() const { return loaded_; }
  const Task& task(int id) const { return tasks_[size_t(id)]; }
  const Event& event(TaskEvent e) const { return events_[size_t(e)]; }

 private:
  std::array<Task, kTasks> tasks_{};
  std::array<Event, kTaskEventCount> events_{};
  bool loaded_ = false;
};

}  // namespace vt
