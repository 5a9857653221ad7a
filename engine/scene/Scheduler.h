// Named delayed calls and routines of a World's components; stepped once per frame after Update.
// Owned by its World.
#pragma once

#include <string_view>
#include <vector>

#include "engine/time/Clock.h"
#include "engine/time/Routine.h"

namespace vt {

class Component;
struct MethodInfo;

class Scheduler final : public RoutineHost {
 public:
  // Room for this many pending calls and routines before the lists grow: a run keeps a few dozen,
  // and a list that first grows mid-run (a panel whose components start late) costs a heap allocation.
  static constexpr size_t kReservedCalls = 256;
  static constexpr size_t kReservedTasks = 128;

  explicit Scheduler(const Clock& clock);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  const Clock& clock() const override { return clock_; }

  // Delayed calls. rate < 0: once.
  void Invoke(Component* owner, const MethodInfo* method, float delay, float rate);
  void Cancel(Component* owner, std::string_view method);  // empty name: all of owner's
  bool IsPending(const Component* owner, std::string_view method) const;

  // Starts at once: runs until its first wait.
  RoutineId Start(Component* owner, Routine r);
  void Stop(RoutineId id);
  void StopAll(Component* owner);
  bool IsRunning(RoutineId id) const override;
  RoutineId StartChild(Routine::Handle parent, Routine child) override;
  size_t RoutineCount() const;

  // Drops everything of a component that is being destroyed.
  void Forget(Component* owner);

  // Runs the delayed calls and routines that are due.
  void Step();

 private:
  struct Call {
    Component* owner;
    const MethodInfo* method;
    double due;
    float rate;
    bool dead;
  };
  struct Task {
    Routine::Handle h;
    Component* owner;
    RoutineId id;
    bool dead;
    bool inResume;     // its frame is on the stack: it cannot be freed now
    bool killPending;  // stopped while resuming; freed when it suspends
  };
  Task* FindTask(RoutineId id);
  void Resume(size_t index);
  bool Due(const Task& t) const;
  bool Alive(RoutineId id) const;
  void Compact();

  const Clock& clock_;
  std::vector<Call> calls_;
  std::vector<Task> tasks_;
  RoutineId nextId_ = 1;
  int depth_ = 0;
};

}  // namespace vt
