// Routines: C++20 coroutines stepped once per frame by the Scheduler, all on the main thread.
//   Routine Blink() { for (;;) { Toggle(); co_await WaitSeconds{0.5f}; } }
//   StartRoutine(Blink());
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/time/Clock.h"

namespace vt {

class RoutineHost;
using RoutineId = uint64_t;

struct RoutineWait {
  enum class Kind { None, Frame, GameTime, RealTime, Until, Child };
  Kind kind = Kind::None;
  int64_t frame = 0;   // Frame: resume on this frame or later
  double until = 0;    // GameTime / RealTime: resume when the clock reaches this
  std::function<bool()> predicate;  // Until
  RoutineId child = 0;              // Child: resume when that routine has ended
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    // What resumes this routine: its waits read the clocks through it.
    RoutineHost* scheduler = nullptr;
    RoutineId id = 0;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle Release() { return std::exchange(h_, {}); }
  bool valid() const { return bool(h_); }

  // co_await on another routine starts it under the same owner and waits for its end.
  struct ChildAwaiter;
  ChildAwaiter operator co_await() &&;

 private:
  Handle h_;
};

// What routines run under: the clocks their waits read, and the starter of the routines they await.
// The scene's Scheduler is one; the routine machinery knows nothing more of it.
class RoutineHost {
 public:
  virtual const Clock& clock() const = 0;
  // Starts `child` for whoever runs `parent`; it runs until its first wait.
  virtual RoutineId StartChild(Routine::Handle parent, Routine child) = 0;
  virtual bool IsRunning(RoutineId id) const = 0;

 protected:
  ~RoutineHost() = default;
};

struct Routine::ChildAwaiter {
  Routine child;
  RoutineId id = 0;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}
};

inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

// Resume on the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Resume after this many seconds of game time (frozen while the time scale is 0).
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Resume after this many seconds of real time (runs on during a pause).
struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Resume on the first frame on which the condition holds (checked once per frame).
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

}  // namespace vt
