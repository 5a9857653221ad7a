#include "game/track/ScoreTaskReport.h"

#include "game/core/GameSession.h"

namespace vt {

namespace {
struct Task {
  int id;
  float target;
};
constexpr Task kScoreTasks[] = {{1, 1000},    {8, 2000},     {16, 6000},    {47, 100000},   {52, 50000},
                                {58, 250000}, {71, 500000},  {78, 250000},  {85, 50000},    {109, 80000},
                                {123, 50000}, {140, 120000}, {142, 500000}, {148, 1500000}, {157, 2000000}};
constexpr Task kBoatTask = {98, 60000};
constexpr Task kNoDiamond[] = {{13, 500}, {36, 1000}, {72, 1500}, {81, 2000}, {111, 4000}, {143, 12000}};
constexpr Task kNoJump[] = {{82, 5000}, {102, 10000}, {134, 15000}, {158, 25000}};
constexpr Task kNoItem[] = {{153, 120000}};
}  // namespace

void ScoreTaskReport::Report(GameSession& session, float gain) {
  Modules& m = session.modules;
  m.countScoreNoDiamond += gain;
  m.countScoreNoJump += gain;
  m.countScoreNoItem += gain;
  TaskReporter* tasks = session.taskReporter.get();
  if (!tasks) return;
  for (const Task& t : kScoreTasks) tasks->HandleTask(t.id, gain, t.target, 0);
  if (m.useBoat) tasks->HandleTask(kBoatTask.id, gain, kBoatTask.target, 0);
  for (const Task& t : kNoDiamond) tasks->HandleTaskStay(t.id, m.countScoreNoDiamond, t.target);
  for (const Task& t : kNoJump) tasks->HandleTaskStay(t.id, m.countScoreNoJump, t.target);
  for (const Task& t : kNoItem) tasks->HandleTaskStay(t.id, m.countScoreNoItem, t.target);
}

}  // namespace vt
