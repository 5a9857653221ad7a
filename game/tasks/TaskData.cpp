/*
 * Advances the tasks of the current page from reported events, stores the progress and pays one
 * scratch card when a page is full. Report and ReportCoinLoss find the tasks an event touches,
 * Move picks the handler for the event's mode, and the handlers end in UpdateTaskDone once the
 * target is met. UpdateTaskDone flags the slot and, with the last open slot, turns the page. The
 * catalogue has to be loaded before LoadDataTask, or the stored counters are not read.
 * Announcements that can't be shown at once wait in newTaskDone and newTaskPage for
 * ShowOwedAnnouncements.
 */
#include "game/tasks/TaskData.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/core/GameSession.h"
#include "game/tasks/BonusReward.h"
#include "game/text/TextTable.h"

namespace vt {

bool TaskData::HasStore() const { return session_.attached(); }

void TaskData::LoadDataTask() {
  if (!HasStore()) return;
  SaveLoadData& store = session_.save().store();
  // A page outside the list, or more flags than a page has, is a damaged record: clamp it.
  pageTask = std::clamp(Modules::IntParseFast(store.LoadData(kPageKey, true)), 0, maxPage);
  listTask.fill(0);
  const std::string list = store.LoadData(kListKey, true);
  size_t start = 0;
  // Splits text such as 1;0;1 where the first separator is at 1, so the next slot starts at 2. The
  // last part ends at the string's end, which puts start past it and stops the loop, leaving
  // missing slots at 0.
  for (int slot = 0; slot < kPageSize && start <= list.size(); ++slot) {
    const size_t end = std::min(list.find(';', start), list.size());
    listTask[size_t(slot)] =
        Modules::IntParseFast(std::string_view(list).substr(start, end - start)) != 0 ? 1 : 0;
    start = end + 1;
  }
  for (int id = 0; id < kTasks; ++id) {
    if (!catalogue.loaded() || !catalogue.task(id).stored) continue;
    const std::string key = kValueKeyPrefix + std::to_string(id);
    countVar[size_t(id)] = float(std::max(0, Modules::IntParseFast(store.LoadData(key, true))));
  }
}

void TaskData::SaveTaskData() {
  if (!HasStore()) return;
  std::string list;
  for (int slot = 0; slot < kPageSize; ++slot) {
    if (slot) list += ';';
    list += std::to_string(listTask[size_t(slot)]);
  }
  SaveLoadData& store = session_.save().store();
  store.SaveData(kPageKey, std::to_string(pageTask), true);
  store.SaveData(kListKey, list, true);
}

void TaskData::SaveTaskValue(int id) {
  if (!HasStore() || id < 0 || id >= kTasks) return;
  // Read back as a whole number, so written as one.
  const double v = std::clamp(double(countVar[size_t(id)]), 0.0, 2147483647.0);
  // A counter of 12.7 is stored as 12, and one above the signed 32-bit limit as 2147483647.
  session_.save().store().SaveData(kValueKeyPrefix + std::to_string(id),
                                   std::to_string(int64_t(std::floor(v))), true);
}

void TaskData::ResetOneRun() {
  countTimeRun = 0;
  if (!catalogue.loaded()) return;
  for (int slot = 0; slot < kPageSize; ++slot) {
    const int id = IdOf(slot);
    if (catalogue.task(id).perRun) countVar[size_t(id)] = 0;
  }
}

bool TaskData::CheckTaskDone(int id) const {
  // With ten tasks a page, id 23 is slot 3 of page 2. An id out of range or off the page counts as
  // done, which makes the handlers ignore it.
  if (id < 0 || id >= kTasks || id / kPageSize != pageTask) return true;
  return listTask[size_t(id % kPageSize)] != 0;
}

void TaskData::UpdateTaskDone(int id) {
  if (id < 0 || id >= kTasks) return;
  // The slot comes from the id alone, so the id must be on the current page; the callers here
  // check that with CheckTaskDone first.
  listTask[size_t(id % kPageSize)] = 1;
  session_.audio.PlayAudioClipFree(session_.audio.clips.audioTaskDone);
  TaskAnnouncer* shown = announcer.get();
  if (shown && shown->InRunShowing())
    shown->ShowMessageTask(id);
  else
    newTaskDone = id;
  if (std::find(listTask.begin(), listTask.end(), 0) != listTask.end()) {
    SaveTaskData();
    return;
  }
  // The page is complete. The last page starts again from empty counters, so its tasks are
  // earned again rather than completed by the first event.
  const int done = pageTask;
  if (pageTask < maxPage)
    ++pageTask;
  else
    for (int slot = 0; slot < kPageSize; ++slot) countVar[size_t(done * kPageSize + slot)] = 0;
  listTask.fill(0);
  SaveTaskData();
  // The card is paid and stored now; only its panel waits for the main game.
  if (shown && shown->MainGameShowing()) {
    BonusMissionsChallenge(session_, BonusKind::scratchCards, TextTable::English("taskTitleBonus"), 1, true);
  } else {
    ApplyBonusReward(session_, BonusKind::scratchCards, 1);
    newTaskPage = true;
  }
}

void TaskData::HandleTask(int id, float numX, float maxValue, float minValue) {
  if (CheckTaskDone(id)) return;
  float& v = countVar[size_t(id)];
  // numX may be negative, as in a coin loss: 30 with -50 becomes -20 and is then raised to a
  // minValue of 0.
  v += numX;
  if (v < minValue) v = minValue;
  if (v >= maxValue) UpdateTaskDone(id);
}

void TaskData::HandleTaskSave(int id, float numX, float maxValue, float minValue) {
  if (CheckTaskDone(id)) return;
  HandleTask(id, numX, maxValue, minValue);
  SaveTaskValue(id);
}

void TaskData::HandleTaskStay(int id, float numX, float maxValue) {
  // numX is a measured total, not a step, so it is compared with the target directly and countVar
  // is left alone.
  if (numX >= maxValue && !CheckTaskDone(id)) UpdateTaskDone(id);
}

void TaskData::HandleTaskLess(int id, float numX, float minValue) {
  if (numX <= minValue && !CheckTaskDone(id)) UpdateTaskDone(id);
}

void TaskData::Move(int id, float amount) {
  const TaskCatalogue::Task& t = catalogue.task(id);
  switch (catalogue.event(t.event).mode) {
    case TaskCatalogue::Mode::add:
      if (t.stored)
        HandleTaskSave(id, amount, t.target, 0);
      else
        HandleTask(id, amount, t.target, 0);
      break;
    case TaskCatalogue::Mode::stay:
      HandleTaskStay(id, amount, t.target);
      break;
    case TaskCatalogue::Mode::less:
      HandleTaskLess(id, amount, t.target);
      break;
  }
}

void TaskData::Report(TaskEvent event, float amount) {
  if (!catalogue.loaded() || int(event) < 0 || int(event) >= kTaskEventCount) return;
  // Only the current page can move, so only its ten tasks are looked at.
  for (int slot = 0; slot < kPageSize; ++slot) {
    const int id = IdOf(slot);
    if (catalogue.task(id).event == event) Move(id, amount);
  }
  const int also = catalogue.event(event).alsoCounts;
  // An event can count as a second one as well, and that one as a third. The chain must end in a
  // negative value, or the recursion would not stop.
  if (also >= 0) Report(TaskEvent(also), amount);
}

void TaskData::ReportCoinLoss(float coins, bool jetpackActive) {
  // The negated test refuses NaN along with zero and negative amounts.
  if (!catalogue.loaded() || !(coins > 0)) return;
  for (int slot = 0; slot < kPageSize; ++slot) {
    const int id = IdOf(slot);
    const TaskCatalogue::Task& t = catalogue.task(id);
    if (!t.coinLoss || (t.event == TaskEvent::coinsOnJetpack && !jetpackActive)) continue;
    HandleTask(id, -coins, t.target, 0);
  }
}

void TaskData::TickHalfSecond() {
  countTimeStay += 0.5f;
  countTimeRun += 0.5f;
  // Sends the time since the last StayReset, not the half second: after three ticks the amount is
  // 1.5.
  Report(TaskEvent::laneTime, countTimeStay);
}

bool TaskData::CanSkip(int slot) const {
  return slot >= 0 && slot < kPageSize && pageTaskShow == pageTask && listTask[size_t(slot)] == 0 &&
         pageTaskShow < maxPage;
}

TaskData::Skip TaskData::SkipTask(int slot) {
  if (!CanSkip(slot)) return Skip::notAllowed;
  Modules& m = session_.modules;
  if (m.totalCoin < diamondSkip) return Skip::notEnough;
  // Taken before the coins spent are reported: they may complete the page and turn it.
  const int id = IdOf(slot);
  Report(TaskEvent::coinsSpent, float(diamondSkip));
  m.totalCoin -= diamondSkip;
  if (HasStore()) session_.save().SaveCoin();
  // The coins spent may have completed the task, or its page, on their own.
  if (!CheckTaskDone(id)) UpdateTaskDone(id);
  return Skip::done;
}

void TaskData::ShowOwedAnnouncements() {
  TaskAnnouncer* shown = announcer.get();
  // The id stays owed until the run's display is up. Only one is held, so a later completion
  // replaces an earlier one.
  if (newTaskDone != -1 && shown && shown->InRunShowing()) {
    shown->ShowMessageTask(newTaskDone);
    newTaskDone = -1;
  }
  if (newTaskPage) {
    // The card was already paid in UpdateTaskDone, so only the panel is shown here.
    newTaskPage = false;
    ShowBonusPanel(session_, BonusKind::scratchCards, TextTable::English("taskTitleBonus"), 1, true);
  }
}

}  // namespace vt
