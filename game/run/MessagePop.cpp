/*
 * Animates a message by its age: Start records the opacity of the texts and images in its tree,
 * and Update scales, lifts and fades them.
 */
#include "game/run/MessagePop.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace vt {

// With popTime 0.18: 0.5 at 0 s, 1.15 at 0.18 s, 1.075 at 0.27 s, 1 from 0.36 s. The first test
// also keeps a zero popTime out of the divisions.
float MessagePop::ScaleAt(float seconds, float popTime) {
  if (popTime <= 0 || seconds >= 2 * popTime) return 1;
  if (seconds < popTime) return 0.5f + 0.65f * std::max(0.0f, seconds) / popTime;
  return 1.15f - 0.15f * (seconds - popTime) / popTime;
}

// With fadeAfter 0.8 and fadeTime 0.4, 1.0 s gives 0.5.
float MessagePop::AlphaAt(float seconds, float fadeAfter, float fadeTime) {
  if (seconds <= fadeAfter) return 1;
  if (fadeTime <= 0) return 0;
  return std::clamp(1 - (seconds - fadeAfter) / fadeTime, 0.0f, 1.0f);
}

void MessagePop::Collect(GameObject& o) {
  if (auto* t = o.GetComponent<UiText>()) parts_.push_back({t, nullptr, t->color.a});
  if (auto* i = o.GetComponent<UiImage>()) parts_.push_back({nullptr, i, i->color.a});
  for (GameObject* c : o.children()) Collect(*c);
}

void MessagePop::Start() {
  age_ = 0;
  rect_ = GetComponent<UiRect>();
  Collect(gameObject());
  const float s = ScaleAt(0, popTime);
  transform().setLocalScale({s, s, 1});
}

void MessagePop::Update() {
  const float dt = world().clock().deltaTime;
  age_ += dt;
  const float s = ScaleAt(age_, popTime);
  transform().setLocalScale({s, s, 1});
  if (rect_) rect_->anchoredPosition.y += rise * dt;
  const float a = AlphaAt(age_, fadeAfter, fadeTime);
  // Scaling the recorded alpha, not the current one, keeps the fade from compounding: a part that
  // began at 0.5 shows 0.25 halfway.
  for (Faded& f : parts_) {
    if (f.text) f.text->color.a = f.alpha * a;
    if (f.image) f.image->color.a = f.alpha * a;
  }
}

VT_REGISTER_COMPONENT(MessagePop)

}  // namespace vt
