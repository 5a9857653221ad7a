// Clocks, named delayed calls and routines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace vt {
namespace {

// The routines write through pointers to a test's own locals, so a test must not step its World
// once those locals are gone.
class Timed : public Behaviour<Timed> {
  VT_COMPONENT(Timed)
 public:
  int rings = 0;
  std::vector<std::string> log;
  void Ring() { ++rings; }
  // Ties the string "Ring" to the method, which is how Invoke finds it; an unregistered name makes
  // Invoke return false.
  static void Reflect(TypeBuilder<Timed>& t) { t.method("Ring", &Timed::Ring); }

  // Counts before it waits, so *out is already 1 when StartRoutine returns and then grows once per
  // step seconds of game time.
  Routine Counter(int* out, float step) {
    for (;;) {
      ++*out;
      co_await WaitSeconds{step};
    }
  }
  Routine Frames(int* out) {
    for (;;) {
      ++*out;
      co_await NextFrame{};
    }
  }
  Routine Real(bool* done) {
    co_await WaitRealSeconds{0.5f};
    *done = true;
  }
  Routine Child(std::vector<std::string>* l) {
    l->push_back("child start");
    co_await WaitSeconds{0.1f};
    l->push_back("child end");
  }
  Routine Parent(std::vector<std::string>* l) {
    l->push_back("parent start");
    // The inner routine runs at once to its own first wait, so "child start" is logged before
    // StartRoutine returns; Parent goes on only after Child has ended.
    co_await Child(l);
    l->push_back("parent end");
  }
  Routine SelfDeactivating(int* after) {
    co_await NextFrame{};
    gameObject().SetActive(false);  // stops this very routine
    // Still runs, since the body is not cut off in mid-step; the stop takes hold at the next
    // co_await, and the second increment is not reached.
    ++*after;
    co_await NextFrame{};
    ++*after;
  }
};

constexpr float kFrame = 1.0f / 60.0f;

void RunFor(World& w, float seconds) {
  // The added 0.5 rounds to the nearest frame: 0.4 s gives 24 frames even if the float quotient
  // comes out just below 24.
  int n = int(seconds / kFrame + 0.5f);
  for (int i = 0; i < n; ++i) w.Step(kFrame);
}

TEST(TimeTest, DelayedCallsByNameFireOnGameTimeAndCanBeCancelled) {
  World w;
  auto* t = w.CreateObject("T")->AddComponent<Timed>();
  EXPECT_TRUE(t->Invoke("Ring", 0.5f));
  EXPECT_FALSE(t->Invoke("NoSuchMethod", 0.1f));
  EXPECT_TRUE(t->IsInvoking("Ring"));
  RunFor(w, 0.4f);
  EXPECT_EQ(t->rings, 0);
  // 24 + 12 frames make 0.6 s, past the 0.5 s at which the call is due.
  RunFor(w, 0.2f);
  EXPECT_EQ(t->rings, 1);
  EXPECT_FALSE(t->IsInvoking("Ring"));

  t->Invoke("Ring", 0.2f);
  t->CancelInvoke("Ring");
  RunFor(w, 0.5f);
  EXPECT_EQ(t->rings, 1);

  t->InvokeRepeating("Ring", 0.0f, 0.25f);
  RunFor(w, 1.0f);
  // One ring from the first call, plus those due at 0, 0.25, 0.5 and 0.75 s; the one at 1.0 s may
  // fall a rounding error outside the 60 frames, hence "at least".
  EXPECT_GE(t->rings, 1 + 4);
  t->CancelInvoke();
  int before = t->rings;
  RunFor(w, 1.0f);
  EXPECT_EQ(t->rings, before);
}

TEST(TimeTest, TimeScaleZeroFreezesGameTimeFixedStepsCallsAndGameWaits) {
  World w;
  auto* t = w.CreateObject("T")->AddComponent<Timed>();
  int counter = 0;
  bool realDone = false;
  t->StartRoutine(t->Counter(&counter, 0.1f));
  EXPECT_EQ(counter, 1) << "a routine runs at once until its first wait";
  t->Invoke("Ring", 0.2f);
  // Counter's wait and the delayed call are both pending when time stops; Real is started
  // afterwards, so a zero scale must not keep a routine from starting either.
  w.clock().timeScale = 0;
  t->StartRoutine(t->Real(&realDone));
  int64_t fixedBefore = w.clock().fixedStepCount;
  double gameBefore = w.clock().time;
  RunFor(w, 1.0f);
  EXPECT_EQ(counter, 1);
  EXPECT_EQ(t->rings, 0);
  EXPECT_EQ(w.clock().fixedStepCount, fixedBefore);
  EXPECT_EQ(w.clock().time, gameBefore);
  EXPECT_TRUE(realDone) << "real-time waits run on during a pause";
  EXPECT_NEAR(w.clock().unscaledTime, 1.0, 1e-3);
  w.clock().timeScale = 1;
  RunFor(w, 0.25f);
  EXPECT_EQ(t->rings, 1);
  // Waits ending near 0.1 and 0.2 s of game time take the counter from 1 to 3; the paused second
  // adds nothing to them.
  EXPECT_GE(counter, 3);
}

TEST(TimeTest, RoutinesStopOnDeactivationButDelayedCallsGoOn) {
  World w;
  GameObject* g = w.CreateObject("T");
  auto* t = g->AddComponent<Timed>();
  int frames = 0;
  t->StartRoutine(t->Frames(&frames));
  t->Invoke("Ring", 0.3f);
  RunFor(w, 0.1f);
  int seen = frames;
  EXPECT_GT(seen, 1);
  g->SetActive(false);
  RunFor(w, 0.5f);
  EXPECT_EQ(frames, seen);
  EXPECT_EQ(w.scheduler().RoutineCount(), 0u);
  // The call was due at 0.3 s, which passes while the object is inactive (0.1 s active, then 0.5 s
  // inactive).
  EXPECT_EQ(t->rings, 1);
  // An inactive object cannot start routines; after reactivation it can.
  EXPECT_EQ(t->StartRoutine(t->Frames(&frames)), 0u);
  g->SetActive(true);
  EXPECT_NE(t->StartRoutine(t->Frames(&frames)), 0u);
}

TEST(TimeTest, RoutineThatDeactivatesItsObjectEndsSafely) {
  World w;
  GameObject* g = w.CreateObject("T");
  auto* t = g->AddComponent<Timed>();
  int after = 0;
  t->StartRoutine(t->SelfDeactivating(&after));
  RunFor(w, 0.2f);
  EXPECT_EQ(after, 1) << "the body goes on to its next wait, then ends";
  EXPECT_EQ(w.scheduler().RoutineCount(), 0u);
}

TEST(TimeTest, AwaitingARoutineWaitsForItsEnd) {
  World w;
  auto* t = w.CreateObject("T")->AddComponent<Timed>();
  std::vector<std::string> l;
  t->StartRoutine(t->Parent(&l));
  EXPECT_EQ(l, (std::vector<std::string>{"parent start", "child start"}));
  RunFor(w, 0.3f);
  EXPECT_EQ(l, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
}

TEST(TimeTest, DestroyStopsRoutinesAndCalls) {
  World w;
  GameObject* g = w.CreateObject("T");
  auto* t = g->AddComponent<Timed>();
  int counter = 0;
  t->StartRoutine(t->Counter(&counter, 0.05f));
  t->Invoke("Ring", 0.05f);
  // From here t may point to a destroyed component, so the checks read only the local counter and
  // the scheduler.
  w.Destroy(g);
  RunFor(w, 0.5f);
  EXPECT_EQ(counter, 1);
  EXPECT_EQ(w.scheduler().RoutineCount(), 0u);
}

TEST(TimeTest, FixedStepsFollowGameTimeAtAnyFrameRate) {
  for (float dt : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 144.0f}) {
    World w;
    int frames = int(2.0f / dt + 0.5f);
    for (int i = 0; i < frames; ++i) w.Step(dt);
    // Two seconds are 60, 120 or 288 frames, yet give about 100 fixed steps each time, 0.02 s
    // apiece; summed float steps may end just short of a boundary, so one step either way is
    // allowed.
    EXPECT_NEAR(double(w.clock().fixedStepCount), 100.0, 1.0) << dt;
  }
  World w;
  w.Step(5.0f);  // a stall: the game clock takes at most maximumDeltaTime
  EXPECT_NEAR(w.clock().time, w.clock().maximumDeltaTime, 1e-6);
}

}  // namespace
}  // namespace vt
