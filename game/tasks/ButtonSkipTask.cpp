#include "game/tasks/ButtonSkipTask.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/tasks/MessageListTask.h"
#include "game/text/TextTable.h"

namespace vt {

int ButtonSkipTask::indexTask() const {
  return indexBut + TaskData::kPageSize * session_(*this).tasks.pageTask;
}

void ButtonSkipTask::Refresh() {
  CancelInvoke("SetNormalText");
  if (list)
    if (UiText* row = list->RowTextOf(indexBut)) row->color = list->colorTextOrigin;
  if (GameObject* label = Modules::SearchByName(&gameObject(), "Text"))
    if (auto* t = label->GetComponent<UiText>()) t->text = std::string(TextTable::English("taskButSkip"));
  const bool enabled = session_(*this).tasks.CanSkip(indexBut);
  if (auto* b = GetComponent<UiButton>()) b->interactable = enabled;
  if (auto* img = GetComponent<UiImage>()) img->color = enabled ? colorButEnable : colorButDisable;
}

void ButtonSkipTask::ClickSkipTask() {
  GameSession& session = session_(*this);
  TaskData& t = session.tasks;
  const int id = indexTask();
  switch (t.SkipTask(indexBut)) {
    case TaskData::Skip::notAllowed:
      return;
    case TaskData::Skip::notEnough:
      if (UiText* row = list ? list->RowTextOf(indexBut) : nullptr) {
        row->text = std::string(TextTable::English("taskNotEnough"));
        row->color = colorNotEnough;
      }
      CancelInvoke("SetNormalText");
      Invoke("SetNormalText", timeNotEnough);
      return;
    case TaskData::Skip::done:
      break;
  }
  // The page may have turned with this task: show the rows again for what is current now.
  if (list) list->ClickShowList(t.pageTask == id / TaskData::kPageSize ? t.pageTask : t.pageTaskShow);
  Refresh();
}

void ButtonSkipTask::SetNormalText() {
  if (!list) return;
  if (UiText* row = list->RowTextOf(indexBut)) {
    row->text = list->RowText(indexTask());
    row->color = list->colorTextOrigin;
  }
}

VT_REGISTER_COMPONENT(ButtonSkipTask)

}  // namespace vt
