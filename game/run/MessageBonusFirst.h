// The first-play bonus dialog's button: closes the dialog and lets the run end as it would have
// (the win result first when the run beat a leaderboard entry). On bonusFirstBox; owned by it.
#pragma once

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class MessageBonusFirst : public Behaviour<MessageBonusFirst> {
  VT_COMPONENT(MessageBonusFirst)
 public:
  static void Reflect(TypeBuilder<MessageBonusFirst>& t) {
    t.method("ButtonCloseBox", &MessageBonusFirst::ButtonCloseBox);
  }

  void ButtonCloseBox();

 private:
  Modules& modules() const { return session_(*this).modules; }
  SessionRef session_;
};

}  // namespace vt
