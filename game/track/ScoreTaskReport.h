// Reports the distance score of a frame to the task list: the score tasks and the run counters
// that other code resets (no diamond, no jump, no power-up). Static; the task system plugs in.
#pragma once

namespace vt {

class ScoreTaskReport {
 public:
  ScoreTaskReport() = delete;

  // The task list's reporting routines; nothing is reported while they are unset.
  static inline void (*handleTask)(int id, float value, float target, int kind) = nullptr;
  static inline void (*handleTaskStay)(int id, float value, float target) = nullptr;

  // Run counters, grown by every scoring frame and cleared by the code that breaks their streak.
  static inline float countScoreNoDiamond = 0;
  static inline float countScoreNoJump = 0;
  static inline float countScoreNoItem = 0;

  // One scoring frame with this gain; onBoat adds the boat task.
  static void Report(float gain, bool onBoat);
};

}  // namespace vt
