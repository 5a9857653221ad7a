#include "game/run/MessageBonusFirst.h"

#include "engine/scene/GameObject.h"
#include "game/run/PageMainGame.h"

namespace vt {

void MessageBonusFirst::ButtonCloseBox() {
  // A closed dialog's button does nothing: the run has already gone on.
  if (!gameObject().activeSelf()) return;
  gameObject().SetActive(false);
  Modules& m = modules();
  PageMainGame* page = m.pageMainGame;
  if (!page) return;
  if (m.winRunning != 0)
    page->ShowMessageWinRunning();
  else
    page->HandleGameOver();
}

VT_REGISTER_COMPONENT(MessageBonusFirst)

}  // namespace vt
