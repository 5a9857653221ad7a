// The win-running result box's two buttons: okay keeps the run's coins and best and goes back to the
// menu; close goes on to the after-run pages. On the result box (resultOnlineBox); owned by it.
#pragma once

#include "engine/scene/Component.h"
#include "game/core/GameSession.h"

namespace vt {

class ResultOnlineBox : public Behaviour<ResultOnlineBox> {
  VT_COMPONENT(ResultOnlineBox)
 public:
  void ButtonOkay();
  void ButtonClose();

 private:
  SessionRef session_;
};

}  // namespace vt
