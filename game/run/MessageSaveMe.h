// The continue offer after a crash: a few seconds, counted in fixed steps, to pay keys or watch a
// rewarded advert and run on from the crash point; otherwise the run ends. On mesSaveMeBox; owned by it.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/ui/UiText.h"
#include "game/core/GameSession.h"
#include "game/run/RadialBar.h"

namespace vt {

class MessageSaveMe : public Behaviour<MessageSaveMe>, public ContinueOffer {
  VT_COMPONENT(MessageSaveMe)
 public:
  RadialBar* iconCooldown = nullptr;
  UiText* textCooldown = nullptr;
  UiText* textKey = nullptr;
  UiText* totalTextKey = nullptr;
  UiText* textSaveMe = nullptr;
  UiText* textSaveMeAds = nullptr;
  int32_t timeCooldown = 3;
  // How long an advert may keep the offer waiting before it counts as not watched.
  int32_t timeWaitAds = 30;
  Color colorTextCooldownDefault{1, 1, 1, 1};
  Color colorTextCoolDown{1, 0.3f, 0.25f, 1};

  // The offer is open and counting; its time and the steps gone, in fixed steps.
  bool mesShow = false;
  int32_t totalTime = 0, tunTime = 0;
  // An advert was asked for: outside taps are ignored until it reports.
  bool clickReborn = false;
  // Seconds the text still has to show.
  int32_t maxTime = 0;

  static void Reflect(TypeBuilder<MessageSaveMe>& t) {
    t.field("iconCooldown", &MessageSaveMe::iconCooldown)
        .field("textCooldown", &MessageSaveMe::textCooldown)
        .field("textKey", &MessageSaveMe::textKey)
        .field("totalTextKey", &MessageSaveMe::totalTextKey)
        .field("textSaveMe", &MessageSaveMe::textSaveMe)
        .field("textSaveMeAds", &MessageSaveMe::textSaveMeAds)
        .field("timeCooldown", &MessageSaveMe::timeCooldown)
        .field("timeWaitAds", &MessageSaveMe::timeWaitAds)
        .field("colorTextCooldownDefault", &MessageSaveMe::colorTextCooldownDefault)
        .field("colorTextCoolDown", &MessageSaveMe::colorTextCoolDown)
        .method("ButtonSaveMeClick", &MessageSaveMe::ButtonSaveMeClick)
        .method("OnFreeClick", &MessageSaveMe::OnFreeClick)
        .method("HandleClickAdsDone", &MessageSaveMe::HandleClickAdsDone);
  }

  MessageSaveMe() = default;
  MessageSaveMe(const MessageSaveMe&) = default;

  // Shows the dialog if it is hidden and starts the offer (the face the crash calls).
  void StartShowMessage() override;
  // True from the opening until the dialog has gone, its closing included.
  bool Showing() const override;
  // True while a continue can still be taken from this offer.
  bool open() const { return open_; }

  // The pay button: keys for a continue, while the time lasts. Too few keys change nothing.
  void ButtonSaveMeClick();
  // The advert button: the bar stops while the advert runs.
  void OnFreeClick();
  // The advert's report: watched revives half a second later; anything else lets the offer count on.
  void CallReward(bool watched);
  void HandleClickAdsDone();
  // A tap outside the dialog (check true) or a control that gives up the offer (check false).
  void PanelOutsideClick(bool check);
  // Another dialog answered for this offer: it ends at once, taking no decision of its own.
  void Dismiss();

  void Awake() override;
  void OnDestroy() override;
  void FixedUpdate() override;

 private:
  Routine ShowSeconds(uint32_t offer);
  void StartSeconds();
  void SetSeconds(int32_t seconds);
  // The offer ends without a continue: the end-of-run decision, the dialog hidden at once.
  void EndOffer(bool decide);
  // A continue was taken: the dialog plays its closing.
  void Revived();
  void StopWaitingForAdvert();
  void Trigger(const char* trigger);

  bool open_ = false;     // a continue can still be taken
  bool revived_ = false;  // this offer's continue was taken
  bool adWatched_ = false;
  uint32_t offer_ = 0;       // which opening the routine and reports belong to
  uint32_t adRequest_ = 0;   // the advert asked for, 0 when none is waiting
  int32_t waitAdSteps_ = 0;  // steps the advert has kept the offer waiting
  RoutineId seconds_ = 0;
  SessionRef session_;
};

}  // namespace vt
