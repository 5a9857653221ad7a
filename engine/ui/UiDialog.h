// A dialog's open and close animation: the trigger "TriOpen" shows it growing and fading in, "TriClose"
// shrinks and fades it out, then hides its object and calls the closed hooks. Owned by its GameObject.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace vt {

class UiDialog : public Behaviour<UiDialog> {
  VT_COMPONENT(UiDialog)
 public:
  enum class State { Hidden, Opening, Shown, Closing };

  float duration = 0.25f;     // seconds of real time each way
  float closedScale = 0.6f;   // the scale it grows from and shrinks to
  bool openOnEnable = false;  // showing the object starts the opening by itself
  // Content wiring: called by name on `target` once the dialog has closed.
  GameObject* target = nullptr;
  std::string onClosed;

  static void Reflect(TypeBuilder<UiDialog>& t) {
    t.field("duration", &UiDialog::duration)
        .field("closedScale", &UiDialog::closedScale)
        .field("openOnEnable", &UiDialog::openOnEnable)
        .field("target", &UiDialog::target)
        .field("onClosed", &UiDialog::onClosed)
        .method("Open", &UiDialog::Open)
        .method("Close", &UiDialog::Close)
        .method("TriOpen", &UiDialog::Open)
        .method("TriClose", &UiDialog::Close);
  }

  std::function<void()> onClosedHook;

  UiDialog() = default;
  UiDialog(const UiDialog& o);

  // "TriOpen" or "TriClose"; false for any other name.
  bool SetTrigger(std::string_view trigger);
  // Shows the object when it is hidden and plays the opening from where the dialog stands now
  // (a closing in progress turns round).
  void Open();
  // Plays the closing; the object is hidden when it ends. Nothing happens while already hidden.
  void Close();
  // Jumps to the end of the animation in progress.
  void Finish();

  State state() const { return state_; }
  // 0 closed .. 1 fully open.
  float openness() const { return t_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Apply();
  void Closed();

  State state_ = State::Shown;
  float t_ = 1;
  Vec3 baseScale_{1, 1, 1};
  bool hiding_ = false;  // our own SetActive(false) is in progress
};

}  // namespace vt
