// Reports the distance score of a frame to the task list: the score tasks and the streak counters
// of the run (no diamond, no jump, no power-up), which live in the session's run record. Stateless.
#pragma once

namespace vt {

class GameSession;

class ScoreTaskReport {
 public:
  ScoreTaskReport() = delete;

  // One scoring frame with this gain: grows the run's streak counters and tells the session's task
  // list, if one is registered (on a boat the boat task too).
  static void Report(GameSession& session, float gain);
};

}  // namespace vt
