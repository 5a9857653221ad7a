#include "engine/ui/UiDialog.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiRect.h"

namespace vt {

namespace {
constexpr float kDone = 1e-4f;  // float steps of a frame's time never land exactly on the ends
float EaseOut(float t) {
  float u = 1 - t;
  return 1 - u * u * u;
}
}  // namespace

UiDialog::UiDialog(const UiDialog& o)
    : Behaviour<UiDialog>(o),
      duration(o.duration),
      closedScale(o.closedScale),
      openOnEnable(o.openOnEnable),
      target(o.target),
      onClosed(o.onClosed),
      onClosedHook(o.onClosedHook) {}

bool UiDialog::SetTrigger(std::string_view trigger) {
  if (trigger == "TriOpen") {
    Open();
    return true;
  }
  if (trigger == "TriClose") {
    Close();
    return true;
  }
  return false;
}

void UiDialog::Awake() { baseScale_ = transform().localScale(); }

void UiDialog::Open() {
  if (gameObject().destroyed()) return;
  if (!gameObject().activeSelf()) gameObject().SetActive(true);
  if (state_ == State::Opening) return;
  // A closing turns round where it is; otherwise the opening plays from the start.
  if (state_ != State::Closing) t_ = 0;
  state_ = State::Opening;
  Apply();
}

void UiDialog::Close() {
  if (state_ == State::Hidden || state_ == State::Closing || !gameObject().activeInHierarchy()) return;
  state_ = State::Closing;
  Apply();
}

void UiDialog::Finish() {
  if (state_ == State::Opening) {
    t_ = 1;
    state_ = State::Shown;
    Apply();
  } else if (state_ == State::Closing) {
    Closed();
  }
}

void UiDialog::OnEnable() {
  if (hiding_) return;
  if (openOnEnable) {
    state_ = State::Hidden;
    Open();
  } else if (state_ == State::Hidden) {
    // Shown without a trigger: whole at once.
    state_ = State::Shown;
    t_ = 1;
    Apply();
  }
}

void UiDialog::OnDisable() {
  if (hiding_) return;
  // Hidden by someone else mid-animation: the next show starts from a whole dialog.
  state_ = State::Hidden;
  t_ = 1;
  Apply();
}

// Real time: dialogs open and close while the game clock is stopped.
void UiDialog::Update() {
  if (state_ != State::Opening && state_ != State::Closing) return;
  float dt = world().clock().unscaledDeltaTime;
  float step = duration > 0 && std::isfinite(duration) ? dt / duration : 1.0f;
  if (state_ == State::Opening) {
    t_ = std::min(1.0f, t_ + step);
    if (t_ >= 1 - kDone) {
      t_ = 1;
      state_ = State::Shown;
    }
    Apply();
  } else {
    t_ = std::max(0.0f, t_ - step);
    if (t_ <= kDone) {
      Closed();
      return;
    }
    Apply();
  }
}

void UiDialog::Apply() {
  float e = state_ == State::Shown || state_ == State::Hidden ? 1.0f : EaseOut(std::clamp(t_, 0.0f, 1.0f));
  float from = std::isfinite(closedScale) ? closedScale : 1.0f;
  float s = from + (1 - from) * e;
  transform().setLocalScale({baseScale_.x * s, baseScale_.y * s, baseScale_.z});
  if (UiRect* r = GetComponent<UiRect>()) r->SetFade(e);
}

void UiDialog::Closed() {
  state_ = State::Hidden;
  t_ = 0;
  hiding_ = true;
  gameObject().SetActive(false);
  hiding_ = false;
  // Put back the whole look, so a later plain show is not left shrunk and faded.
  t_ = 1;
  Apply();
  if (onClosedHook) onClosedHook();
  if (!onClosed.empty() && target && !target->destroyed())
    for (const auto& c : target->components())
      if (!c->destroyed() && c->CallMethod(onClosed)) break;
}

VT_REGISTER_COMPONENT(UiDialog)

}  // namespace vt
