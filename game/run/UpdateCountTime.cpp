#include "game/run/UpdateCountTime.h"

#include <algorithm>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/UiText.h"
#include "game/run/MessageTimeCount.h"

namespace vt {

void UpdateCountTime::Start() {
  elapsed_ = 0;
  Show();
}

void UpdateCountTime::Show() {
  if (myText) myText->text = std::to_string(timeBegin);
}

void UpdateCountTime::Update() {
  // Real time: the game clock stands still for the whole countdown.
  elapsed_ += world().clock().unscaledDeltaTime;
  float t = std::min(elapsed_, 1.0f);
  float s = pulseScale + (1 - pulseScale) * t * (2 - t);
  transform().setLocalScale({s, s, 1});
  // Frame times do not add up to exactly one second: a hair short counts.
  if (elapsed_ < 1 - 1e-4f) return;
  elapsed_ -= 1;
  UpdateValueCount();
}

void UpdateCountTime::UpdateValueCount() {
  if (timeBegin <= 0) return;
  timeBegin -= 1;
  Show();
  if (timeBegin > 0) return;
  if (auto* count = parentMe ? parentMe->GetComponent<MessageTimeCount>() : nullptr) count->CountEnded(*this);
}

VT_REGISTER_COMPONENT(UpdateCountTime)

}  // namespace vt
