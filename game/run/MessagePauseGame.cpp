/*
 * Stops the game clock while a run is paused and ends the pause in one of two ways.
 * ButtonCloseClick closes the dialog and hands over to the MessageTimeCount countdown, whose end
 * restarts the clock; ButtonHomeClick keeps the run's coins and best score and resets the page to
 * the menu. BackToDialog turns a running countdown back into the open dialog.
 */
#include "game/run/MessagePauseGame.h"

#include <string>

#include "engine/input/InputQueue.h"
#include "engine/platform/Adverts.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiDialog.h"
#include "engine/ui/UiText.h"
#include "game/run/MessageTimeCount.h"
#include "game/run/PageMainGame.h"
#include "game/text/TextTable.h"
#include "game/track/TerrainController.h"

namespace vt {

void MessagePauseGame::Awake() { input_ = world().Find<InputQueue>(); }

bool MessagePauseGame::Counting() const { return countTimeResume && countTimeResume->Counting(); }

// The dialog can be hidden while the countdown still holds the clock, so both are asked.
bool MessagePauseGame::Paused() const { return gameObject().activeSelf() || Counting(); }

void MessagePauseGame::UpdateLanguages() {
  if (textSetting) textSetting->text = std::string(TextTable::English("playSetting"));
  if (textGoHome) textGoHome->text = std::string(TextTable::English("playGoHome"));
}

void MessagePauseGame::ShowMessageBox() {
  GameSession& session = session_(*this);
  UpdateLanguages();
  world().clock().timeScale = 0;
  session.audio.StopAudioClipLoop(session.modules.containMainGame);
  shownFrame_ = world().clock().frameCount;
}

void MessagePauseGame::ButtonCloseClick() {
  // Only the open dialog resumes: a second press while it closes, or during the countdown, does nothing.
  auto* dialog = GetComponent<UiDialog>();
  if (!gameObject().activeSelf() || Counting() || (dialog && dialog->state() == UiDialog::State::Closing))
    return;
  if (dialog)
    dialog->SetTrigger("TriClose");
  else
    gameObject().SetActive(false);
  // The template must be handed over before StartCount, which does nothing without one; Counting()
  // then stays false and the clock restarts right below.
  if (countTimeResume) {
    countTimeResume->effectTimeShow = effectCount;
    countTimeResume->StartCount();
  }
  if (!Counting()) world().clock().timeScale = 1;  // no countdown to wait for
  GameSession& session = session_(*this);
  session.audio.PlayAudioClipFree(session.audio.clips.audioButton);
}

void MessagePauseGame::ButtonHomeClick() {
  auto* dialog = GetComponent<UiDialog>();
  if (!gameObject().activeSelf() || Counting() || (dialog && dialog->state() == UiDialog::State::Closing))
    return;
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  if (m.CheckShowAds())
    if (Adverts* ads = world().Find<Adverts>()) ads->ShowInterstitial();
  // Home runs no countdown that would restart the clock, so it is done here.
  world().clock().timeScale = 1;
  TerrainController::UpdateIndexRunTerrain(session);
  session.save().KeepRunCoinsAndBest();
  gameObject().SetActive(false);
  // ResetGame ends in CheckTapNow, which would start a new run at once if this were still set.
  m.autoTapPlay = false;
  if (session.scoreKeeper) session.scoreKeeper->UpdateScoreNow();
  if (m.pageMainGame) m.pageMainGame->ResetGame();
}

void MessagePauseGame::BackToDialog() {
  // A true Counting() also means countTimeResume is not null. After CallOff it turns false, so it
  // no longer blocks the reopened dialog's buttons.
  if (!Counting()) return;
  countTimeResume->CallOff();
  world().clock().timeScale = 0;
  gameObject().SetActive(true);
  if (auto* dialog = GetComponent<UiDialog>()) dialog->SetTrigger("TriOpen");
  ShowMessageBox();
}

void MessagePauseGame::Update() {
  if (!input_ || world().clock().frameCount == shownFrame_) return;
  // Escape (and the gamepad's Start) on the open dialog resumes, as its button does.
  if (input_->KeyDown(Key::Escape)) ButtonCloseClick();
}

VT_REGISTER_COMPONENT(MessagePauseGame)

}  // namespace vt
