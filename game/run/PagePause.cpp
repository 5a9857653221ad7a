// The main page's side of the pause: opening it, and the desktop habit of pausing when the window
// is left.
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiDialog.h"
#include "game/run/MessagePauseGame.h"
#include "game/run/PageMainGame.h"

namespace vt {

void PageMainGame::ButtonPauseGameClick() {
  // Once: a second press while paused or counting down starts nothing new.
  if (!pauseGame || modules().statusGame != StatusGame::play || world().clock().timeScale == 0 ||
      !CheckNoMessageShow())
    return;
  GameAudio& audio = session_(*this).audio;
  audio.PlayAudioClipFree(audio.clips.audioButton);
  GameObject& dialog = pauseGame->gameObject();
  dialog.SetActive(true);
  if (auto* anim = dialog.GetComponent<UiDialog>()) anim->SetTrigger("TriOpen");
  pauseGame->ShowMessageBox();
}

void PageMainGame::HandleFocusLost() {
  // Coming back shows the pause dialog; the game never resumes by itself.
  if (pauseGame) pauseGame->BackToDialog();
  ButtonPauseGameClick();
}

}  // namespace vt
