// The task-list page: sixteen page icons (done, current, locked) and, for a page opened, its ten
// tasks with their ticks, numbers and skip buttons. On listTaskBox; owned by it.
#pragma once

#include <array>

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class UiText;

class MessageListTask : public Behaviour<MessageListTask> {
  VT_COMPONENT(MessageListTask)
 public:
  static constexpr int kPages = TaskCatalogue::kPages;
  static constexpr int kRows = TaskCatalogue::kPageSize;

  // Each icon has the children "Lock" and "Tick"; each row "Number", "Tick", "Text" and a skip button.
  std::array<GameObject*, kPages> pageIcons{};
  std::array<GameObject*, kRows> rows{};
  GameObject* grid = nullptr;      // the icons, the note and their backdrop
  GameObject* rowsRoot = nullptr;  // the ten rows
  UiText* textTitle = nullptr;
  UiText* textNote = nullptr;
  Color colorTextOrigin{1, 1, 1, 1};

  static void Reflect(TypeBuilder<MessageListTask>& t) {
    t.field("grid", &MessageListTask::grid)
        .field("rowsRoot", &MessageListTask::rowsRoot)
        .field("colorTextOrigin", &MessageListTask::colorTextOrigin)
        .method("StartShowMessage", &MessageListTask::StartShowMessage)
        .method("ButtonCloseMessage", &MessageListTask::ButtonCloseMessage);
  }

  void StartShowMessage();
  void ResetActive();
  void UpdateStatePage();
  void ClickShowList(int page);
  void ButtonCloseMessage();

  bool RowsShowing() const;
  // The text of a task row of the current page: its task, and the skip price or "can't skip".
  std::string RowText(int id) const;
  UiText* RowTextOf(int slot) const;

 private:
  SessionRef session_;
};

}  // namespace vt
