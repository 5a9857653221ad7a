/*
 * Shows the task list in two views, the grid of pages and the rows of one page, with only one of
 * them up at a time. StartShowMessage opens the grid, ClickShowList fills the rows and swaps to
 * them, and ButtonCloseMessage steps back. Progress is read from the session's task record, where
 * pageTask is the current page and listTask holds the done marks of that page alone.
 */
#include "game/tasks/MessageListTask.h"

#include <algorithm>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/core/Modules.h"
#include "game/text/TextTable.h"

namespace vt {

namespace {
void Show(GameObject* o, const char* child, bool on) {
  if (GameObject* c = o ? Modules::SearchByName(o, child) : nullptr) c->SetActive(on);
}
}  // namespace

void MessageListTask::StartShowMessage() {
  if (textTitle) textTitle->text = std::string(TextTable::English("taskTitle"));
  if (textNote) textNote->text = std::string(TextTable::English("taskNote"));
  ResetActive();
  UpdateStatePage();
}

void MessageListTask::ResetActive() {
  if (grid) grid->SetActive(true);
  if (rowsRoot) rowsRoot->SetActive(false);
}

// With current at 2, pages 0 and 1 are ticked, page 2 has neither mark and the rest are locked.
void MessageListTask::UpdateStatePage() {
  const int current = session_(*this).tasks.pageTask;
  for (int page = 0; page < kPages; ++page) {
    GameObject* icon = pageIcons[size_t(page)];
    Show(icon, "Lock", page > current);
    Show(icon, "Tick", page < current);
  }
}

bool MessageListTask::RowsShowing() const { return rowsRoot && rowsRoot->activeSelf(); }

UiText* MessageListTask::RowTextOf(int slot) const {
  GameObject* row = slot >= 0 && slot < kRows ? rows[size_t(slot)] : nullptr;
  GameObject* text = row ? Modules::SearchByName(row, "Text") : nullptr;
  return text ? text->GetComponent<UiText>() : nullptr;
}

std::string MessageListTask::RowText(int id) const {
  const TaskData& t = session_(*this).tasks;
  std::string text = t.catalogue.loaded() ? t.catalogue.task(id).text : std::string();
  // Earlier pages are done as a whole, so listTask is asked only for the current page: with
  // pageTask 2, id 23 looks at slot 3. An id from a later page would read the wrong marks.
  if (id / kRows < t.pageTask || t.listTask[size_t(id % kRows)]) return text;
  if (t.pageTask >= t.maxPage) return text + " (" + std::string(TextTable::English("taskCantSkip")) + ")";
  return text + " (" + std::to_string(t.diamondSkip) + " " + std::string(TextTable::English("taskSkipNote")) +
         ")";
}

void MessageListTask::ClickShowList(int page) {
  TaskData& t = session_(*this).tasks;
  // Locked pages are refused here, which keeps RowText within the pages it can judge.
  if (page < 0 || page >= kPages || page > t.pageTask) return;
  t.pageTaskShow = page;
  for (int slot = 0; slot < kRows; ++slot) {
    GameObject* row = rows[size_t(slot)];
    if (!row) continue;
    const int id = page * kRows + slot;
    const bool done = page < t.pageTask || t.listTask[size_t(slot)] != 0;
    Show(row, "Tick", done);
    Show(row, "Number", !done);
    if (UiText* text = RowTextOf(slot)) {
      text->text = RowText(id);
      text->color = colorTextOrigin;
    }
    // How far a counted task has come; streaks and done tasks show no bar.
    if (GameObject* bar = Modules::SearchByName(row, "Progress")) {
      const bool counted = !done && t.catalogue.loaded() &&
                           t.catalogue.event(t.catalogue.task(id).event).mode == TaskCatalogue::Mode::add;
      bar->SetActive(counted);
      // A counter at 30 of 50 fills 0.6 of the bar; the clamp covers one that has passed its
      // target. The catalogue accepts no target below 1, so the division holds.
      if (GameObject* f = counted ? Modules::SearchByName(bar, "Fill") : nullptr)
        if (auto* img = f->GetComponent<UiImage>())
          img->fillAmount = std::clamp(t.countVar[size_t(id)] / t.catalogue.task(id).target, 0.0f, 1.0f);
    }
  }
  if (grid) grid->SetActive(false);
  // Showing the rows refreshes their skip buttons.
  if (rowsRoot) {
    // Switching off first forces a fresh activation even when the rows were already up.
    rowsRoot->SetActive(false);
    rowsRoot->SetActive(true);
  }
}

// Closes one level at a time: from the rows back to the grid, and only from the grid out of the
// dialog.
void MessageListTask::ButtonCloseMessage() {
  if (RowsShowing()) {
    ResetActive();
    UpdateStatePage();
    return;
  }
  gameObject().SetActive(false);
}

VT_REGISTER_COMPONENT(MessageListTask)

}  // namespace vt
