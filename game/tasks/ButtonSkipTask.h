// The skip button of one row of the task list: enabled for an open task of the current page (not
// the last), pays the coins and marks the task done. On each row's button; owned by it.
#pragma once

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class MessageListTask;

class ButtonSkipTask : public Behaviour<ButtonSkipTask> {
  VT_COMPONENT(ButtonSkipTask)
 public:
  int indexBut = 0;
  MessageListTask* list = nullptr;
  Color colorButEnable{0.16f, 0.55f, 0.95f, 1};
  Color colorButDisable{0.35f, 0.38f, 0.48f, 0.6f};
  Color colorNotEnough{1, 0.3f, 0.3f, 1};
  // Seconds the "not enough" line stays before the row's own text comes back.
  float timeNotEnough = 2;

  static void Reflect(TypeBuilder<ButtonSkipTask>& t) {
    t.field("indexBut", &ButtonSkipTask::indexBut)
        .field("timeNotEnough", &ButtonSkipTask::timeNotEnough)
        .method("ClickSkipTask", &ButtonSkipTask::ClickSkipTask)
        .method("SetNormalText", &ButtonSkipTask::SetNormalText);
  }

  void OnEnable() override { Refresh(); }
  // Cancels a pending restore, restores the row's colour and label, and sets the button's state.
  void Refresh();
  void ClickSkipTask();
  void SetNormalText();

 private:
  int indexTask() const;
  SessionRef session_;
};

}  // namespace vt
