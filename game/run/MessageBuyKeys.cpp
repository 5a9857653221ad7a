/*
 * Offers a continue for keys and turns the answer into a revived run or an ended one.
 * StartShowMessage fills in the price and the keys owned. Both buttons go through Close, which
 * also dismisses the offer behind; a refusal or a failed payment then goes on to EndRun.
 */
#include "game/run/MessageBuyKeys.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiDialog.h"
#include "engine/ui/UiText.h"
#include "game/run/MessageSaveMe.h"
#include "game/run/Reborn.h"
#include "game/text/TextTable.h"

namespace vt {

void MessageBuyKeys::StartShowMessage() {
  const Modules& m = session_(*this).modules;
  // A dialog already open only gets fresh texts, without a second opening trigger.
  if (!gameObject().activeSelf()) {
    gameObject().SetActive(true);
    if (auto* dialog = GetComponent<UiDialog>()) dialog->SetTrigger("TriOpen");
  }
  if (textNeedKeys) {
    std::string need(TextTable::English("playKeyNeed"));
    std::string price = std::to_string(Reborn::Price(m.timeSaveMe));
    // The price replaces the first question mark, so "Need ? keys" at 2 reads "Need 2 keys";
    // without a mark it goes on the end.
    size_t q = need.find('?');
    textNeedKeys->text = q == std::string::npos ? need + " " + price : need.replace(q, 1, price);
  }
  if (textTotalKeys) textTotalKeys->text = "Keys: " + std::to_string(m.totalKey);
}

void MessageBuyKeys::Close() {
  // The offer behind it ends with this answer, so its timeout cannot end the run a second time.
  if (offer) offer->Dismiss();
  // With a UiDialog the object is not switched off here, which is why the buttons test for the
  // closing state too.
  if (auto* dialog = GetComponent<UiDialog>())
    dialog->SetTrigger("TriClose");
  else
    gameObject().SetActive(false);
}

void MessageBuyKeys::EndRun() {
  if (RunEnder* end = session_(*this).runEnder.get()) end->EndOfRunDecision();
}

void MessageBuyKeys::ButtonApply() {
  // A closing dialog's buttons answer nothing: one answer per opening.
  auto* dialog = GetComponent<UiDialog>();
  if (!gameObject().activeSelf() || (dialog && dialog->state() == UiDialog::State::Closing)) return;
  GameSession& session = session_(*this);
  bool revived = Reborn::HandleReborn(session, world());
  // Comes before EndRun so that the offer is already dismissed when the run ends.
  Close();
  if (!revived) {
    EndRun();
    session.audio.PlayAudioClipFree(session.audio.clips.audioButton);
  }
}

void MessageBuyKeys::ButtonCancel() {
  auto* dialog = GetComponent<UiDialog>();
  if (!gameObject().activeSelf() || (dialog && dialog->state() == UiDialog::State::Closing)) return;
  Close();
  EndRun();
  GameSession& session = session_(*this);
  session.audio.PlayAudioClipFree(session.audio.clips.audioButton);
}

VT_REGISTER_COMPONENT(MessageBuyKeys)

}  // namespace vt
