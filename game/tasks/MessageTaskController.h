// The in-run pop-ups of the task list: "Task complete" with the task's text, and the reminder of
// the next open task 5 s later and at the start of a run. On the main game container; owned by it.
#pragma once

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class UiText;

class MessageTaskController : public Behaviour<MessageTaskController>, public TaskAnnouncer {
  VT_COMPONENT(MessageTaskController)
 public:
  GameObject* taskBox = nullptr;  // "Task complete" and the text
  UiText* textHeading = nullptr;
  UiText* textTask = nullptr;
  GameObject* remindBox = nullptr;
  UiText* textRemind = nullptr;
  GameObject* containUIPlay = nullptr;  // the run's display, which must be up for a pop-up
  float timeRemind = 5;                 // from a task done to the reminder of the next one
  float timeShown = 2.5f;               // how long a box stays

  static void Reflect(TypeBuilder<MessageTaskController>& t) {
    t.field("taskBox", &MessageTaskController::taskBox)
        .field("remindBox", &MessageTaskController::remindBox)
        .field("containUIPlay", &MessageTaskController::containUIPlay)
        .field("timeRemind", &MessageTaskController::timeRemind)
        .field("timeShown", &MessageTaskController::timeShown)
        .method("ShowRemid", &MessageTaskController::ShowRemid)
        .method("AutoShowRemidTask", &MessageTaskController::AutoShowRemidTask)
        .method("HideTaskBox", &MessageTaskController::HideTaskBox)
        .method("HideRemindBox", &MessageTaskController::HideRemindBox);
  }

  void Start() override;
  void OnDestroy() override;

  bool InRunShowing() const override;
  bool MainGameShowing() const override;
  void ShowMessageTask(int id) override;
  // At the start of a run: the first open task of the page.
  void AutoShowRemidTask() { ShowRemid(); }
  void ShowRemid();
  void ShowMessageRemid(int id);
  void HideTaskBox();
  void HideRemindBox();

 private:
  SessionRef session_;
};

}  // namespace vt
