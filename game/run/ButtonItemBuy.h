// An in-run item button (head start, score booster) under the HUD's containButtonBuy: uses one from
// the stock, opens the shop's offer when the booster stock is empty, and closes itself when nothing
// is left. Made from the HUD's button template; owned by its GameObject.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class PlayHud;
class UiText;

class ButtonItemBuy : public Behaviour<ButtonItemBuy> {
  VT_COMPONENT(ButtonItemBuy)
 public:
  static constexpr float kOpenTime = 0.25f, kCloseTime = 0.3f;

  std::string codeItem;  // "headStart" or "scoreBooster": the names of those item kinds
  PlayHud* hud = nullptr;

  static void Reflect(TypeBuilder<ButtonItemBuy>& t) {
    t.field("codeItem", &ButtonItemBuy::codeItem)
        .method("HideButton", &ButtonItemBuy::HideButton)
        .method("AddForeDown", &ButtonItemBuy::AddForeDown);
  }

  // Shows or hides the lock (its picture and what hangs under it) on the head-start buttons among
  // the container's children. A null container changes nothing.
  static void ShowHeadStartLock(GameObject* containButtonBuy, bool locked);

  void ClickButton();
  // Closes unless boosters are left in stock (the same test for both buttons).
  void HideButton();
  void CloseButton();
  // The closing look is over: the other buttons drop into the room and this one goes.
  void AddForeDown();
  // "Number" shows a stock, right-aligned, or the buy label, centred, when there is none.
  void ShowNumber(int32_t total);
  // Fully shown (open and not closing): only then does an empty booster offer the shop.
  bool shown() const { return openFor_ >= kOpenTime && !closing_; }
  bool closing() const { return closing_; }
  // The item needs the power-ups' part to act; without it the button is greyed and does nothing.
  bool usable() const;

  void Start() override;
  void Update() override;

 private:
  void UseHeadStart();
  void UseScoreBooster();
  // The stock left shows, the item's sound plays and the runner takes the item where it runs.
  void ApplyItem(TypeItems kind, int32_t stockLeft);
  float RunnerX() const;
  float openFor_ = 0;
  bool closing_ = false;
  SessionRef session_;
};

}  // namespace vt
