#include "game/track/ScoreTaskReport.h"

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

void ScoreTaskReport::Report(float gain, bool onBoat) {
  countScoreNoDiamond += gain;
  countScoreNoJump += gain;
  countScoreNoItem += gain;
  if (handleTask) {
    for (const Task& t : kScoreTasks) handleTask(t.id, gain, t.target, 0);
    if (onBoat) handleTask(kBoatTask.id, gain, kBoatTask.target, 0);
  }
  if (handleTaskStay) {
    for (const Task& t : kNoDiamond) handleTaskStay(t.id, countScoreNoDiamond, t.target);
    for (const Task& t : kNoJump) handleTaskStay(t.id, countScoreNoJump, t.target);
    for (const Task& t : kNoItem) handleTaskStay(t.id, countScoreNoItem, t.target);
  }
}

}  // namespace vt
