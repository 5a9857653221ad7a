/*
 * Runs delayed component calls and coroutine routines against the clock. Step makes the due calls
 * first, then resumes the due routines, and either may start, stop or cancel others while it runs.
 * Entries are therefore only marked dead during a pass, and Compact erases them once no Step or
 * Resume is active, which keeps indices valid.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace vt {

Scheduler::Scheduler(const Clock& clock) : clock_(clock) {
  calls_.reserve(kReservedCalls);
  tasks_.reserve(kReservedTasks);
}

Scheduler::~Scheduler() {
  // Frees suspended frames only; a frame that is being resumed cannot be destroyed.
  for (Task& t : tasks_)
    if (!t.dead && t.h && !t.inResume) t.h.destroy();
}

void Scheduler::Invoke(Component* owner, const MethodInfo* method, float delay, float rate) {
  // A negative delay counts as 0, and the call still waits for a pass of Step.
  calls_.push_back({owner, method, clock_.time + double(std::max(delay, 0.0f)), rate, false});
}

void Scheduler::Cancel(Component* owner, std::string_view method) {
  for (Call& c : calls_)
    if (!c.dead && c.owner == owner && (method.empty() || c.method->name == method)) c.dead = true;
}

bool Scheduler::IsPending(const Component* owner, std::string_view method) const {
  for (const Call& c : calls_)
    if (!c.dead && c.owner == owner && (method.empty() || c.method->name == method)) return true;
  return false;
}

RoutineId Scheduler::Start(Component* owner, Routine r) {
  Routine::Handle h = r.Release();
  // 0 is never a valid id, as nextId_ starts at 1, and Stop ignores it.
  if (!h) return 0;
  RoutineId id = nextId_++;
  h.promise().scheduler = this;
  h.promise().id = id;
  tasks_.push_back({h, owner, id, false, false, false});
  Resume(tasks_.size() - 1);
  return id;
}

RoutineId Scheduler::StartChild(Routine::Handle parent, Routine child) {
  const Task* t = FindTask(parent.promise().id);
  // The child takes its parent's owner, so StopAll on that component stops both.
  return Start(t ? t->owner : nullptr, std::move(child));
}

Scheduler::Task* Scheduler::FindTask(RoutineId id) {
  for (Task& t : tasks_)
    if (t.id == id && !t.dead) return &t;
  return nullptr;
}

void Scheduler::Resume(size_t index) {
  // Id and handle are copied out because the routine may start others and reallocate tasks_.
  RoutineId id = tasks_[index].id;
  Routine::Handle h = tasks_[index].h;
  tasks_[index].inResume = true;
  ++depth_;
  h.promise().wait = {};
  h.resume();
  --depth_;
  // The vector may have grown while the routine ran; find it again.
  Task* t = FindTask(id);
  if (!t) return;
  t->inResume = false;
  // Covers a routine that finished and one that was stopped during its own resume, whose frame can
  // be freed only now.
  if (t->killPending || h.done()) {
    t->dead = true;
    t->h.destroy();
    t->h = {};
  }
}

void Scheduler::Stop(RoutineId id) {
  Task* t = id ? FindTask(id) : nullptr;
  if (!t) return;
  if (t->inResume) {
    t->killPending = true;  // freed when it next suspends; its frame is on the stack now
  } else {
    t->dead = true;
    t->h.destroy();
    t->h = {};
  }
}

void Scheduler::StopAll(Component* owner) {
  for (size_t i = 0; i < tasks_.size(); ++i)
    if (!tasks_[i].dead && tasks_[i].owner == owner) Stop(tasks_[i].id);
}

bool Scheduler::Alive(RoutineId id) const {
  // A routine awaiting its kill already counts as gone, as does an id that Compact has erased.
  for (const Task& t : tasks_)
    if (t.id == id) return !t.dead && !t.killPending;
  return false;
}

bool Scheduler::IsRunning(RoutineId id) const { return Alive(id); }

size_t Scheduler::RoutineCount() const {
  size_t n = 0;
  for (const Task& t : tasks_) n += t.dead ? 0 : 1;
  return n;
}

void Scheduler::Forget(Component* owner) {
  StopAll(owner);
  for (Call& c : calls_)
    if (c.owner == owner) c.dead = true;
}

bool Scheduler::Due(const Task& t) const {
  const RoutineWait& w = t.h.promise().wait;
  switch (w.kind) {
    case RoutineWait::Kind::None: return true;
    case RoutineWait::Kind::Frame: return clock_.frameCount >= w.frame;
    case RoutineWait::Kind::GameTime: return clock_.time >= w.until;
    case RoutineWait::Kind::RealTime: return clock_.unscaledTime >= w.until;
    case RoutineWait::Kind::Until: return w.predicate && w.predicate();
    // A child that finished, was stopped or is no longer listed releases its parent.
    case RoutineWait::Kind::Child: return !Alive(w.child);
  }
  return true;
}

void Scheduler::Step() {
  ++depth_;
  // The count is fixed up front, so calls added during this pass wait for the next Step.
  size_t nCalls = calls_.size();
  for (size_t i = 0; i < nCalls; ++i) {
    // A copy, since the method may call Invoke and reallocate calls_.
    Call c = calls_[i];
    if (c.dead || c.due > clock_.time) continue;
    if (c.owner->destroyed()) {
      calls_[i].dead = true;
      continue;
    }
    // The entry is updated before the call, so a method can cancel its own repeat or queue itself
    // again.
    if (c.rate < 0) {
      calls_[i].dead = true;
    } else {
      // Counted from now, not from the old due time: due 2.0, run at 2.1 with rate 0.5, gives 2.6.
      // Missed repeats do not pile up.
      calls_[i].due = clock_.time + double(c.rate);
    }
    c.method->call(*c.owner);
  }
  size_t nTasks = tasks_.size();
  for (size_t i = 0; i < nTasks; ++i) {
    if (tasks_[i].dead || tasks_[i].killPending || tasks_[i].inResume || !Due(tasks_[i])) continue;
    Resume(i);
  }
  --depth_;
  // A Step nested inside a call or routine leaves the erasing to the outer pass, whose loops still
  // hold indices.
  if (depth_ == 0) Compact();
}

void Scheduler::Compact() {
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.dead; }), calls_.end());
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](const Task& t) { return t.dead; }), tasks_.end());
}

}  // namespace vt
