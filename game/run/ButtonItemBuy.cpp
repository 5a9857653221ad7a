/*
 * Runs the life of an in-run item button: it grows in, spends stock on a click, then shrinks and
 * is destroyed. A click passes the shared guards in ClickButton and goes to the handler for its
 * codeItem, which lowers and saves the stock before ApplyItem shows the rest and starts the
 * effect. Stock lives in the session's modules, not in the button. Closing goes through
 * CloseButton, which delays AddForeDown so that Update can play the shrink.
 */
#include "game/run/ButtonItemBuy.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/core/Modules.h"
#include "game/core/TypeItems.h"
#include "game/run/PlayHud.h"
#include "game/text/TextTable.h"

namespace vt {

void ButtonItemBuy::ShowHeadStartLock(GameObject* containButtonBuy, bool locked) {
  if (!containButtonBuy) return;
  std::string_view headStart = TypeItemsName(TypeItems::headStart);
  for (GameObject* child : containButtonBuy->children()) {
    auto* button = child->GetComponent<ButtonItemBuy>();
    if (!button || button->codeItem != headStart) continue;
    GameObject* lock = Modules::SearchByName(child, "IconLock");
    if (!lock) continue;
    // Only the image is switched, not the lock object itself; IsA also catches types derived from
    // UiImage. What hangs under the lock is switched as whole objects.
    for (auto& c : lock->components())
      if (c->type() && c->type()->IsA(*TypeOf<UiImage>())) c->setEnabled(locked);
    for (GameObject* g : lock->children()) g->SetActive(locked);
  }
}

// HideButton is invoked by name, so it must stay registered in Reflect, as must AddForeDown.
void ButtonItemBuy::Start() { Invoke("HideButton", PlayHud::kButtonHide); }

bool ButtonItemBuy::usable() const { return session_(*this).powerUps.get() != nullptr; }

void ButtonItemBuy::ShowNumber(int32_t total) {
  GameObject* number = Modules::SearchByName(&gameObject(), "Number");
  UiText* text = number ? number->GetComponent<UiText>() : nullptr;
  if (!text) return;
  if (total >= 1) {
    text->text = std::to_string(total);
    text->alignment = UiText::kMiddleRight;
  } else {
    text->text = std::string(TextTable::English("shopButtonBuy"));
    text->alignment = UiText::kMiddleCenter;
  }
}

void ButtonItemBuy::ClickButton() {
  GameSession& session = session_(*this);
  // The usable() test is what lets both handlers and ApplyItem use powerUps without a null check.
  if (session.modules.statusGame != StatusGame::play || closing_ || !usable()) return;
  if (codeItem == TypeItemsName(TypeItems::headStart))
    UseHeadStart();
  else if (codeItem == TypeItemsName(TypeItems::scoreBooster))
    UseScoreBooster();
}

float ButtonItemBuy::RunnerX() const {
  const GameObject* runner = session_(*this).modules.mainCharacter;
  return runner ? runner->transform().position().x : 0;
}

// Call after the stock has been lowered: `stockLeft` is shown as it is, and 0 turns the number
// into the buy label.
void ButtonItemBuy::ApplyItem(TypeItems kind, int32_t stockLeft) {
  GameSession& session = session_(*this);
  ShowNumber(stockLeft);
  session.audio.PlayAudioClipFree(session.audio.clips.audioUpSkis);
  session.powerUps->RunFunctionItem(kind, RunnerX(), true);
}

void ButtonItemBuy::UseHeadStart() {
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  if (!m.allowUseHoverbike) return;
  if (m.gameGuide == "YES") {
    // The tutorial takes the head start only at its step 6, and ends with it.
    if (m.stepGuide != 6) return;
    // The tutorial is ended and saved before the stock test below, so it ends even with no head
    // start in stock. With stock, the same click goes on to use one.
    m.stepGuide = 7;
    session.powerUps->RunFunctionItem(TypeItems::doubleCoin, RunnerX(), true);
    m.gameGuide = "NO";
    session.save().SaveGameGuide();
    if (m.panelGameGuide) m.panelGameGuide->SetActive(false);
    if (hud) hud->Invoke("RemoveGuide", 1);
  }
  if (m.totalHeadStart < 1) return;
  m.totalHeadStart -= 1;
  session.save().SaveHeadStart();
  // The head start runs as the hoverbike kind, which is why allowUseHoverbike gates it above.
  ApplyItem(TypeItems::hoverbike, m.totalHeadStart);
  if (m.totalHeadStart <= 0) {
    m.totalHeadStart = 0;
    CloseButton();
  }
}

void ButtonItemBuy::UseScoreBooster() {
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  if (m.gameGuide == "YES") return;
  if (m.totalScoreBooster < 1) {
    // An empty stock opens the offer only once the button is fully open; an earlier click does
    // nothing.
    if (shown() && hud) hud->BuyScoreBooster();
    return;
  }
  if (m.countScoreUse > m.maxUseScorebooster) {
    CloseButton();
    return;
  }
  if (TaskReporter* tasks = session.taskReporter.get()) tasks->Report(TaskEvent::boosterUsed, 1);
  m.totalScoreBooster -= 1;
  session.save().SaveScoreBooster();
  ApplyItem(TypeItems::scoreBooster, m.totalScoreBooster);
  if (hud) hud->RunEffectScoreBooster();
  if (m.totalScoreBooster <= 0) {
    m.totalScoreBooster = 0;
    ShowNumber(0);
    // Unlike the head start, the last booster leaves the button up for a full kButtonHide, so the
    // shop can still be opened from it. The old timer is cancelled first, or it could close the
    // button early.
    CancelInvoke("HideButton");
    Invoke("HideButton", PlayHud::kButtonHide);
  }
}

void ButtonItemBuy::HideButton() {
  // Stock gained while the timer ran keeps the button; no new timer is set here.
  if (session_(*this).modules.totalScoreBooster > 0) return;
  CloseButton();
}

void ButtonItemBuy::CloseButton() {
  if (closing_) return;
  // Set at once, so clicks are refused and a second close cannot restart the delay while the
  // button shrinks.
  closing_ = true;
  CancelInvoke("HideButton");
  Invoke("AddForeDown", kCloseTime);
}

void ButtonItemBuy::AddForeDown() {
  // The other button drops to the bottom place this one leaves.
  if (GameObject* parent = gameObject().parent())
    for (GameObject* o : parent->children()) {
      auto* other = o->GetComponent<ButtonItemBuy>();
      if (!other || other == this || other->codeItem == codeItem) continue;
      if (auto* r = o->GetComponent<UiRect>()) r->anchoredPosition.y = 0;
    }
  // Comes last, after the loop over the parent's children that include this button.
  world().Destroy(&gameObject());
}

// Opening starts at scale 0.4 and is full at kOpenTime: halfway, at 0.125 s, it is 0.7. Closing
// takes off dt / kCloseTime a frame, so a full-size button reaches 0 in 0.3 s, about when
// AddForeDown fires.
void ButtonItemBuy::Update() {
  const float dt = world().clock().deltaTime;
  openFor_ += dt;
  auto* rect = GetComponent<UiRect>();
  if (!rect) return;
  // Grows in as it opens, shrinks away as it closes; greyed while its item cannot act.
  float s = closing_ ? std::max(0.0f, rect->transform().localScale().x - dt / kCloseTime)
                     : std::min(1.0f, 0.4f + 0.6f * openFor_ / kOpenTime);
  rect->transform().setLocalScale({s, s, 1});
  rect->alpha = usable() ? 1.0f : 0.45f;
}

VT_REGISTER_COMPONENT(ButtonItemBuy)

}  // namespace vt
