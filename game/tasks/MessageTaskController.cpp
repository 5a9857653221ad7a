/*
 * Shows the completion pop-up and the reminder of the next open task, with delayed calls to hide
 * the boxes and bring up the reminder. Start registers this object with the session's announcer
 * and OnDestroy takes it off again, so that it isn't called once gone.
 */
#include "game/tasks/MessageTaskController.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/UiText.h"
#include "game/text/TextTable.h"

namespace vt {

void MessageTaskController::Start() { session_(*this).tasks.announcer.Register(this); }

void MessageTaskController::OnDestroy() { session_(*this).tasks.announcer.Clear(this); }

bool MessageTaskController::MainGameShowing() const { return gameObject().activeInHierarchy(); }

bool MessageTaskController::InRunShowing() const {
  return MainGameShowing() && containUIPlay && containUIPlay->activeInHierarchy();
}

void MessageTaskController::ShowMessageTask(int id) {
  if (!MainGameShowing() || !taskBox) return;
  const TaskData& t = session_(*this).tasks;
  if (textHeading) textHeading->text = std::string(TextTable::English("taskMessage"));
  if (textTask && t.catalogue.loaded() && id >= 0 && id < TaskData::kTasks)
    textTask->text = t.catalogue.task(id).text;
  HideRemindBox();
  taskBox->SetActive(true);
  // Cancelling first restarts the time for a second task done in quick succession; otherwise the
  // earlier call would hide its box too soon.
  CancelInvoke("HideTaskBox");
  Invoke("HideTaskBox", timeShown);
  CancelInvoke("ShowRemid");
  Invoke("ShowRemid", timeRemind);
}

void MessageTaskController::ShowRemid() {
  const TaskData& t = session_(*this).tasks;
  for (int slot = 0; slot < TaskData::kPageSize; ++slot)
    if (t.listTask[size_t(slot)] == 0) {
      // Turns a slot into a catalogue id: slot 3 on page 2 is task 23. With no open slot, no
      // reminder is shown.
      ShowMessageRemid(slot + TaskData::kPageSize * t.pageTask);
      return;
    }
}

void MessageTaskController::ShowMessageRemid(int id) {
  const TaskData& t = session_(*this).tasks;
  // The id test also covers a pageTask past the last page, whose first id would be 160.
  if (!InRunShowing() || !remindBox || !t.catalogue.loaded() || id < 0 || id >= TaskData::kTasks) return;
  if (taskBox && taskBox->activeSelf()) return;  // the pop-up of a task done has the place
  if (textRemind) textRemind->text = t.catalogue.task(id).text;
  remindBox->SetActive(true);
  CancelInvoke("HideRemindBox");
  Invoke("HideRemindBox", timeShown);
}

void MessageTaskController::HideTaskBox() {
  if (taskBox) taskBox->SetActive(false);
}

void MessageTaskController::HideRemindBox() {
  if (remindBox) remindBox->SetActive(false);
}

VT_REGISTER_COMPONENT(MessageTaskController)

}  // namespace vt
