// Hides its object a while after it was shown (the challenge panel of the run). On the panel;
// owned by it.
#pragma once

#include "engine/scene/Component.h"

namespace vt {

class PanelAutoHide : public Behaviour<PanelAutoHide> {
  VT_COMPONENT(PanelAutoHide)
 public:
  static void Reflect(TypeBuilder<PanelAutoHide>& t) { t.method("Hide", &PanelAutoHide::Hide); }

  // Shows the object now and hides it after `seconds` of game time; a later call starts again.
  void ShowFor(float seconds);
  void Hide();
};

}  // namespace vt
