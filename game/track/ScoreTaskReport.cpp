/*
 * Adds a frame's gain to the three streak counters, task list or not, then reports the bare gain
 * to the score tasks but the whole streak so far to the three streak tasks.
 */
#include "game/track/ScoreTaskReport.h"

#include "game/core/GameSession.h"

namespace vt {


void ScoreTaskReport::Report(GameSession& session, float gain) {
  Modules& m = session.modules;
  m.countScoreNoDiamond += gain;
  m.countScoreNoJump += gain;
  m.countScoreNoItem += gain;
  TaskReporter* tasks = session.taskReporter.get();
  if (!tasks) return;
  tasks->Report(TaskEvent::score, gain);
  if (m.useBoat) tasks->Report(TaskEvent::scoreOnBoat, gain);
  tasks->Report(TaskEvent::scoreWithoutCoin, m.countScoreNoDiamond);
  tasks->Report(TaskEvent::scoreWithoutJump, m.countScoreNoJump);
  tasks->Report(TaskEvent::scoreWithoutPowerUp, m.countScoreNoItem);
}

}  // namespace vt
