// The pause: the game clock stops, and the run goes on after the resume countdown or is left
// through Home for the menu. On mesPauseGame; owned by it.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/ui/UiText.h"
#include "game/core/GameSession.h"
#include "game/run/MessageTimeCount.h"

namespace vt {

class InputQueue;

class MessagePauseGame : public Behaviour<MessagePauseGame> {
  VT_COMPONENT(MessagePauseGame)
 public:
  MessageTimeCount* countTimeResume = nullptr;  // on the countdown dialog, mesCountTime
  GameObject* effectCount = nullptr;            // template of the countdown digit
  UiText* textSetting = nullptr;                // absent until there is a settings dialog to open
  UiText* textGoHome = nullptr;

  static void Reflect(TypeBuilder<MessagePauseGame>& t) {
    t.field("countTimeResume", &MessagePauseGame::countTimeResume)
        .field("effectCount", &MessagePauseGame::effectCount)
        .field("textSetting", &MessagePauseGame::textSetting)
        .field("textGoHome", &MessagePauseGame::textGoHome)
        .method("ShowMessageBox", &MessagePauseGame::ShowMessageBox)
        .method("ButtonCloseClick", &MessagePauseGame::ButtonCloseClick)
        .method("ButtonHomeClick", &MessagePauseGame::ButtonHomeClick);
  }

  MessagePauseGame() = default;
  MessagePauseGame(const MessagePauseGame&) = default;

  // The dialog has been shown: captions, the clock stopped, the boat's engine quiet.
  void ShowMessageBox();
  // Resume: the dialog closes and the countdown runs; once only, however often it is asked.
  void ButtonCloseClick();
  // Leaves the run for the menu, keeping its best score and coins, with no after-run pages.
  void ButtonHomeClick();
  void UpdateLanguages();
  // Paused: the dialog or its countdown is up.
  bool Paused() const;
  // Back from the countdown to the dialog, the clock still stopped (the window lost the focus).
  void BackToDialog();

  void Awake() override;
  void Update() override;

 private:
  bool Counting() const;
  const InputQueue* input_ = nullptr;
  int64_t shownFrame_ = -1;  // the frame that opened it: its Escape is not a resume
  SessionRef session_;
};

}  // namespace vt
