// The key dialog: a continue paid in keys, or the run given up. No code of the run opens it; a
// scene may. On its dialog object; owned by it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/UiText.h"
#include "game/core/GameSession.h"
#include "game/run/MessageSaveMe.h"

namespace vt {

class MessageBuyKeys : public Behaviour<MessageBuyKeys> {
  VT_COMPONENT(MessageBuyKeys)
 public:
  UiText* textNeedKeys = nullptr;
  UiText* textTotalKeys = nullptr;
  // The offer this dialog stands in for: it ends with the dialog's answer.
  MessageSaveMe* offer = nullptr;

  static void Reflect(TypeBuilder<MessageBuyKeys>& t) {
    t.field("textNeedKeys", &MessageBuyKeys::textNeedKeys)
        .field("textTotalKeys", &MessageBuyKeys::textTotalKeys)
        .field("offer", &MessageBuyKeys::offer)
        .method("StartShowMessage", &MessageBuyKeys::StartShowMessage)
        .method("ButtonApply", &MessageBuyKeys::ButtonApply)
        .method("ButtonCancel", &MessageBuyKeys::ButtonCancel);
  }

  // Shows the dialog with the price of the next continue and the keys owned.
  void StartShowMessage();
  // Pays for a continue; too few keys end the run instead. The dialog closes either way.
  void ButtonApply();
  // Ends the run and closes the dialog.
  void ButtonCancel();

 private:
  void Close();
  void EndRun();
  SessionRef session_;
};

}  // namespace vt
