// The menu's dialog of the day's mission or challenge: what it asks and pays, Apply to take it,
// Cancel to drop the one taken (a new one is then asked for), and "No missions" / "No challenge"
// while there is none. One class serves both, as they differ only in their record. On its dialog.
#pragma once

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class UiImage;
class UiText;

class DailyGoalBox : public Behaviour<DailyGoalBox> {
  VT_COMPONENT(DailyGoalBox)
 public:
  bool isChallenge = false;
  UiText* textInfo = nullptr;         // what the record asks
  UiText* textResult = nullptr;       // what it pays
  UiText* textNoContent = nullptr;    // "No missions" / "No challenge"
  UiText* textApplyCancel = nullptr;  // the button's label
  UiImage* iconRequire = nullptr;     // the mission's token
  UiImage* imageButApplyCancel = nullptr;
  GameObject* parentContent = nullptr;
  Color colorApply{0.16f, 0.55f, 0.95f, 1};
  Color colorCancel{0.85f, 0.3f, 0.3f, 1};

  static void Reflect(TypeBuilder<DailyGoalBox>& t) {
    t.field("isChallenge", &DailyGoalBox::isChallenge)
        .field("parentContent", &DailyGoalBox::parentContent)
        .method("ButtonApplyCancelClick", &DailyGoalBox::ButtonApplyCancelClick)
        .method("ButtonCloseClick", &DailyGoalBox::ButtonCloseClick);
  }

  // Opens the dialog on the record taken, else the one offered, else "none".
  void StartShowMessage();
  void ButtonApplyCancelClick();
  void ButtonCloseClick();
  // Shows what the record holds now; a record that arrives while the dialog is open shows at once.
  void Update() override;
  // True while the button would cancel the record taken.
  bool Cancels() const { return cancels_; }

 private:
  void Refresh();
  std::string& used() const;
  std::string& offered() const;
  SessionRef session_;
  bool cancels_ = false;
  std::string shown_;
};

}  // namespace vt
