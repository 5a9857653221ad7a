// A message of the in-run display that pops in, drifts up and fades before it goes (the coin loss,
// the secret box, the double-coin banner, the "+N" of the multiplier). On the message; owned by it.
#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace vt {

class UiImage;
class UiRect;
class UiText;

class MessagePop : public Behaviour<MessagePop> {
  VT_COMPONENT(MessagePop)
 public:
  // Seconds to grow past its size and settle back; units a second it rises; when it starts to fade
  // and how long the fade takes.
  float popTime = 0.18f;
  float rise = 40;
  float fadeAfter = 0.8f;
  float fadeTime = 0.4f;

  static void Reflect(TypeBuilder<MessagePop>& t) {
    t.field("popTime", &MessagePop::popTime)
        .field("rise", &MessagePop::rise)
        .field("fadeAfter", &MessagePop::fadeAfter)
        .field("fadeTime", &MessagePop::fadeTime);
  }

  MessagePop() = default;
  MessagePop(const MessagePop& o)
      : Behaviour(o), popTime(o.popTime), rise(o.rise), fadeAfter(o.fadeAfter), fadeTime(o.fadeTime) {}

  void Start() override;
  void Update() override;

  // Its size and opacity `seconds` after it showed: grows to 1.15, settles at 1, fades to 0.
  static float ScaleAt(float seconds, float popTime);
  static float AlphaAt(float seconds, float fadeAfter, float fadeTime);

 private:
  struct Faded {
    UiText* text;
    UiImage* image;
    float alpha;
  };
  void Collect(GameObject& o);

  float age_ = 0;
  UiRect* rect_ = nullptr;  // found once: it rises every frame
  std::vector<Faded> parts_;
};

}  // namespace vt
