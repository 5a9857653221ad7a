/*
 * Records on the suspended routine's promise what it waits for, using the clocks of its host at
 * that moment; the host reads the record to decide when to resume it.
 */
#include "engine/time/Routine.h"

namespace vt {

// Awaiters.

void NextFrame::await_suspend(Routine::Handle h) {
  RoutineHost* s = h.promise().scheduler;
  h.promise().wait.kind = RoutineWait::Kind::Frame;
  h.promise().wait.frame = s->clock().frameCount + 1;
}

void WaitSeconds::await_suspend(Routine::Handle h) {
  RoutineHost* s = h.promise().scheduler;
  h.promise().wait.kind = RoutineWait::Kind::GameTime;
  h.promise().wait.until = s->clock().time + double(seconds);
}

void WaitRealSeconds::await_suspend(Routine::Handle h) {
  RoutineHost* s = h.promise().scheduler;
  h.promise().wait.kind = RoutineWait::Kind::RealTime;
  h.promise().wait.until = s->clock().unscaledTime + double(seconds);
}

void WaitUntil::await_suspend(Routine::Handle h) {
  h.promise().wait.kind = RoutineWait::Kind::Until;
  h.promise().wait.predicate = std::move(condition);
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
  RoutineHost* s = parent.promise().scheduler;
  id = s->StartChild(parent, std::move(child));
  // StartChild runs the child up to its first wait, so it may have ended already; returning false
  // then resumes the parent at once, without a wait record.
  if (!s->IsRunning(id)) return false;
  parent.promise().wait.kind = RoutineWait::Kind::Child;
  parent.promise().wait.child = id;
  return true;
}

}  // namespace vt
