// The "Resume in 3, 2, 1" countdown after the pause and the in-run buy dialogs: the game clock stays
// stopped until it ends, then the run goes on. On the countdown dialog (mesCountTime); owned by it.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/ui/UiText.h"
#include "game/core/GameSession.h"

namespace vt {

class UpdateCountTime;

class MessageTimeCount : public Behaviour<MessageTimeCount> {
  VT_COMPONENT(MessageTimeCount)
 public:
  GameObject* effectTimeShow = nullptr;  // template of the digit
  Vec3 pointShow{0, -35, 0};
  int32_t numberBegin = 3;
  UiText* textStartIn = nullptr;

  static void Reflect(TypeBuilder<MessageTimeCount>& t) {
    t.field("effectTimeShow", &MessageTimeCount::effectTimeShow)
        .field("pointShow", &MessageTimeCount::pointShow)
        .field("numberBegin", &MessageTimeCount::numberBegin)
        .field("textStartIn", &MessageTimeCount::textStartIn)
        .method("StartCount", &MessageTimeCount::StartCount);
  }

  // Shows the dialog and starts the digit; a countdown already running goes on alone.
  void StartCount();
  // True from StartCount until the run goes on (or the countdown is called off).
  bool Counting() const;
  // The digit reached 0: the clock runs again and what waited for it happens.
  void CountEnded(UpdateCountTime& digit);
  // The countdown stops with the clock still stopped (the window lost the focus).
  void CallOff();

 private:
  GameObject* digit_ = nullptr;
  int digitId_ = 0;
  SessionRef session_;
};

}  // namespace vt
