#include "game/tasks/DailyGoalBox.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/online/OnlineClient.h"
#include "game/run/PageMainGame.h"
#include "game/tasks/BonusReward.h"
#include "game/tasks/DailyGoals.h"
#include "game/text/TextTable.h"

namespace vt {

std::string& DailyGoalBox::used() const {
  Modules& m = session_(*this).modules;
  return isChallenge ? m.dataChallengeUse : m.dataMissionsUse;
}

std::string& DailyGoalBox::offered() const {
  Modules& m = session_(*this).modules;
  return isChallenge ? m.dataChallengeNew : m.dataMissionsNew;
}

void DailyGoalBox::StartShowMessage() {
  gameObject().SetActive(true);
  shown_ = "-";  // whatever the record is, show it
  Refresh();
}

void DailyGoalBox::Update() {
  const std::string& now = used().empty() ? offered() : used();
  if (now != shown_) Refresh();
}

void DailyGoalBox::Refresh() {
  const Modules& m = session_(*this).modules;
  cancels_ = !used().empty();
  const std::string& record = cancels_ ? used() : offered();
  shown_ = record;
  bool has = false;
  std::string info, result;
  if (isChallenge) {
    DailyGoals::Challenge c;
    if ((has = DailyGoals::ParseChallenge(record, c))) {
      info = "Collect the letters " + c.word;
      result = std::to_string(c.min) + "-" + std::to_string(c.max - 1) + " " +
               std::string(BonusKindName(c.reward));
    }
  } else {
    DailyGoals::Mission g;
    if ((has = DailyGoals::ParseMission(record, g))) {
      info = "Collect x" + std::to_string(g.count);
      result = "x" + std::to_string(g.amount) + " " + std::string(BonusKindName(g.reward));
      if (iconRequire) iconRequire->color = DailyGoals::TokenColor(g.token);
    }
  }
  // An offered record completed earlier today is not offered again.
  if (!cancels_ && has && record == (isChallenge ? m.dataChallengeOld : m.dataMissionsOld) &&
      !(isChallenge ? m.newChallenge : m.newMissions))
    has = false;
  if (parentContent) parentContent->SetActive(has);
  if (textNoContent) {
    textNoContent->gameObject().SetActive(!has);
    textNoContent->text = std::string(TextTable::English(isChallenge ? "menuNoChallenge" : "menuNoMissions"));
  }
  if (textInfo) textInfo->text = info;
  if (textResult) textResult->text = result;
  if (textApplyCancel)
    textApplyCancel->text = std::string(TextTable::English(cancels_ ? "menuCancel" : "menuApply"));
  if (imageButApplyCancel) imageButApplyCancel->color = cancels_ ? colorCancel : colorApply;
}

void DailyGoalBox::ButtonApplyCancelClick() {
  GameSession& session = session_(*this);
  session.audio.PlayAudioClipFree(session.audio.clips.audioButton);
  DailyGoals& daily = session.daily;
  if (cancels_) {
    if (isChallenge)
      daily.CancelChallenge();
    else
      daily.CancelMissions();
    offered().clear();
    // A new record is asked for; without the online client none comes until the next start.
    if (OnlineClient* online =
            session.modules.pageMainGame ? session.modules.pageMainGame->rivalLoader : nullptr) {
      if (isChallenge)
        online->GetValueChallenge();
      else
        online->GetValueMissions();
    }
  } else if (parentContent && parentContent->activeSelf()) {
    if (isChallenge)
      daily.GetNewChallenge();
    else
      daily.GetNewMissions();
  } else {
    ButtonCloseClick();
    return;
  }
  Refresh();
}

void DailyGoalBox::ButtonCloseClick() { gameObject().SetActive(false); }

VT_REGISTER_COMPONENT(DailyGoalBox)

}  // namespace vt
