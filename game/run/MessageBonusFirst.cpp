#include "game/run/MessageBonusFirst.h"

#include "engine/scene/GameObject.h"
#include "game/run/PageMainGame.h"

namespace vt {

void MessageBonusFirst::ButtonCloseBox() {
  // A closed dialog's button does nothing: the run has already gone on.
  if (!gameObject().activeSelf()) return;
  gameObject().SetActive(false);
  GameSession& session = session_(*this);
  session.audio.PlayAudioClipFree(session.audio.clips.audioButton);
  Modules& m = session.modules;
  PageMainGame* page = m.pageMainGame;
  if (!page) return;
  if (m.winRunning != 0)
    page->ShowMessageWinRunning();
  else
    page->HandleGameOver();
}

VT_REGISTER_COMPONENT(MessageBonusFirst)

}  // namespace vt
