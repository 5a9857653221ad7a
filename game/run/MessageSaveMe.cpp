#include "game/run/MessageSaveMe.h"

#include <string>

#include "engine/platform/Adverts.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiDialog.h"
#include "engine/ui/UiText.h"
#include "game/run/RadialBar.h"
#include "game/run/Reborn.h"
#include "game/text/TextTable.h"

namespace vt {

void MessageSaveMe::Awake() { session_(*this).continueOffer.Register(this); }

void MessageSaveMe::OnDestroy() {
  StopWaitingForAdvert();
  session_(*this).continueOffer.Clear(this);
}

bool MessageSaveMe::Showing() const { return open_ || gameObject().activeSelf(); }

void MessageSaveMe::Trigger(const char* trigger) {
  if (auto* dialog = GetComponent<UiDialog>())
    dialog->SetTrigger(trigger);
  else if (std::string_view(trigger) == "TriClose")
    gameObject().SetActive(false);
}

void MessageSaveMe::StartShowMessage() {
  GameSession& session = session_(*this);
  Modules& m = session.modules;
  if (!gameObject().activeSelf()) {
    gameObject().SetActive(true);
    Trigger("TriOpen");
  }
  StopWaitingForAdvert();
  ++offer_;
  open_ = true;
  revived_ = adWatched_ = false;
  if (textSaveMe) textSaveMe->text = std::string(TextTable::English("playSaveMe"));
  if (textSaveMeAds) textSaveMeAds->text = std::string(TextTable::English("playSaveMeAds"));
  if (totalTextKey) totalTextKey->text = std::to_string(m.totalKey);
  if (textKey) textKey->text = std::to_string(Reborn::Price(m.timeSaveMe));
  if (iconCooldown) iconCooldown->fillAmount = 1;
  totalTime = Modules::SecondsToTimePerFrame(timeCooldown, world().clock().fixedDeltaTime);
  tunTime = 0;
  mesShow = true;
  clickReborn = false;
  if (textCooldown) textCooldown->color = colorTextCooldownDefault;
  maxTime = timeCooldown;
  SetSeconds(maxTime);
  StartSeconds();
}

void MessageSaveMe::SetSeconds(int32_t seconds) {
  if (!textCooldown) return;
  textCooldown->text = std::to_string(seconds);
}

void MessageSaveMe::StartSeconds() {
  if (seconds_) StopRoutine(seconds_);
  seconds_ = StartRoutine(ShowSeconds(offer_));
}

// The seconds run on real time, beside the steps of the bar; the two are not kept in step.
Routine MessageSaveMe::ShowSeconds(uint32_t offer) {
  while (mesShow && maxTime > 0 && offer == offer_) {
    co_await WaitRealSeconds{1};
    if (!mesShow || offer != offer_) co_return;
    maxTime -= 1;
    if (textCooldown) {
      if (maxTime < 6) textCooldown->color = colorTextCoolDown;
      textCooldown->text = std::to_string(maxTime);
    }
  }
}

void MessageSaveMe::FixedUpdate() {
  if (mesShow) {
    // Whole steps: 3 s at 0.02 s is 150 of them, and the run ends on the 150th.
    tunTime += 1;
    if (iconCooldown) iconCooldown->fillAmount = 1 - float(tunTime) / float(totalTime);
    if (tunTime >= totalTime) EndOffer(true);
    return;
  }
  // An advert that never reports gives the offer back after a while.
  if (open_ && clickReborn && !adWatched_ && adRequest_ != 0) {
    waitAdSteps_ += 1;
    if (waitAdSteps_ >= Modules::SecondsToTimePerFrame(timeWaitAds, world().clock().fixedDeltaTime))
      CallReward(false);
  }
}

void MessageSaveMe::ButtonSaveMeClick() {
  // One continue per offer: a second tap while the dialog closes pays nothing.
  if (!open_ || revived_ || tunTime >= totalTime) return;
  GameSession& session = session_(*this);
  session.audio.PlayAudioClipFree(session.audio.clips.audioButton);
  if (Reborn::HandleReborn(session, world())) Revived();
}

void MessageSaveMe::OnFreeClick() {
  if (!open_ || revived_ || !mesShow || tunTime >= totalTime) return;
  mesShow = false;  // the bar, the seconds and the timeout stop; the steps gone are kept
  clickReborn = true;
  waitAdSteps_ = 0;
  adWatched_ = false;
  GameSession& session = session_(*this);
  session.audio.PlayAudioClipFree(session.audio.clips.audioButton);
  Adverts* ads = world().Find<Adverts>();
  if (!ads) {
    CallReward(false);  // nothing can show one: the offer counts on
    return;
  }
  const uint32_t offer = offer_;
  adRequest_ = ads->ShowRewardedVideo([this, offer](AdResult r) {
    if (offer != offer_) return;
    adRequest_ = 0;
    CallReward(r == AdResult::watched);
  });
}

void MessageSaveMe::CallReward(bool watched) {
  if (!open_ || revived_ || !clickReborn) return;  // a report after the offer ended pays nothing
  if (watched) {
    adWatched_ = true;
    mesShow = false;
    Invoke("HandleClickAdsDone", 0.5f);
    return;
  }
  // Not watched, no advert to show, or no answer: the offer counts on from where it stopped.
  StopWaitingForAdvert();
  clickReborn = false;
  mesShow = true;
  StartSeconds();
}

void MessageSaveMe::HandleClickAdsDone() {
  if (!open_ || revived_ || !adWatched_) return;
  Reborn::RebornNow(session_(*this), world());  // no keys, and no crash grace
  Revived();
}

void MessageSaveMe::PanelOutsideClick(bool check) {
  if (!open_ || revived_) return;
  if (check && clickReborn) return;
  EndOffer(true);
}

void MessageSaveMe::Dismiss() {
  if (!open_) return;
  revived_ = true;  // nothing of this offer may pay or end the run any more
  EndOffer(false);
}

void MessageSaveMe::EndOffer(bool decide) {
  mesShow = false;
  open_ = false;
  clickReborn = false;
  StopWaitingForAdvert();
  CancelInvoke("HandleClickAdsDone");
  if (seconds_) StopRoutine(seconds_);
  seconds_ = 0;
  gameObject().SetActive(false);
  if (!decide) return;
  if (RunEnder* end = session_(*this).runEnder.get()) end->EndOfRunDecision();
}

void MessageSaveMe::Revived() {
  revived_ = true;
  open_ = false;
  mesShow = false;
  clickReborn = false;
  tunTime = 0;
  StopWaitingForAdvert();
  CancelInvoke("HandleClickAdsDone");
  Trigger("TriClose");
}

void MessageSaveMe::StopWaitingForAdvert() {
  if (adRequest_ == 0) return;
  if (Adverts* ads = world().Find<Adverts>()) ads->Cancel(adRequest_);
  adRequest_ = 0;
}

VT_REGISTER_COMPONENT(MessageSaveMe)

}  // namespace vt
